#pragma once
// What the pages of one patient opened from a v2 patient list share (media,
// prescription history): they are child routes of that list, opened with
// {"parentBase": the list's route, "parentTab": its tab, "useProfileData":
// the Patient}; without them the page goes to the v2 home. The back arrow
// returns to the list on its tab; forms opened from here come back with the
// same three arguments.
#include "dataModels/patient.h"
#include "lockedFiles/tabbedListController.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PatientChildController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("patient pages derive their own controllers")
    // The page shows its skeleton until the route arguments are read.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The page's own route below the list (the forms' return route).
    Q_PROPERTY(QString callBack READ callBack NOTIFY patientChanged)
    Q_PROPERTY(QString parentBase READ parentBase NOTIFY patientChanged)
    Q_PROPERTY(int parentTab READ parentTab NOTIFY patientChanged)
    // The patient's fields by name (empty before the arguments are read).
    Q_PROPERTY(QVariantMap patient READ patientVariant NOTIFY patientChanged)

public:
    static inline const QString homeRoute = QStringLiteral("/v2-dashboard/v2-home");
    static inline const QString frameRoute = QStringLiteral("/v2-dashboard");

    PatientChildController(QString childRoute, qint64 pageSize, QObject* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    QString callBack() const { return m_callBack; }
    QString parentBase() const { return m_parentBase; }
    int parentTab() const { return m_parentTab; }
    const std::optional<Patient>& useProfileData() const { return m_patient; }
    QString patientId() const { return m_patient ? m_patient->id : QString(); }
    QString patientName() const { return m_patient ? m_patient->name : QString(); }

    // {"parentBase", "parentTab", "useProfileData"}: the arguments with which
    // pages opened from here return.
    QVariantMap parentCallback() const;

    // The back arrow: the opening list, on its tab.
    Q_INVOKABLE void goBack();

    // A tab number out of a route argument (a whole number or its text).
    static std::optional<int> tabFromArgument(const QVariant& value);
    // The patient of a route argument: a Patient written with toMap (or a
    // record map read by name), read back; nothing when it does not read.
    static std::optional<Patient> patientFromArgument(const QVariant& value);

signals:
    void isLoadingChanged();
    void patientChanged();

protected:
    // The page starts when its view is up (onReady), not at init.
    void startTabs() override {}
    void onReady() override;

    // The title and the query template, once the patient is known.
    virtual QString pageTitle() const = 0;
    virtual json::Json pageTemplate() const = 0;
    // Keys in the service's order: "useModel", "useSort" and "useMessage" of
    // the template, the page's "useWhere" (tabFilter), "useLimit", "usePage".
    json::Json tabBody(int tab) const override;

private:
    QVariantMap patientVariant() const;
    void setIsLoading(bool value);

    QString m_childRoute;
    qint64 m_pageSize;
    bool m_isLoading = true;
    QString m_callBack;
    QString m_parentBase;
    int m_parentTab = 0;
    std::optional<Patient> m_patient;
    QVariant m_patientArgument; // handed back as it came
};
