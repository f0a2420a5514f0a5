/*
 * Builds a route through chained setters, each storing one part and returning the same object, so
 * a tree of routes can be written as one expression.
 */
#include "framework/Route.h"

Route::Route(QString name) : m_name(std::move(name)) {}

Route& Route::view(const QUrl& url)
{
    m_view = url;
    return *this;
}

Route& Route::view(const QString& module, const QString& type)
{
    // Modules keep their QML under qrc:/<URI with "/" for ".">/.
    QString path = module;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    // Module "A.B" with type "C" gives qrc:/A/B/C.qml.
    return view(QUrl(QStringLiteral("qrc:/%1/%2.qml").arg(path, type)));
}

Route& Route::binding(Binding binding)
{
    m_binding = std::move(binding);
    return *this;
}

Route& Route::guard(std::shared_ptr<RouteGuard> guard)
{
    if (guard)
        m_guards.append(std::move(guard));
    return *this;
}

Route& Route::outlet(const QString& initialChild)
{
    m_hasOutlet = true;
    m_initialChild = initialChild;
    return *this;
}

Route& Route::children(QList<Route> children)
{
    // A second call replaces the earlier children, whereas guards add up.
    m_children = std::move(children);
    return *this;
}
