#pragma once
// Base of every screen and app-wide controller.
//
// Lifecycle, driven by the Locator that makes the controller:
//   onInit()  - right after it is made (at registration for `put`, at the first
//               look-up for `lazyPut`);
//   onReady() - once, after the first frame drawn following onInit (the view of
//               its route is on screen by then);
//   onClose() - when its registration is removed: its route closed, or the
//               whole run ends. Stop timers and release editors here.
// A controller reads the arguments and "?" parameters of the route that
// registered it through arguments() and parameters(); app-wide controllers
// see empty maps.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

struct RouteContext {
    QString name;            // full route name, without the query
    QVariantMap arguments;   // map handed to the navigation
    QVariantMap parameters;  // decoded "?" query parameters
};

class Controller : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QVariantMap arguments READ arguments CONSTANT)
    Q_PROPERTY(QVariantMap parameters READ parameters CONSTANT)
public:
    explicit Controller(QObject* parent = nullptr);

    QString routeName() const { return m_route.name; }
    const QVariantMap& arguments() const { return m_route.arguments; }
    const QVariantMap& parameters() const { return m_route.parameters; }
    // True once onInit has run / once onReady has run / once onClose has run.
    bool isInitialized() const { return m_initialized; }
    bool isReady() const { return m_ready; }
    bool isClosed() const { return m_closed; }

protected:
    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

private:
    friend class Locator;
    void init(const RouteContext& route);
    void ready();
    void close();

    RouteContext m_route;
    bool m_initialized = false;
    bool m_ready = false;
    bool m_closed = false;
};
