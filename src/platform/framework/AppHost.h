#pragma once
// The application shell without its route table: the QML engine (import path
// "qrc:/", Material style), the locator, the router, the theme and the toast
// centre, and loading of the main window. The program and the screen tests
// start the same way:
//
//   AppHost host;
//   host.router().setRoutes(...);  host.router().setFallback("/splash");
//   host.load();                                   // qrc:/Quelvo/Main.qml
//   host.router().offAllNamed("/splash");
//
// QML reaches these objects as the singletons Router, Theme and
// ToastCenter of the module Quelvo.Platform.
#include "framework/Locator.h"
#include "framework/Router.h"
#include "framework/Theme.h"
#include "framework/ToastCenter.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>

#include <memory>

class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

class AppHost : public QObject {
    Q_OBJECT
public:
    explicit AppHost(QObject* parent = nullptr);
    ~AppHost() override;

    QQmlApplicationEngine& engine() { return *m_engine; }
    Locator& locator() { return m_locator; }
    Router& router() { return *m_router; }
    Theme& theme() { return m_theme; }
    ToastCenter& toasts() { return m_toasts; }

    // Loads the main window; false when it could not be made.
    bool load(const QUrl& url = QUrl(QStringLiteral("qrc:/Quelvo/Main.qml")));
    QQuickWindow* window() const { return m_window; }

    // The host that owns an engine (null for an engine of its own).
    static AppHost* of(const QQmlEngine* engine);
    // The host of the run (the newest one alive): how controllers and services
    // reach the router and the toasts, e.g.
    //   AppHost::current()->toasts().show("Saved", "success");
    static AppHost* current();

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    Locator m_locator{nullptr};
    Theme m_theme{nullptr};
    ToastCenter m_toasts{nullptr};
    std::unique_ptr<Router> m_router;
    QPointer<QQuickWindow> m_window;
};
