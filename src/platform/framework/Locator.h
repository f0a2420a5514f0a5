#pragma once
// Service locator: one registry of shared objects (controllers, services),
// found by type and an optional tag.
//
//   locator.put(new ApiClient);                   // whole run, made now
//   locator.lazyPut<Settings>();                  // whole run, made at first find
//   auto* api = locator.find<ApiClient>();        // nullptr when not registered
//
// Registrations belong to a scope: the whole run (Locator's own put/lazyPut) or
// a route (through the Scope handle that a route binding receives). Removing a
// scope removes its registrations; the objects they made are closed (onClose for
// a Controller) and deleted. A look-up returns the newest matching registration;
// Scope::find prefers the scope's own registrations. The locator owns every
// object registered with it.
//
// Controllers get onInit when made and onReady after the next frame of the
// window given to setWindow (without a window: on the next turn of the event
// loop).
#include "framework/Controller.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

class QQuickWindow;
class Locator;

// A route's share of the locator: what a route binding registers into.
class Scope {
public:
    Scope(Locator& locator, QString id, RouteContext route);

    template <class T> T* put(T* instance, const QString& tag = {});
    template <class T> void lazyPut(std::function<T*()> factory = nullptr, const QString& tag = {});
    // The scope's own registration of T first, then any other.
    template <class T> T* find(const QString& tag = {});

    const QString& id() const { return m_id; }
    const RouteContext& route() const { return m_route; }
    Locator& locator() const { return *m_locator; }

private:
    Locator* m_locator;
    QString m_id;
    RouteContext m_route;
};

// C++ only: QML reaches the objects it needs through typed singletons of
// their own, never by a look-up.
class Locator : public QObject {
    Q_OBJECT
public:
    explicit Locator(QObject* parent);  // no default: see Theme
    ~Locator() override;

    template <class T> T* put(T* instance, const QString& tag = {})
    {
        return add<T>(QString(), RouteContext{}, tag, instance, nullptr);
    }
    template <class T> void lazyPut(std::function<T*()> factory = nullptr, const QString& tag = {})
    {
        add<T>(QString(), RouteContext{}, tag, nullptr, std::move(factory));
    }
    template <class T> T* find(const QString& tag = {})
    {
        return static_cast<T*>(findEntry(typeid(T), tag, nullptr));
    }
    template <class T> bool isRegistered(const QString& tag = {}) const
    {
        return indexOf(typeid(T), tag) >= 0;
    }
    // Removes the newest registration of T (closing and deleting what it made).
    template <class T> bool remove(const QString& tag = {}) { return removeAt(indexOf(typeid(T), tag)); }

    // The newest registered object that also is an `I` (a plain interface its
    // class implements) and that `accept` takes; nullptr when none. Only made
    // objects are asked: a lazy registration is not made for it.
    template <class I> I* findImplementing(const std::function<bool(const I&)>& accept = {})
    {
        for (auto e = m_entries.rbegin(); e != m_entries.rend(); ++e)
            if (I* i = dynamic_cast<I*>((*e)->instance.data()); i && (!accept || accept(*i)))
                return i;
        return nullptr;
    }

    Scope scope(const QString& id, const RouteContext& route = {}) { return Scope(*this, id, route); }
    void removeScope(const QString& scope);
    bool hasScope(const QString& scope) const;
    // Removes every registration, the whole run's too (newest first).
    void clear();

    void setWindow(QQuickWindow* window);

private:
    friend class Scope;
    struct Entry {
        std::type_index type{typeid(void)};
        QString tag;
        QString scope;
        RouteContext route;
        std::function<QObject*()> factory;
        QPointer<QObject> instance;
        bool made = false;
    };

    template <class T>
    T* add(const QString& scope, const RouteContext& route, const QString& tag, T* instance,
        std::function<T*()> factory)
    {
        static_assert(std::is_base_of_v<QObject, T>, "the locator holds QObjects");
        auto e = std::make_unique<Entry>();
        e->type = typeid(T);
        e->tag = tag;
        e->scope = scope;
        e->route = route;
        if (!instance) {
            if (factory)
                e->factory = [f = std::move(factory)]() -> QObject* { return f(); };
            else if constexpr (std::is_default_constructible_v<T>)
                e->factory = []() -> QObject* { return new T; };
        }
        Entry& ref = *e;
        m_entries.push_back(std::move(e));
        if (instance)
            adopt(ref, instance);
        return instance;
    }

    QObject* findEntry(std::type_index type, const QString& tag, const QString* preferScope);
    QObject* materialize(Entry& e);
    void adopt(Entry& e, QObject* instance);
    int indexOf(std::type_index type, const QString& tag) const;
    bool removeAt(int index);
    void dispose(std::vector<std::unique_ptr<Entry>> removed);
    void scheduleReady(Controller* c);
    void deliverReady();

    std::vector<std::unique_ptr<Entry>> m_entries;  // oldest first
    QList<QPointer<QObject>> m_dying;                // deleted later, or at clear()
    QPointer<QQuickWindow> m_window;
    QList<QPointer<Controller>> m_waiting;  // made, no frame synchronised since
    QList<QPointer<Controller>> m_synced;   // in the frame being drawn
    QList<QMetaObject::Connection> m_windowConnections;
};

template <class T> T* Scope::put(T* instance, const QString& tag)
{
    return m_locator->add<T>(m_id, m_route, tag, instance, nullptr);
}
template <class T> void Scope::lazyPut(std::function<T*()> factory, const QString& tag)
{
    m_locator->add<T>(m_id, m_route, tag, nullptr, std::move(factory));
}
template <class T> T* Scope::find(const QString& tag)
{
    return static_cast<T*>(m_locator->findEntry(typeid(T), tag, &m_id));
}
