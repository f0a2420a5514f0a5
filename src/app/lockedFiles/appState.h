#pragma once
// What the core needs of the app-wide states, so that it reaches them by type
// and never names an edition's class.
//
// AppState is each edition's state (v2: GlobalStateController, v1:
// v1::GlobalController): access rights, the busy flag, staff names and the
// load after sign-in.
// SessionState is the part the whole session shares whichever edition is
// signed in (the open form's key, the media address, the session-closed flag,
// the day marker, the menu selection, the progress button); the v2 state
// holds it. Both are found among the locator's registrations of the running
// program:
//
//   if (AppState* state = AppState::of(listQuery::Edition::V1))
//       state->setSaving(true);
//   if (SessionState* session = SessionState::find())
//       session->setFormKey(form.formKey());
#include "dataModels/master_version.h"
#include "lockedFiles/appStateRecords.h"
#include "lockedFiles/listQuery.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class AppState {
public:
    virtual ~AppState() = default;

    // The edition whose screens this state serves.
    virtual listQuery::Edition edition() const = 0;
    // Whether the signed-in staff member may do `right` ("add_data",
    // "edit_data", "delete_data", ...); tells the user when not.
    virtual bool isActivityAllowed(const QString& right) = 0;
    // The busy flag the views show while a save runs.
    virtual void setSaving(bool saving) = 0;
    // The name of a staff member by id; empty for an empty or unknown id.
    virtual QString staffNameOf(const QString& staffId) const = 0;
    // The load after sign-in that the start screen runs; false when it
    // failed (the failure has been shown and reported).
    virtual QCoro::Task<bool> fetchInitData() = 0;

    // The state of `edition` in the running program; null when none.
    static AppState* of(listQuery::Edition edition);
    // staffNameOf of the edition's state; empty without one.
    static QString staffName(listQuery::Edition edition, const QString& staffId);
};

class SessionState : public AppState {
public:
    // The key of the open form (FormModel::byKey finds it).
    virtual QString formKey() const = 0;
    virtual void setFormKey(const QString& value) = 0;
    // The edition signed in and the addresses of its data and media files.
    virtual void setIsV2(bool value) = 0;
    virtual void setApiBaseUrl(const QString& value) = 0;
    virtual QString mediaBaseUrl() const = 0;
    virtual void setMediaBaseUrl(const QString& value) = 0;
    virtual void setUploadProgress(double value) = 0;
    virtual bool isSessionClosed() const = 0;
    virtual void setIsSessionClosed(bool value) = 0;
    // The day the start-up load ran; empty makes the next home load again.
    virtual void setSyncDate(const QString& value) = 0;
    virtual void setSelectedSideKey(const QString& value) = 0;
    // Asks the views to close the drawer on `side` ("left", "right").
    virtual void closeDrawer(const QString& side) = 0;
    // The "New Password" entry of the change-password sheet, and closing it.
    virtual QString newPassword() const = 0;
    virtual void closeChangePasswordSheet() = 0;
    // "idle", "loading", "success" or "fail".
    virtual QString buttonState() const = 0;
    virtual void setButtonState(const QString& value) = 0;

    // The installed version and the service's version record (the latter
    // throws before the version request has answered).
    virtual const std::optional<AppVersionInfo>& appVersionInfo() const = 0;
    virtual const MasterVersion& softwareVersionData() const = 0;
    // Constant option lists of the member and business forms.
    virtual const QList<DropdownItem>& relationDropdown() const = 0;
    virtual const QList<DropdownItem>& bloodGroupDropdown() const = 0;
    virtual const QList<DropdownItem>& maritalDropdown() const = 0;
    virtual const QList<DropdownItem>& languageDropdown() const = 0;
    virtual const QList<DropdownItem>& accountTypeDropdown() const = 0;

    // The session's shared state in the running program; null when none.
    static SessionState* find();
};
