// Time from navigation to the first drawn frame that shows a screen's data:
// the real program against the sample clinic (served from its own thread)
// opens each heavy screen of both workspaces, each time right after a
// baseline page (a Material page with a 20-row list, shown in the same
// outlet from the same place), and prints per screen the medians of both,
// their ratio, the user-interface thread's CPU time of the screen and the
// objects that thread made for it (items, pop-ups, models, animations: any
// QObject). With a third argument "census", each screen is followed by the
// kinds of object its page holds beyond the baseline page's, most first;
// with "timeline", each measured opening is followed by what happened when,
// in ms from the navigation: answers read (by the end of their path), frames
// prepared on this thread ("prep", with the answers read so far and whether
// the screen was ready) and frames drawn ("drawn"; with a render thread,
// also those it draws for its own animations).
//
// A frame counts when the screen was ready (its controller no longer loading,
// its list holding the rows of a first, unmeasured opening, and no request of
// the program still running) as the frame was prepared.
//
// Run under callgrind with collection off at start, only the measured
// openings are counted (from the navigation to the drawn frame, baseline page
// included): instruction counts, unlike times, do not move with the load of
// a shared machine, so two builds compare in one go.
//
//   ./build/bench/bench_screen_open [runs=15] [filter] [census|timeline]
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" ./build/bench/bench_screen_open
//   QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no ./build/bench/bench_screen_open 6 consultation
#include "ClinicThread.h"

#include "lockedFiles/tabbedListController.h"
#include "modules/allPatients/AllPatientsController.h"
#include "modules/allPayments/AllPaymentsController.h"
#include "modules/bookingManager/BookingManagerController.h"
#include "modules/cabinPrescription/CabinPrescriptionController.h"
#include "modules/paymentDesk/PaymentDeskController.h"
#include "modules/v2Home/V2HomeController.h"
#include "net/Http.h"
#include "v1/modules/cabin/CabinController.h"
#include "v1/modules/clinicPayment/ClinicPaymentController.h"
#include "v1/modules/clinicPharmacy/ClinicPharmacyController.h"
#include "v1/modules/homePage/HomePageController.h"
#include "v1/modules/opdRegister/OpdRegisterController.h"
#include "v1/modules/prescription/PrescriptionController.h"
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QEventLoop>
#include <QNetworkReply>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TOGGLE_COUNTING CALLGRIND_TOGGLE_COLLECT
#else
#define TOGGLE_COUNTING do {} while (false)
#endif

// Qt's hook table: its slot 3 is called from every QObject's constructor.
extern quintptr Q_CORE_EXPORT qtHookData[];

using bench::find;

namespace {

// Objects made on the user-interface thread since the program started: the
// sample clinic's thread makes its own, which do not count.
std::atomic<qint64> objectsMade{0};
Qt::HANDLE uiThread = nullptr;
void (*chainedAddObject)(QObject*) = nullptr;
void countObject(QObject* o)
{
    if (QThread::currentThreadId() == uiThread)
        objectsMade.fetch_add(1, std::memory_order_relaxed);
    if (chainedAddObject)
        chainedAddObject(o);
}
void countObjects()
{
    constexpr int addQObjectHook = 3;
    uiThread = QThread::currentThreadId();
    chainedAddObject = reinterpret_cast<void (*)(QObject*)>(qtHookData[addQObjectHook]);
    qtHookData[addQObjectHook] = reinterpret_cast<quintptr>(&countObject);
}

const QString baselineName = QStringLiteral("/bench-baseline");
const QString startName = QStringLiteral("/bench-start");

const QByteArray baselineQml = R"(import QtQuick
import QtQuick.Controls
Page {
    title: "Baseline"
    ListView {
        objectName: "benchBaselineList"
        anchors.fill: parent
        model: 20
        delegate: Label {
            required property int index
            width: ListView.view.width
            height: 48
            text: "Row " + index
        }
    }
}
)";
const QByteArray startQml = "import QtQuick\nimport QtQuick.Controls\nPage { objectName: \"benchStart\" }\n";

// The baseline's list with other row delegates, measured like screens: what
// the rows of lists and menus cost against plain labels.
struct RowPage {
    QString name;     // row kind shown in the table
    QString route;
    QByteArray qml;
};
QByteArray rowPageQml(const QByteArray& imports, const QByteArray& delegate)
{
    return "import QtQuick\nimport QtQuick.Controls\n" + imports + "\nPage {\n    ListView {\n"
           "        objectName: \"benchRowList\"\n        anchors.fill: parent\n        model: 20\n"
           "        delegate: " + delegate + " {\n            required property int index\n"
           "            width: ListView.view.width\n            text: \"Row \" + index\n        }\n    }\n}\n";
}
const QList<RowPage> rowPages = {
    {QStringLiteral("rows: Material delegate"), QStringLiteral("/bench-rows-material"),
        rowPageQml("import QtQuick.Controls.Material as M", "M.ItemDelegate")},
    {QStringLiteral("rows: ItemDelegate"), QStringLiteral("/bench-rows-delegate"),
        rowPageQml("import QtQuick.Controls.Material\nimport Quelvo.Platform", "ItemDelegate")},
    {QStringLiteral("rows: MenuItem"), QStringLiteral("/bench-rows-menuitem"),
        rowPageQml("import QtQuick.Controls.Material\nimport Quelvo.Platform", "MenuItem")},
};

double threadCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

bool requestsRunning()
{
    for (const QNetworkReply* reply : net::networkManager()->findChildren<QNetworkReply*>())
        if (reply->isRunning())
            return true;
    return false;
}

struct Timing {
    double ms = -1;
    double cpuMs = 0;
    double objects = 0;
    QString timeline;
};

bool withTimeline = false;

// What happened when during one opening; frames are drawn on the render
// thread where there is one.
class Timeline {
public:
    explicit Timeline(const QElapsedTimer& clock) : m_clock(clock) {}
    void add(const QString& what)
    {
        if (!withTimeline)
            return;
        const QString at = QStringLiteral(" %1@%2").arg(what).arg(double(m_clock.nsecsElapsed()) / 1e6, 0, 'f', 1);
        QMutexLocker lock(&m_mutex);
        m_text += at;
    }
    QString text()
    {
        QMutexLocker lock(&m_mutex);
        return m_text;
    }

private:
    const QElapsedTimer& m_clock;
    QMutex m_mutex;
    QString m_text;
};

// Runs `go` and returns the time to the end of the first frame prepared
// while `ready` held and `answers` replies had come back.
Timing timeFirstFrame(ScreenDriver& d, const std::function<void()>& go, const std::function<bool()>& ready, int answers)
{
    QQuickWindow* w = d.window();
    QElapsedTimer clock;
    Timeline timeline(clock);
    std::atomic<bool> armed{false};
    // Set when a frame is synchronised after arming: with a render thread,
    // the frame before it may still be swapped after arming, without the data.
    std::atomic<bool> syncedArmed{false};
    std::atomic<qint64> swappedAt{-1};
    // Instructions are counted from the navigation to the measured frame.
    std::atomic<bool> counting{false};
    // Taken when the measured frame is drawn (its CPU when it is prepared,
    // with a render thread): what the program does after it (a part made
    // once the data is drawn) does not count.
    double cpuAtFrame = -1;
    std::atomic<qint64> objectsAtFrame{-1};
    int answered = 0;
    QEventLoop loop;
    const auto counted = QObject::connect(net::networkManager(), &QNetworkAccessManager::finished, [&](QNetworkReply* r) {
        ++answered;
        timeline.add(QStringLiteral("answer(") + r->url().path().section(QLatin1Char('/'), -1) + QLatin1Char(')'));
    });
    const auto check = QObject::connect(w, &QQuickWindow::afterAnimating, w, [&] {
        // A prepared frame may still go undrawn when nothing in it changed:
        // one more is asked for.
        timeline.add(QStringLiteral("prep(%1,%2)").arg(answered).arg(ready() ? "ready" : "not ready"));
        if (!armed && answered >= answers && !requestsRunning() && ready()) {
            armed = true;
            cpuAtFrame = threadCpuMs();
            w->update();
        }
    }, Qt::DirectConnection);
    const auto synced = QObject::connect(w, &QQuickWindow::afterSynchronizing, w, [&] {
        if (armed)
            syncedArmed = true;
    }, Qt::DirectConnection);
    const auto swapped = QObject::connect(w, &QQuickWindow::frameSwapped, w, [&] {
        timeline.add(QStringLiteral("drawn"));
        if (syncedArmed && swappedAt < 0) {
            swappedAt = clock.nsecsElapsed();
            if (counting.exchange(false))
                TOGGLE_COUNTING;
            objectsAtFrame = objectsMade.load();
            // Without a render thread the frame was drawn on this one.
            if (QThread::currentThread() == w->thread())
                cpuAtFrame = threadCpuMs();
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        }
    }, Qt::DirectConnection);
    // A screen whose data arrive without changing what is drawn still gets
    // a frame to show them in.
    QTimer nudge;
    nudge.setInterval(50);
    QObject::connect(&nudge, &QTimer::timeout, w, [&] {
        if (!armed && answered >= answers && !requestsRunning() && ready())
            w->update();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    const double cpu0 = threadCpuMs();
    const qint64 objects0 = objectsMade;
    clock.start();
    TOGGLE_COUNTING;
    counting = true;
    nudge.start();
    go();
    if (swappedAt < 0)
        loop.exec();
    if (counting.exchange(false))
        TOGGLE_COUNTING;
    Timing t;
    t.cpuMs = (cpuAtFrame < 0 ? threadCpuMs() : cpuAtFrame) - cpu0;
    t.objects = double((objectsAtFrame < 0 ? objectsMade.load() : objectsAtFrame.load()) - objects0);
    t.ms = swappedAt < 0 ? -1 : double(swappedAt) / 1e6;
    t.timeline = timeline.text();
    QObject::disconnect(counted);
    QObject::disconnect(check);
    QObject::disconnect(synced);
    QObject::disconnect(swapped);
    return t;
}

struct Screen {
    QString name;
    QString origin;                    // where it is opened from (relative to the workspace)
    std::function<bool()> originReady; // the origin has its data
    std::function<void()> go;
    std::function<bool()> ready;
    std::function<void()> learn = [] {}; // after the first opening: what `ready` waits for
};

// A list screen is ready once it holds as many rows as its first opening showed.
template <class T> Screen listScreen(ScreenDriver& d, QString name, QString origin, std::function<void()> go)
{
    auto rows = std::make_shared<int>(0);
    Screen s{std::move(name), std::move(origin), {}, std::move(go), [&d, rows] {
        T* c = find<T>(d);
        return c && !c->isLoadingTab1() && c->tab1Data()->count() >= *rows;
    }};
    s.learn = [&d, rows] {
        if (T* c = find<T>(d))
            *rows = int(c->tab1Data()->count());
    };
    return s;
}

// Objects under the window by class: QObject children and child items (a
// pop-up's item is parented to the overlay, its QObject to its holder).
QHash<QByteArray, int> census(QQuickWindow* w)
{
    QHash<QByteArray, int> counts;
    QSet<QObject*> seen;
    QList<QObject*> todo{w->contentItem()};
    while (!todo.isEmpty()) {
        QObject* o = todo.takeLast();
        if (!o || seen.contains(o))
            continue;
        seen.insert(o);
        ++counts[o->metaObject()->className()];
        todo << o->children();
        if (auto* item = qobject_cast<QQuickItem*>(o))
            for (QQuickItem* child : item->childItems())
                todo << child;
    }
    return counts;
}

void printCensus(const QString& name, const QHash<QByteArray, int>& base, const QHash<QByteArray, int>& screen)
{
    QList<std::pair<int, QByteArray>> more;
    int total = 0;
    for (auto it = screen.begin(); it != screen.end(); ++it) {
        const int n = it.value() - base.value(it.key());
        total += n;
        if (n > 0)
            more << std::pair{n, it.key()};
    }
    std::sort(more.begin(), more.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("%s: %d objects beyond the baseline page's\n", qPrintable(name), total);
    for (qsizetype i = 0; i < std::min<qsizetype>(more.size(), 30); ++i)
        std::printf("  %6d %s\n", more[i].first, more[i].second.constData());
}

double median(QList<double> v)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Row {
    QString name;
    double baseline = -1, screen = -1, cpu = -1, baselineCpu = -1, objects = -1;
    int failures = 0;
};

QList<Row> measureEdition(int account, int runs, const QString& filter, bool withCensus)
{
    QList<Row> rows;
    bench::Program p;
    QList<bench::ExtraPage> pages{{baselineName, baselineQml}, {startName, startQml}};
    for (const RowPage& r : rowPages)
        pages << bench::ExtraPage{r.route, r.qml};
    if (!p.start(account, pages)) {
        std::fprintf(stderr, "the program did not reach its home\n");
        return rows;
    }
    ScreenDriver& d = p.d();
    const QString ws = p.workspace();
    QList<Screen> screens;
    const auto route = [&](const QString& to) { return [&d, to, ws] { d.router().toNamed(ws + to); }; };
    const auto notLoading = [&d](auto* c) { return c && !c->isLoading(); };
    if (p.isV2()) {
        const auto registerReady = [&d] {
            AllPatientsController* c = find<AllPatientsController>(d);
            return c && !c->isLoadingTab1() && c->tab1Data()->count() > 1;
        };
        screens << listScreen<AllPatientsController>(d, "v2 register", startName, route("/all-patients"));
        screens << Screen{"v2 home", startName, {}, route("/v2-home"), [&d] {
            V2HomeController* c = find<V2HomeController>(d);
            return c && !c->isLoading() && c->hasData();
        }};
        screens << Screen{"v2 booking manager", "/all-patients", registerReady,
            [&d] { find<AllPatientsController>(d)->openBookingManager(1, QStringLiteral("RECEPTION"), false); }, [&d] {
                BookingManagerController* c = find<BookingManagerController>(d);
                return c && !c->loading();
            }};
        screens << Screen{"v2 consultation", "/all-patients", registerReady,
            [&d] { find<AllPatientsController>(d)->startDirectConsultation(1); },
            [&d, notLoading] { return notLoading(find<CabinPrescriptionController>(d)); }};
        screens << listScreen<PaymentDeskController>(d, "v2 payment desk", startName, route("/payment-desk"));
        screens << listScreen<AllPaymentsController>(d, "v2 payments register", startName, route("/all-payments"));
    } else {
        const auto cabinReady = [&d] {
            v1::CabinController* c = find<v1::CabinController>(d);
            return c && !c->isLoadingTab1() && c->tab1Data()->count() > 0;
        };
        screens << listScreen<v1::RegisterEnquiryController>(d, "v1 register", startName, route("/register-enquiry"));
        screens << listScreen<v1::OpdRegisterController>(d, "v1 OPD register", startName, route("/opd-register"));
        screens << Screen{"v1 home", startName, {}, route("/home-page"), [&d] {
            v1::HomePageController* c = find<v1::HomePageController>(d);
            return c && !c->isLoading() && c->hasData();
        }};
        screens << listScreen<v1::CabinController>(d, "v1 cabin", startName, route("/cabin"));
        screens << Screen{"v1 prescription", "/cabin", cabinReady, [&d] { find<v1::CabinController>(d)->openVisit(0, 0); },
            [&d] {
                v1::PrescriptionController* c = find<v1::PrescriptionController>(d);
                return c && !c->isPageLoading();
            }};
        screens << listScreen<v1::ClinicPharmacyController>(d, "v1 pharmacy", startName, route("/clinic-pharmacy"));
        screens << listScreen<v1::ClinicPaymentController>(d, "v1 payment desk", startName, route("/clinic-payment"));
    }
    if (p.isV2())
        for (const RowPage& r : rowPages)
            screens << Screen{r.name, startName, {}, route(r.route), [&d] {
                QQuickItem* list = d.item(QStringLiteral("benchRowList"));
                return list && QQmlProperty::read(list, QStringLiteral("count")).toInt() == 20;
            }};
    const auto baselineReady = [&d] {
        QQuickItem* list = d.item(QStringLiteral("benchBaselineList"));
        return list && QQmlProperty::read(list, QStringLiteral("count")).toInt() == 20;
    };
    // Opens the origin of a screen inside the workspace (its frame stays),
    // waits for its data and lets the program fall quiet, unmeasured.
    const auto toOrigin = [&](const Screen& s) {
        d.router().offNamedUntil(ws + s.origin, ws);
        const bool ok = (!s.originReady || d.waitFor(s.originReady, 20000)) && d.waitForAnswers(20000);
        QEventLoop quiet;
        QTimer::singleShot(150, &quiet, &QEventLoop::quit);
        quiet.exec();
        d.settle();
        return ok;
    };
    // Replies a screen's opening waits for, learnt from its first opening.
    QHash<QString, int> answers;
    // A screen may ask in steps (an answer, then the next request from it):
    // counted until a quiet spell brings no further answer.
    const auto countAnswers = [&](const std::function<void()>& go) {
        int n = 0;
        const auto c = QObject::connect(net::networkManager(), &QNetworkAccessManager::finished, [&] { ++n; });
        go();
        for (int before = -1; before != n;) {
            before = n;
            d.waitForAnswers(20000);
            d.settle();
            QEventLoop quiet;
            QTimer::singleShot(150, &quiet, &QEventLoop::quit);
            quiet.exec();
        }
        QObject::disconnect(c);
        return n;
    };
    for (Screen& s : screens) {
        if (!filter.isEmpty() && !s.name.contains(filter, Qt::CaseInsensitive))
            continue;
        Row row;
        row.name = s.name;
        // First, unmeasured openings: components compiled and rows counted.
        if (!toOrigin(s))
            continue;
        answers[baselineName] = countAnswers(route(baselineName));
        if (!toOrigin(s))
            continue;
        answers[s.name] = countAnswers(s.go);
        s.learn();
        QList<double> base, screen, cpu, baseCpu, objects;
        for (int run = 0; run < runs; ++run) {
            if (!toOrigin(s)) {
                ++row.failures;
                continue;
            }
            Timing b = timeFirstFrame(d, route(baselineName), baselineReady, answers[baselineName]);
            if (!toOrigin(s)) {
                ++row.failures;
                continue;
            }
            Timing t = timeFirstFrame(d, s.go, s.ready, answers[s.name]);
            if (b.ms < 0 || t.ms < 0) {
                ++row.failures;
                continue;
            }
            base << b.ms;
            baseCpu << b.cpuMs;
            screen << t.ms;
            cpu << t.cpuMs;
            objects << t.objects;
            if (withTimeline)
                std::printf("%s, run %d:%s\n", qPrintable(s.name), run + 1, qPrintable(t.timeline));
        }
        if (withCensus && toOrigin(s)) {
            countAnswers(route(baselineName));
            const QHash<QByteArray, int> baseCensus = census(d.window());
            if (toOrigin(s)) {
                countAnswers(s.go);
                printCensus(s.name, baseCensus, census(d.window()));
            }
        }
        row.baseline = median(base);
        row.baselineCpu = median(baseCpu);
        row.screen = median(screen);
        row.cpu = median(cpu);
        row.objects = median(objects);
        rows << row;
    }
    p.stop();
    return rows;
}

} // namespace

int main(int argc, char* argv[])
{
    countObjects();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool withCensus = argc > 3 && qstrcmp(argv[3], "census") == 0;
    withTimeline = argc > 3 && qstrcmp(argv[3], "timeline") == 0;
    QList<Row> rows = measureEdition(0, runs, filter, withCensus);
    rows << measureEdition(1, runs, filter, withCensus);
    std::printf("platform %s, %d runs each, medians in ms (user-interface thread CPU in brackets)\n",
        qPrintable(QGuiApplication::platformName()), runs);
    std::printf("%-24s %18s %18s %8s %8s\n", "screen", "baseline page", "screen", "ratio", "objects");
    for (const Row& r : rows) {
        if (r.screen < 0) {
            std::printf("%-24s failed (%d runs)\n", qPrintable(r.name), r.failures);
            continue;
        }
        std::printf("%-24s %9.1f (%6.1f) %9.1f (%6.1f) %7.2fx %8.0f%s\n", qPrintable(r.name), r.baseline, r.baselineCpu, r.screen,
            r.cpu, r.screen / r.baseline, r.objects, r.failures ? qPrintable(QStringLiteral("  (%1 runs failed)").arg(r.failures)) : "");
    }
    return 0;
}
