#pragma once
// The toast through which every success, warning and failure reaches the
// user, and the OK/Cancel confirmation. Callable from anywhere (C++ or QML,
// singleton `CommonWidgets`); neither needs a view of the caller.
//
//   commonWidgets::myMaterialBanner({{"message", "Saved"}});            // success
//   commonWidgets::myMaterialBanner(answer, "error");                   // service answer
//   bool ok = co_await commonWidgets::confirmDialog("", "Logout", true);
#include "json/Json.h"

#include <QCoro/QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace commonWidgets {

// Shows the map's "message" (any value, as its text) as a toast of kind
// `msgType`: "error", "warning" or "info" when it is exactly that text,
// "success" otherwise. Nothing is shown, nor kept for later, while the
// session is closed (after a local log-out, until the sign-in screen).
void myMaterialBanner(const json::Json& map, const QString& msgType = QStringLiteral("success"));
void myMaterialBanner(const QVariantMap& map, const QString& msgType = QStringLiteral("success"));

// The text a toast shows for a "message" value: a text as it is, anything
// else as its JSON text ("null" when absent).
QString messageText(const json::Json& map);

// The confirmation: title "Are you sure?", the message (may be empty), a
// "Cancel" button and an OK button named `okText` (red when destructive).
// True only for the OK button; "Cancel" and dismissal give false, and so
// does a run without a window.
QCoro::Task<bool> confirmDialog(QString message, QString okText, bool destructive = false);

// Runs `go` (a navigation away from the current screen) at once, or, while
// the open form page holds changes the user typed, only after they confirm
// that the changes may be discarded.
void leaveFormThen(std::function<void()> go);

} // namespace commonWidgets

// The same for the views.
class CommonWidgetsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CommonWidgets)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void myMaterialBanner(const QVariantMap& map, const QString& msgType = QStringLiteral("success")) const;
    // commonWidgets::leaveFormThen with a function of the view.
    Q_INVOKABLE void leaveFormThen(const QJSValue& go) const;
};
