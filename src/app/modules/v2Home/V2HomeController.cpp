#include "modules/v2Home/V2HomeController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/TabController.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/sharedActions.h"
#include "modules/v2Dashboard/V2DashboardController.h"
#include "richtext/Delta.h"

#include <QPointer>
#include <QTimer>

V2HomeController::V2HomeController(QObject* parent) : Controller(parent) {}

void V2HomeController::onInit()
{
    // The board stays hidden until the business record has been read again.
    if (GlobalStateController* state = GlobalStateController::find())
        state->setIsSharedBoardEnabled(false);
    fetchDataTab1();
}

QString V2HomeController::allPatients() const
{
    return m_homeData ? QString::number(m_homeData->allPatients) : QString();
}

QString V2HomeController::allPayments() const
{
    return m_homeData ? commonUtils::indianPriceFormat(m_homeData->allPayments) : QString();
}

QString V2HomeController::allWaiting() const
{
    return m_homeData ? QString::number(m_homeData->allWaiting) : QString();
}

QList<V2HomeController::ChartEntry> V2HomeController::chartEntries(const QList<VisitGraph>& visitGraph)
{
    QList<ChartEntry> out;
    qint64 total = 0;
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

QVariantList V2HomeController::chartEntriesVariant() const
{
    QVariantList out;
    if (!m_homeData)
        return out;
    for (const ChartEntry& e : chartEntries(m_homeData->visitGraph))
        out.append(QVariantMap{{QStringLiteral("day"), e.day}, {QStringLiteral("month"), e.month},
            {QStringLiteral("count"), e.count}});
    return out;
}

void V2HomeController::setIsLoading(bool value, bool failed)
{
    if (m_isLoading == value && m_loadFailed == failed)
        return;
    m_isLoading = value;
    m_loadFailed = failed;
    emit isLoadingChanged();
}

void V2HomeController::setIsEditingBoard(bool value)
{
    if (m_isEditingBoard == value)
        return;
    m_isEditingBoard = value;
    emit isEditingBoardChanged();
}

void V2HomeController::setIsSavingBoard(bool value)
{
    if (m_isSavingBoard == value)
        return;
    m_isSavingBoard = value;
    emit isSavingBoardChanged();
}

void V2HomeController::fetchDataTab1()
{
    auto task = loadTotals();
    (void)task;
}

QCoro::Task<> V2HomeController::loadTotals()
{
    QPointer<V2HomeController> self(this);
    const quint64 serial = ++m_serial;
    setIsLoading(true, false);
    bool failed = false;
    try {
        json::Json body = json::Json::object();
        const json::Json answer = co_await BasicApiProvider::jsonApi(
            QStringLiteral("customize/dashboardData"), QStringLiteral("POST"), body, true);
        if (self && serial == self->m_serial) {
            std::optional<HomePage> data = commonUtils::apiSingleJsonHelper(homePageFromMap, answer);
            if (data) {
                self->m_homeData = std::move(data);
                emit self->dataChanged();
            } else {
                failed = true;
            }
        }
    } catch (...) {
        failed = true; // shown by the REST client
    }
    // A load overtaken by a newer one leaves the ending to that one.
    if (!self || serial != self->m_serial)
        co_return;
    if (V2DashboardController* frame = V2DashboardController::to())
        frame->tabControllerMainBar()->animateTo(0);
    self->setIsLoading(false, failed && !self->m_homeData);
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

void V2HomeController::boardButtonClicked()
{
    if (!m_isEditingBoard) {
        setIsEditingBoard(true);
        return;
    }
    if (m_isSavingBoard)
        return; // one save at a time
    auto task = saveBoard();
    (void)task;
}

QCoro::Task<> V2HomeController::saveBoard()
{
    QPointer<V2HomeController> self(this);
    GlobalStateController* state = GlobalStateController::find();
    const QString recordId = state && state->bizInfo() ? state->bizInfo()->id : QString();
    if (!state || recordId.isEmpty() || !state->sharedBoardController()) {
        // No update goes out without its target.
        commonWidgets::myMaterialBanner(
            json::Json{{"message", "The clinic's record is not loaded: reload the application"}},
            QStringLiteral("warning"));
        co_return;
    }
    setIsSavingBoard(true);
    json::Json body = json::Json::object();
    body["useModel"] = "BizInfo";
    body["useWhere"] = json::Json{{"status", 1}};
    body["useMessage"] = "Info";
    body["useData"] = json::Json{{"sharedBoard", richtext::toDelta(*state->sharedBoardController()).toStdString()}};
    body["useUpdateWhere"] = recordId.toStdString();
    try {
        co_await BasicApiProvider::jsonApi(QStringLiteral("general/updateOne"), QStringLiteral("PUT"), body, true);
        if (self)
            self->setIsEditingBoard(false);
    } catch (...) {
        // Shown by the REST client; the board stays in edit mode with its text.
    }
    if (self)
        self->setIsSavingBoard(false);
}

void V2HomeController::openSupportChat() { sharedActions::openSupportChat(); }
