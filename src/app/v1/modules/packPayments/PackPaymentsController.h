#pragma once
// The clinic calendar (a whole year added at a time from a weekly pattern,
// single days changed) and the payment methods.
#include "lockedFiles/masterListController.h"

namespace v1 {

class PackPaymentsController : public MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PackPaymentsBinding")
    Q_PROPERTY(QString nextCalendarYear READ nextCalendarYear NOTIFY nextCalendarYearChanged)
public:
    static const QStringList& weekdays();

    explicit PackPaymentsController(QObject* parent = nullptr);

    QString nextCalendarYear() const { return m_nextCalendarYear; }
    // The year the new-year form offers: the latest stored year plus one, or
    // this year when there is no calendar; empty when the look-up failed.
    QCoro::Task<> fetchYearData();

signals:
    void nextCalendarYearChanged();

protected:
    void startTabs() override;
    QList<json::Json> tabFilters(int tab) const override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    void adjustFormArguments(int tab, FormPageArguments& arguments) const override;
    QCoro::Task<> saveTabForm(int formNumber) override;
    std::function<void()> afterSave(int tab) override;

private:
    void setNextCalendarYear(const QString& year);
    QCoro::Task<> openNewYearForm();
    bool m_yearFormPending = false;
    QString m_nextCalendarYear;
};

} // namespace v1
