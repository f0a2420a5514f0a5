#pragma once
// Named routes with bindings, guards, arguments, "?" parameters and nested
// outlets; navigation by name from C++ and from QML (singleton `Router`).
//
//   router.setRoutes({ Route("/splash")..., Route("/v2-dashboard")... });
//   router.setFallback("/splash");             // names the table lacks
//   router.toNamed("/v2-dashboard/all-patients", {{"tab", "1"}});  // push
//   router.offNamed("/login?then=%2Fdashboard");                   // replace
//   router.offAllNamed("/splash");                                 // clear and push
//   router.back();                                                 // pop
//   router.backUntil("/v2-dashboard");          // pop the pages above a route
//   router.offNamedUntil("/v2-dashboard/v2-home", "/v2-dashboard");
//
// From a controller: AppHost::current()->router().offNamed(...).
// In QML: Router.toNamed("/x", {"tab": "1"}), Router.currentRoute.
//
// The history is a stack of pages; a page is one opening of a route, with its
// ancestors. Opening "/a/b" on top of "/a/c" keeps the page of "/a" (and its
// controllers); the route opened itself always gets a new page, so each visit
// starts with new controllers. Every page has its own locator scope, filled
// by its route's binding when it opens and removed when the last history entry
// holding it goes: its controllers are closed and its view deleted.
//
// A route is at most once a history entry: going to a route that an entry
// shows goes back to that entry, closing the entries above it, and opens it
// anew there. When the arguments hand over objects (a form page gets its
// opener's form), the entries above stay and only the old entry closes.
//
// Each navigation runs the guards of every route of the requested chain, from
// the top; a redirect restarts the navigation at the named location (without
// the arguments). Navigation asked for while one runs (from a guard, a binding,
// onInit, onClose) runs right after it.
//
// backUntil(name): when the current page lies inside an open page of `name`,
// pops down to the first history entry holding that page; otherwise pops down
// to the newest entry that holds a page of `name` (or to the first entry).
// offNamedUntil(location, name) does that, then pushes the location when the
// entry it stopped at is `name` itself, and replaces that entry otherwise (so
// "/v2-dashboard/v2-home" until "/v2-dashboard" leaves the frame showing home).
#include "framework/Route.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class QQmlComponent;
class QQmlEngine;
class QJSEngine;
class QQuickItem;
class RouterOutlet;

class Router : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY routeChanged)
    Q_PROPERTY(QVariantMap arguments READ arguments NOTIFY routeChanged)
    Q_PROPERTY(QVariantMap parameters READ parameters NOTIFY routeChanged)
    Q_PROPERTY(QStringList history READ history NOTIFY routeChanged)
public:
    Router(Locator& locator, QQmlEngine* engine, QObject* parent = nullptr);
    ~Router() override;

    // Replaces the table (closing every open page first).
    void setRoutes(const QList<Route>& routes);
    void setFallback(const QString& name) { m_fallback = name; }
    bool hasRoute(const QString& fullName) const { return m_byName.contains(fullName); }

    Q_INVOKABLE void toNamed(const QString& location, const QVariantMap& arguments = {});
    Q_INVOKABLE void offNamed(const QString& location, const QVariantMap& arguments = {});
    Q_INVOKABLE void offAllNamed(const QString& location, const QVariantMap& arguments = {});
    Q_INVOKABLE void offNamedUntil(const QString& location, const QString& untilRoute,
        const QVariantMap& arguments = {});
    Q_INVOKABLE void back();
    Q_INVOKABLE void backUntil(const QString& route);

    // The current page: full name, arguments, parameters.
    QString currentRoute() const;
    QVariantMap arguments() const;
    QVariantMap parameters() const;
    // Full names of the history entries, oldest first.
    QStringList history() const;
    // Full names of every open page (ancestors included), in opening order.
    Q_INVOKABLE QStringList openRoutes() const;

    // Starts compiling the view of a route on the engine's loader thread while
    // this thread goes on; opening the route later takes that load (waiting
    // for the rest of it) instead of starting its own. Nothing for a name the
    // table lacks.
    void prepareView(const QString& fullName);

    // Closes every page and deletes their views now (end of the run).
    void shutdown();

    // "?" parameters of a location, decoded ("+" is a space); the part before
    // "?" goes to *path.
    static QVariantMap parseQuery(const QString& location, QString* path = nullptr);

    static Router* create(QQmlEngine* engine, QJSEngine*);

signals:
    void routeChanged(const QString& route);

private:
    friend class RouterOutlet;
    struct Node {
        Route route;
        QString fullName;
        Node* parent = nullptr;
    };
    struct Page {
        Node* node = nullptr;
        RouteContext context;
        QString scope;
        QPointer<QQuickItem> view;
        bool viewFailed = false;
        bool closed = false;
    };
    using PagePtr = std::shared_ptr<Page>;
    using Chain = QList<PagePtr>;
    enum class Op { Push, Replace, Clear, Until };

    void addNodes(const QList<Route>& routes, Node* parent);
    void run(std::function<void()> op);
    void navigate(Op op, const QString& location, const QVariantMap& arguments, const QString& until);
    Node* resolve(QString& location, QVariantMap& arguments, QVariantMap& parameters);
    Chain openChain(Node* leaf, const QVariantMap& arguments, const QVariantMap& parameters, const Chain* base);
    void popUntil(const QString& name);
    void closeUnreferenced();
    void closePage(Page& page);
    void refresh();
    QQuickItem* ensureView(Page& page);
    QQmlComponent* component(const QUrl& url);
    void finish();

    void attachOutlet(RouterOutlet* outlet);
    void detachOutlet(RouterOutlet* outlet);

    Locator& m_locator;
    QQmlEngine* m_engine;
    std::vector<std::unique_ptr<Node>> m_nodes;
    QHash<QString, Node*> m_byName;
    QString m_fallback;
    QList<Chain> m_stack;
    QList<PagePtr> m_open;
    QHash<const Page*, QPointer<RouterOutlet>> m_outlets;  // nullptr key: the window's outlet
    QHash<const QQuickItem*, Page*> m_viewPages;
    QHash<QUrl, QQmlComponent*> m_components;
    QList<QPointer<QQuickItem>> m_dyingViews;
    QList<std::function<void()>> m_queue;
    bool m_busy = false;
    quint64 m_serial = 0;
};
