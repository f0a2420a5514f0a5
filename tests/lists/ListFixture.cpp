#include "TestData.h"
#include "ListFixture.h"

#include "dataModels/biz_staff.h"
#include "lockedFiles/appSettings.h"

#include <QFile>

#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"

namespace {

QList<Route> routes()
{
    const QString platform = QStringLiteral("Quelvo.Platform");
    const QString page = QStringLiteral("PlaceholderView");
    return {
        Route(QStringLiteral("/splash")).view(platform, page),
        Route(QStringLiteral("/network-issue")).view(platform, page),
        Route(QStringLiteral("/login")).view(platform, page),
        Route(ListFixture::home).view(platform, page),
        Route(QStringLiteral("/v2-dashboard")).view(platform, page).children({
            Route(QStringLiteral("/test-list"))
                .view<TestListController>(QUrl(QStringLiteral("qrc:/test/TestListView.qml")))
                .binding([](Scope& s) { s.lazyPut<TestListController>(); }),
            Route(QStringLiteral("/v2-common-area")).view(QUrl(QStringLiteral("qrc:/test/TestFormPage.qml"))),
            Route(QStringLiteral("/upload")).view(QUrl(QStringLiteral("qrc:/test/TestUploadView.qml"))),
            Route(QStringLiteral("/zoom")).view(QUrl(QStringLiteral("qrc:/test/TestZoomView.qml"))),
        }),
    };
}

QString token()
{
    const json::Json claims{{"_id", "staff-7"}, {"newDbName", "clinic_db"}, {"isV2", true},
        {"iat", QDateTime::currentSecsSinceEpoch()}};
    return testsupport::makeToken(claims);
}

} // namespace

bool ListFixture::start()
{
    // The service must be running before the settings below are built, because they take its base
    // URL as the service host.
    if (!m_dir.isValid() || !m_service.start())
        return false;
    QString error;
    if (!StorageHelper::open(m_dir.path(), &error))
        return false;
    AppSettings settings = AppSettings::fromBuild();
    settings.serviceHost = m_service.baseUrl().toString();
    AppSettings::override(settings);
    // The callback fills the host with routes and the fallback and stores the registered state in
    // m_state, which the return line then requires to be set.
    m_driver = std::make_unique<ScreenDriver>(
        [this](AppHost& host) {
            host.router().setRoutes(routes());
            host.router().setFallback(QStringLiteral("/splash"));
            m_state = GlobalStateController::registerIn(host.locator());
        },
        home);
    return m_driver->isRunning() && m_state;
}

void ListFixture::stop()
{
    m_driver.reset();
    m_state = nullptr;
    StorageHelper::close();
    AppSettings::reset();
}

void ListFixture::reset()
{
    // Going home comes before the service reset, so requests sent while the previous screen closes
    // don't count towards the next test.
    m_driver->open(home);
    m_driver->settle();
    m_service.reset();
    m_next.clear();
    // Looks up with find() so that an unscripted path adds no entry to m_next. With two answers
    // queued for one path, the first two requests take them in order and a third gets nullopt.
    m_service.setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
        auto it = m_next.find(r.path);
        if (it == m_next.end() || it->empty())
            return std::nullopt;
        StandInService::Answer a = it->front();
        it->pop_front();
        return a;
    });
    StorageHelper::eraseAll(StorageHelper::mainStoreName);
    // Written after eraseAll(), which would otherwise remove the token again.
    StorageHelper::write(QStringLiteral("token"), token().toStdString());
    commonUtils::prepareBaseUrls();
    m_state->setIsSessionClosed(false);
    m_state->setIsSaving(false);
    m_state->setConnectionStatus(1);
    setActivityRights(json::Json::object());
    toasts().closeAll();
}

void ListFixture::setActivityRights(const json::Json& activityControls)
{
    QFile file(QStringLiteral(QUELVO_TEST_FIXTURES "/v2/biz_staff_single.json"));
    file.open(QIODevice::ReadOnly);
    json::Json staff = json::parse(file.readAll());
    // Replaces just this one entry; the rest of the staff record stays as the fixture file has it.
    staff["accessLevel"]["activityControls"] = activityControls;
    m_state->setCurrentStaff(singleBizStaffFromMap(json::write(staff)));
}

TestListController* ListFixture::list()
{
    return m_driver->host().locator().find<TestListController>();
}

TestListController* ListFixture::openList(const QVariantMap& arguments)
{
    m_driver->go(listRoute, arguments);
    return list();
}

QString ListFixture::apiPath(const QString& path)
{
    return QStringLiteral("/zorvikHubPro/_api/") + path;
}

json::Json ListFixture::docs(int first, int count, const char* kind)
{
    json::Json d = json::Json::array();
    for (int i = first; i < first + count; ++i) {
        // The number runs from `first`, so docs(31, 2) gives id31/name31 and id32/name32, and
        // pages with different ranges don't share ids.
        d.push_back(json::Json{{"_id", "id" + std::to_string(i)}, {"valueType", kind},
            {"valueName", "name" + std::to_string(i)}, {"remarks", ""}, {"status", 1}});
    }
    return d;
}

json::Json ListFixture::page(int first, int count, bool hasNextPage, int nextPage, const char* kind)
{
    json::Json data{{"docs", docs(first, count, kind)}, {"hasNextPage", hasNextPage}};
    // The last page carries no "nextPage" key at all, so the nextPage argument has no effect when
    // hasNextPage is false.
    if (hasNextPage)
        data["nextPage"] = nextPage;
    return json::Json{{"message", "Patient Tags fetched"}, {"data", data}};
}

void ListFixture::next(const QString& path, const StandInService::Answer& answer)
{
    m_next[apiPath(path)].push_back(answer);
}

QList<json::Json> ListFixture::bodies(const QString& path)
{
    QList<json::Json> out;
    for (const auto& r : m_service.requests(apiPath(path)))
        out.append(r.json());
    return out;
}
