/*
 * Loads the home totals, turns them into display values and saves the shared board. The totals
 * request and the board save are coroutines that watch the controller through a QPointer, since it
 * may be deleted while they wait. Totals are replaced only by an answer that could be read, so
 * earlier figures survive a failed reload. The setters emit only on a real change.
 */
#include "lockedFiles/homeBoardController.h"

#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "richtext/Delta.h"

#include <QPointer>
#include <QTextDocument>

HomeBoardController::HomeBoardController(QObject* parent) : Controller(parent) {}

QString HomeBoardController::allPatients() const
{
    // Empty until the first totals arrive, which keeps "not loaded" apart from a count of 0.
    return m_totals ? QString::number(m_totals->allPatients) : QString();
}

QString HomeBoardController::allPayments() const
{
    return m_totals ? commonUtils::indianPriceFormat(m_totals->allPayments) : QString();
}

QString HomeBoardController::allWaiting() const
{
    return m_totals ? QString::number(m_totals->allWaiting) : QString();
}

QVariantList HomeBoardController::chartEntriesVariant() const
{
    QVariantList out;
    if (!m_totals)
        return out;
    for (const ChartEntry& e : m_totals->bars)
        out.append(QVariantMap{{QStringLiteral("day"), e.day}, {QStringLiteral("month"), e.month},
            {QStringLiteral("count"), e.count}});
    return out;
}

void HomeBoardController::setIsLoading(bool value, bool failed)
{
    // One signal serves both flags, so a change in either must pass this test.
    if (m_isLoading == value && m_loadFailed == failed)
        return;
    m_isLoading = value;
    m_loadFailed = failed;
    emit isLoadingChanged();
}

void HomeBoardController::setIsEditingBoard(bool value)
{
    if (m_isEditingBoard == value)
        return;
    m_isEditingBoard = value;
    emit isEditingBoardChanged();
}

void HomeBoardController::setIsSavingBoard(bool value)
{
    if (m_isSavingBoard == value)
        return;
    m_isSavingBoard = value;
    emit isSavingBoardChanged();
}

// The parameters are taken by value because the coroutine can outlive its caller's arguments.
QCoro::Task<bool> HomeBoardController::loadTotals(QString path,
    std::function<std::optional<Totals>(const json::Json&)> read)
{
    QPointer<HomeBoardController> self(this);
    // If load 1 answers after load 2 has started, its serial 1 no longer equals 2 and its answer
    // is dropped.
    const quint64 serial = ++m_serial;
    setIsLoading(true, false);
    bool failed = false;
    try {
        json::Json body = json::Json::object();
        const json::Json answer = co_await BasicApiProvider::jsonApi(path, QStringLiteral("POST"), body, true);
        if (self && serial == self->m_serial) {
            if (std::optional<Totals> totals = read(answer)) {
                self->m_totals = std::move(totals);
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
        co_return false;
    // A failure is flagged only when no totals are held. The result is true even after a failed
    // load, as it only says that this load is the newest.
    self->setIsLoading(false, failed && !self->m_totals);
    co_return true;
}

void HomeBoardController::boardButtonClicked()
{
    if (!m_isEditingBoard) {
        setIsEditingBoard(true);
        return;
    }
    if (m_isSavingBoard)
        return; // one save at a time
    // A QCoro task starts at once and runs on after its handle is dropped. The saving flag is
    // therefore set before this returns, and a second click stops at the test above.
    auto task = saveBoard();
    (void)task;
}

QCoro::Task<> HomeBoardController::saveBoard()
{
    QPointer<HomeBoardController> self(this);
    const BoardTarget target = boardTarget();
    if (target.recordId.isEmpty() || !target.document) {
        // No update goes out without its target.
        commonWidgets::myMaterialBanner(
            json::Json{{"message", "The clinic's record is not loaded: reload the application"}},
            QStringLiteral("warning"));
        co_return;
    }
    setIsSavingBoard(true);
    json::Json body = json::Json::object();
    body["useModel"] = target.model.toStdString();
    body["useWhere"] = json::Json{{"status", 1}};
    body["useMessage"] = "Info";
    // The text is converted before the wait, so typing during the save is not part of this
    // request.
    body["useData"] = json::Json{{"sharedBoard", richtext::toDelta(*target.document).toStdString()}};
    body["useUpdateWhere"] = target.recordId.toStdString();
    try {
        co_await BasicApiProvider::jsonApi(target.path, QStringLiteral("PUT"), body, true);
        if (self)
            self->setIsEditingBoard(false);
    } catch (...) {
        // Shown by the REST client; the board stays in edit mode with its text.
    }
    // Reached after success and failure alike; a flag left set would block later saves from the
    // button.
    if (self)
        self->setIsSavingBoard(false);
}
