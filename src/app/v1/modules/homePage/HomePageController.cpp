/*
 * Loads the clinic's figures when the page is made and turns them into totals and chart bars for
 * the base board. onInit switches the shared board flag off and starts the load; the newest load
 * then resets the frame's tab and asks for the business record again. That record's id is what
 * boardTarget reports.
 */
#include "v1/modules/homePage/HomePageController.h"

#include "lockedFiles/commonUtils.h"
#include "v1/dynamicFiles/dashboard/DashboardController.h"
#include "v1/dynamicFiles/dynamic_utils.h"
#include "v1/dynamicFiles/globalController.h"

#include <QLocale>
#include <QPointer>

namespace v1 {

HomePageController::HomePageController(QObject* parent) : HomeBoardController(parent) {}

void HomePageController::onInit()
{
    if (GlobalController* gc = GlobalController::to())
        gc->setIsSharedBoardEnabled(false);
    fetchDataTab1();
}

QList<HomePageController::ChartEntry> HomePageController::chartEntries(const QList<VisitGraph>& visitGraph)
{
    QList<ChartEntry> out;
    // A fixed English locale keeps the month names the same whatever the system's language.
    const QLocale english(QLocale::English);
    // Counting from 1 skips the first entry: 8 entries give 7 bars, 3 give 2, and 0 or 1 give
    // none.
    for (qsizetype i = 1; i <= 7 && i < visitGraph.size(); ++i) {
        const VisitGraph& v = visitGraph.at(i);
        const QDate date = v.date.date();
        // An entry with an invalid date keeps its bar and count and only loses its labels.
        out.append({date.isValid() ? english.toString(date, QStringLiteral("dd")) : QString(),
            date.isValid() ? english.toString(date, QStringLiteral("MMM")) : QString(), v.count});
    }
    return out;
}

void HomePageController::fetchDataTab1()
{
    if (isLoading())
        return;
    auto task = loadFigures();
    (void)task;
}

QCoro::Task<> HomePageController::loadFigures()
{
    QPointer<HomePageController> self(this);
    const bool newest = co_await loadTotals(QStringLiteral("custom/dashboardData"),
        [](const json::Json& answer) -> std::optional<Totals> {
            const std::optional<DashboardData> data = commonUtils::apiSingleJsonHelper(dashboardDataFromJson, answer);
            if (!data)
                return std::nullopt;
            return Totals{data->allPatients, data->allPayments, data->allWaiting, chartEntries(data->visitGraph)};
        });
    // The page may be deleted during the await, and an overtaken load must not touch the shared
    // controllers.
    if (!self || !newest)
        co_return;
    if (DashboardController* frame = DashboardController::to())
        frame->setMainTabIndex(0);
    if (GlobalController* gc = GlobalController::to()) {
        gc->setIsSaving(false);
        gc->fetchBusinessDetails(QStringLiteral("home"));
    }
}

HomeBoardController::BoardTarget HomePageController::boardTarget() const
{
    GlobalController* gc = GlobalController::to();
    if (!gc)
        return {};
    return {QStringLiteral("common/updateOne"), QStringLiteral("BusinessInfo"),
        gc->businessInfo() ? gc->businessInfo()->id : QString(), gc->sharedBoardController()};
}

void HomePageController::openSupportChat() { dynamic_utils::openSupportChat(); }

} // namespace v1
