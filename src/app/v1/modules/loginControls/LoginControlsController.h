#pragma once
// Who may sign in and with which rights: the staff logins (photo, contact as
// user name, password) filtered by access level, and the access levels with
// their page and activity rights.
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/masterListController.h"

namespace v1 {

class LoginControlsController : public MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by LoginControlsBinding")
    Q_PROPERTY(bool isPageLoading READ isPageLoading NOTIFY isPageLoadingChanged)
    Q_PROPERTY(bool showPasswordField READ showPasswordField NOTIFY showPasswordFieldChanged)
    Q_PROPERTY(ImageUploadState* imageUpload READ imageUpload CONSTANT)
    // The access level whose staff tab 1 lists ("" for all; kept app-wide).
    Q_PROPERTY(QString levelFilter READ levelFilter NOTIFY levelFilterChanged)
    // "All", then the loaded levels: [{value, text}].
    Q_PROPERTY(QVariantList levelFilterItems READ levelFilterItems NOTIFY tab2Changed)
public:
    // One entry of the page-rights form.
    struct PageKey {
        const char* key;
        const char* title;
        const char* position; // "Top", "Side" or "Sub"
    };
    static const QList<PageKey>& pageKeys();
    // One entry of the activity-rights form.
    struct ActivityKey {
        const char* key;
        const char* label;
        bool forNewLevel;     // the value a new level is stored with
        bool grantedIfAbsent; // an absent key counts as granted
    };
    static const QList<ActivityKey>& activityKeys();

    explicit LoginControlsController(QObject* parent = nullptr);

    bool isPageLoading() const { return m_isPageLoading; }
    bool showPasswordField() const { return m_showPasswordField; }
    void setShowPasswordField(bool show);
    ImageUploadState* imageUpload() const { return m_imageUpload; }
    QString levelFilter() const;
    QVariantList levelFilterItems() const;
    bool isPageControlsForm() const { return m_isPageControlsForm; }
    bool isActivityControlsForm() const { return m_isActivityControlsForm; }

    // The filter drawer's choice: kept app-wide, then filterHelper.
    Q_INVOKABLE void chooseLevelFilter(const QString& levelId);
    // Titles tab 1 by the filter and reloads it from page 1.
    Q_INVOKABLE void filterHelper();
    // A level row's menu: "PAGE_EDIT_CONTROLS" or "EDIT_CONTROLS".
    Q_INVOKABLE void initControlsForm(const QString& levelId, const QString& mode);
    // A staff row's phone button.
    Q_INVOKABLE void callStaff(const QString& contact);

signals:
    void isPageLoadingChanged();
    void showPasswordFieldChanged();
    void levelFilterChanged();

protected:
    void startTabs() override;
    json::Json tabFilter(int tab) const override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    void adjustFormArguments(int tab, FormPageArguments& arguments) const override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    QCoro::Task<> loadScreen();
    QString signedInStaffId() const;
    void buildStaffForm(FormModel& form, const QVariantMap& record);
    QCoro::Task<> saveStaff();
    QCoro::Task<> saveLevel();

    bool m_isPageLoading = true;
    bool m_showPasswordField = false;
    bool m_isPageControlsForm = false;
    bool m_isActivityControlsForm = false;
    ImageUploadState* m_imageUpload;
    QString m_localFilter; // without an app-wide state
    bool m_editedLevelIsAdmin = false;
};

} // namespace v1
