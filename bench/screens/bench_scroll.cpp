// Frame gaps while scrolling a long list: the real program against the sample
// clinic (served from its own thread) shows the v2 patient register with N
// patients in one page, and a plain ListView of N text rows in the same
// outlet; each is scrolled by 40 px a frame, the next step taken as soon as a
// frame is out, and the gaps between frames are printed side by side (median,
// 95th percentile, longest, gaps over 50 ms) with the register's ratio.
//
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" ./build/bench/bench_scroll [rows=10000] [frames=300] [runs=3]
#include "ClinicThread.h"

#include "modules/allPatients/AllPatientsController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using bench::find;

namespace {

// Shared by the page's registration in main and the route opened in each run, so the two cannot
// drift apart.
const QString plainName = QStringLiteral("/bench-plain");

// The integer model gives each delegate nothing but its index, so a row costs one Label and no
// data lookup. Rows are 48 px high, so six steps of 40 px (240 px) bring in five new rows.
QByteArray plainQml(int rows)
{
    return QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\nPage {\n"
                             "    ListView {\n"
                             "        objectName: \"benchPlainList\"\n"
                             "        anchors.fill: parent\n"
                             "        model: ") + QByteArray::number(rows) + QByteArrayLiteral(R"(
        delegate: Label {
            required property int index
            width: ListView.view.width
            height: 48
            verticalAlignment: Text.AlignVCenter
            text: "Patient " + index
        }
    }
}
)");
}

// The first list view under `item` holding `rows` rows.
QQuickItem* listWith(QQuickItem* item, int rows)
{
    // Children may be null and the search is polled while a page is still opening, so a missing
    // item counts as not found.
    if (!item)
        return nullptr;
    // The exact count tells the wanted list from other list views on the screen, and holds the
    // match back until the model is filled.
    if (item->inherits("QQuickListView") && QQmlProperty::read(item, QStringLiteral("count")).toInt() == rows)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = listWith(child, rows))
            return found;
    return nullptr;
}

// Times are in milliseconds; -1 means that no gap was measured.
struct Gaps {
    double median = -1, p95 = -1, longest = -1;
    int over50 = 0, frames = 0;
};

// Takes the nearest rank and needs `sorted` in ascending order. With 300 gaps, q 0.95 gives 0.95 *
// 299 + 0.5 = 284.55, so index 284.
double percentile(const std::vector<double>& sorted, double q)
{
    if (sorted.empty())
        return -1;
    const size_t i = std::min(sorted.size() - 1, size_t(q * double(sorted.size() - 1) + 0.5));
    return sorted[i];
}

// Scrolls `list` by 40 px after each frame, `frames` times.
Gaps scroll(QQuickWindow* w, QQuickItem* list, int frames)
{
    // A list view's content need not begin at 0, so the start is read from originY. The wait that
    // follows keeps the frames of this jump out of the figures.
    QQmlProperty::write(list, QStringLiteral("contentY"), QQmlProperty::read(list, QStringLiteral("originY")));
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();

    QElapsedTimer clock;
    std::vector<qint64> swaps;
    swaps.reserve(size_t(frames) + 1);
    // One frame more than asked for, because 301 swaps make 300 gaps. Atomic because the handler
    // that counts down may run on the render thread.
    std::atomic<int> left{frames + 1};
    QEventLoop loop;
    QObject step;
    // The direct connection stamps the time on the thread that emits the signal, so a busy window
    // thread cannot delay the reading itself.
    const auto swapped = QObject::connect(w, &QQuickWindow::frameSwapped, w, [&] {
        swaps.push_back(clock.nsecsElapsed());
        if (--left <= 0) {
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
            return;
        }
        // `step` lives on the window's thread, so the queued call moves the list there and not on
        // the render thread. The update asks for the next frame, whose swap queues the next step.
        QMetaObject::invokeMethod(&step, [&] {
            const double y = QQmlProperty::read(list, QStringLiteral("contentY")).toDouble();
            QQmlProperty::write(list, QStringLiteral("contentY"), y + 40);
            w->update();
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    // Ends the run if frames stop coming; the frames column then shows fewer gaps than asked for.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    clock.start();
    w->update();
    loop.exec();
    QObject::disconnect(swapped);

    std::vector<double> gaps;
    // Starts at the second swap; with fewer than two swaps there are no gaps and the times stay
    // -1.
    for (size_t i = 1; i < swaps.size(); ++i)
        gaps.push_back(double(swaps[i] - swaps[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    Gaps g;
    g.frames = int(gaps.size());
    g.median = percentile(gaps, 0.5);
    g.p95 = percentile(gaps, 0.95);
    g.longest = gaps.empty() ? -1 : gaps.back();
    g.over50 = int(std::count_if(gaps.begin(), gaps.end(), [](double v) { return v > 50; }));
    return g;
}

void print(const char* what, const Gaps& g)
{
    std::printf("  %-10s %8d %8.1f %8.1f %8.1f %8d\n", what, g.frames, g.median, g.p95, g.longest, g.over50);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to the minimum, here 100 rows.
    const int rows = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
    const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 300;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    bench::Program p;
    const bool started = p.start(0, {{plainName, plainQml(rows)}},
        [rows](SampleClinic& clinic, const StandInService::Request& r) -> std::optional<StandInService::Answer> {
            // The path is tested first, so the body is parsed for these requests alone.
            if (r.path.endsWith(QStringLiteral("general/getAll")) && r.json().value("useModel", json::Json("")) == "Patient")
                return bench::manyPatients(json::parse(clinic.handle(r).body), rows);
            return std::nullopt;
        });
    if (!started) {
        std::fprintf(stderr, "the program did not reach its home\n");
        return 1;
    }
    ScreenDriver& d = p.d();
    QQuickWindow* w = d.window();
    std::printf("platform %s, %d rows scrolled 40 px a frame for %d frames; frame gaps in ms\n",
        qPrintable(QGuiApplication::platformName()), rows, frames);
    for (int run = 1; run <= runs; ++run) {
        d.open(p.workspace() + plainName);
        QQuickItem* plain = nullptr;
        // The condition also stores the list it finds, so `plain` is set once the wait succeeds.
        if (!d.waitFor([&] { return (plain = listWith(d.window()->contentItem(), rows)); }, 20000))
            return 1;
        const Gaps base = scroll(w, plain, frames);
        d.open(p.workspace() + QStringLiteral("/all-patients"));
        QQuickItem* list = nullptr;
        // The controller is missing until the register opens, and its list counts only when
        // loading is over and all rows are in.
        if (!d.waitFor([&] {
                AllPatientsController* c = find<AllPatientsController>(d);
                return c && !c->isLoadingTab1() && (list = listWith(d.window()->contentItem(), rows));
            }, 120000))
            return 1;
        const Gaps reg = scroll(w, list, frames);
        std::printf("run %d       %8s %8s %8s %8s %8s\n", run, "frames", "median", "p95", "longest", "> 50 ms");
        print("plain", base);
        print("register", reg);
        // A plain p95 of 20 ms against 25 ms for the register prints 1.25x; without a plain figure
        // the ratio prints as 0.00.
        std::printf("  p95 ratio %.2fx (goal <= 1.5x)\n", base.p95 > 0 ? reg.p95 / base.p95 : 0.0);
    }
    p.stop();
    return 0;
}
