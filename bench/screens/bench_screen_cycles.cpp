// Memory per screen visit: the real program against the sample clinic opens
// a screen from its list and leaves it by the screen's own back action, over
// and over, and prints per screen the route history after the first and the
// last cycle and the growth of the resident set and of the heap in use per
// cycle, beside a baseline cycle (the same list left for home and opened
// again from the menu).
//
//   ./build/bench/bench_screen_cycles [cycles=100] [census] [nogc] [round]
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" ./build/bench/bench_screen_cycles 100
//
// The first fifth of the cycles is a warm-up (caches filled once: fonts,
// components, images), reported on its own; the growth per cycle is taken
// over the rest. With "census", each screen also lists the classes of which
// more objects are alive at the end than after the warm-up. Figures are
// taken after a collection of the script engine's garbage, unless "nogc".
// The sample clinic's own memory is shown apart ("clinic MB").
//
// With "round", every screen of both editions' side menus is cycled instead
// (and the new-record forms that their "Add New" buttons open): opened as the
// menu opens it, its answers waited for, each of its dialogs, pickers and
// drop-downs opened and closed, then left for home as the menu leaves it.
//
//   ./build/bench/bench_screen_cycles 75 round
//   ./build/bench/bench_screen_cycles 75 round census /all-patients   (the entries naming it)
#include "AppFixture.h"
#include "SampleClinic.h"
#include "SampleMenus.h"

#include "lockedFiles/commonUtils.h"
#include "modules/allPatients/AllPatientsController.h"
#include "modules/bookingManager/BookingManagerController.h"
#include "modules/cabinPrescription/CabinPrescriptionController.h"
#include "modules/paymentDesk/PaymentDeskController.h"
#include "v1/modules/cabin/CabinController.h"
#include "v1/modules/prescription/PrescriptionController.h"
#include "framework/RouterOutlet.h"

#include <QApplication>
#include <QQmlProperty>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <QTimer>

#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_set>

// Qt's hook table for tools that track objects: the slots after the header
// hold callbacks run as each QObject is made and destroyed.
extern quintptr Q_DECL_IMPORT qtHookData[];

using json::Json;

namespace {

// Every live QObject, by address, while the census runs. The class is read
// when counting: at the hook the object is not yet of its final class.
namespace census {
constexpr int kAddObject = 3;
constexpr int kRemoveObject = 4;
std::mutex g_lock;
std::unordered_set<QObject*>* g_live = nullptr;

void added(QObject* o)
{
    std::lock_guard<std::mutex> l(g_lock);
    if (g_live)
        g_live->insert(o);
}

void removed(QObject* o)
{
    std::lock_guard<std::mutex> l(g_lock);
    if (g_live)
        g_live->erase(o);
}

void install()
{
    g_live = new std::unordered_set<QObject*>;
    qtHookData[kAddObject] = reinterpret_cast<quintptr>(&added);
    qtHookData[kRemoveObject] = reinterpret_cast<quintptr>(&removed);
}

std::map<QByteArray, int> count()
{
    std::map<QByteArray, int> byClass;
    std::lock_guard<std::mutex> l(g_lock);
    if (g_live)
        for (QObject* o : *g_live)
            ++byClass[QByteArray(o->metaObject()->className())];
    return byClass;
}

// Classes with more live objects in `after` than in `before`, most first.
QString growth(const std::map<QByteArray, int>& before, const std::map<QByteArray, int>& after)
{
    QList<std::pair<int, QByteArray>> grown;
    for (const auto& [name, n] : after) {
        const auto it = before.find(name);
        const int was = it == before.end() ? 0 : it->second;
        if (n > was)
            grown.append({n - was, name});
    }
    std::sort(grown.begin(), grown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QString text;
    for (const auto& [n, name] : grown.mid(0, 25))
        text += QStringLiteral("    +%1 %2\n").arg(n).arg(QString::fromLatin1(name));
    return text;
}
} // namespace census

bool g_census = false;
bool g_round = false;
QStringList g_only; // round entries to cycle (any that contains one); all when empty
bool g_collect = true; // "nogc": leave script objects to the engine's own collections

double residentMb(const char* statmPath = "/proc/self/statm")
{
    std::ifstream statm(statmPath);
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
    double warmUpRssKb = 0;
    double warmUpHeapKb = 0;
    double rssPerCycleKb = 0;
    double heapPerCycleKb = 0;
    QString census;
    double rssEndMb = 0;
    double clinicMb = 0;
    Layers layers;
    bool failed = false;
};

// The sample clinic runs in a child process of its own, so that the records
// it keeps and the requests it records are not counted as the client's.
struct ServedClinic {
    QString baseUrl;
    QList<SampleClinic::Account> accounts;
    QStringList tokens; // the sign-in answer's "data" of each account, as JSON
    pid_t pid = 0;
};
ServedClinic g_clinic;

bool serveClinicInChild(int argc, char* argv[])
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        QCoreApplication app(argc, argv);
        StandInService service;
        SampleClinic clinic;
        clinic.install(service);
        if (!service.start())
            _exit(1);
        QByteArray out = service.baseUrl().toString().toUtf8() + '\n';
        for (const SampleClinic::Account& a : clinic.sampleAccounts()) {
            StandInService::Request signIn;
            signIn.method = "POST";
            signIn.path = QStringLiteral("/zorvikHubPro/_api/auth/signIn");
            signIn.body = QByteArray::fromStdString(json::write(Json{{"countryCode", a.countryCode.toStdString()},
                {"regContact", a.regContact.toStdString()}, {"loginUserName", a.userContact.toStdString()},
                {"loginPassword", a.password.toStdString()}}));
            out += QByteArray::fromStdString(json::parse(clinic.handle(signIn).body).at("data").dump()) + '\n';
        }
        if (write(fds[1], out.constData(), size_t(out.size())) != out.size())
            _exit(1);
        close(fds[1]);
        // Forget each request once answered: a long run would otherwise keep them all.
        QTimer forget;
        QObject::connect(&forget, &QTimer::timeout, &service, &StandInService::clearRequests);
        forget.start(1000);
        _exit(app.exec());
    }
    close(fds[1]);
    QByteArray in;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        in.append(buf, n);
    close(fds[0]);
    const QList<QByteArray> lines = in.split('\n');
    if (lines.size() < 2)
        return false;
    g_clinic.pid = pid;
    g_clinic.baseUrl = QString::fromUtf8(lines[0]);
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            g_clinic.tokens << QString::fromUtf8(lines[i]);
    SampleClinic accounts;
    g_clinic.accounts = accounts.sampleAccounts();
    return g_clinic.tokens.size() == g_clinic.accounts.size();
}

class Cycles {
public:
    explicit Cycles(int cycles) : m_cycles(cycles), m_warmUp(std::max(1, cycles / 5)) {}

    bool start(int account)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!fixture::openStorage(*m_dir))
            return false;
        AppSettings settings = AppSettings::current();
        settings.serviceHost = g_clinic.baseUrl;
        AppSettings::override(settings);
        const SampleClinic::Account a = g_clinic.accounts.value(account);
        StorageHelper::write(QStringLiteral("token"), json::parse(g_clinic.tokens.value(account).toStdString()));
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
        AppSettings::reset();
        StorageHelper::close();
        m_dir.reset();
    }

    ScreenDriver& d() { return *m_d; }

    bool reach(const QString& route) { return m_d->waitFor([&] { return m_d->router().currentRoute() == route; }, 20000); }

    // Lets the screen settle and frees what is only waiting to be freed
    // (deferred deletions, script objects left for the next collection), so
    // that what remains is what something still holds.
    void collect()
    {
        m_d->settle();
        if (g_collect)
            m_d->host().engine().collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        malloc_trim(0);
    }

    // Runs `cycle` (true when it went as planned) m_cycles times.
    Figures measure(const QString& name, const std::function<bool()>& cycle)
    {
        Figures f;
        f.name = name;
        collect();
        const double rssStart = residentMb(), heapStart = heapMb();
        double rss0 = 0, heap0 = 0;
        std::map<QByteArray, int> objects0;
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
            if (i == m_warmUp - 1) {
                collect();
                rss0 = residentMb();
                heap0 = heapMb();
                f.warmUpRssKb = (rss0 - rssStart) * 1024.0;
                f.warmUpHeapKb = (heap0 - heapStart) * 1024.0;
                if (g_census)
                    objects0 = census::count();
            }
        }
        collect();
        f.layers = g_layers;
        g_layers = {};
        f.historyLast = int(m_d->router().history().size());
        if (g_census)
            f.census = census::growth(objects0, census::count());
        const int counted = m_cycles - m_warmUp;
        f.rssEndMb = residentMb();
        f.clinicMb = residentMb(QStringLiteral("/proc/%1/statm").arg(g_clinic.pid).toLatin1().constData());
        f.rssPerCycleKb = counted > 0 ? (f.rssEndMb - rss0) * 1024.0 / counted : 0;
        f.heapPerCycleKb = counted > 0 ? (heapMb() - heap0) * 1024.0 / counted : 0;
        return f;
    }

private:
    int m_cycles;
    int m_warmUp;
    std::unique_ptr<QTemporaryDir> m_dir;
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
    std::printf("%-34s %8d %8d %10.0f %10.0f %12.1f %12.1f %10.1f %10.1f %8d %8.2f\n", qPrintable(f.name), f.historyFirst,
        f.historyLast, f.warmUpRssKb, f.warmUpHeapKb, f.rssPerCycleKb, f.heapPerCycleKb, f.rssEndMb, f.clinicMb, f.layers.items,
        f.layers.megapixels);
    if (!f.census.isEmpty())
        std::printf("  objects alive at the end beyond the warm-up's:\n%s", qPrintable(f.census));
    std::fflush(stdout);
}

// The view of the innermost page shown now: the current item of the
// deepest outlet that shows one.
QQuickItem* shownPage(QQuickItem* item)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (auto* outlet = qobject_cast<RouterOutlet*>(item); outlet && outlet->currentItem()) {
        QQuickItem* inner = shownPage(outlet->currentItem());
        return inner ? inner : outlet->currentItem();
    }
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = shownPage(child))
            return found;
    return nullptr;
}

bool isA(const QObject* o, const char* qmlType)
{
    return QByteArray(o->metaObject()->className()).startsWith(qmlType);
}

void itemsUnder(QQuickItem* item, QList<QQuickItem*>& out)
{
    out << item;
    for (QQuickItem* child : item->childItems())
        itemsUnder(child, out);
}

// Opens and closes every pop-up of the page: those held until wanted
// (dialogs, pickers, menus) are made first, as are the drop-downs' lists.
// Returns how many were opened.
int openPopups(ScreenDriver& d)
{
    QPointer<QQuickItem> page = shownPage(d.window()->contentItem());
    if (!page)
        return 0;
    QList<QQuickItem*> items;
    itemsUnder(page, items);
    for (QQuickItem* i : std::as_const(items)) {
        if (isA(i, "LazyPopup") && i->parentItem() && i->parentItem()->isVisible())
            QMetaObject::invokeMethod(i, "make");
        else if (i->inherits("QQuickComboBox") && i->isVisible() && i->metaObject()->indexOfMethod("makePopup()") >= 0)
            QMetaObject::invokeMethod(i, "makePopup");
    }
    d.settle();
    if (!page)
        return 0;
    // Looked for by item: the rows of a list (a form's fields) are no
    // children of the page as objects.
    items.clear();
    itemsUnder(page, items);
    QList<QPointer<QObject>> popups;
    for (QQuickItem* i : std::as_const(items))
        for (QObject* o : i->children())
            if (o->inherits("QQuickPopup") && !o->inherits("QQuickToolTip") && !o->property("visible").toBool())
                popups << o;
    int opened = 0;
    for (const QPointer<QObject>& p : std::as_const(popups)) {
        if (!p)
            continue;
        QMetaObject::invokeMethod(p, "open");
        d.settle();
        if (p && p->property("visible").toBool()) {
            ++opened;
            QMetaObject::invokeMethod(p, "close");
            d.settle();
        }
    }
    return opened;
}

// Every screen of an edition's side menu (and the forms its buttons open),
// each cycled from home and back as the menu does it.
void round(Cycles& c, const QString& frame, const QStringList& entries, const std::function<void(const Figures&)>& out)
{
    ScreenDriver& d = c.d();
    // The first screen of a menu is its home.
    const QString home = frame + entries.first();
    for (const QString& entry : entries) {
        if (!g_only.isEmpty()
            && std::none_of(g_only.cbegin(), g_only.cend(), [&](const QString& o) { return (frame + entry).contains(o); }))
            continue;
        const QString route = frame + entry.section(u'>', 0, 0);
        const QString button = entry.section(u'>', 1);
        int popups = 0;
        Figures f = c.measure(frame + entry, [&] {
            d.router().toNamed(route);
            if (!c.reach(route) || !d.waitForAnswers(20000))
                return false;
            d.settle();
            if (!button.isEmpty()) {
                if (!d.click(button) || !d.waitFor([&] { return d.router().currentRoute() != route; }, 20000)
                    || !d.waitForAnswers(20000))
                    return false;
                d.settle();
            }
            countLayers(d.window()->contentItem(), g_layers = {});
            popups = openPopups(d);
            if (!button.isEmpty() && (!d.click(QStringLiteral("formBackButton")) || !c.reach(route)))
                return false;
            d.router().toNamed(home);
            return c.reach(home) && d.waitForAnswers(20000);
        });
        f.name += QStringLiteral(" (%1)").arg(popups);
        out(f);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "census")
            g_census = true;
        else if (QByteArray(argv[i]) == "nogc")
            g_collect = false;
        else if (QByteArray(argv[i]) == "round")
            g_round = true;
        else if (argv[i][0] == '/')
            g_only << QString::fromLocal8Bit(argv[i]);
    if (!serveClinicInChild(argc, argv)) {
        std::fprintf(stderr, "the sample clinic did not start\n");
        return 1;
    }
    if (g_census)
        census::install();
    QApplication app(argc, argv);
    const int cycles = argc > 1 && std::atoi(argv[1]) > 0 ? std::max(2, std::atoi(argv[1])) : 100;
    std::printf("platform %s, %d cycles each (the first %d a warm-up)\n", qPrintable(QGuiApplication::platformName()),
        cycles, std::max(1, cycles / 5));
    std::printf("%-34s %8s %8s %10s %10s %12s %12s %10s %10s %8s %8s\n", "cycle", "hist 1", "hist N", "warm RSS", "warm heap",
        "RSS KB/cyc", "heap KB/cyc", "RSS MB", "clinic MB", "layers", "layer Mpx");
    // Each screen's figures are printed as soon as they are taken, so that a
    // later failure loses none.
    struct Printer {
        Printer& operator<<(const Figures& f)
        {
            print(f);
            return *this;
        }
    } all;
    if (g_round) {
        const auto out = [&](const Figures& f) { all << f; };
        {
            Cycles c(cycles);
            if (!c.start(0))
                return 1;
            round(c, sampleMenus::professionalFrame, sampleMenus::professionalScreens() + sampleMenus::professionalForms(), out);
            c.stop();
        }
        {
            Cycles c(cycles);
            if (!c.start(1))
                return 1;
            // The release note, confirmed as a person would.
            if (c.d().waitForItem(QStringLiteral("v1NoticeOkay"), 5000))
                c.d().click(QStringLiteral("v1NoticeOkay"));
            round(c, sampleMenus::standardFrame, sampleMenus::standardScreens() + sampleMenus::standardForms(), out);
            c.stop();
        }
        kill(g_clinic.pid, SIGTERM);
        waitpid(g_clinic.pid, nullptr, 0);
        return 0;
    }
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
        const QString deskRoute = PaymentDeskController::baseRoute();
        const auto desk = [&] {
            return c.reach(deskRoute) && d.waitFor([&] {
                PaymentDeskController* k = find<PaymentDeskController>(d);
                return k && !k->isLoadingTab1() && k->tab1Data()->count() > 0;
            }, 20000);
        };
        d.go(deskRoute);
        if (!desk())
            return 1;
        all << c.measure(QStringLiteral("v2 payment form"), [&] {
            PaymentDeskController* k = find<PaymentDeskController>(d);
            k->openVisit(0);
            if (!c.reach(QStringLiteral("/v2-dashboard/v2-common-area")) || !d.waitFor([&] { return k->isBillReady(); }, 20000))
                return false;
            d.settle();
            countLayers(d.window()->contentItem(), g_layers = {});
            return d.click(QStringLiteral("formBackButton")) && desk();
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
    kill(g_clinic.pid, SIGTERM);
    waitpid(g_clinic.pid, nullptr, 0);
    return 0;
}
