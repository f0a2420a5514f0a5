#include "lockedFiles/paymentsRegisterController.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"

#include <QDate>
#include <QPointer>

namespace {

// A picked day as "yyyy-MM-dd" (a time after it is dropped); empty when it is none.
QString dayText(const QString& text)
{
    const QDate day = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

PaymentsRegisterController::PaymentsRegisterController(listQuery::Edition edition, QObject* parent)
    : TabbedListController(edition, parent)
{
}

PaymentsRegisterController::~PaymentsRegisterController() = default;

void PaymentsRegisterController::onInit()
{
    TabbedListController::onInit(); // the route argument "tab"
    setTabTitle(0, baseTitle);
}

void PaymentsRegisterController::onReady()
{
    filterHelper();
}

void PaymentsRegisterController::filterHelper()
{
    const Filters f = filters();
    const QString name = f.prescriber.isEmpty() ? QString() : AppState::staffName(edition(), f.prescriber);
    const QString title = baseTitle + QStringLiteral(" @ ") + (name.isEmpty() ? QStringLiteral("All") : name);
    setTabTitle(0, title);
    const QString stem = paymentsSheet::exportName(title, f.fromDate, f.toDate);
    if (stem != m_exportStem) {
        m_exportStem = stem;
        emit exportStemChanged();
    }
    commonUtils::resetThenFetchNewData(this, 0);
}

void PaymentsRegisterController::dateRangeChosen(const QString& fromDay, const QString& toDay)
{
    const QString from = dayText(fromDay);
    const QString to = dayText(toDay);
    if (from.isEmpty() || to.isEmpty())
        return; // a cleared range changes nothing
    storeRange(from, to);
    filterHelper();
}

void PaymentsRegisterController::prescriberChosen(const QString& staffId)
{
    storePrescriber(staffId);
    filterHelper();
}

void PaymentsRegisterController::shiftChosen(const QString& shift)
{
    storeShift(shift);
    filterHelper();
}

void PaymentsRegisterController::downloadExcel()
{
    if (!m_sheet.busy)
        crash::reportFailures(exportSheet());
}

QCoro::Task<> PaymentsRegisterController::exportSheet()
{
    // Copies for the worker: the list may take a new page meanwhile.
    const QList<paymentsSheet::Entry> entries = sheetEntries();
    const QList<paymentsSheet::Method> methods = paymentMethods();
    const Filters f = filters();
    const QString title = tabTitle(0);
    const QDate now = QDate::currentDate();
    std::function<QList<QVariantList>()> build = [=] {
        return paymentsSheet::build(entries, title, f.fromDate, f.toDate, methods, now).rows;
    };
    co_await sheetExport::download(this, &m_sheet, [this] { emit isExportingChanged(); }, std::move(build), m_exportStem);
}

QCoro::Task<> PaymentsRegisterController::fetchTabData(int tab)
{
    if (!moreData(tab))
        co_return;
    QPointer<PaymentsRegisterController> self(this);
    co_await TabbedListController::fetchTabData(tab);
    if (self)
        self->updateTotals();
}

void PaymentsRegisterController::updateTotals()
{
    const Filters f = filters();
    const paymentsSheet::Totals t = paymentsSheet::totals(sheetEntries(), f.fromDate, f.toDate);
    m_totalAmountText = commonUtils::indianPriceFormat(t.grandTotal);
    m_totalCount = QString::number(t.count);
    emit totalsChanged();
}

QVariantMap PaymentsRegisterController::rowView(int row) const
{
    const std::optional<Row> r = rowAt(row);
    if (!r)
        return {};
    QString staff = r->prescriber.isEmpty() ? QString() : AppState::staffName(edition(), r->prescriber);
    if (!staff.isEmpty())
        staff += QStringLiteral(" | ");
    return {{QStringLiteral("id"), r->id}, {QStringLiteral("day"), DateTimeHandler::extractDay(r->day)},
        {QStringLiteral("monthYear"),
            r->day.isEmpty() ? QString()
                             : DateTimeHandler::extractMonth(r->day) + QStringLiteral(" - ") + DateTimeHandler::extractYear(r->day)},
        {QStringLiteral("name"), r->name}, {QStringLiteral("favour"), r->favour},
        {QStringLiteral("sourceMethod"), r->sourceMethod}, {QStringLiteral("place"), r->place},
        {QStringLiteral("regNo"), r->regNo}, {QStringLiteral("amount"), commonUtils::indianPriceFormat(r->amount)},
        {QStringLiteral("source"), r->source}, {QStringLiteral("hasFactors"), r->hasFactors},
        {QStringLiteral("isTopd"), r->isTopd}, {QStringLiteral("lastLine"), staff + r->remarks}};
}

QVariantList PaymentsRegisterController::calculationFactors(int) const
{
    return {};
}
