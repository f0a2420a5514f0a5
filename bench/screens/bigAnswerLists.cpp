// The longest stall of the user-interface thread on every screen of both
// workspaces that shows a list or offers a list to pick from, when the clinic
// answers each list with N records: the real program against the sample
// clinic (served from its own thread) signs in, opens each screen from an
// empty page and, where a screen has a picker or a type-ahead, opens it and
// types a few keys. A timer firing every 2 ms on the user-interface thread
// measures the longest gap between its ticks from the navigation until the
// program falls quiet. Each list of an answer (the page of "docs", a list in
// "data", each of the lists of a multiple answer, the lists of the start-up
// records) is made N long with numbered copies of its records, or as long as
// the request's "useLimit" when that is less (a service sends no more than it
// is asked for: a desk's newest-visit poll asks for one); the start-up
// load after sign-in ("sign-in load") is measured the same way. Baseline: the
// same with 20 records, in the same run. With `path`, only the answers to
// requests whose path holds it are made long (a screen's history alone:
// "general/getAll").
//
//   ./build/bench/bench_big_answer lists [records=10000] [filter] [path]
#include "ClinicThread.h"
#include "SampleMenus.h"

#include "modules/allPatients/AllPatientsController.h"
#include "net/Http.h"
#include "v1/modules/cabin/CabinController.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>

using json::Json;
using bench::find;

namespace {

const QString startName = QStringLiteral("/bench-start");
const QByteArray startQml = "import QtQuick\nimport QtQuick.Controls\nPage { objectName: \"benchStart\" }\n";

// Keys whose text is suffixed with the copy's number, so that copies differ
// where a list shows or searches them.
const char* const shownKeys[] = {"name", "medicineName", "staffName", "valueName", "title", "tagName", "seriesName",
    "templateName", "categoryName", "methodName", "value", "patientName"};

// `list` made `rows` long with numbered copies of its records (objects or
// texts); an empty list or one of other values stays as it is.
void lengthen(Json& list, int rows, int salt)
{
    if (!list.is_array() || list.empty() || !(list.front().is_object() || list.front().is_string()))
        return;
    const Json sample = list;
    list = Json::array();
    for (int i = 0; i < rows; ++i) {
        Json r = sample.at(size_t(i) % sample.size());
        if (size_t(i) >= sample.size()) {
            const std::string n = " " + std::to_string(i);
            if (r.is_string()) {
                r = r.get<std::string>() + n;
            } else {
                if (r.contains("_id"))
                    r["_id"] = QStringLiteral("%1%2").arg(salt, 4, 16, QLatin1Char('0'))
                                   .arg(i, 20, 16, QLatin1Char('0')).toStdString();
                for (const char* key : shownKeys)
                    if (r.contains(key) && r[key].is_string())
                        r[key] = r[key].get<std::string>() + n;
            }
        }
        list.push_back(std::move(r));
    }
}

// At most `rows`, and no more than the query `query` asks for.
int askedFor(const Json* query, int rows)
{
    const Json* limit = query && query->is_object() ? json::member(*query, "useLimit") : nullptr;
    if (!limit || !limit->is_number_integer() || limit->get<qint64>() <= 0)
        return rows;
    return int(std::min<qint64>(rows, limit->get<qint64>()));
}

// Every list of an answer made `rows` long, or as long as the request
// `query` asks for (see the top).
void lengthenAnswer(Json& answer, int rows, int& salt, const Json* query)
{
    rows = askedFor(query, rows);
    Json* data = answer.is_object() && answer.contains("data") ? &answer["data"] : nullptr;
    if (!data)
        return;
    if (data->is_array()) {
        if (!data->empty() && data->front().is_object() && data->front().contains("data")) {
            for (size_t i = 0; i < data->size(); ++i) {
                const Json* partQuery = query && query->is_array() && i < query->size() ? &query->at(i) : nullptr;
                lengthenAnswer((*data)[i], rows, salt, partQuery);
            }
            return;
        }
        lengthen(*data, rows, ++salt);
        return;
    }
    if (!data->is_object())
        return;
    if (data->contains("docs")) {
        lengthen((*data)["docs"], rows, ++salt);
        if (data->contains("totalDocs"))
            (*data)["totalDocs"] = rows;
        (*data)["hasNextPage"] = false;
        (*data)["nextPage"] = nullptr;
        return;
    }
    for (auto& [key, value] : data->items())
        lengthen(value, rows, ++salt);
}

// Paths whose answers are one record or an outcome, not a list, or a list
// that does not grow with the clinic's records (a day's slots follow its
// schedule).
bool answersList(const QString& path)
{
    static const char* const single[] = {"getSlots", "auth/", "getOne", "update", "insert", "save", "releaseNote",
        "getSoftwareVersion", "getPatientBalance", "getPdf", "media", "markClipboard", "clearPharmacy",
        "CheckIn", "newPatient", "newMember", "convertToChronic", "giveCaseApp", "repeatPrescription",
        "appointment", "prescriptionPayment"};
    for (const char* s : single)
        if (path.contains(QLatin1String(s)))
            return false;
    return true;
}

bool requestsRunning()
{
    for (const QNetworkReply* reply : net::networkManager()->findChildren<QNetworkReply*>())
        if (reply->isRunning())
            return true;
    return false;
}

// Lets the program fall quiet: no request running and none started during a
// short spell (a screen may ask in steps).
bool quiet(ScreenDriver& d)
{
    int n = 0;
    const auto c = QObject::connect(net::networkManager(), &QNetworkAccessManager::finished, [&] { ++n; });
    bool ok = true;
    for (int before = -1; before != n;) {
        before = n;
        ok = d.waitForAnswers(120000) && ok;
        d.settle();
        QEventLoop spell;
        QTimer::singleShot(200, &spell, &QEventLoop::quit);
        spell.exec();
    }
    QObject::disconnect(c);
    return ok && !requestsRunning();
}

struct Screen {
    QString name;
    std::function<bool()> prepare; // opens what the screen is reached from; false: cannot
    std::function<void()> go;
    std::function<bool()> until;   // besides quiet: the screen is there
};

// The screens of the signed-in workspace of `p`.
QList<Screen> screensOf(bench::Program& p)
{
    ScreenDriver& d = p.d();
    const QString ws = p.workspace();
    const auto fromStart = [&d, ws] {
        d.router().offNamedUntil(ws + startName, ws);
        return quiet(d);
    };
    const auto routeTo = [&d, ws](const QString& to) { return [&d, ws, to] { d.router().toNamed(ws + to); }; };
    const auto at = [&d, ws](const QString& to) { return [&d, ws, to] { return d.router().currentRoute() == ws + to; }; };
    QList<Screen> screens;
    const QStringList routes = p.isV2() ? sampleMenus::professionalScreens() : sampleMenus::standardScreens();
    for (const QString& r : routes)
        screens << Screen{(p.isV2() ? "v2 " : "v1 ") + r.mid(1), fromStart, routeTo(r), at(r)};
    if (p.isV2()) {
        const auto fromRegister = [&d, ws] {
            d.router().offNamedUntil(ws + QStringLiteral("/all-patients"), ws);
            const bool ok = d.waitFor([&d] {
                AllPatientsController* c = find<AllPatientsController>(d);
                return c && !c->isLoadingTab1() && c->tab1Data()->count() > 1;
            }, 120000);
            return quiet(d) && ok;
        };
        screens << Screen{"v2 booking manager", fromRegister,
            [&d] { find<AllPatientsController>(d)->openBookingManager(1, QStringLiteral("RECEPTION"), false); },
            // A patient action: opened under the screen it was started from.
            [&d] { return d.router().currentRoute().endsWith(QStringLiteral("/booking-manager")); }};
        screens << Screen{"v2 consultation", fromRegister, [&d] { find<AllPatientsController>(d)->startDirectConsultation(1); },
            at(QStringLiteral("/cabin-prescription"))};
        // The rubric type-ahead asks the service from the third key on.
        screens << Screen{"v2 consultation: rubric type-ahead", [&d, fromRegister, ws] {
            if (!fromRegister())
                return false;
            find<AllPatientsController>(d)->startDirectConsultation(1);
            return d.waitForItem(QStringLiteral("rubricsHelp"), 20000) && quiet(d);
        }, [&d] { d.type(QStringLiteral("rubricsHelp"), QStringLiteral("arsen")); }, {}};
    } else {
        const auto fromCabin = [&d, ws] {
            d.router().offNamedUntil(ws + QStringLiteral("/cabin"), ws);
            const bool ok = d.waitFor([&d] {
                v1::CabinController* c = find<v1::CabinController>(d);
                return c && !c->isLoadingTab1() && c->tab1Data()->count() > 0;
            }, 120000);
            return quiet(d) && ok;
        };
        screens << Screen{"v1 prescription", fromCabin, [&d] { find<v1::CabinController>(d)->openVisit(0, 0); },
            [&d] { return d.router().currentRoute().endsWith(QStringLiteral("/prescription")); }};
        // The medicine picker filters the clinic's medicines on each key.
        screens << Screen{"v1 prescription: medicine picker", [&d, fromCabin] {
            if (!fromCabin())
                return false;
            find<v1::CabinController>(d)->openVisit(0, 0);
            return d.waitForItem(QStringLiteral("cabinMedicine"), 20000) && quiet(d);
        }, [&d] {
            d.click(QStringLiteral("cabinMedicine"));
            if (d.waitForItem(QStringLiteral("cabinMedicineSearch"), 20000))
                d.type(QStringLiteral("cabinMedicineSearch"), QStringLiteral("arn"));
        }, {}};
    }
    return screens;
}

struct Figures {
    std::map<QString, double> stall; // by screen
    QStringList order;
};

// Signs in to sample account `account` with lists `rows` long and measures
// every screen.
Figures measure(int account, int rows, const QString& filter, const QString& only)
{
    Figures f;
    std::atomic<int> shown{rows};
    bench::Program p;
    int salt = 0;
    const bool started = p.start(account, {{startName, startQml}},
        [&shown, salt, only](SampleClinic& clinic, const StandInService::Request& r) mutable -> std::optional<StandInService::Answer> {
            const QString path = r.path.section(QStringLiteral("/_api/"), 1);
            if (path.isEmpty() || !answersList(path) || !path.contains(only))
                return std::nullopt;
            const StandInService::Answer a = clinic.handle(r);
            if (a.status != 200)
                return a;
            Json answer;
            try {
                answer = json::parse(a.body);
            } catch (const std::exception&) {
                return a;
            }
            Json query;
            try {
                query = r.json();
            } catch (const std::exception&) {
            }
            lengthenAnswer(answer, shown.load(), salt, &query);
            return StandInService::Answer::json(answer);
        });
    if (!started) {
        std::fprintf(stderr, "account %d: the program did not reach its home\n", account);
        return f;
    }
    ScreenDriver& d = p.d();
    const auto settled = [&d] { return quiet(d); };
    // The sign-in load: measured from the home route again, with the probe.
    const QString prefix = p.isV2() ? QStringLiteral("v2 ") : QStringLiteral("v1 ");
    if (filter.isEmpty() || QStringLiteral("sign-in load").contains(filter, Qt::CaseInsensitive)) {
        const double s = bench::longestStall(d, [&] { d.router().offAllNamed(QStringLiteral("/splash")); },
            [&] { return d.router().currentRoute() == p.home(); }, settled);
        f.order << prefix + QStringLiteral("sign-in load");
        f.stall[f.order.last()] = s;
    }
    for (const Screen& s : screensOf(p)) {
        if (!filter.isEmpty() && !s.name.contains(filter, Qt::CaseInsensitive))
            continue;
        f.order << s.name;
        // An unmeasured opening first: components compiled.
        double stall = -1;
        if (s.prepare()) {
            bench::longestStall(d, s.go, s.until, settled);
            if (s.prepare())
                stall = bench::longestStall(d, s.go, s.until, settled);
        }
        f.stall[s.name] = stall;
        std::fprintf(stderr, "  %d records: %-40s %9.1f ms\n", rows, qPrintable(s.name), stall);
    }
    p.stop();
    return f;
}

} // namespace

namespace bench {

int listStall(int argc, char* argv[])
{
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    std::printf("platform %s, longest user-interface stall (ms) per screen, every list answered with N records\n",
        qPrintable(QGuiApplication::platformName()));
    const QByteArray many = QStringLiteral("%1 records").arg(rows).toUtf8();
    std::printf("%-40s %12s %14s %8s\n", "screen", "20 records", many.constData(), "ratio");
    for (int account : {0, 1}) {
        const Figures base = measure(account, 20, filter, only);
        const Figures big = measure(account, rows, filter, only);
        for (const QString& name : base.order) {
            const double b = base.stall.at(name);
            const double n = big.stall.count(name) ? big.stall.at(name) : -1;
            if (b < 0 || n < 0) {
                std::printf("%-40s %12.1f %14.1f   failed\n", qPrintable(name), b, n);
                continue;
            }
            std::printf("%-40s %12.1f %14.1f %7.1fx%s\n", qPrintable(name), b, n, n / b, n > 100 ? "  > 100 ms" : "");
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace bench
