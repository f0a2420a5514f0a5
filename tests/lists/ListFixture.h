#pragma once
// The list framework in the real shell against the stand-in service: storage
// in a temporary folder, the settings pointed at the stand-in, the app-wide
// state registered, a signed-in token, and the routes of a small list screen
// ("/v2-dashboard/test-list", TestListController with its view) and of a
// small generic form page ("/v2-dashboard/v2-common-area").
#include "ScreenDriver.h"
#include "StandInService.h"
#include "TaskRunner.h"
#include "TestListController.h"
#include "dynamicFiles/globalStateController.h"
#include "json/Json.h"

#include <QHash>
#include <QTemporaryDir>
#include <deque>
#include <memory>

class ListFixture {
public:
    static inline const QString home = QStringLiteral("/home-screen");
    static inline const QString listRoute = QStringLiteral("/v2-dashboard/test-list");
    static inline const QString formRoute = QStringLiteral("/v2-dashboard/v2-common-area");

    bool start();
    void stop();
    // No toasts, no scripts, no requests, an open signed-in session, the
    // route `home`.
    void reset();

    ScreenDriver& driver() { return *m_driver; }
    StandInService& service() { return m_service; }
    GlobalStateController& state() { return *m_state; }
    ToastCenter& toasts() { return m_driver->host().toasts(); }
    Router& router() { return m_driver->router(); }
    QStringList toastTexts() { return toasts().texts(); }

    // The signed-in staff member's activity rights (empty: all allowed).
    void setActivityRights(const json::Json& activityControls);

    // The list screen's controller while its route is open.
    TestListController* list();
    // Opens the list screen (which fetches its first tab).
    TestListController* openList(const QVariantMap& arguments = {});

    // The stand-in path of a v2 data path ("general/getAll").
    static QString apiPath(const QString& path);
    // A list answer: `count` single values named name<first>..., of `kind`.
    static json::Json page(int first, int count, bool hasNextPage, int nextPage = 0,
        const char* kind = "PATIENT_TAGS");
    static json::Json docs(int first, int count, const char* kind = "PATIENT_TAGS");
    // Queues the answer to the next request of a data path ("general/getAll");
    // each queued answer serves one request, in order.
    void next(const QString& path, const StandInService::Answer& answer);
    // The requests the stand-in got for a data path, bodies as JSON.
    QList<json::Json> bodies(const QString& path);

private:
    QTemporaryDir m_dir;
    StandInService m_service;
    std::unique_ptr<ScreenDriver> m_driver;
    GlobalStateController* m_state = nullptr;
    QHash<QString, std::deque<StandInService::Answer>> m_next;
};
