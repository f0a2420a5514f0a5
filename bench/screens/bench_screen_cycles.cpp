// Memory per screen visit: the real program against the sample clinic opens
// a screen from its list and leaves it by the screen's own back action, over
// and over, and prints per screen the route history after the first and the
// last cycle and the growth of the resident set and of the heap in use per
// cycle, beside a baseline cycle (the same list left for home and opened
// again from the menu).
//
//   ./build/bench/bench_screen_cycles [cycles=100]
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" ./build/bench/bench_screen_cycles 40
//
// The growth is taken between the end of a warm-up of 5 cycles and the end
// of the run, so that caches filled once (fonts, components, images) do not
// count as growth.
#include "AppFixture.h"
#include "SampleClinic.h"

#include "lockedFiles/commonUtils.h"
#include "modules/allPatients/AllPatientsController.h"
#include "modules/bookingManager/BookingManagerController.h"
#include "modules/cabinPrescription/CabinPrescriptionController.h"
#include "v1/modules/cabin/CabinController.h"
#include "v1/modules/prescription/PrescriptionController.h"

#include <QApplication>
#include <QQmlProperty>
#include <QQuickWindow>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

using json::Json;

namespace {

constexpr int kWarmUp = 5;

double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMb()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Items drawn through an offscreen layer (layer.enabled: the style's raised
// backgrounds and shadows) among the visible items, and their pixels.
struct Layers {
    int items = 0;
    double megapixels = 0;
};

void countLayers(QQuickItem* item, Layers& out)
{
    if (!item || !item->isVisible())
        return;
    if (QQmlProperty(item, QStringLiteral("layer.enabled")).read().toBool()) {
        ++out.items;
        out.megapixels += item->width() * item->height() / 1e6;
    }
    for (QQuickItem* child : item->childItems())
        countLayers(child, out);
}

Layers g_layers; // of the screen, taken before it is left

struct Figures {
    QString name;
    int historyFirst = 0;
    int historyLast = 0;
    double rssPerCycleKb = 0;
    double heapPerCycleKb = 0;
    double rssEndMb = 0;
    Layers layers;
    bool failed = false;
};

class Cycles {
public:
    explicit Cycles(int cycles) : m_cycles(cycles) {}

    bool start(int account)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!fixture::openStorage(*m_dir))
            return false;
        m_service = std::make_unique<StandInService>();
        m_clinic = std::make_unique<SampleClinic>();
        m_clinic->install(*m_service);
        if (!m_service->start())
            return false;
        AppSettings settings = AppSettings::current();
        settings.serviceHost = m_service->baseUrl().toString();
        AppSettings::override(settings);
        const SampleClinic::Account a = m_clinic->sampleAccounts().value(account);
        StandInService::Request signIn;
        signIn.method = "POST";
        signIn.path = QStringLiteral("/zorvikHubPro/_api/auth/signIn");
        signIn.body = QByteArray::fromStdString(json::write(Json{{"countryCode", a.countryCode.toStdString()},
            {"regContact", a.regContact.toStdString()}, {"loginUserName", a.userContact.toStdString()},
            {"loginPassword", a.password.toStdString()}}));
        StorageHelper::write(QStringLiteral("token"), json::parse(m_clinic->handle(signIn).body).at("data"));
        commonUtils::prepareBaseUrls();
        m_d = std::make_unique<ScreenDriver>([](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
        if (!m_d->isRunning())
            return false;
        m_d->window()->resize(1600, 1000);
        m_d->window()->show();
        return reach(a.isV2 ? QStringLiteral("/v2-dashboard/v2-home") : QStringLiteral("/dashboard/home-page"));
    }

    void stop()
    {
        m_d.reset();
        m_clinic.reset();
        m_service.reset();
        AppSettings::reset();
        StorageHelper::close();
        m_dir.reset();
    }

    ScreenDriver& d() { return *m_d; }

    bool reach(const QString& route) { return m_d->waitFor([&] { return m_d->router().currentRoute() == route; }, 20000); }

    // Runs `cycle` (true when it went as planned) m_cycles times.
    Figures measure(const QString& name, const std::function<bool()>& cycle)
    {
        Figures f;
        f.name = name;
        double rss0 = 0, heap0 = 0;
        for (int i = 0; i < m_cycles; ++i) {
            if (!cycle()) {
                std::fprintf(stderr, "%s: cycle %d did not complete (at %s)\n", qPrintable(name), i + 1,
                    qPrintable(m_d->router().currentRoute()));
                f.failed = true;
                return f;
            }
            m_d->settle();
            if (i == 0)
                f.historyFirst = int(m_d->router().history().size());
            if (i == kWarmUp - 1) {
                malloc_trim(0);
                rss0 = residentMb();
                heap0 = heapMb();
            }
        }
        m_d->settle();
        f.layers = g_layers;
        g_layers = {};
        malloc_trim(0);
        f.historyLast = int(m_d->router().history().size());
        const int counted = m_cycles - kWarmUp;
        f.rssEndMb = residentMb();
        f.rssPerCycleKb = counted > 0 ? (f.rssEndMb - rss0) * 1024.0 / counted : 0;
        f.heapPerCycleKb = counted > 0 ? (heapMb() - heap0) * 1024.0 / counted : 0;
        return f;
    }

private:
    int m_cycles;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StandInService> m_service;
    std::unique_ptr<SampleClinic> m_clinic;
    std::unique_ptr<ScreenDriver> m_d;
};

template <class T> T* find(ScreenDriver& d)
{
    return d.host().locator().find<T>();
}

void print(const Figures& f)
{
    if (f.failed) {
        std::printf("%-34s failed\n", qPrintable(f.name));
        return;
    }
    std::printf("%-34s %8d %8d %12.1f %12.1f %10.1f %8d %8.2f\n", qPrintable(f.name), f.historyFirst, f.historyLast,
        f.rssPerCycleKb, f.heapPerCycleKb, f.rssEndMb, f.layers.items, f.layers.megapixels);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(kWarmUp + 1, std::atoi(argv[1])) : 100;
    std::printf("platform %s, %d cycles each (growth counted after %d)\n", qPrintable(QGuiApplication::platformName()),
        cycles, kWarmUp);
    std::printf("%-34s %8s %8s %12s %12s %10s %8s %8s\n", "cycle", "hist 1", "hist N", "RSS KB/cyc", "heap KB/cyc",
        "RSS MB", "layers", "layer Mpx");
    QList<Figures> all;
    {
        Cycles c(cycles);
        if (!c.start(0))
            return 1;
        ScreenDriver& d = c.d();
        const QString registerRoute = QStringLiteral("/v2-dashboard/all-patients");
        const auto register_ = [&] {
            return c.reach(registerRoute) && d.waitFor([&] {
                AllPatientsController* r = find<AllPatientsController>(d);
                return r && !r->isLoadingTab1() && r->tab1Data()->count() > 1;
            }, 20000);
        };
        d.go(registerRoute);
        if (!register_())
            return 1;
        // Baseline: the register left for home and opened again from the menu.
        all << c.measure(QStringLiteral("v2 baseline: register, home"), [&] {
            d.router().offNamedUntil(QStringLiteral("/v2-dashboard/v2-home"), QStringLiteral("/v2-dashboard"));
            if (!c.reach(QStringLiteral("/v2-dashboard/v2-home")))
                return false;
            d.router().toNamed(registerRoute);
            const bool ok = register_();
            countLayers(d.window()->contentItem(), g_layers = {});
            return ok;
        });
        all << c.measure(QStringLiteral("v2 consultation (\"Direct\")"), [&] {
            find<AllPatientsController>(d)->startDirectConsultation(1);
            if (!c.reach(QStringLiteral("/v2-dashboard/cabin-prescription")))
                return false;
            CabinPrescriptionController* cabin = nullptr;
            if (!d.waitFor([&] { return (cabin = find<CabinPrescriptionController>(d)) && !cabin->isLoading(); }, 20000))
                return false;
            d.settle();
            countLayers(d.window()->contentItem(), g_layers = {});
            cabin->goBack();
            return register_();
        });
        all << c.measure(QStringLiteral("v2 booking manager"), [&] {
            find<AllPatientsController>(d)->openBookingManager(1, QStringLiteral("RECEPTION"), false);
            if (!c.reach(registerRoute + QStringLiteral("/booking-manager")))
                return false;
            BookingManagerController* manager = nullptr;
            if (!d.waitFor([&] { return (manager = find<BookingManagerController>(d)) && !manager->loading(); }, 20000))
                return false;
            d.settle();
            countLayers(d.window()->contentItem(), g_layers = {});
            manager->goBack();
            return register_();
        });
        c.stop();
    }
    {
        Cycles c(cycles);
        if (!c.start(1))
            return 1;
        ScreenDriver& d = c.d();
        const QString cabinRoute = v1::CabinController::baseRoute;
        const auto cabin = [&] {
            return c.reach(cabinRoute) && d.waitFor([&] {
                v1::CabinController* k = find<v1::CabinController>(d);
                return k && !k->isLoadingTab1() && k->tab1Data()->count() > 0;
            }, 20000);
        };
        d.go(cabinRoute);
        if (!cabin())
            return 1;
        all << c.measure(QStringLiteral("v1 baseline: cabin, home"), [&] {
            d.router().offNamedUntil(QStringLiteral("/dashboard/home-page"), QStringLiteral("/dashboard"));
            if (!c.reach(QStringLiteral("/dashboard/home-page")))
                return false;
            d.router().toNamed(cabinRoute);
            const bool ok = cabin();
            countLayers(d.window()->contentItem(), g_layers = {});
            return ok;
        });
        all << c.measure(QStringLiteral("v1 prescription"), [&] {
            find<v1::CabinController>(d)->openVisit(0, 0);
            if (!c.reach(QStringLiteral("/dashboard/prescription")))
                return false;
            v1::PrescriptionController* rx = nullptr;
            if (!d.waitFor([&] { return (rx = find<v1::PrescriptionController>(d)) && !rx->isPageLoading(); }, 20000))
                return false;
            d.settle();
            countLayers(d.window()->contentItem(), g_layers = {});
            rx->goBack();
            return cabin();
        });
        c.stop();
    }
    for (const Figures& f : all)
        print(f);
    return 0;
}
