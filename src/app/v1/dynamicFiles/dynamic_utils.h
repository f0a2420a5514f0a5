#pragma once
// Shared jobs of the v1 screens, as static members.
#include "json/Json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace v1 {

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
