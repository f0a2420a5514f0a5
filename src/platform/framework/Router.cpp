/*
 * Turns a requested location into a change of the history stack and shows the result in the
 * outlets. Navigations pass through run(), one at a time: resolve() finds the leaf node,
 * openChain() makes its pages, and finish() closes the pages no entry holds, refreshes the outlets
 * and signals. Entries can share pages, so m_stack decides what lives while m_open keeps the
 * opening order. Views are made late, by refresh(), and an outlet inside one attaches itself while
 * that view is being completed.
 */
#include "framework/Router.h"
#include "framework/AppHost.h"
#include "framework/RouterOutlet.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QUrl>

namespace {
constexpr int kMaxRedirects = 10;

// Gives table names, requested locations and until names one spelling, so that they can be
// compared: "/a//" becomes "/a", while a lone "/" stays.
QString normalized(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString decodeComponent(QString s)
{
    // Before the percent decoding, so that an encoded plus survives: "a+b%2Bc" gives "a b+c".
    s.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(s.toUtf8());
}
} // namespace

Router::Router(Locator& locator, QQmlEngine* engine, QObject* parent)
    : QObject(parent), m_locator(locator), m_engine(engine)
{
}

Router::~Router()
{
    shutdown();
}

Router* Router::create(QQmlEngine* engine, QJSEngine*)
{
    if (AppHost* host = AppHost::of(engine)) {
        QJSEngine::setObjectOwnership(&host->router(), QJSEngine::CppOwnership);
        return &host->router();
    }
    auto* locator = new Locator(engine);
    return new Router(*locator, engine, engine);
}

// ---- table ---------------------------------------------------------------

void Router::setRoutes(const QList<Route>& routes)
{
    // Pages point to nodes, so they close before the table that owns the nodes is emptied.
    m_stack.clear();
    closeUnreferenced();
    m_byName.clear();
    m_nodes.clear();
    addNodes(routes, nullptr);
}

// Registers a parent before its children, whose full names build on it. A skipped entry takes its
// whole subtree with it, and of two equal full names the first stays.
void Router::addNodes(const QList<Route>& routes, Node* parent)
{
    for (const Route& r : routes) {
        if (!r.name().startsWith(QLatin1Char('/'))) {
            qWarning().noquote() << "Router: route name must begin with \"/\":" << r.name();
            continue;
        }
        auto node = std::make_unique<Node>();
        node->route = r;
        node->fullName = normalized((parent ? parent->fullName : QString()) + r.name());
        node->parent = parent;
        Node* n = node.get();
        if (m_byName.contains(n->fullName)) {
            qWarning().noquote() << "Router: route declared twice:" << n->fullName;
            continue;
        }
        m_nodes.push_back(std::move(node));
        m_byName.insert(n->fullName, n);
        addNodes(r.childRoutes(), n);
    }
}

QVariantMap Router::parseQuery(const QString& location, QString* path)
{
    const qsizetype q = location.indexOf(QLatin1Char('?'));
    if (path)
        *path = normalized(q < 0 ? location : location.left(q));
    QVariantMap params;
    if (q < 0)
        return params;
    // Split before decoding, so an encoded "&" or "=" stays inside its value. "/a/?x=1&y&x=2"
    // gives the path "/a", an empty y and x = "2", as the last duplicate wins.
    const QStringList pairs = location.mid(q + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = decodeComponent(eq < 0 ? pair : pair.left(eq));
        params.insert(key, eq < 0 ? QString() : decodeComponent(pair.mid(eq + 1)));
    }
    return params;
}

// ---- navigation ------------------------------------------------------------

void Router::toNamed(const QString& location, const QVariantMap& arguments)
{
    // Captures copies, as the call may return before the operation runs.
    run([=, this] { navigate(Op::Push, location, arguments, {}); });
}

void Router::offNamed(const QString& location, const QVariantMap& arguments)
{
    run([=, this] { navigate(Op::Replace, location, arguments, {}); });
}

void Router::offAllNamed(const QString& location, const QVariantMap& arguments)
{
    run([=, this] { navigate(Op::Clear, location, arguments, {}); });
}

void Router::offNamedUntil(const QString& location, const QString& untilRoute, const QVariantMap& arguments)
{
    run([=, this] { navigate(Op::Until, location, arguments, normalized(untilRoute)); });
}

void Router::back()
{
    run([this] {
        if (m_stack.size() < 2)
            return;
        m_stack.removeLast();
        finish();
    });
}

void Router::backUntil(const QString& route)
{
    run([=, this] {
        popUntil(normalized(route));
        finish();
    });
}

// Runs the operation now, or leaves it to the run() already at work further up the call stack,
// whose loop picks it up once the current one ends. So no navigation starts on a history that
// another is halfway through changing.
void Router::run(std::function<void()> op)
{
    m_queue.append(std::move(op));
    if (m_busy)
        return;
    m_busy = true;
    // Resets the flag on an exception too; otherwise later navigations would only queue up.
    struct Idle {
        Router* r;
        ~Idle() { r->m_busy = false; }
    } idle{this};
    while (!m_queue.isEmpty())
        m_queue.takeFirst()();
}

Router::Node* Router::resolve(QString& location, QVariantMap& arguments, QVariantMap& parameters)
{
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        QString path;
        parameters = parseQuery(location, &path);
        Node* node = m_byName.value(path);
        if (!node) {
            // A fallback that is itself missing from the table ends the search here instead of
            // using up the hops.
            if (m_fallback.isEmpty() || path == normalized(m_fallback)) {
                qWarning().noquote() << "Router: no route" << location;
                return nullptr;
            }
            location = m_fallback;
            arguments.clear();
            continue;
        }
        // Nested frames each pass on to their initial child; if that child is not in the table,
        // the frame itself is the leaf. Guards still see the location as requested, not the
        // child's name.
        while (!node->route.initialChild().isEmpty()) {
            Node* child = m_byName.value(normalized(node->fullName + node->route.initialChild()));
            if (!child)
                break;
            node = child;
        }
        QList<Node*> chain;
        for (Node* n = node; n; n = n->parent)
            chain.prepend(n);
        std::optional<QString> redirect;
        for (Node* n : chain) {
            for (const auto& guard : n->route.guards()) {
                redirect = guard->redirectDelegate(location);
                // Compared with the whole location, query included; an equal answer is cleared
                // below so that it does not count as a redirect.
                if (redirect && *redirect != location)
                    break;
                redirect.reset();
            }
            if (redirect)
                break;
        }
        if (!redirect)
            return node;
        location = *redirect;
        arguments.clear();
    }
    qWarning().noquote() << "Router: too many redirects, stopped at" << location;
    return nullptr;
}

namespace {

// Looks at the top-level values only; null pointers and objects inside lists or maps do not count.
bool handsOverObjects(const QVariantMap& arguments)
{
    for (const QVariant& v : arguments)
        if (v.metaType().flags().testFlag(QMetaType::PointerToQObject) && v.value<QObject*>())
            return true;
    return false;
}

} // namespace

void Router::navigate(Op op, const QString& requested, const QVariantMap& args, const QString& until)
{
    QString location = requested;
    QVariantMap arguments = args;
    QVariantMap parameters;
    Node* leaf = resolve(location, arguments, parameters);
    if (!leaf)
        return;
    if (op == Op::Until) {
        popUntil(until);
        const bool atUntil = !m_stack.isEmpty() && m_stack.last().last()->node->fullName == until;
        op = atUntil ? Op::Push : Op::Replace;
    }
    // A route appears at most once as a history entry: going to a route that
    // an entry already shows goes back to that entry (the oldest, were there
    // two), closing the entries above it, and opens the route anew there with
    // the new arguments. A day of "open the consultation, go back to the list"
    // then keeps one list page, not hundreds of hidden ones with their
    // controllers and views.
    // Arguments that hand over objects (a form page gets its opener's form)
    // need the pages above that entry, the opener among them: then only the
    // old entry closes, and the route opens anew where it was asked for.
    if (op != Op::Clear) {
        for (qsizetype i = 0; i < m_stack.size(); ++i) {
            if (m_stack[i].last()->node != leaf)
                continue;
            // With history [A, B, C], toNamed() to A with an object gives [B, C, A]; without one
            // the stack is cut to [A] and that entry is replaced. The top entry has nothing above
            // it to keep, so it is replaced in both cases.
            if (i + 1 < m_stack.size() && handsOverObjects(arguments)) {
                m_stack.removeAt(i);
            } else {
                m_stack.resize(i + 1);
                op = Op::Replace;
            }
            break;
        }
    }
    // Clear shares nothing, so even ancestors open anew. Navigation asked for by a binding is
    // queued, so it does not move the entry this points to.
    const Chain* base = (op == Op::Clear || m_stack.isEmpty()) ? nullptr : &m_stack.last();
    Chain chain = openChain(leaf, arguments, parameters, base);
    switch (op) {
    case Op::Push:
        m_stack.append(chain);
        break;
    case Op::Replace:
        if (m_stack.isEmpty())
            m_stack.append(chain);
        else
            m_stack.last() = chain;
        break;
    case Op::Clear:
        m_stack = {chain};
        break;
    case Op::Until:  // became Push or Replace above
        break;
    }
    finish();
}

// The pages for a leaf route and its ancestors. Ancestors that the base entry
// already has open (same route, same ancestors) are shared; the rest open now,
// from the top, each running its binding into its own scope.
Router::Chain Router::openChain(Node* leaf, const QVariantMap& arguments, const QVariantMap& parameters,
    const Chain* base)
{
    QList<Node*> nodes;
    for (Node* n = leaf; n; n = n->parent)
        nodes.prepend(n);
    Chain chain;
    bool sharing = base != nullptr;
    for (int i = 0; i < nodes.size(); ++i) {
        const bool isLeaf = i == nodes.size() - 1;
        // A node has one parent, so after the first mismatch no deeper page could match either.
        if (sharing && !isLeaf && i < base->size() && (*base)[i]->node == nodes[i]) {
            chain.append((*base)[i]);
            continue;
        }
        sharing = false;
        auto page = std::make_shared<Page>();
        page->node = nodes[i];
        page->context.name = nodes[i]->fullName;
        if (isLeaf) {
            page->context.arguments = arguments;
            page->context.parameters = parameters;
        }
        // The serial keeps two openings of one route apart, such as "/a/b#7" and "/a/b#8": the old
        // scope still exists while the new one is filled, and removing it must not touch the new
        // one.
        page->scope = QStringLiteral("%1#%2").arg(page->context.name).arg(++m_serial);
        m_open.append(page);
        chain.append(page);
        if (const auto& binding = nodes[i]->route.bindingFn()) {
            Scope scope = m_locator.scope(page->scope, page->context);
            binding(scope);
        }
    }
    return chain;
}

void Router::popUntil(const QString& name)
{
    if (m_stack.isEmpty())
        return;
    qsizetype target = -1;
    PagePtr hit;
    for (const PagePtr& p : m_stack.last())
        if (p->node->fullName == name)
            hit = p;
    if (hit) {
        target = m_stack.size() - 1;
        // Entries share a page by pointer, so this walks down the unbroken run of entries holding
        // this very opening. With [/x, /a/b, /a/c] on one "/a" page, "/a" stops at index 1 and
        // leaves [/x, /a/b].
        while (target > 0 && m_stack[target - 1].contains(hit))
            --target;
    } else {
        for (qsizetype i = m_stack.size() - 1; i >= 0 && target < 0; --i)
            for (const PagePtr& p : m_stack[i])
                if (p->node->fullName == name)
                    target = i;
    }
    if (target < 0)
        target = 0;
    m_stack.resize(target + 1);
}

// Brings pages and outlets in line with the stack. The signal comes last, when both are settled,
// and is sent even if the route's name is the same, as its arguments may be new.
void Router::finish()
{
    closeUnreferenced();
    refresh();
    emit routeChanged(currentRoute());
}

void Router::closeUnreferenced()
{
    QSet<const Page*> live;
    for (const Chain& chain : std::as_const(m_stack))
        for (const PagePtr& p : chain)
            live.insert(p.get());
    // Newest first: children close before the frames that hold them.
    for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
        if (live.contains(m_open[i].get()))
            continue;
        PagePtr page = m_open.takeAt(i);
        closePage(*page);
    }
}

void Router::closePage(Page& page)
{
    page.closed = true;
    // This map is keyed by the page's address and m_viewPages holds it as a value; neither may
    // outlive the page.
    m_outlets.remove(&page);
    if (page.view) {
        m_viewPages.remove(page.view);
        page.view->setVisible(false);
        // The view is remembered until it is really gone, as shutdown() deletes it without waiting
        // for the event loop. Entries already deleted are dropped here so that the list does not
        // keep growing.
        m_dyingViews.removeIf([](const QPointer<QQuickItem>& v) { return v.isNull(); });
        m_dyingViews.append(page.view);
        // Deferred, since the navigation may come from a handler inside this very view.
        page.view->deleteLater();  // before the controllers it binds to
    }
    m_locator.removeScope(page.scope);
}

void Router::shutdown()
{
    m_queue.clear();
    m_stack.clear();
    closeUnreferenced();
    for (const QPointer<QQuickItem>& v : std::exchange(m_dyingViews, {}))
        delete v.data();
    qDeleteAll(m_components);
    m_components.clear();
}

// ---- outlets and views ------------------------------------------------------

void Router::attachOutlet(RouterOutlet* outlet)
{
    const Page* owner = nullptr;
    for (QQuickItem* p = outlet->parentItem(); p && !owner; p = p->parentItem())
        owner = m_viewPages.value(p);
    if (RouterOutlet* other = m_outlets.value(owner); other && other != outlet)
        qWarning().noquote() << "Router: a second outlet for"
                             << (owner ? owner->context.name : QStringLiteral("the window"));
    m_outlets.insert(owner, outlet);
    // An outlet completed while a view is being made attaches during a running navigation, so this
    // pass waits its turn; otherwise it runs at once.
    run([this] { refresh(); });
}

void Router::detachOutlet(RouterOutlet* outlet)
{
    for (auto it = m_outlets.begin(); it != m_outlets.end();) {
        if (it.value() == outlet || !it.value())
            it = m_outlets.erase(it);
        else
            ++it;
    }
}

// Shows the current entry: each outlet (the window's, then each open frame's
// from the top) shows the deepest page of the entry that belongs to it.
void Router::refresh()
{
    if (m_stack.isEmpty()) {
        for (const auto& o : std::as_const(m_outlets))
            if (o)
                o->show(nullptr);
        return;
    }
    const Chain chain = m_stack.last();
    QList<const Page*> owners{nullptr};
    for (const PagePtr& p : chain)
        if (p->node->route.hasOutlet())
            owners.append(p.get());
    // Goes from the top because making a frame's view attaches the outlet that the next round
    // looks up.
    for (const Page* owner : owners) {
        Page* target = nullptr;
        const Page* nearestFrame = nullptr;
        for (const PagePtr& p : chain) {
            // For "/v2-dashboard" with an outlet and its child "/v2-home", the window gets the
            // dashboard and the dashboard's outlet gets the home page. If the parent had no
            // outlet, the window would get the child and the parent's view would not be made.
            if (nearestFrame == owner && p.get() != owner)
                target = p.get();
            if (p->node->route.hasOutlet())
                nearestFrame = p.get();
        }
        RouterOutlet* outlet = m_outlets.value(owner);
        if (outlet)
            outlet->show(target ? ensureView(*target) : nullptr);
    }
}

void Router::prepareView(const QString& fullName)
{
    const Node* node = m_byName.value(fullName);
    if (!node || !m_engine)
        return;
    const QUrl url = node->route.viewUrl();
    if (url.isEmpty() || m_components.contains(url))
        return;
    m_components.insert(url, new QQmlComponent(m_engine, url, QQmlComponent::Asynchronous, this));
}

QQmlComponent* Router::component(const QUrl& url)
{
    QQmlComponent*& c = m_components[url];
    if (c && c->isLoading()) {
        // Prepared and not yet done: a synchronous request for the same file
        // waits for that load to end.
        delete c;
        c = nullptr;
    }
    if (!c)
        c = new QQmlComponent(m_engine, url, QQmlComponent::PreferSynchronous, this);
    return c;
}

QQuickItem* Router::ensureView(Page& page)
{
    if (page.view || page.viewFailed || page.closed)
        return page.view;
    const Route& route = page.node->route;
    if (route.viewUrl().isEmpty() || !m_engine)
        return nullptr;
    // The early returns leave this set, so a failed page is not tried again at every refresh. It
    // also stops a second creation, should one be asked for during this one.
    page.viewFailed = true;  // until it is made
    QQmlComponent* comp = component(route.viewUrl());
    if (!comp->isReady()) {
        qWarning().noquote() << "Router: view of" << page.context.name << "failed:" << comp->errorString();
        return nullptr;
    }
    QVariantMap props;
    if (const auto& lookup = route.controllerLookup()) {
        Scope scope = m_locator.scope(page.scope, page.context);
        QObject* controller = lookup(scope);
        if (!controller) {
            qWarning().noquote() << "Router: no controller registered for the view of" << page.context.name;
            return nullptr;
        }
        props.insert(QStringLiteral("controller"), QVariant::fromValue(controller));
    }
    // Created in two steps so that the controller is set before bindings and completion handlers
    // run.
    QObject* obj = comp->beginCreate(m_engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(obj);
    if (!item) {
        qWarning().noquote() << "Router: view of" << page.context.name << "is not an item:" << comp->errorString();
        if (obj) {
            comp->completeCreate();
            delete obj;
        }
        return nullptr;
    }
    // closePage() disposes of the view; QML's garbage collector must not, though scripts can reach
    // the item through an outlet's currentItem.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    comp->setInitialProperties(item, props);
    page.view = item;
    // Before completeCreate(), because an outlet inside this view looks up its owner here as it
    // completes.
    m_viewPages.insert(item, &page);
    comp->completeCreate();
    page.viewFailed = false;
    return item;
}

// ---- state -----------------------------------------------------------------

QString Router::currentRoute() const
{
    return m_stack.isEmpty() ? QString() : m_stack.last().last()->context.name;
}

QVariantMap Router::arguments() const
{
    return m_stack.isEmpty() ? QVariantMap() : m_stack.last().last()->context.arguments;
}

QVariantMap Router::parameters() const
{
    return m_stack.isEmpty() ? QVariantMap() : m_stack.last().last()->context.parameters;
}

QStringList Router::history() const
{
    QStringList names;
    for (const Chain& c : m_stack)
        names.append(c.last()->context.name);
    return names;
}

QStringList Router::openRoutes() const
{
    // One name per page, so a route may occur twice: opening /a/b, then /x, then /a/c makes a
    // second "/a" page, as the entry of "/x" has none to share.
    QStringList names;
    for (const PagePtr& p : m_open)
        names.append(p->context.name);
    return names;
}
