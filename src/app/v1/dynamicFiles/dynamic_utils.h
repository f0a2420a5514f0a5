#pragma once
// Shared jobs of the v1 screens, as static members.
#include "json/Json.h"
#include "v1/dataModels/member_info.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class TabbedListController;

namespace v1 {

// One row action of the v1 patient lists (check-in, appointments, the clinic
// OPD switch): the values every caller passes, in the order the callers give
// them.
struct RowAction {
    QPointer<TabbedListController> controller; // the list to reload
    int tab = 0;
    MemberInfo member;
    QString date;        // "yyyy-MM-dd"
    QString appStatus;   // "CHECKIN", "PENDING" or the visit's own state
    QString checkInTime; // "HH:mm"
    bool telephonic = false;
    QString whatsAppNumber; // dialling code and number, no "+"; empty when none
    QString kind;           // "checkInAppData", "futureAppData", "caseAppData", "clinicOpd"
    QString prompt;         // "Proceed for ..."
    QString labelOrVisitId; // the confirm label, or the visit id for "clinicOpd"
};

// What a tap on a clinic-OPD visit does, by the visit's state.
struct OpdSwitch {
    bool allowed = false; // false: a visit with the doctor is not switched
    QString okLabel;      // "Check-In" or "Remove-Check-In"
    QString newStatus;    // "CHECKIN" or "PENDING"
    bool takesToken = false;
};

class dynamicUtils {
public:
    dynamicUtils() = delete;

    // ---- Start-up (dynamicUtilsStartup.cpp) ----

    // The data preferences of the main container, written at every start
    // over whatever was stored: "strokeColor" 0, "isAdditionalSearchVisible"
    // true, "additionalSearchPattern" "memberContact",
    // "additionalSearchPatternV2" "contact.number".
    static void setupDefaultStorage();
};

class dynamic_utils {
public:
    dynamic_utils() = delete;

    // ---- Release note (dynamic_utils.cpp) ----

    // Tells the service that the clinic has read the release note of the
    // installed version ({"softVersion", "countryCode", "businessContact"}).
    // Never fails: a failed request has been shown by the REST client.
    static QCoro::Task<> releaseNoteOld(json::Json body);

    // ---- Shared widgets' texts (dynamicUtilsWidgets.cpp) ----

    // The label of a medicine chip: the kind in capitals, ": ", the name,
    // " | ", the second value, " | ", the third value.
    static QString medicinePillLabel(const QString& kind, const QString& name, const QString& second,
        const QString& third);
    // The short label of a visit's entry type: "en" "App", "case" "Case-App",
    // "topd" "T-OPD", "repeat" "Repeat", anything else "Old".
    static QString appointmentStatusLabel(const QString& entryType);

    // ---- Type-ahead, reload, sign-out, support chat (dynamicUtilsSession.cpp) ----

    // The filter of a member type-ahead: {field: {"$regex": the typed text,
    // escaped so that it matches literally, "$options": "i"}}.
    static json::Json memberTypeAheadFilter(const QString& field, const QString& typedText);
    // Suggestions for a member field: POST "common/typeData" with {"textId",
    // "useModel" "MemberInfo", "useWhere" filter, "useMessage" "Type Data"};
    // every entry of the answer's "data" list as text, in order. A failure
    // (already shown by the REST client) is thrown on with its text.
    static QCoro::Task<QStringList> searchTypeaHeadOld(QString textId, json::Json filter);
    // The reload button: back to the v1 home, then after 600 ms asks "Reload
    // Application"; OK clears the day marker and opens the home again, which
    // the route guard turns into a fresh initial load.
    static void reloadApplicationOld();
    // The log-out entries ("left" or "right" side bar): back to the v1 home,
    // then after 600 ms asks "Logout"; OK sends "auth/logOut" without waiting
    // and logs out locally with "Logout Successfully".
    static void serverLogoutActionOld(const QString& side);
    // Opens the WhatsApp chat with the support number of the build settings.
    static void openSupportChat();

    // ---- Check-in and appointment actions (dynamicUtilsCheckIn.cpp) ----

    // The entry of every row action: asks for a missing WhatsApp number when
    // the clinic wants one (and has WhatsApp balance), then confirmationAction.
    static QCoro::Task<> whatsAppMissing(RowAction action);
    // Runs the action with its confirmation or its dialog.
    static QCoro::Task<> confirmationAction(RowAction action);
    static QCoro::Task<> askMissingWhatsApp(RowAction action);
    // "custom/patientCheckIn": true once accepted, false after a calendar
    // refusal (shown), nothing after a failed request.
    static QCoro::Task<std::optional<bool>> saveAppData(QPointer<TabbedListController> controller, int tab,
        MemberInfo member, QString date, QString appStatus, QString checkInTime, bool telephonic, bool sendWhatsApp,
        QString whatsAppNumber);
    // "common/getOne": the answer's record, or nothing (none found or failed).
    static QCoro::Task<std::optional<json::Json>> fetchAppData(json::Json body);

    // The pure parts of the actions (tests read them).
    static OpdSwitch clinicOpdSwitch(const QString& appStatus);
    // The last token of the day: today's active visits, highest token first.
    static json::Json lastTokenQuery(const QString& today);
    // The token after the found visit's; 1 when none was found, so a
    // checked-in visit never carries the "no token" value 0.
    static qint64 nextToken(const std::optional<json::Json>& lastVisit);
    // Another active visit of the day holding the same token, lowest id first.
    static json::Json tokenClashQuery(const QString& today, qint64 token, const QString& visitId);
    static json::Json opdSwitchBody(const QString& visitId, const QString& newStatus, qint64 token);
    // The member's pending appointment from today on ("en": unpaid and not
    // dispensed) or pending case appointment.
    static json::Json pendingAppointmentQuery(const QString& memberId, const QString& today, bool caseAppointment);
    // The body of "custom/patientCheckIn"; `halfDay` picks the category's
    // half-day limit and start.
    static json::Json patientCheckInBody(const MemberInfo& member, bool halfDay, const QString& date,
        const QString& appStatus, const QString& checkInTime, bool telephonic, bool sendWhatsApp,
        const QString& whatsAppNumber);
    // The "Make Chronic" choices of the case appointment (value, label).
    static QList<QPair<QString, QString>> makeChronicOptions(bool basicPanel, double basicAdvance, double advanceAdvance);
};

// The same for the views.
class DynamicUtilsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DynamicUtils)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString medicinePillLabel(const QString& kind, const QString& name, const QString& second,
        const QString& third) const;
    Q_INVOKABLE QString appointmentStatusLabel(const QString& entryType) const;
    // Copies the text and, 100 ms later, shows the toast "Copied".
    Q_INVOKABLE void copyWithNotice(const QString& text) const;
    Q_INVOKABLE void reloadApplicationOld() const;
    Q_INVOKABLE void serverLogoutActionOld(const QString& side) const;
    Q_INVOKABLE void openSupportChat() const;
    // The theme choice of the left menu (ThemeService::changeThemeMode).
    Q_INVOKABLE void changeThemeMode(int index) const;
};

} // namespace v1
