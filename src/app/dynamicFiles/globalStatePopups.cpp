/*
 * Creates QML objects over the app window's content and routes their signals into C++ callables,
 * while one child object of the global state tracks the popups under way. That tracking uses
 * QPointers, so a destroyed popup reads as null without bookkeeping here. An object comes from
 * create first, since onSignal ties its relay to the live object.
 */
#include "dynamicFiles/globalStatePopups.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <stdexcept>

namespace {
const char* const childName = "globalStatePopups";
}

GlobalStatePopups::GlobalStatePopups(QObject* parent) : QObject(parent)
{
    setObjectName(QString::fromLatin1(childName));
}

GlobalStatePopups& GlobalStatePopups::of(GlobalStateController* state)
{
    // The lookup relies on the object name set in the constructor; without it each call would add
    // another instance.
    auto* popups = state->findChild<GlobalStatePopups*>(QString::fromLatin1(childName), Qt::FindDirectChildrenOnly);
    if (!popups)
        popups = new GlobalStatePopups(state);
    return *popups;
}

QObject* GlobalStatePopups::create(const QString& type, QVariantMap properties)
{
    AppHost* host = AppHost::current();
    if (!host || !host->window())
        throw std::runtime_error("there is no window to show " + type.toStdString() + " in");
    QQmlComponent component(&host->engine(), QUrl(QStringLiteral("qrc:/Quelvo/%1.qml").arg(type)));
    if (component.isError())
        throw std::runtime_error(component.errorString().toStdString());
    // The visual parent is an initial property, so bindings see it on their first evaluation; the
    // QObject parent set below governs ownership.
    properties.insert(QStringLiteral("parent"), QVariant::fromValue(host->window()->contentItem()));
    QObject* object = component.createWithInitialProperties(properties);
    if (!object)
        throw std::runtime_error("could not make " + type.toStdString() + ": "
            + component.errorString().toStdString());
    // The window's content owns it, so that it goes with the window at the
    // latest and is found among the window's objects.
    object->setParent(host->window()->contentItem());
    return object;
}

void GlobalStatePopups::onSignal(QObject* object, const char* signal, std::function<void()> action)
{
    auto* relay = new PopupSignalRelay(object, std::move(action));
    // SIGNAL() puts a "2" before the signature, so "actionPressed()" must become
    // "2actionPressed()" for the string-based connect.
    const QByteArray name = QByteArray("2") + signal;
    if (!QObject::connect(object, name.constData(), relay, SLOT(fire())))
        throw std::runtime_error(std::string("a popup lacks the signal ") + signal);
}

PopupSignalRelay::PopupSignalRelay(QObject* source, std::function<void()> action)
    : QObject(source), m_action(std::move(action))
{
}

void PopupSignalRelay::fire()
{
    if (m_action)
        m_action();
}

bool GlobalStatePopups::noticeChainRunning() const
{
    return (noticeTimer && noticeTimer->isActive()) || noticeDialog;
}

void GlobalStatePopups::hideBanner()
{
    // Deletion waits for the event loop, so a handler of the banner's own signal can call this;
    // the pointer is cleared at once.
    if (banner)
        banner->deleteLater();
    banner = nullptr;
}
