#pragma once
// "/v2-dashboard/master-staff-manager": the clinic's staff (tab 1, filtered
// by the app-wide access-level filter) and the access levels (tab 2) with
// their three forms: the level's name, its page rights and its activity
// rights. The built-in administrator level (status 2) is listed only.
#include "modules/_master/v2MasterListController.h"

#include <QPointer>

class StaffManagerController : public V2MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by StaffManagerBinding")
    Q_PROPERTY(bool isPasswordChange READ isPasswordChange WRITE setIsPasswordChange NOTIFY isPasswordChangeChanged)
    Q_PROPERTY(QString firstImageName READ firstImageName NOTIFY firstImageNameChanged)
    Q_PROPERTY(QVariantList levelFilterItems READ levelFilterItems NOTIFY levelsChanged)
public:
    explicit StaffManagerController(QObject* parent = nullptr);

    // The activity keys in the order of the activity form, with their labels.
    static const QList<std::pair<QString, QString>>& activityRights();
    // A right as the level holds it in force: its value when present (only
    // true grants), else granted for the rights that count as granted while
    // absent.
    static bool rightInForce(const QVariantMap& rights, const QString& key);

    bool isPasswordChange() const { return m_passwordChange; }
    void setIsPasswordChange(bool on);
    QString firstImageName() const { return m_firstImageName; }
    bool pageFormOpen() const { return m_pageForm; }
    bool activityFormOpen() const { return m_activityForm; }

    // "All" and one item per loaded level: [{value, text}].
    QVariantList levelFilterItems() const;
    // The drawer's choice: stored in the app-wide filter, then filterHelper.
    Q_INVOKABLE void chooseLevelFilter(const QString& levelId);
    // Sets tab 1's title by the app-wide filter and reloads tab 1.
    Q_INVOKABLE void filterHelper();
    // A level row's menu: "PAGE_EDIT_CONTROLS" or "EDIT_CONTROLS".
    Q_INVOKABLE void initControlsForm(const QString& levelId, const QString& mode);
    Q_INVOKABLE void myFormTab3(const QString& formMode, const QString& editReference = {});
    Q_INVOKABLE void myFormTab4(const QString& formMode, const QString& editReference = {});
    Q_INVOKABLE void callRowPhone(const QString& contact) const;

signals:
    void isPasswordChangeChanged();
    void firstImageNameChanged();
    void levelsChanged();
    void openEndDrawerRequested();

protected:
    void startTabs() override;
    json::Json tabFilter(int tab) const override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    QCoro::Task<> saveTabForm(int formNumber) override;
    bool reloadsSharedLists(int tab) const override;

private:
    void updateStaffTitle();
    void buildStaffForm(FormModel& form, const QVariantMap& record, const QVariantMap& kept);
    void passwordSwitchMaybeChanged();
    bool openRightsForm(bool pages, const QString& levelId);

    bool m_passwordChange = false;
    bool m_pageForm = false;
    bool m_activityForm = false;
    bool m_isNewStaff = true;
    bool m_rebuilding = false;
    QString m_firstImageName;
    QVariantMap m_staffRecord;
    QPointer<FormAction> m_rightsSave;
};
