#pragma once
// One entry of the route table: a name relative to its parent, the view, the
// binding that registers the route's controllers, guards, child routes, and
// whether the route's view holds an outlet for its children.
//
//   Route("/v2-dashboard")
//       .view<V2DashboardController>("Quelvo", "V2DashboardView")
//       .binding(V2DashboardBinding{})
//       .guard(ensureAuthorized)
//       .outlet("/v2-home")                  // children show inside its view
//       .children({
//           Route("/v2-home").view<V2HomeController>("Quelvo", "V2HomeView")
//               .binding([](Scope& s) { s.lazyPut<V2HomeController>(); }),
//       });
//
// The full name of a child is its parent's full name followed by its own
// ("/v2-dashboard" + "/v2-home"). A view declared with a controller type gets
// that controller, found in the route's scope, as its required property
// `controller`. A child route is shown in the outlet of its nearest ancestor
// that has one, or in the window's outlet.
#include "framework/Locator.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// A guard of a route and of every route below it. It is asked before the
// route opens, with the requested location (full name and "?" query); it
// answers nothing (or the location itself) to let it pass, or the location to
// open instead. It may have side effects (a toast, for instance).
class RouteGuard {
public:
    virtual ~RouteGuard() = default;
    virtual std::optional<QString> redirectDelegate(const QString& location) = 0;
};

class Route {
public:
    using Binding = std::function<void(Scope&)>;
    using ControllerLookup = std::function<QObject*(Scope&)>;

    explicit Route(QString name = {});

    // The view: a component URL, or a type of a QML module ("Quelvo", "SplashView").
    Route& view(const QUrl& url);
    Route& view(const QString& module, const QString& type);
    // The same, with the controller the view receives as `controller`.
    template <class C> Route& view(const QUrl& url) { view(url); return withController<C>(); }
    template <class C> Route& view(const QString& module, const QString& type)
    {
        view(module, type);
        return withController<C>();
    }
    Route& binding(Binding binding);
    Route& guard(std::shared_ptr<RouteGuard> guard);
    // The route's view holds a RouterOutlet for its children; opening the route
    // itself opens `initialChild` (a child's relative name) when one is given.
    Route& outlet(const QString& initialChild = {});
    Route& children(QList<Route> children);

    const QString& name() const { return m_name; }
    const QUrl& viewUrl() const { return m_view; }
    const Binding& bindingFn() const { return m_binding; }
    const ControllerLookup& controllerLookup() const { return m_controller; }
    const QList<std::shared_ptr<RouteGuard>>& guards() const { return m_guards; }
    bool hasOutlet() const { return m_hasOutlet; }
    const QString& initialChild() const { return m_initialChild; }
    const QList<Route>& childRoutes() const { return m_children; }

private:
    template <class C> Route& withController()
    {
        m_controller = [](Scope& s) -> QObject* { return s.find<C>(); };
        return *this;
    }

    QString m_name;
    QUrl m_view;
    Binding m_binding;
    ControllerLookup m_controller;
    QList<std::shared_ptr<RouteGuard>> m_guards;
    bool m_hasOutlet = false;
    QString m_initialChild;
    QList<Route> m_children;
};
