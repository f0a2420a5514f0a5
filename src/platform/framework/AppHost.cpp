#include "framework/AppHost.h"
#include "framework/RememberedUrls.h"

#include <QHash>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace {
QHash<const QQmlEngine*, AppHost*>& hosts()
{
    static QHash<const QQmlEngine*, AppHost*> map;
    return map;
}
AppHost* currentHost = nullptr;
} // namespace

AppHost::AppHost(QObject* parent) : QObject(parent)
{
    // The style is chosen here, never from the environment.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        return true;
    }();
    Q_UNUSED(styled);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    hosts().insert(m_engine.get(), this);
    m_router = std::make_unique<Router>(m_locator, m_engine.get());
    currentHost = this;
}

AppHost::~AppHost()
{
    if (currentHost == this)
        currentHost = nullptr;
    // Views go before the controllers they bind to, both before the engine.
    m_router->shutdown();
    m_locator.setWindow(nullptr);
    m_locator.clear();
    m_toasts.closeAll();
    m_engine.reset();
    m_router.reset();
    for (auto it = hosts().begin(); it != hosts().end();) {
        if (it.value() == this)
            it = hosts().erase(it);
        else
            ++it;
    }
}

AppHost* AppHost::of(const QQmlEngine* engine)
{
    return engine ? hosts().value(engine) : nullptr;
}

AppHost* AppHost::current()
{
    return currentHost;
}

bool AppHost::load(const QUrl& url)
{
    m_engine->load(url);
    // After the load: the style's plugin has added its file selector by then.
    RememberedUrls::install(*m_engine);
    const auto roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.constFirst());
    m_locator.setWindow(m_window);
    return m_window != nullptr;
}
