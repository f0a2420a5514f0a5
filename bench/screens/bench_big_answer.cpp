// The longest stall of the user-interface thread while one very large answer
// arrives: the real program against the sample clinic opens the v2 patient
// register, whose list request is answered with N patients in one page. A
// timer firing every 2 ms on the user-interface thread measures the longest
// gap between its ticks from the request until the list holds all N rows
// and a frame has been drawn. The sample clinic serves from its own thread,
// so that making and sending the answer does not count. Baseline: the same
// with a page of 20 patients.
// Two measures: "open" navigates to the register (so it includes building
// the screen), "reload" asks the open register for its list again (the rows
// shown before are dropped, the answer arrives): the answer's own cost.
//
//   ./build/bench/bench_big_answer [patients=100000] [runs=3]
//
// Two more measures of large input, each with its own baseline:
//   ./build/bench/bench_big_answer lists [records=10000] [filter] [path]
//     every list screen and picker with every list answered N long
//   ./build/bench/bench_big_answer photo [runs=5]
//     the reading of a camera's photo for an upload
#include "ClinicThread.h"

#include "modules/allPatients/AllPatientsController.h"

#include <QApplication>
#include <QQuickWindow>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using json::Json;

namespace {

const QString registerRoute = QStringLiteral("/v2-dashboard/all-patients");
} // namespace

namespace bench {
int listStall(int argc, char* argv[]);
int photoRead(int argc, char* argv[]);
} // namespace bench

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && QByteArrayView(argv[1]) == "lists")
        return bench::listStall(argc - 1, argv + 1);
    if (argc > 1 && QByteArrayView(argv[1]) == "photo")
        return bench::photoRead(argc - 1, argv + 1);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // The register's list is answered with `shown` copies of the clinic's
    // patients, set before each measure.
    std::atomic<int> shown{20};
    bench::Program p;
    const bool started = p.start(0, {},
        [&shown](SampleClinic& clinic, const StandInService::Request& r) -> std::optional<StandInService::Answer> {
            if (r.path.endsWith(QStringLiteral("general/getAll")) && r.json().value("useModel", Json("")) == "Patient")
                return bench::manyPatients(json::parse(clinic.handle(r).body), shown.load());
            return std::nullopt;
        });
    if (!started || !p.isV2())
        return 1;
    ScreenDriver& d = p.d();

    std::printf("platform %s, longest user-interface stall (ms) while one answer of N patients arrives\n",
        qPrintable(QGuiApplication::platformName()));
    const QByteArray many = QStringLiteral("%1 rows").arg(rows).toUtf8();
    std::printf("%-8s %12s %12s %8s %12s %12s %8s\n", "run", "open 20", ("open " + many).constData(), "ratio",
        "reload 20", ("reload " + many).constData(), "ratio");
    const auto loaded = [&](int n) {
        AllPatientsController* r = d.host().locator().find<AllPatientsController>();
        return r && r->tab1Data()->count() == n && !r->isLoadingTab1();
    };
    // [measure][size]: open, reload; 20 rows, N rows.
    std::vector<double> all[2][2];
    for (int run = 1; run <= runs; ++run) {
        double stall[2][2] = {{0, 0}, {0, 0}};
        for (int k = 0; k < 2; ++k) {
            const int n = k == 0 ? 20 : rows;
            shown = n;
            d.open(QStringLiteral("/v2-dashboard/v2-home"));
            stall[0][k] = bench::longestStall(d, [&] { d.router().toNamed(registerRoute); }, [&] { return loaded(n); });
            stall[1][k] = bench::longestStall(d, [&] {
                if (AllPatientsController* r = d.host().locator().find<AllPatientsController>())
                    r->resetThenFetchNewData(0);
            }, [&] { return loaded(n); });
        }
        std::printf("%-8d", run);
        for (int m = 0; m < 2; ++m) {
            std::printf(" %12.1f %12.1f %7.1fx", stall[m][0], stall[m][1], stall[m][0] > 0 ? stall[m][1] / stall[m][0] : 0.0);
            all[m][0].push_back(stall[m][0]);
            all[m][1].push_back(stall[m][1]);
        }
        std::printf("\n");
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::printf("%-8s", "median");
    for (int m = 0; m < 2; ++m) {
        const double b = median(all[m][0]);
        const double big = median(all[m][1]);
        std::printf(" %12.1f %12.1f %7.1fx", b, big, b > 0 ? big / b : 0.0);
    }
    std::printf("\n");
    p.stop();
    return 0;
}
