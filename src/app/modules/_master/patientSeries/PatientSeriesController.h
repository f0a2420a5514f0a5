#pragma once
// "/v2-dashboard/master-patient-series": the alphanumeric reset series by
// which the service numbers patients (tab 1, searchable; new series are added
// here and only a "NEXT" series can be edited) and the current numbers of the
// three continuous counters (tab 2, read-only).
#include "modules/_master/v2MasterListController.h"

#include <QCoro/QCoroTask>

class PatientSeriesController : public V2MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PatientSeriesBinding")
    // The "Series Start From" of the open form.
    Q_PROPERTY(double trackedStart READ trackedStart NOTIFY trackedStartChanged)
    Q_PROPERTY(double numericCounter READ numericCounter NOTIFY countersChanged)
    Q_PROPERTY(double onlineCounter READ onlineCounter NOTIFY countersChanged)
    Q_PROPERTY(double temporaryCounter READ temporaryCounter NOTIFY countersChanged)
public:
    explicit PatientSeriesController(QObject* parent = nullptr);

    qint64 trackedStart() const { return m_trackedStart; }
    qint64 numericCounter() const { return m_numeric; }
    qint64 onlineCounter() const { return m_online; }
    qint64 temporaryCounter() const { return m_temporary; }

    // The range check of a new series: "" when the start lies below the
    // end, otherwise the message. `till` is the entered text.
    static QString rangeError(qint64 start, const QString& till);

signals:
    void trackedStartChanged();
    void countersChanged();

protected:
    void startTabs() override;
    json::Json tabFilter(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    json::Json fixedValues(int tab) const override;
    bool reloadsSharedLists(int tab) const override;

private:
    QCoro::Task<> fetchCounters();
    void setTrackedStart(qint64 start);

    qint64 m_trackedStart = 0;
    qint64 m_numeric = 0;
    qint64 m_online = 0;
    qint64 m_temporary = 0;
};
