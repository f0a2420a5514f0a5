// The longest stall of the user-interface thread while one very large answer
// arrives: the real program against the sample clinic opens the v2 patient
// register, whose list request is answered with N patients in one page. A
// timer firing every 2 ms on the user-interface thread measures the longest
// gap between its ticks from the request until the list holds all N rows
// and a frame has been drawn. The sample clinic serves from its own thread,
// so that making and sending the answer does not count. Baseline: the same
// with a page of 20 patients.
//
//   ./build/bench/bench_big_answer [patients=100000] [runs=3]
#include "AppFixture.h"
#include "SampleClinic.h"

#include "lockedFiles/commonUtils.h"
#include "modules/allPatients/AllPatientsController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using json::Json;

namespace {

const QString registerRoute = QStringLiteral("/v2-dashboard/all-patients");

// The sample clinic on a thread of its own; the register's list is answered
// with `rows` copies of the clinic's first patient.
class Clinic {
public:
    Clinic()
    {
        m_thread.start();
        m_home.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_home, [this] {
            m_service = new StandInService;
            m_clinic = new SampleClinic;
            m_service->setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
                if (r.path.endsWith(QStringLiteral("general/getAll")) && r.json().value("useModel", Json("")) == "Patient") {
                    const StandInService::Answer sample = m_clinic->handle(r);
                    return pageOf(json::parse(sample.body), m_rows.load());
                }
                return m_clinic->handle(r);
            });
            m_started = m_service->start();
            m_url = m_service->baseUrl();
            m_account = m_clinic->sampleAccounts().value(0);
        }, Qt::BlockingQueuedConnection);
    }
    ~Clinic()
    {
        QMetaObject::invokeMethod(&m_home, [this] {
            delete m_service;
            delete m_clinic;
        }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool started() const { return m_started; }
    QUrl url() const { return m_url; }
    void setRows(int rows) { m_rows = rows; }
    // The signed-in token of the professional sample clinic.
    Json signIn()
    {
        Json token;
        QMetaObject::invokeMethod(&m_home, [&] {
            StandInService::Request r;
            r.method = "POST";
            r.path = QStringLiteral("/zorvikHubPro/_api/auth/signIn");
            r.body = QByteArray::fromStdString(json::write(Json{{"countryCode", m_account.countryCode.toStdString()},
                {"regContact", m_account.regContact.toStdString()}, {"loginUserName", m_account.userContact.toStdString()},
                {"loginPassword", m_account.password.toStdString()}}));
            token = json::parse(m_clinic->handle(r).body).at("data");
        }, Qt::BlockingQueuedConnection);
        return token;
    }

private:
    static StandInService::Answer pageOf(const Json& sample, int rows)
    {
        const Json& docs = sample.at("data").at("docs");
        Json page = Json::array();
        for (int i = 0; i < rows && !docs.empty(); ++i) {
            Json p = docs.at(size_t(i) % docs.size());
            p["_id"] = QStringLiteral("%1").arg(i, 24, 16, QLatin1Char('0')).toStdString();
            p["name"] = p["name"].get<std::string>() + " " + std::to_string(i);
            page.push_back(std::move(p));
        }
        Json answer = sample;
        answer["data"]["docs"] = std::move(page);
        answer["data"]["hasNextPage"] = false;
        answer["data"]["nextPage"] = nullptr;
        return StandInService::Answer::json(answer);
    }

    QThread m_thread;
    QObject m_home;
    StandInService* m_service = nullptr;
    SampleClinic* m_clinic = nullptr;
    std::atomic<int> m_rows{20};
    bool m_started = false;
    QUrl m_url;
    SampleClinic::Account m_account;
};

// Longest gap in ms between ticks of a 2 ms timer while `until` is false.
double longestStall(ScreenDriver& d, const std::function<void()>& start, const std::function<bool()>& until)
{
    QTimer probe;
    probe.setInterval(2);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    clock.start();
    probe.start();
    start();
    const bool done = d.waitFor(until, 120000);
    d.settle();
    worst = std::max(worst, clock.nsecsElapsed() - last);
    probe.stop();
    return done ? double(worst) / 1e6 : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    Clinic clinic;
    if (!clinic.started())
        return 1;
    QTemporaryDir dir;
    if (!fixture::openStorage(dir))
        return 1;
    AppSettings settings = AppSettings::current();
    settings.serviceHost = clinic.url().toString();
    AppSettings::override(settings);
    StorageHelper::write(QStringLiteral("token"), clinic.signIn());
    commonUtils::prepareBaseUrls();
    ScreenDriver d([](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
    if (!d.isRunning())
        return 1;
    d.window()->resize(1600, 1000);
    d.window()->show();
    if (!d.waitFor([&] { return d.router().currentRoute() == QStringLiteral("/v2-dashboard/v2-home"); }, 20000))
        return 1;

    std::printf("platform %s, longest user-interface stall (ms) while one answer of N patients arrives\n",
        qPrintable(QGuiApplication::platformName()));
    std::printf("%-8s %10s %10s %8s\n", "run", "20 rows", QStringLiteral("%1 rows").arg(rows).toUtf8().constData(), "ratio");
    std::vector<double> base;
    std::vector<double> big;
    for (int run = 1; run <= runs; ++run) {
        double stall[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int n = k == 0 ? 20 : rows;
            clinic.setRows(n);
            d.open(QStringLiteral("/v2-dashboard/v2-home"));
            stall[k] = longestStall(d, [&] { d.router().toNamed(registerRoute); }, [&] {
                AllPatientsController* r = d.host().locator().find<AllPatientsController>();
                return r && r->tab1Data()->count() == n && !r->isLoadingTab1();
            });
        }
        std::printf("%-8d %10.1f %10.1f %7.1fx\n", run, stall[0], stall[1], stall[0] > 0 ? stall[1] / stall[0] : 0.0);
        base.push_back(stall[0]);
        big.push_back(stall[1]);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double b = median(base);
    const double m = median(big);
    std::printf("%-8s %10.1f %10.1f %7.1fx\n", "median", b, m, b > 0 ? m / b : 0.0);
    return 0;
}
