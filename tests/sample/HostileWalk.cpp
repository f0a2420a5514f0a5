#include "HostileWalk.h"

#include "framework/ToastCenter.h"
#include "net/Http.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickWindow>
#include <QSet>
#include <QRegularExpression>
#include <QThreadPool>

#include <csignal>
#include <ctime>

#include <sys/prctl.h>

namespace {

constexpr qint64 longestFrameMs = 1000;
constexpr int popupsPerScreen = 15;
constexpr int combosPerScreen = 20;

// Markup that the hostile service puts into text.
bool holdsMarkup(const QString& text)
{
    for (const char* tag : {"<img", "<b>", "<a href", "<h1>", "<script>", "<i>"})
        if (text.contains(QLatin1String(tag)))
            return true;
    return false;
}

// Text.PlainText, Text.RichText, Text.AutoText (as the text items number them).
constexpr int plainFormat = 0;
constexpr int richFormat = 1;
constexpr int autoFormat = 2;

QString describe(const QQuickItem* item)
{
    QStringList chain;
    for (const QQuickItem* i = item; i && chain.size() < 4; i = i->parentItem()) {
        const QString name = i->objectName();
        chain << QString::fromLatin1(i->metaObject()->className()) + (name.isEmpty() ? QString() : u'#' + name);
    }
    return chain.join(QStringLiteral(" < "));
}

QString shortText(const QString& text)
{
    QString t = text.left(60);
    t.replace(u'\n', u' ');
    return t + (text.size() > 60 ? QStringLiteral("... (%1 chars)").arg(text.size()) : QString());
}

// Items and pop-ups are held by QPointer from the moment they are found:
// acting on one can destroy others (a tab makes its page, a list reloads).
void collectKind(QQuickItem* item, const char* className, QList<QPointer<QQuickItem>>& out)
{
    if (!item->isVisible())
        return;
    if (item->inherits(className))
        out << item;
    for (QQuickItem* child : item->childItems())
        collectKind(child, className, out);
}

void collectPopups(QQuickItem* item, QList<QPointer<QObject>>& out)
{
    if (!item->isVisible())
        return;
    for (QObject* o : item->children())
        if (!qobject_cast<QQuickItem*>(o) && o->inherits("QQuickPopup"))
            out << o;
    for (QQuickItem* child : item->childItems())
        collectPopups(child, out);
}

// The time the calling thread has worked, in milliseconds.
qint64 threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// A request under way, or an answer still decoded on the worker threads.
bool requestUnderWay()
{
    for (const QNetworkReply* r : net::networkManager()->findChildren<QNetworkReply*>())
        if (r->isRunning())
            return true;
    return QThreadPool::globalInstance()->activeThreadCount() > 0;
}

} // namespace

HostileWalk::HostileWalk()
{
    m_trap.onConnection([this] { qWarning().noquote() << "hostile walk: a connection to the trap address during" << m_step; });
    // The beat comes late when the window's thread is busy; only the time
    // that thread itself worked counts, so that a loaded machine, which
    // delays the beat without any work of ours, is not taken for a fault.
    m_beat.setInterval(50);
    QObject::connect(&m_beat, &QTimer::timeout, &m_beat, [this] {
        const qint64 wall = m_sinceBeat.restart();
        const qint64 cpu = threadCpuMs();
        const qint64 worked = cpu - m_cpuAtBeat;
        m_cpuAtBeat = cpu;
        if (!m_paused && worked > longestFrameMs)
            m_longFrames << QStringLiteral("%1: the window stood still for %2 ms (%3 ms of work)")
                                .arg(m_step).arg(wall).arg(worked);
    });
}

HostileWalk::~HostileWalk()
{
    m_beat.stop();
    m_driver.reset();
    StorageHelper::close();
    if (m_service.state() != QProcess::NotRunning) {
        m_service.kill();
        m_service.waitForFinished(5000);
    }
    AppSettings::reset();
}

bool HostileWalk::start(bool professional)
{
    m_dir = std::make_unique<QTemporaryDir>();
    if (!fixture::openStorage(*m_dir))
        return false;
    if (!m_trap.listen()) {
        qWarning("hostile walk: cannot listen on 127.0.0.2");
        return false;
    }
    // The service prints a line per request: read it away so that it never
    // waits on a full pipe.
    QByteArray output;
    const QMetaObject::Connection reading = QObject::connect(&m_service, &QProcess::readyReadStandardOutput, &m_service, [this, &output] {
        output += m_service.readAllStandardOutput();
        if (output.size() > 65536)
            output = output.right(4096);
    });
    m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The service ends with this program even when a crash skips the
    // destructor: left running, it would hold the test runner's output open.
    m_service.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_service.start(QStringLiteral(QUELVO_SAMPLE_SERVICE),
        {QStringLiteral("--hostile"), QString::number(m_trap.port()), QStringLiteral("0")});
    if (!m_service.waitForStarted(10000))
        return false;
    if (!QTest::qWaitFor([&] { return output.contains("Hostile mode"); }, 20000)) {
        qWarning("hostile walk: the hostile service did not start");
        return false;
    }
    // The service takes a free port itself and names it: a port picked here
    // and handed over could be taken in between by another program.
    const QRegularExpressionMatch served =
        QRegularExpression(QStringLiteral("service on http://127\\.0\\.0\\.1:(\\d+)/")).match(QString::fromUtf8(output));
    const quint16 port = served.hasMatch() ? served.captured(1).toUShort() : 0;
    if (port == 0) {
        qWarning("hostile walk: the hostile service named no port");
        return false;
    }
    QObject::disconnect(reading);
    QObject::connect(&m_service, &QProcess::readyReadStandardOutput, &m_service,
        [this] { m_service.readAllStandardOutput(); });

    AppSettings settings = AppSettings::current();
    settings.serviceHost = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    AppSettings::override(settings);

    m_step = QStringLiteral("start-up");
    m_driver = std::make_unique<ScreenDriver>(
        [](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
    if (!m_driver->isRunning())
        return false;
    // From the first frame on: loading the program is not a frame.
    m_sinceBeat.start();
    pause(false);
    m_beat.start();
    m_driver->window()->resize(1280, 800);
    // Toasts go to the step log: a failure message on hostile data says
    // which answer the client could not take.
    QObject::connect(&m_driver->host().toasts(), &ToastCenter::shown, &m_beat,
        [this](int, const QString& text, const QString&) {
            qInfo().noquote() << "hostile walk: toast during" << m_step << ':' << text.left(200);
        });
    if (!reach(QStringLiteral("/walkthrough")))
        return false;
    m_driver->open(QStringLiteral("/login"));
    m_step = QStringLiteral("sign-in");
    const QString master = professional ? QStringLiteral("9876501234") : QStringLiteral("9876543210");
    const QString password = professional ? QStringLiteral("sample-pro") : QStringLiteral("sample-std");
    for (const auto& [name, text] : {std::pair{QStringLiteral("login-phone-field"), master},
             std::pair{QStringLiteral("loginUserName"), master}, std::pair{QStringLiteral("loginPassword"), password}}) {
        QQuickItem* field = m_driver->waitForItem(name);
        if (!field)
            return false;
        field->setProperty("text", QString());
        if (!m_driver->type(name, text))
            return false;
    }
    if (!m_driver->click(QStringLiteral("signInButton")))
        return false;
    const QString home = professional ? QStringLiteral("/v2-dashboard/v2-home") : QStringLiteral("/dashboard/home-page");
    if (!reach(home)) {
        m_unreached << home + QStringLiteral(" after sign-in (at ") + m_driver->router().currentRoute() + u')';
        return false;
    }
    waitIdle();
    return true;
}

void HostileWalk::pause(bool paused)
{
    m_paused = paused;
    m_sinceBeat.restart();
    m_cpuAtBeat = threadCpuMs();
}

void HostileWalk::waitIdle()
{
    for (int round = 0; round < 2; ++round) {
        m_driver->waitFor([] { return !requestUnderWay(); }, 60000);
        m_driver->settle();
    }
}

bool HostileWalk::reach(const QString& route)
{
    return m_driver->waitFor([&] { return m_driver->router().currentRoute() == route; }, 20000);
}

QQuickItem* HostileWalk::screenItem() const
{
    QQuickItem* root = m_driver->window()->contentItem();
    while (root && root->parentItem())
        root = root->parentItem();
    return root;
}

void HostileWalk::walk(const QList<Screen>& screens)
{
    // The frame's own menus and drawers, and those of the home screen that
    // stays below the others, are opened here once.
    m_step = QStringLiteral("frame");
    QList<QPointer<QObject>> popups;
    collectPopups(screenItem(), popups);
    for (const QPointer<QObject>& popup : std::as_const(popups)) {
        if (popup && !popup->inherits("QQuickToolTip"))
            openPopup(popup, m_driver->router().currentRoute());
    }
    for (const QPointer<QObject>& popup : std::as_const(popups))
        if (popup)
            m_framePopups.insert(popup);
    // The frame's menu tabs lead to other screens, each walked on its own:
    // clicking them on every screen would only leave the screen.
    QList<QPointer<QQuickItem>> tabs;
    collectKind(screenItem(), "QQuickTabButton", tabs);
    for (const QPointer<QQuickItem>& tab : std::as_const(tabs))
        if (tab)
            m_frameTabs.insert(tab);
    for (const Screen& s : screens)
        visitScreen(s);
}

void HostileWalk::visitScreen(const Screen& screen)
{
    m_step = screen.route;
    qInfo().noquote() << "hostile walk:" << screen.route;
    if (screen.open)
        screen.open(*this);
    else
        m_driver->go(screen.route);
    if (!reach(screen.route)) {
        m_unreached << screen.route + QStringLiteral(" (at ") + m_driver->router().currentRoute() + u')';
        return;
    }
    waitIdle();
    checkTexts(screen.route);
    for (const QString& name : screen.clicks) {
        m_step = screen.route + u' ' + name;
        if (!m_driver->click(m_driver->item(name)))
            continue;
        waitIdle();
        checkTexts(m_step);
        m_driver->key(Qt::Key_Escape);
        if (m_driver->router().currentRoute() != screen.route) {
            m_driver->go(screen.route);
            reach(screen.route);
            waitIdle();
        }
    }
    openEverything(screen.route);
    typeAheads(screen);
}

void HostileWalk::typeAheads(const Screen& screen)
{
    QList<QPointer<QQuickItem>> fields;
    collectKind(screenItem(), "QQuickTextInput", fields);
    for (const auto& [name, text] : screen.types) {
        for (const QPointer<QQuickItem>& field : std::as_const(fields)) {
            if (field && field->objectName().startsWith(name)) {
                typeInto(field, text, screen.route);
                break;
            }
        }
    }
    // The forms' type-aheads: a text field with its own suggestion list.
    for (const QPointer<QQuickItem>& field : std::as_const(fields)) {
        if (!field)
            continue;
        for (const QObject* child : field->children()) {
            // The suggestion list's holder: its pop-up is made on the first suggestions.
            if (child->objectName().endsWith(QLatin1String("Suggestions"))) {
                typeInto(field, QStringLiteral("a"), screen.route);
                break;
            }
        }
    }
}

void HostileWalk::typeInto(QQuickItem* field, const QString& text, const QString& where)
{
    if (!field->isVisible() || !field->isEnabled())
        return;
    m_step = where + QStringLiteral(" type-ahead ") + field->objectName();
    field->forceActiveFocus();
    m_driver->typeText(text);
    waitIdle();
    checkTexts(m_step);
    m_driver->key(Qt::Key_Escape);
}

void HostileWalk::openEverything(const QString& where)
{
    QQuickItem* root = screenItem();
    QList<QPointer<QQuickItem>> tabs;
    collectKind(root, "QQuickTabButton", tabs);
    for (const QPointer<QQuickItem>& tab : std::as_const(tabs)) {
        if (!tab || m_frameTabs.contains(tab))
            continue;
        m_step = where + QStringLiteral(" tab ") + tab->property("text").toString().left(30);
        if (!m_driver->click(tab))
            continue;
        waitIdle();
        checkTexts(m_step);
        openCombos(root, m_step);
    }
    if (tabs.isEmpty())
        openCombos(root, where);

    QList<QPointer<QObject>> popups;
    collectPopups(root, popups);
    QHash<QString, int> perName;
    int opened = 0;
    for (const QPointer<QObject>& popup : std::as_const(popups)) {
        if (opened >= popupsPerScreen)
            break;
        if (!popup || m_framePopups.contains(popup) || popup->inherits("QQuickToolTip"))
            continue;
        // Row menus repeat per row: two of each are enough.
        const QString key = QString::fromLatin1(popup->metaObject()->className()) + popup->objectName();
        if (++perName[key] > 2)
            continue;
        ++opened;
        openPopup(popup, where);
        if (m_driver->router().currentRoute() != where) {
            m_driver->go(where);
            reach(where);
            waitIdle();
        }
    }
}

void HostileWalk::openPopup(QObject* popup, const QString& where)
{
    if (popup->property("opened").toBool() || popup->property("visible").toBool())
        return;
    QPointer<QObject> p(popup);
    m_step = where + QStringLiteral(" popup ") + QString::fromLatin1(popup->metaObject()->className()) + u'#'
        + popup->objectName();
    QMetaObject::invokeMethod(popup, "open");
    if (!m_driver->waitFor([&] { return !p || p->property("opened").toBool(); }, 3000) || !p)
        return;
    waitIdle();
    checkTexts(m_step);
    if (auto* content = p ? p->property("contentItem").value<QQuickItem*>() : nullptr)
        openCombos(content, m_step);
    if (p)
        QMetaObject::invokeMethod(p, "close");
    m_driver->waitFor([&] { return !p || !p->property("visible").toBool(); }, 3000);
}

void HostileWalk::openCombos(QQuickItem* under, const QString& where)
{
    QList<QPointer<QQuickItem>> combos;
    collectKind(under, "QQuickComboBox", combos);
    int count = 0;
    for (const QPointer<QQuickItem>& combo : std::as_const(combos)) {
        if (!combo || ++count > combosPerScreen)
            break;
        // A drop-down makes its list when first pressed or focused.
        if (combo->metaObject()->indexOfMethod("makePopup()") >= 0)
            QMetaObject::invokeMethod(combo, "makePopup");
        QPointer<QObject> popup = combo->property("popup").value<QObject*>();
        if (!popup || !combo->isVisible() || !combo->isEnabled())
            continue;
        m_step = where + QStringLiteral(" drop-down ") + combo->objectName();
        QMetaObject::invokeMethod(popup, "open");
        if (!m_driver->waitFor([&] { return !popup || popup->property("opened").toBool(); }, 3000) || !popup)
            continue;
        waitIdle();
        checkTexts(m_step);
        if (popup)
            QMetaObject::invokeMethod(popup, "close");
        m_driver->waitFor([&] { return !popup || !popup->property("visible").toBool(); }, 3000);
    }
}

void HostileWalk::checkTexts(const QString& where)
{
    pause(true);
    QList<QPointer<QQuickItem>> suspects;
    checkTextsUnder(screenItem(), where, suspects);
    // A list's row made across several frames evaluates the text its screen
    // gives before the plain format its control's own file sets, and nothing
    // is laid out before the row is whole: a row still being made is judged
    // once made.
    if (!suspects.isEmpty())
        m_driver->settle();
    for (const QPointer<QQuickItem>& item : std::as_const(suspects)) {
        if (!item || !item->isVisible())
            continue;
        if (!showsMarkup(item))
            continue;
        const QString finding = where + QStringLiteral(": ") + describe(item) + QStringLiteral(" shows \"")
            + shortText(item->property("text").toString())
            + QStringLiteral("\" as rich text (format %1)").arg(item->property("textFormat").toInt());
        if (!m_richShown.contains(finding))
            m_richShown << finding;
    }
    pause(false);
}

bool HostileWalk::showsMarkup(const QQuickItem* item)
{
    const QString text = item->property("text").toString();
    const int format = item->property("textFormat").toInt();
    // An editor of rich text gives its content back as HTML, where the
    // service's markup is escaped: only a picture in it is markup shown.
    if (item->inherits("QQuickTextEdit") && format == richFormat)
        return text.contains(QLatin1String("<img"));
    return holdsMarkup(text) && !(format == plainFormat || (format == autoFormat && !Qt::mightBeRichText(text)));
}

void HostileWalk::checkTextsUnder(QQuickItem* item, const QString& where, QList<QPointer<QQuickItem>>& suspects)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
        const bool richEditor = item->inherits("QQuickTextEdit") && item->property("textFormat").toInt() == richFormat;
        if (showsMarkup(item))
            suspects << item;
        else if (!richEditor && holdsMarkup(item->property("text").toString()))
            ++m_literalSeen;
    }
    for (QQuickItem* child : item->childItems())
        checkTextsUnder(child, where, suspects);
}

void verifyHostileWalk(HostileWalk& walk, const QHash<QString, QString>& knownFaults)
{
    // A known kind is reported, not failed, whether or not it showed this
    // time (a stall near the limit comes and goes with the machine's load).
    const auto check = [&](const char* kind, bool clean, const QString& findings) {
        if (clean)
            return true;
        if (knownFaults.contains(QLatin1String(kind))) {
            qWarning().noquote() << "hostile walk: known fault," << knownFaults.value(QLatin1String(kind)) << "\n" << findings;
            return true;
        }
        qWarning().noquote() << findings;
        return false;
    };
    QVERIFY2(check("unreached", walk.unreached().isEmpty(), QStringLiteral("screens not reached:\n") + walk.unreached().join(u'\n')),
        "screens not reached");
    QVERIFY2(check("trap", walk.trapConnections() == 0,
                 QStringLiteral("%1 connection(s) to the trap address").arg(walk.trapConnections())),
        "connections to the trap address");
    QVERIFY2(check("frames", walk.longFrames().isEmpty(), QStringLiteral("long frames:\n") + walk.longFrames().join(u'\n')),
        "long frames");
    QVERIFY2(check("rich", walk.richShown().isEmpty(),
                 QStringLiteral("markup shown as rich text:\n") + walk.richShown().join(u'\n')),
        "markup shown as rich text");
    // The hostile text did reach the screens, shown as written.
    QVERIFY(walk.literalMarkupSeen() > 0);
}
