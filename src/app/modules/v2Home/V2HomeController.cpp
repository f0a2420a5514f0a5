/*
 * Loads the v2 home's totals and sets off what depends on them. onInit hides the board and starts
 * loadHome through fetchDataTab1; loadTotals sends the request and passes the answer to a parser,
 * which fills a Totals with three figures and the bars. Only then are the tab bar, the saving flag
 * and the business record handled.
 */
#include "modules/v2Home/V2HomeController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/TabController.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/sharedActions.h"
#include "modules/v2Dashboard/V2DashboardController.h"

#include <QPointer>
#include <QTimer>

V2HomeController::V2HomeController(QObject* parent) : HomeBoardController(parent) {}

void V2HomeController::onInit()
{
    // The board stays hidden until the business record has been read again.
    if (GlobalStateController* state = GlobalStateController::find())
        state->setIsSharedBoardEnabled(false);
    fetchDataTab1();
}

QList<V2HomeController::ChartEntry> V2HomeController::chartEntries(const QList<VisitGraph>& visitGraph)
{
    QList<ChartEntry> out;
    qint64 total = 0;
    // A graph of 5 entries gives the bars of positions 1 to 4; one of 10 gives positions 1 to 7.
    for (qsizetype i = 1; i <= 7 && i < visitGraph.size(); ++i) {
        const VisitGraph& v = visitGraph.at(i);
        const QString day = DateTimeHandler::formatDate(v.date);
        out.append({DateTimeHandler::extractDay(day), DateTimeHandler::extractMonth(day), v.count});
        total += v.count;
    }
    if (total < 1)
        out.clear();
    return out;
}

void V2HomeController::fetchDataTab1()
{
    auto task = loadHome();
    (void)task;
}

QCoro::Task<> V2HomeController::loadHome()
{
    // The controller can be deleted while the request runs, so it is tested through this pointer
    // before going on.
    QPointer<V2HomeController> self(this);
    const bool newest = co_await loadTotals(QStringLiteral("customize/dashboardData"),
        [](const json::Json& answer) -> std::optional<Totals> {
            const std::optional<HomePage> data = commonUtils::apiSingleJsonHelper(homePageFromMap, answer);
            if (!data)
                return std::nullopt;
            return Totals{data->allPatients, data->allPayments, data->allWaiting, chartEntries(data->visitGraph)};
        });
    // A load that is no longer the newest stops here, so it neither moves the tab bar nor reloads
    // the business record a second time.
    if (!self || !newest)
        co_return;
    if (V2DashboardController* frame = V2DashboardController::to())
        frame->tabControllerMainBar()->animateTo(0);
    if (GlobalStateController* state = GlobalStateController::find()) {
        state->setIsSaving(false);
        auto business = state->fetchBusinessDetails(QStringLiteral("home"));
        (void)business;
        // The app-wide totals guard is armed a little later.
        QTimer::singleShot(5000, self, [] {
            if (GlobalStateController* s = GlobalStateController::find())
                s->fetchTotals();
        });
    }
}

HomeBoardController::BoardTarget V2HomeController::boardTarget() const
{
    GlobalStateController* state = GlobalStateController::find();
    if (!state)
        return {};
    // Without a business record the id is an empty string, while the rest of the target is still
    // filled in.
    return {QStringLiteral("general/updateOne"), QStringLiteral("BizInfo"),
        state->bizInfo() ? state->bizInfo()->id : QString(), state->sharedBoardController()};
}

void V2HomeController::openSupportChat() { sharedActions::openSupportChat(); }
