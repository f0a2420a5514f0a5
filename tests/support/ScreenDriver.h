#pragma once
// Drives the real application shell offscreen: the same AppHost and Main.qml
// as the program, with the route table a test gives.
//
//   ScreenDriver d([](AppHost& h) { h.router().setRoutes({...}); }, "/login");
//   QVERIFY(d.isRunning());
//   QVERIFY(d.type("userField", "9876543210"));
//   QVERIFY(d.click("signInButton"));
//   QVERIFY(d.waitFor([&] { return d.router().currentRoute() == "/v2-dashboard/v2-home"; }));
//   QUELVO_VERIFY_NO_WARNINGS(d);
//
// Items are found by objectName among the visible items of the window, its
// outlets and its open popups; hidden pages lower in the history are skipped.
// Every warning while the driver lives is recorded (see QmlWarningRecorder).
#include "QmlWarnings.h"
#include "framework/AppHost.h"

#include <QList>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <QtTest/QTest>

#include <functional>
#include <memory>

class ScreenDriver {
public:
    using Setup = std::function<void(AppHost&)>;

    // `setup` runs before the window loads (routes, fallback, app-wide objects);
    // then `firstRoute`, when given, opens with offAllNamed.
    explicit ScreenDriver(const Setup& setup, const QString& firstRoute = {});
    ~ScreenDriver();

    bool isRunning() const { return m_host && m_host->window(); }
    AppHost& host() { return *m_host; }
    Router& router() { return m_host->router(); }
    QQuickWindow* window() const { return m_host ? m_host->window() : nullptr; }

    // Clears the history and opens a location; lets the screen settle.
    void open(const QString& location, const QVariantMap& arguments = {});
    // Pushes a location; lets the screen settle.
    void go(const QString& location, const QVariantMap& arguments = {});

    // The first visible item with this objectName, or null.
    QQuickItem* item(const QString& objectName) const;
    QList<QQuickItem*> items(const QString& objectName) const;
    // Any object with this objectName (a popup, a dialog): visible items first.
    QObject* object(const QString& objectName) const;
    // How long a wait for a state may last. The waits end as soon as their
    // state is reached; the long limit only spares a test run beside a second
    // copy of the suite and a build (30 programs at a time on 8 cores) from
    // failing on a screen that takes seconds to open or a save to come back.
    static constexpr int waitLimitMs = 30000;
    // Waits until a visible item with this name exists.
    QQuickItem* waitForItem(const QString& objectName, int timeoutMs = waitLimitMs);
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = waitLimitMs);
    // Waits until every request sent so far has been answered and its answer
    // read by the program (a late answer included), or has failed; requests
    // a stand-in service holds unanswered on purpose are not waited for.
    bool waitForAnswers(int timeoutMs = waitLimitMs);

    // Mouse click at the item's centre, scrolled into view first; false when
    // the item is not shown.
    bool click(const QString& objectName);
    bool click(QQuickItem* item);
    // Gives the item keyboard focus and types the text into the window.
    bool type(const QString& objectName, const QString& text);
    void typeText(const QString& text);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Whether the item named `objectName`, or one inside it, has the keyboard.
    bool focusIn(const QString& objectName) const;

    // Lets queued events, deferred deletions and one frame pass.
    void settle();

    // Scrolls a Flickable to `contentY`, kept within what a person can
    // scroll to (the room kept after its end included): a position past an
    // end springs back at the next press, moving what lies under the pointer.
    static void scrollTo(QQuickItem* flickable, qreal contentY);

    QStringList warnings() const { return m_recorder->warnings(); }
    void clearWarnings() { m_recorder->clear(); }

private:
    QQuickItem* rootItem() const;

    std::unique_ptr<QmlWarningRecorder> m_recorder;
    std::unique_ptr<AppHost> m_host;
};

// The routes shown from its making on, recorded as they change: a screen that
// shows only for a moment (a desk before the booking manager opens over it)
// may pass between two looks of a test on a loaded machine.
class RouteTrail {
public:
    explicit RouteTrail(Router& router);
    // True when `first` showed, and later `then`.
    bool passed(const QString& first, const QString& then) const;
    QString text() const { return m_routes.join(QStringLiteral(", ")); }

private:
    QStringList m_routes;
    QObject m_guard;
};

// Fails the test when the driver recorded any warning, listing them.
#define QUELVO_VERIFY_NO_WARNINGS(driver)                                                      \
    QVERIFY2((driver).warnings().isEmpty(),                                                    \
        qPrintable(QStringLiteral("warnings:\n") + (driver).warnings().join(QLatin1Char('\n'))))
