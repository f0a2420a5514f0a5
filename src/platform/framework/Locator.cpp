/*
 * Keeps registrations in one vector, oldest first, and searches it from the back so that the
 * newest match wins. An object enters through adopt(), at once for put or by way of materialize()
 * at its first look-up; a controller then gets init() and is queued for ready(). With a window
 * set, it moves from m_waiting to m_synced at a sync and is served after the swap. Removal takes
 * entries out of the vector before dispose() closes their objects.
 */
#include "framework/Locator.h"

#include <QJSEngine>
#include <QQuickWindow>
#include <QTimer>

Scope::Scope(Locator& locator, QString id, RouteContext route)
    : m_locator(&locator), m_id(std::move(id)), m_route(std::move(route))
{
}

Locator::Locator(QObject* parent) : QObject(parent) {}

Locator::~Locator()
{
    clear();
}

QObject* Locator::findEntry(std::type_index type, const QString& tag, const QString* preferScope)
{
    // If two open routes register the same type, the older route's scope still finds its own
    // object here, where indexOf() would give the newer one.
    if (preferScope) {
        for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
            Entry& e = *m_entries[size_t(i)];
            if (e.type == type && e.tag == tag && e.scope == *preferScope)
                return materialize(e);
        }
    }
    int i = indexOf(type, tag);
    return i < 0 ? nullptr : materialize(*m_entries[size_t(i)]);
}

QObject* Locator::materialize(Entry& e)
{
    if (e.made || !e.factory)
        return e.instance;
    e.made = true;  // before the factory runs, so that a look-up from it cannot recurse
    // The factory may register more objects: the vector holds pointers, so its growth leaves the
    // reference e valid.
    QObject* o = e.factory();
    if (o)
        adopt(e, o);
    return o;
}

void Locator::adopt(Entry& e, QObject* instance)
{
    e.made = true;
    e.instance = instance;
    // Keeps the QML garbage collector from deleting an object that has no parent.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    if (auto* c = qobject_cast<Controller*>(instance)) {
        c->init(e.route);
        scheduleReady(c);
    }
}

int Locator::indexOf(std::type_index type, const QString& tag) const
{
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        const Entry& e = *m_entries[size_t(i)];
        if (e.type == type && e.tag == tag)
            return i;
    }
    return -1;
}

bool Locator::removeAt(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return false;
    std::vector<std::unique_ptr<Entry>> removed;
    removed.push_back(std::move(m_entries[size_t(index)]));
    m_entries.erase(m_entries.begin() + index);
    dispose(std::move(removed));
    return true;
}

bool Locator::hasScope(const QString& scope) const
{
    for (const auto& e : m_entries)
        if (e->scope == scope)
            return true;
    return false;
}

void Locator::removeScope(const QString& scope)
{
    std::vector<std::unique_ptr<Entry>> removed;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if ((*it)->scope == scope) {
            removed.push_back(std::move(*it));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    dispose(std::move(removed));
}

void Locator::clear()
{
    dispose(std::move(m_entries));
    m_entries.clear();
    // An ended event loop may never run deleteLater(), so pending objects are deleted now; the
    // QPointer is null for one already gone.
    for (const QPointer<QObject>& o : std::exchange(m_dying, {}))
        delete o.data();
}

// Closes what the removed registrations made, newest first, and deletes it on
// the next turn of the event loop: a view that still binds to a controller is
// deleted before it (its deletion was asked for first).
void Locator::dispose(std::vector<std::unique_ptr<Entry>> removed)
{
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        // Null for a lazy registration that was never looked up, or for an object deleted
        // elsewhere.
        QObject* o = (*it)->instance;
        if (!o)
            continue;
        if (auto* c = qobject_cast<Controller*>(o))
            c->close();
        m_dying.append(o);
        o->deleteLater();
    }
    m_dying.removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
}

void Locator::setWindow(QQuickWindow* window)
{
    for (const auto& c : std::exchange(m_windowConnections, {}))
        disconnect(c);
    m_window = window;
    if (!window)
        return;
    // The render thread synchronises while the GUI thread waits, so the lists
    // can be touched here without a lock.
    m_windowConnections << connect(window, &QQuickWindow::beforeSynchronizing, this, [this] {
        m_synced += m_waiting;
        m_waiting.clear();
    }, Qt::DirectConnection);
    // The swap may be signalled on the render thread; the queued connection runs deliverReady() on
    // the locator's own thread.
    m_windowConnections << connect(window, &QQuickWindow::frameSwapped, this, &Locator::deliverReady,
        Qt::QueuedConnection);
    if (!m_waiting.isEmpty())
        window->update();
}

void Locator::scheduleReady(Controller* c)
{
    if (!m_window) {
        // With c as the context, the call is dropped if the controller is deleted first.
        QTimer::singleShot(0, c, [c] { c->ready(); });
        return;
    }
    m_waiting.append(c);
    // An idle window draws nothing by itself, so a frame is requested to bring ready() about.
    m_window->update();
}

void Locator::deliverReady()
{
    for (const QPointer<Controller>& c : std::exchange(m_synced, {}))
        if (c)
            c->ready();
}
