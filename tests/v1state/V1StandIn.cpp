/*
 * Answers the requests of a session's start from fixtures held as public members. `start` listens,
 * writes the address to the settings and sets a handler that reads those members at each request,
 * so changing one changes the next answer. `signIn` belongs after `start`, when the settings
 * already point at the service. `setUpV1Shell` stands apart from the class and prepares storage,
 * state and placeholder routes for a screen driver.
 */
#include "V1StandIn.h"

#include "lockedFiles/appSettings.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"
#include "dynamicFiles/globalStateController.h"
#include "v1/dynamicFiles/globalController.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include "TestData.h"

namespace {

// Both prefixes end in "/_api/", so a zorvikHubPro path does not match the v1 one although the
// segment names begin alike.
const QString v1Api = QStringLiteral("/zorvikHub/_api/");
const QString v2Api = QStringLiteral("/zorvikHubPro/_api/");

// Empty when the body is not JSON, has no `useModel` or holds something other than a string there;
// comparing the result with a model name is then simply false.
std::optional<std::string> modelOf(const StandInService::Request& request)
{
    try {
        const json::Json body = request.json();
        if (const json::Json* model = json::member(body, "useModel"); model && model->is_string())
            return model->get<std::string>();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

V1StandIn::V1StandIn()
    : staff(fixture(QStringLiteral("admin_staff.json")))
    , lists(fixture(QStringLiteral("shared_lists.json")))
    , business(fixture(QStringLiteral("business_info.json")))
    , version(fixture(QStringLiteral("software_version.json")))
    , releaseNote(fixture(QStringLiteral("release_note.json")))
{
}

// Keeps later code in the same process from using the address of a service that has gone.
V1StandIn::~V1StandIn()
{
    AppSettings::reset();
}

json::Json V1StandIn::fixture(const QString& name)
{
    return testsupport::readFixture(QStringLiteral("standin/v1/") + name);
}

QString V1StandIn::token(const json::Json& claims)
{
    return testsupport::makeToken(claims);
}

bool V1StandIn::start()
{
    if (!service.start())
        return false;
    // Starts from the current settings so that fields not set here keep their values. This follows
    // `service.start()`, as the address is that of the listening service.
    AppSettings settings = AppSettings::current();
    settings.serviceHost = service.baseUrl().toString();
    settings.v1Segment = QStringLiteral("zorvikHub");
    settings.v2Segment = QStringLiteral("zorvikHubPro");
    AppSettings::override(settings);

    // The lambda reads the answers through `this`. `service` is declared last in the class and so
    // destroyed first, before the answers its handler uses.
    service.setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
        QString path;
        if (r.path.startsWith(v1Api))
            path = r.path.mid(v1Api.size());
        else if (r.path.startsWith(v2Api))
            path = r.path.mid(v2Api.size());
        else
            return std::nullopt;
        if (failure && failure->first == path)
            return failure->second;
        if (path == QLatin1String("general/getSoftwareVersion"))
            return StandInService::Answer::json(version);
        if (path == QLatin1String("common/getMultipleAll"))
            return StandInService::Answer::json(lists);
        if (path == QLatin1String("custom/releaseNote"))
            return StandInService::Answer::json(releaseNote);
        if (path == QLatin1String("common/getOne")) {
            const auto model = modelOf(r);
            if (model == "AdminStaff")
                return StandInService::Answer::json(staff);
            if (model == "BusinessInfo")
                return StandInService::Answer::json(business);
        }
        return std::nullopt;
    });
    return true;
}

void V1StandIn::signIn(const QString& id)
{
    json::Json claims = json::Json::object();
    claims["_id"] = id.toStdString();
    claims["newDbName"] = dbName.toStdString();
    claims["isV2"] = false;
    claims["iat"] = QDateTime::currentSecsSinceEpoch();
    StorageHelper::write(QStringLiteral("token"), token(claims).toStdString());
    commonUtils::prepareBaseUrls();
}

// The 365 entries run from today to 364 days ahead. Both changes reach only answers served
// afterwards, so call this before the program starts.
void V1StandIn::ordinaryDay()
{
    version["data"]["specialMessage"] = "";
    setCalendarEntries(365);
}

// Replaces shared list 3 as a whole; a count of 0 leaves it empty. The index fills the id's last
// four digits, so entry 7 ends in 0007, and ids stay 24 characters long up to index 9999.
void V1StandIn::setCalendarEntries(int count)
{
    json::Json& docs = listDocs(3);
    docs = json::Json::array();
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i) {
        const QDate day = today.addDays(i);
        json::Json e = json::Json::object();
        e["_id"] = QStringLiteral("65a1f0c2e4b0a1b2c3d5%1").arg(i, 4, 10, QLatin1Char('0')).toStdString();
        e["entryDate"] = day.toString(Qt::ISODate).toStdString();
        e["entryYear"] = day.year();
        e["entryStatus"] = day.dayOfWeek() == Qt::Sunday ? "OFF" : day.dayOfWeek() == Qt::Saturday ? "HALF" : "FULL";
        docs.push_back(e);
    }
}

QList<StandInService::Request> V1StandIn::requests(const QString& path) const
{
    QList<StandInService::Request> out;
    for (const StandInService::Request& r : service.requests()) {
        if (r.path == v1Api + path || r.path == v2Api + path)
            out.append(r);
    }
    return out;
}

// `modelOf` has already parsed the body of a request that matches, so the second `json()` does not
// meet malformed JSON.
QList<json::Json> V1StandIn::getOneBodies(const QString& model) const
{
    QList<json::Json> out;
    for (const StandInService::Request& r : requests(QStringLiteral("common/getOne"))) {
        if (modelOf(r) == model.toStdString())
            out.append(r.json());
    }
    return out;
}

// The stores are emptied before the side bar flag is written, or the flag would be erased with the
// rest.
void setUpV1Shell(AppHost& host)
{
    StorageHelper::eraseAll(StorageHelper::mainStoreName);
    StorageHelper::eraseAll(StorageHelper::styleStoreName);
    StorageHelper::write(QStringLiteral("showDesktopSideBar"), true, StorageHelper::styleStoreName);
    host.locator().put(new v1::GlobalController);
    GlobalStateController::registerIn(host.locator());
    const QString module = QStringLiteral("Quelvo.Platform");
    const QString placeholder = QStringLiteral("PlaceholderView");
    QList<Route> children;
    // As children of "/dashboard" these are reached as "/dashboard/home-page" and so on.
    for (const char* name : {"/home-page", "/register-enquiry", "/clinic-opd", "/clinic-payment", "/clinic-pharmacy"})
        children.append(Route(QString::fromLatin1(name)).view(module, placeholder));
    host.router().setRoutes({
        Route(QStringLiteral("/splash")).view(module, placeholder),
        Route(QStringLiteral("/network-issue")).view(module, placeholder),
        Route(QStringLiteral("/dashboard")).view(module, placeholder).children(children),
    });
    host.router().setFallback(QStringLiteral("/splash"));
}
