#include "v1/modules/homePage/HomePageController.h"

#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "richtext/Delta.h"
#include "v1/dynamicFiles/dashboard/DashboardController.h"
#include "v1/dynamicFiles/dynamic_utils.h"
#include "v1/dynamicFiles/globalController.h"

#include <QLocale>
#include <QPointer>

namespace v1 {

HomePageController::HomePageController(QObject* parent) : Controller(parent) {}

void HomePageController::onInit()
{
    if (GlobalController* gc = GlobalController::to())
        gc->setIsSharedBoardEnabled(false);
    fetchDataTab1();
}

QString HomePageController::allPatients() const { return m_data ? QString::number(m_data->allPatients) : QString(); }
QString HomePageController::allPayments() const
{
    return m_data ? commonUtils::indianPriceFormat(m_data->allPayments) : QString();
}
QString HomePageController::allWaiting() const { return m_data ? QString::number(m_data->allWaiting) : QString(); }

QList<HomePageController::ChartEntry> HomePageController::chartEntries(const QList<VisitGraph>& visitGraph)
{
    QList<ChartEntry> out;
    const QLocale english(QLocale::English);
    for (qsizetype i = 1; i <= 7 && i < visitGraph.size(); ++i) {
        const VisitGraph& v = visitGraph.at(i);
        const QDate date = v.date.date();
        out.append({date.isValid() ? english.toString(date, QStringLiteral("dd")) : QString(),
            date.isValid() ? english.toString(date, QStringLiteral("MMM")) : QString(), v.count});
    }
    return out;
}

QVariantList HomePageController::chartEntriesVariant() const
{
    QVariantList out;
    if (!m_data)
        return out;
    for (const ChartEntry& e : chartEntries(m_data->visitGraph))
        out.append(QVariantMap{{QStringLiteral("day"), e.day}, {QStringLiteral("month"), e.month},
            {QStringLiteral("count"), e.count}});
    return out;
}

void HomePageController::setIsLoading(bool value, bool failed)
{
    if (m_isLoading == value && m_loadFailed == failed)
        return;
    m_isLoading = value;
    m_loadFailed = failed;
    emit isLoadingChanged();
}

void HomePageController::setIsEditingBoard(bool value)
{
    if (m_isEditingBoard == value)
        return;
    m_isEditingBoard = value;
    emit isEditingBoardChanged();
}

void HomePageController::setIsSavingBoard(bool value)
{
    if (m_isSavingBoard == value)
        return;
    m_isSavingBoard = value;
    emit isSavingBoardChanged();
}

void HomePageController::fetchDataTab1()
{
    if (m_isLoading)
        return;
    loadFigures();
}

QCoro::Task<> HomePageController::loadFigures()
{
    QPointer<HomePageController> self(this);
    setIsLoading(true, false);
    bool failed = false;
    try {
        json::Json body = json::Json::object();
        const json::Json answer = co_await BasicApiProvider::jsonApi(
            QStringLiteral("custom/dashboardData"), QStringLiteral("POST"), body, true);
        if (self) {
            std::optional<DashboardData> data = commonUtils::apiSingleJsonHelper(dashboardDataFromJson, answer);
            if (data) {
                m_data = std::move(data);
                emit dataChanged();
            } else {
                failed = true;
            }
        }
    } catch (...) {
        failed = true; // shown by the REST client
    }
    if (DashboardController* frame = DashboardController::to())
        frame->setMainTabIndex(0);
    if (self)
        self->setIsLoading(false, failed && !self->m_data);
    if (GlobalController* gc = GlobalController::to()) {
        gc->setIsSaving(false);
        gc->fetchBusinessDetails(QStringLiteral("home"));
    }
}

void HomePageController::boardButtonClicked()
{
    if (!m_isEditingBoard) {
        setIsEditingBoard(true);
        return;
    }
    if (m_isSavingBoard)
        return; // one save at a time
    saveBoard();
}

QCoro::Task<> HomePageController::saveBoard()
{
    QPointer<HomePageController> self(this);
    GlobalController* gc = GlobalController::to();
    const QString recordId = gc && gc->businessInfo() ? gc->businessInfo()->id : QString();
    if (!gc || recordId.isEmpty() || !gc->sharedBoardController()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "The clinic's record is not loaded: reload the application"}},
            QStringLiteral("warning"));
        co_return;
    }
    setIsSavingBoard(true);
    json::Json body = json::Json::object();
    body["useModel"] = "BusinessInfo";
    body["useWhere"] = json::Json{{"status", 1}};
    body["useMessage"] = "Info";
    body["useData"] = json::Json{{"sharedBoard", richtext::toDelta(*gc->sharedBoardController()).toStdString()}};
    body["useUpdateWhere"] = recordId.toStdString();
    try {
        co_await BasicApiProvider::jsonApi(QStringLiteral("common/updateOne"), QStringLiteral("PUT"), body, true);
        if (self)
            self->setIsEditingBoard(false);
    } catch (...) {
        // Shown by the REST client; the board stays in edit mode with its text.
    }
    if (self)
        self->setIsSavingBoard(false);
}

void HomePageController::openSupportChat() { dynamic_utils::openSupportChat(); }

} // namespace v1
