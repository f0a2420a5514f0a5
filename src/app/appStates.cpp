#include "appStates.h"

#include "framework/AppHost.h"

#include <QJSEngine>
#include <QQmlEngine>

AppStates::AppStates(AppHost* host, QObject* parent) : QObject(parent), m_host(host) {}

AppStates* AppStates::create(QQmlEngine* engine, QJSEngine*)
{
    // One per engine, owned by it: the states themselves belong to the
    // program's locator, never to QML.
    auto* states = new AppStates(AppHost::of(engine), engine);
    QJSEngine::setObjectOwnership(states, QJSEngine::CppOwnership);
    return states;
}

GlobalStateController* AppStates::v2() const
{
    return m_host ? m_host->locator().find<GlobalStateController>() : nullptr;
}

v1::GlobalController* AppStates::v1() const
{
    return m_host ? m_host->locator().find<v1::GlobalController>() : nullptr;
}
