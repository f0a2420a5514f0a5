/*
 * Plays the remote service for start-up tests and prepares the application shell they run in.
 * Sample answers are loaded at construction, and start() points the process-wide settings at the
 * local service and installs a handler that picks an answer by path and, for "general/getOne", by
 * the requested model. The handler reads the answer members at the moment of each request, so a
 * test can edit them before or after start(). The request queries reduce paths with the same
 * helpers as the handler, so both sides agree on names. ReportLog separately collects hints from
 * crash reports.
 */
#include "BootStandIn.h"

#include "crash/CrashReporter.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/storageHelper.h"
#include "modules/splash/SplashBinding.h"
#include "v1/dynamicFiles/globalController.h"

#include <QDateTime>
#include <QFile>
#include "TestData.h"

namespace {

// Both prefixes must match the segments that start() puts into the settings. If they drift apart,
// relative() returns an empty string and the handler has no answer for any request.
const QString v2Api = QStringLiteral("/zorvikHubPro/_api/");
const QString v1Api = QStringLiteral("/zorvikHub/_api/");

// A body that fails to parse, or has no string "useModel", gives nullopt. That compares unequal to
// every model name, so the handler needs no separate check.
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

// Strips either prefix, so "/zorvikHubPro/_api/general/getOne" and
// "/zorvikHub/_api/general/getOne" both become "general/getOne" and share answers and failures.
// Empty means the path lies outside both.
QString relative(const StandInService::Request& r)
{
    if (r.path.startsWith(v2Api))
        return r.path.mid(v2Api.size());
    if (r.path.startsWith(v1Api))
        return r.path.mid(v1Api.size());
    return QString();
}

} // namespace

BootStandIn::BootStandIn()
    : version(fixture(QStringLiteral("general_getSoftwareVersion.json")))
    , staff(fixture(QStringLiteral("general_getOne_BizStaff.json")))
    , records(fixture(QStringLiteral("customize_initialRecords.json")))
    , business(fixture(QStringLiteral("general_getOne_BizInfo.json")))
    , releaseNote(fixture(QStringLiteral("customize_releaseNote.json")))
{
}

BootStandIn::~BootStandIn()
{
    // The override outlives this object unless it is dropped here, and would leave later tests
    // pointed at a service that has gone.
    AppSettings::reset();
}

json::Json BootStandIn::fixture(const QString& name)
{
    return testsupport::readFixture(QStringLiteral("standin/v2/") + name);
}

QString BootStandIn::token(const json::Json& claims)
{
    return testsupport::makeToken(claims);
}

bool BootStandIn::start(const QString& installed)
{
    if (!service.start())
        return false;
    // Starts from a copy of the current settings so that fields not set below keep their values.
    AppSettings settings = AppSettings::current();
    settings.serviceHost = service.baseUrl().toString();
    settings.v1Segment = QStringLiteral("zorvikHub");
    settings.v2Segment = QStringLiteral("zorvikHubPro");
    settings.appVersion = installed;
    AppSettings::override(settings);

    service.setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
        const QString path = relative(r);
        if (path.isEmpty())
            return std::nullopt;
        // Looked up before the regular answers, so an entry here replaces them. For
        // "general/getOne" it covers every model, since the key is the path alone.
        if (const auto it = failures.constFind(path); it != failures.constEnd())
            return *it;
        if (path == QLatin1String("general/getSoftwareVersion"))
            return StandInService::Answer::json(version);
        if (path == QLatin1String("customize/initialRecords"))
            return StandInService::Answer::json(records);
        if (path == QLatin1String("customize/releaseNote"))
            return StandInService::Answer::json(releaseNote);
        if (path == QLatin1String("general/getOne")) {
            const auto model = modelOf(r);
            if (model == "BizStaff")
                return StandInService::Answer::json(staff);
            if (model == "BizInfo")
                return StandInService::Answer::json(business);
        }
        // Also reached by "general/getOne" with an unknown or absent model.
        return std::nullopt;
    });
    return true;
}

void BootStandIn::signIn(qint64 ageDays, bool isV2)
{
    json::Json claims = json::Json::object();
    claims["_id"] = staffId.toStdString();
    claims["newDbName"] = dbName.toStdString();
    claims["isV2"] = isV2;
    // For positive ages an extra hour keeps the token clearly past the day boundary: 2 days gives
    // 172800 + 3600 = 176400 seconds ago. Age 0 is issued now.
    claims["iat"] = QDateTime::currentSecsSinceEpoch() - ageDays * 86400 - (ageDays > 0 ? 3600 : 0);
    StorageHelper::write(QStringLiteral("token"), token(claims).toStdString());
}

QList<StandInService::Request> BootStandIn::requests(const QString& path) const
{
    QList<StandInService::Request> out;
    for (const StandInService::Request& r : service.requests()) {
        if (relative(r) == path)
            out.append(r);
    }
    return out;
}

// A model request reads "general/getOne BizStaff"; without a readable model the trailing space
// remains. Requests outside both prefixes still take a place, as empty strings.
QStringList BootStandIn::sequence() const
{
    QStringList out;
    for (const StandInService::Request& r : service.requests()) {
        QString path = relative(r);
        if (path == QLatin1String("general/getOne"))
            path += QLatin1Char(' ') + QString::fromStdString(modelOf(r).value_or(std::string()));
        out.append(path);
    }
    return out;
}

void setUpBootShell(AppHost& host)
{
    // Erasing comes first because writeIfNull keeps a value that is already stored, so leftovers
    // from an earlier test would otherwise win over these defaults.
    StorageHelper::eraseAll(StorageHelper::mainStoreName);
    StorageHelper::eraseAll(StorageHelper::styleStoreName);
    StorageHelper::writeIfNull(QStringLiteral("selectedTheme"), 0);
    StorageHelper::writeIfNull(QStringLiteral("isDarkMode"), false);
    StorageHelper::writeIfNull(QStringLiteral("showDesktopSideBar"), true);
    host.locator().put(new v1::GlobalController);
    GlobalStateController::registerIn(host.locator());

    const QString module = QStringLiteral("Quelvo.Platform");
    const QString placeholder = QStringLiteral("PlaceholderView");
    QList<Route> v2Children;
    for (const char* name : {"/v2-home", "/all-patients", "/master-clinic-schedule"})
        v2Children.append(Route(QString::fromLatin1(name)).view(module, placeholder));
    QList<Route> v1Children{Route(QStringLiteral("/home-page")).view(module, placeholder)};
    host.router().setRoutes({
        Route(QStringLiteral("/network-issue")).view(module, placeholder),
        Route(QStringLiteral("/app-update")).view(module, placeholder),
        Route(QStringLiteral("/splash")).view<SplashController>(QStringLiteral("Quelvo"), QStringLiteral("SplashView"))
            .binding(SplashBinding{}),
        Route(QStringLiteral("/walkthrough")).view(module, placeholder),
        Route(QStringLiteral("/login")).view(module, placeholder),
        Route(QStringLiteral("/dashboard")).view(module, placeholder).children(v1Children),
        Route(QStringLiteral("/v2-dashboard")).view(module, placeholder).children(v2Children),
    });
    host.router().setFallback(QStringLiteral("/splash"));
}

ReportLog::ReportLog()
{
    // Passing this as the context object ends the connection when the log is destroyed, so the
    // lambda cannot touch a dead list. Reports that don't parse or carry no hint are skipped.
    connect(&crash::reporter(), &crash::Reporter::reportCaptured, this, [this](const QByteArray& body) {
        try {
            const json::Json report = json::parse(body);
            if (const json::Json* hint = json::member(report, "hint"))
                hints.append(*hint);
        } catch (const std::exception&) {
        }
    });
}

int ReportLog::count(const char* key, const char* text) const
{
    int n = 0;
    for (const json::Json& hint : hints) {
        const json::Json* value = json::member(hint, key);
        // Compares whole string contents, case-sensitively; a hint whose value is a number or
        // object never counts.
        if (value && value->is_string() && value->get<std::string>() == text)
            ++n;
    }
    return n;
}
