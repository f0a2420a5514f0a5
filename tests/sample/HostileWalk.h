#pragma once
// Walks the screens of one edition on the sample clinic in its hostile mode
// (SampleHostile), run as its own program so that its work never counts as
// the client's. On every screen it opens each tab, drop-down, menu, drawer
// and dialog, and records what a hostile clinic text did to the client:
//   - a connection to the trap address that the hostile pictures point at;
//   - a stall of the window's thread for more than a second of its own work
//     (a frame that could not be drawn in that time), with its step;
//   - markup shown as rich text (a text item holding it without plain format);
//   - a screen of the table that did not open.
// A crash ends the test program; the step log (qInfo) says where.
#include "AppFixture.h"
#include "TrapListener.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class HostileWalk {
public:
    // One entry of the walk: a screen, how to reach it when a route alone
    // does not (`open`, given the walk), and the named items to click there
    // on top of what is opened on every screen, and the type-aheads to type
    // into (an objectName or its start, and the text) besides those of the
    // generic forms, which get "a".
    struct Screen {
        QString route;
        std::function<void(HostileWalk&)> open = {};
        QStringList clicks = {};
        QList<std::pair<QString, QString>> types = {};
    };

    HostileWalk();
    ~HostileWalk();

    // Starts the trap, the hostile service and the program, and signs in.
    bool start(bool professional);
    void walk(const QList<Screen>& screens);

    ScreenDriver& driver() { return *m_driver; }
    template <class C>
    C* controller()
    {
        C* c = nullptr;
        m_driver->waitFor([&] { return (c = m_driver->host().locator().find<C>()) != nullptr; }, 10000);
        return c;
    }
    // Waits until the client has no request under way and a frame is drawn.
    void waitIdle();
    bool reach(const QString& route);

    int trapConnections() const { return m_trap.connections(); }
    QStringList longFrames() const { return m_longFrames; }
    QStringList richShown() const { return m_richShown; }
    QStringList unreached() const { return m_unreached; }
    int literalMarkupSeen() const { return m_literalSeen; }

private:
    void visitScreen(const Screen& screen);
    void openEverything(const QString& where);
    void openPopup(QObject* popup, const QString& where);
    void openCombos(QQuickItem* under, const QString& where);
    void typeAheads(const Screen& screen);
    void typeInto(QQuickItem* field, const QString& text, const QString& where);
    void checkTexts(const QString& where);
    void checkTextsUnder(QQuickItem* item, const QString& where, QList<QPointer<QQuickItem>>& suspects);
    // Whether a text item shows markup as rich text (or, for an editor of
    // rich text, shows a picture of the service's markup).
    static bool showsMarkup(const QQuickItem* item);
    QQuickItem* screenItem() const;
    void pause(bool paused);

    std::unique_ptr<QTemporaryDir> m_dir;
    TrapListener m_trap{TrapListener::Mode::Close};
    QProcess m_service;
    std::unique_ptr<ScreenDriver> m_driver;

    QTimer m_beat;
    QElapsedTimer m_sinceBeat;
    qint64 m_cpuAtBeat = 0;
    bool m_paused = false;
    QString m_step;

    QStringList m_longFrames;
    QStringList m_richShown;
    QStringList m_unreached;
    int m_literalSeen = 0;
    QSet<QObject*> m_framePopups; // the frame's, opened once
    QSet<QObject*> m_frameTabs;   // the frame's menu tabs, never clicked
};

// Fails the test on each kind of finding of the walk, listing them. A kind
// in `knownFaults` ("unreached", "trap", "frames", "rich") is listed as a
// warning with the reason given instead, until it is mended.
void verifyHostileWalk(HostileWalk& walk, const QHash<QString, QString>& knownFaults = {});
