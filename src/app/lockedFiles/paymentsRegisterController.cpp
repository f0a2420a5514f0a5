/*
 * Runs a register of received payments whose filters live in app-wide state, behind the derived
 * class. A filter change is normalised where needed and stored first, then filterHelper reads the
 * filters back, renames tab 0 and the export stem, and restarts the list. Pages come in through
 * fetchTabData, which recomputes the count and total from the loaded entries after a fetch. The
 * export works on a copy of those same entries. Editing is separate: addEditFields fills a form
 * under field names the workspace chooses, and saveEdit later sends that form's values as the
 * record.
 */
#include "lockedFiles/paymentsRegisterController.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/appStateRecords.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/decimalText.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/listRecipes.h"

#include <QDate>
#include <QPointer>

namespace {

// A picked day as "yyyy-MM-dd" (a time after it is dropped); empty when it is none.
QString dayText(const QVariant& v)
{
    // An invalid QDate formats as empty text, so this branch also answers "no day" with an empty
    // string.
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString t = v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
    // "2024-03-05 10:30" is cut to "2024-03-05" and accepted; "2024-02-30" has the right shape but
    // is no calendar day, so it gives empty text.
    const QDate day = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void noRecordSelected()
{
    commonWidgets::myMaterialBanner(json::Json{{"message", "No record selected"}}, QStringLiteral("error"));
}

QList<FormModel::Option> optionsOf(const QList<DropdownItem>& items)
{
    QList<FormModel::Option> options;
    for (const DropdownItem& item : items)
        options.append({item.value, item.text});
    return options;
}

QVariant choice(const QString& id)
{
    // An empty id becomes an invalid QVariant, not an empty string, so the dropdown field starts
    // without a value.
    return id.isEmpty() ? QVariant() : QVariant(id);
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
    // The plain title stands until onReady runs filterHelper, which adds the prescriber.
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
    // Without a prescriber the title reads "OPD Register @ All". The export name and the sheet's
    // first row are both made from this text.
    const QString title = baseTitle + QStringLiteral(" @ ") + (name.isEmpty() ? QStringLiteral("All") : name);
    setTabTitle(0, title);
    const QString stem = paymentsSheet::exportName(title, f.fromDate, f.toDate);
    if (stem != m_exportStem) {
        m_exportStem = stem;
        emit exportStemChanged();
    }
    // The title and the stem are set before this, so they already match the filters when the new
    // rows arrive.
    commonUtils::resetThenFetchNewData(this, 0);
}

void PaymentsRegisterController::dateRangeChosen(const QString& fromDay, const QString& toDay)
{
    const QString from = dayText(fromDay);
    const QString to = dayText(toDay);
    // Both ends must read as days before either is stored: a good first day with an empty last day
    // leaves the old range and the list as they were.
    if (from.isEmpty() || to.isEmpty())
        return; // a cleared range changes nothing
    // Must come before filterHelper, which takes the range from filters() and not from these
    // arguments.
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
    // The same flag feeds isExporting, so this guard and the progress shown in the view agree.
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
    // Taken once for the whole sheet, so that every age is counted to the same day even if
    // midnight passes during the build.
    const QDate now = QDate::currentDate();
    // Captures copies only. It names no member, so `this` is not captured and the build does not
    // touch the controller.
    std::function<QList<QVariantList>()> build = [=] {
        return paymentsSheet::build(entries, title, f.fromDate, f.toDate, methods, now).rows;
    };
    co_await sheetExport::download(this, &m_sheet, [this] { emit isExportingChanged(); }, std::move(build), m_exportStem);
}

QCoro::Task<> PaymentsRegisterController::fetchTabData(int tab)
{
    // With no further page to load, the totals already shown still hold.
    if (!moreData(tab))
        co_return;
    // The controller may be destroyed while the page is awaited; the totals are touched only if it
    // is still there.
    QPointer<PaymentsRegisterController> self(this);
    co_await TabbedListController::fetchTabData(tab);
    if (self)
        self->updateTotals();
}

void PaymentsRegisterController::updateTotals()
{
    const Filters f = filters();
    // Recomputed from every loaded entry instead of adding the new page to the old figure, so a
    // repeated call or a restarted list cannot count a payment twice.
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
    // The separator comes only with a name, so a row without a prescriber shows the bare remarks.
    if (!staff.isEmpty())
        staff += QStringLiteral(" | ");
    // An empty day leaves "monthYear" empty too, where joining the parts would show a lone " - ".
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

bool PaymentsRegisterController::addEditFields(FormModel& f, const EditFields& names, const std::optional<EditValues>& v,
    const QList<DropdownItem>& prescribers, const QList<DropdownItem>& methods, bool dayCheckedOnChange)
{
    // Checked before any field is added, so a refusal leaves the form untouched.
    if (!v) {
        noRecordSelected();
        return false;
    }
    using F = FormModel::Field;
    const QString twoPart = QStringLiteral("TwoPart");
    // The names given here become the keys of the values saveEdit sends, so they must be the ones
    // the workspace's request expects.
    f.add(F{.name = names.day, .kind = QStringLiteral("date"), .label = QStringLiteral("Date"), .value = v->day,
        .validators = {FormModel::required()}, .cell = twoPart, .validateOnChange = dayCheckedOnChange});
    f.add(F{.name = names.prescriber, .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Doctor Cabin"),
        .value = choice(v->prescriber), .options = optionsOf(prescribers), .validators = {FormModel::required()},
        .cell = twoPart});
    // An empty amount is refused as well as text that is no number, and the check runs on each
    // change, whatever `dayCheckedOnChange` says.
    f.add(F{.name = names.amount, .label = QStringLiteral("Amount"), .value = decimalText(v->amount),
        .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = twoPart, .validateOnChange = true});
    f.add(F{.name = names.method, .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Payment Method"),
        .value = choice(v->method), .options = optionsOf(methods), .validators = {FormModel::required()}, .cell = twoPart});
    f.add(F{.name = names.remarks, .kind = QStringLiteral("multiline"), .label = QStringLiteral("Remarks - If Any"),
        .value = v->remarks, .cell = QStringLiteral("OnePart")});
    return true;
}

QCoro::Task<> PaymentsRegisterController::saveEdit(json::Json query, QString dayField, bool todayWhenEmpty, QString route)
{
    listRecipes::setSaving(edition(), true);
    FormModel* form = this->form();
    // The form registered under the app state's current key goes first; the controller's own form
    // serves when there is no state or the key finds none.
    if (auto* state = SessionState::find())
        if (FormModel* keyed = FormModel::byKey(state->formKey()))
            form = keyed;
    const QString reference = formEditReference();
    // An empty reference and "0" both stand for no record. This return has to clear the saving
    // flag itself, as nothing after it runs.
    if (reference.trimmed().isEmpty() || reference == QLatin1String("0")) {
        noRecordSelected();
        listRecipes::setSaving(edition(), false);
        co_return;
    }
    json::Json values = form->jsonValues();
    QString day = dayText(form->savedValue(dayField));
    if (day.isEmpty() && todayWhenEmpty)
        day = DateTimeHandler::todayDate();
    // Replaces the form's own day value with the plain day, for example "2024-03-05 00:00:00" with
    // "2024-03-05". If the day is empty and today is not wanted, the form's value is left as it
    // is.
    if (!day.isEmpty())
        values[dayField.toStdString()] = day.toStdString();
    co_await listRecipes::saveRecord(edition(), std::move(query), std::move(values), reference, std::move(route), 0);
}
