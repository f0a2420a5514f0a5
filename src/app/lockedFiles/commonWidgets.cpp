/*
 * Shows short messages and asks the user to confirm, for C++ code and for the views. Both message
 * overloads turn a map into text and meet in one place that stays silent once the session is
 * closed. The confirmation is a QML dialog that a coroutine waits on, with a small relay object
 * turning the decision, or the dialog's destruction, into one answer. Leaving an edited form is
 * built on that confirmation and runs the caller's action only after a yes.
 */
#include "lockedFiles/commonWidgets.h"

#include "framework/AppHost.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/formModel.h"

#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Carries the dialog's one decision to the awaiting coroutine.
class DecisionRelay : public QObject {
    Q_OBJECT
signals:
    void done(bool ok);
};

// With no session state the session counts as open, so messages still appear.
bool sessionClosed()
{
    const SessionState* state = SessionState::find();
    return state && state->isSessionClosed();
}

void show(const QString& text, const QString& msgType)
{
    if (sessionClosed())
        return;
    if (AppHost* host = AppHost::current())
        host->toasts().show(text, msgType);
}

} // namespace

namespace commonWidgets {

// A map without a message, or a value that is no object, gives the text "null". A message that is
// not text is written as JSON.
QString messageText(const json::Json& map)
{
    const json::Json* value = map.is_object() ? json::member(map, "message") : nullptr;
    if (!value)
        return QStringLiteral("null");
    if (value->is_string())
        return json::toQString(value->get<std::string>());
    return QString::fromUtf8(json::writeBytes(*value));
}

void myMaterialBanner(const json::Json& map, const QString& msgType)
{
    show(messageText(map), msgType);
}

void myMaterialBanner(const QVariantMap& map, const QString& msgType)
{
    const QVariant value = map.value(QStringLiteral("message"));
    QString text;
    if (!value.isValid() || value.isNull()) {
        text = QStringLiteral("null");
    } else if (value.canConvert<QString>() && value.typeId() != QMetaType::QVariantMap
        && value.typeId() != QMetaType::QVariantList) {
        text = value.toString();
    } else {
        const QJsonValue json = QJsonValue::fromVariant(value);
        text = json.isObject() ? QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact))
                               : QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    }
    show(text, msgType);
}

// False stands for a refusal and also for a dialog that could not be shown, so callers go ahead
// only on an explicit yes.
QCoro::Task<bool> confirmDialog(QString message, QString okText, bool destructive)
{
    AppHost* host = AppHost::current();
    if (!host || !host->window())
        co_return false;
    QQmlComponent component(&host->engine(), QUrl(QStringLiteral("qrc:/Quelvo/Platform/ConfirmDialog.qml")));
    // A qrc address loads synchronously, so errors are already known here.
    if (component.isError()) {
        qWarning("%s", qPrintable(component.errorString()));
        co_return false;
    }
    const QVariantMap properties{
        {QStringLiteral("parent"), QVariant::fromValue(host->window()->contentItem())},
        {QStringLiteral("title"), QStringLiteral("Are you sure?")},
        {QStringLiteral("message"), message},
        {QStringLiteral("okText"), okText},
        {QStringLiteral("destructive"), destructive},
    };
    QPointer<QObject> dialog = component.createWithInitialProperties(properties);
    if (!dialog)
        co_return false;
    // The "parent" property only places the dialog on screen. This sets the owner, so the dialog
    // is destroyed along with the window's content.
    dialog->setParent(host->window()->contentItem());
    auto* relay = new DecisionRelay;
    // Connected by signal name because "decided" is declared in QML and has no C++ member to point
    // to.
    QObject::connect(dialog, SIGNAL(decided(bool)), relay, SIGNAL(done(bool)));
    // Without this, a dialog destroyed undecided would leave the coroutine waiting forever.
    QObject::connect(dialog, &QObject::destroyed, relay, [relay] { emit relay->done(false); });
    QMetaObject::invokeMethod(dialog, "open");
    const bool ok = co_await qCoro(relay, &DecisionRelay::done);
    // The relay has no parent, so it has to be deleted here.
    relay->deleteLater();
    if (dialog)
        dialog->deleteLater();
    co_return ok;
}

void leaveFormThen(std::function<void()> go)
{
    QPointer<FormModel> form = FormModel::pageForm();
    // With no page form or no edits the action runs before this function returns; otherwise it
    // runs later or not at all, so callers must not count on its effects.
    if (!form || !form->userEdited()) {
        go();
        return;
    }
    // The lambda captures nothing: its arguments are copied into the coroutine frame, whereas
    // captures would be gone with the lambda while the dialog is still open.
    auto ask = [](QPointer<FormModel> form, std::function<void()> go) -> QCoro::Task<> {
        const bool discard = co_await confirmDialog(
            QStringLiteral("The changes made to this form have not been saved and will be lost."), QStringLiteral("Discard"),
            true);
        if (!discard)
            co_return;
        // The form may have been destroyed while the dialog was open; the action runs all the
        // same.
        if (form)
            form->holdPage(false);
        go();
    };
    // Dropping the task does not cancel it: a QCoro coroutine runs on by itself.
    auto task = ask(form, std::move(go));
    (void)task;
}

} // namespace commonWidgets

void CommonWidgetsQml::leaveFormThen(const QJSValue& go) const
{
    commonWidgets::leaveFormThen([go]() mutable {
        // A value that is not a function is passed over, though the question is still asked.
        if (go.isCallable())
            go.call();
    });
}

void CommonWidgetsQml::myMaterialBanner(const QVariantMap& map, const QString& msgType) const
{
    commonWidgets::myMaterialBanner(map, msgType);
}

#include "commonWidgets.moc"
