/*
 * Runs the payment desk: one list of checked-out, unpaid visits and the form that bills one of
 * them. Opening a visit copies it into m_selected, starts a new opening in m_guard, clears the
 * figures, builds the fields and asks for the patient's balance. The answer feeds initCalculation,
 * which runs again when certain fields change and writes its results both into the form and into
 * members. The save sends those members instead of calculating again, so the balance and a
 * calculation have to come before it.
 */
#include "v1/modules/clinicPayment/ClinicPaymentController.h"

#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listQuery.h"
#include "lockedFiles/listRecipes.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/staff_info.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/clinicPayment/clinicPaymentRules.h"

#include <QDate>
#include <QTimer>

namespace v1 {

namespace {

using json::Json;
using Field = FormModel::Field;

const QString baseTitle = QStringLiteral("Payments");

// EmptyPasses lets a blank amount through validation, so the calculation has to cope with empty
// text from these fields.
Field numberField(const QString& name, const QString& label, const QString& value, bool enabled = true)
{
    return Field{.name = name, .label = label, .hint = QStringLiteral("-"), .value = value,
        .validators = {FormModel::numeric(FormModel::EmptyPasses)},
        .cell = QStringLiteral("ThreePart"), .enabled = enabled};
}

// Takes the bare file name without its extension: "ClinicPaymentChips" becomes a qrc path ending
// in ClinicPaymentChips.qml.
QString cellUrl(const char* file)
{
    return QStringLiteral("qrc:/Quelvo/V1/%1.qml").arg(QLatin1String(file));
}

// A missing value and a value with an empty name both read "-", so the card's cell is not left
// blank.
QString valueName(const std::optional<CabinMedicine>& value)
{
    return value && !value->valueName.isEmpty() ? value->valueName : QStringLiteral("-");
}

} // namespace

// The form's signals are connected once here although the fields are cleared and rebuilt at each
// opening, which is why the handlers tell fields apart by name.
ClinicPaymentController::ClinicPaymentController(QObject* parent)
    : TabbedListController(listQuery::Edition::V1, parent)
{
    addTab({.title = QString(),
        .query = listQuery::listTemplate(QStringLiteral("Appointment"), Json("cabinOut"), 1000, QStringLiteral("Payment Info")),
        .parser = listParserOf<Appointment>(&appointmentFromJson),
        .deletable = false});
    connect(form(), &FormModel::valueChanged, this, &ClinicPaymentController::fieldChanged);
    connect(form(), &FormModel::actionTriggered, this, [this](const QString& name, const QString& action) {
        if (name == QLatin1String("paidAmount") && action == QLatin1String("action"))
            initCalculation(true, false);
    });
}

ClinicPaymentController::~ClinicPaymentController() = default;

// Null without a current AppHost, so the result has to be checked before use.
ClinicPaymentController* ClinicPaymentController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<ClinicPaymentController>() : nullptr;
}

// Looked up at each use instead of being stored. It can be null, and the methods here then fall
// back to defaults such as no cabin filter or an empty BusinessInfo.
GlobalController* ClinicPaymentController::gc() const
{
    return GlobalController::to();
}

void ClinicPaymentController::onInit()
{
    TabbedListController::onInit(); // the route argument "tab"
    setTabTitle(0, baseTitle);
    // A unit of days below 1 would divide by nothing: it counts as 1.
    const GlobalController* g = gc();
    // Taken once and kept, so the labels, the days validator and the bill of a form all work with
    // the same unit. Without business info the unit is 1.
    m_medicineDayUnit = billCore::effectiveDayUnit(g && g->businessInfo() ? g->businessInfo()->medicineChargeDays : 1);
}

// startTabs is overridden to do nothing, so the first load starts here, with the cabin filter that
// GlobalController still holds.
void ClinicPaymentController::onReady()
{
    filterHelper();
}

// ---- the list ---------------------------------------------------------------------

void ClinicPaymentController::filterHelper()
{
    // An empty name, whether no cabin is chosen or GlobalController is absent, gives the title
    // "Payments @ All".
    const GlobalController* g = gc();
    const QString name = g ? g->staffNameOf(g->clinicPaymentPrescriberFilter()) : QString();
    setTabTitle(0, baseTitle + QStringLiteral(" @ ") + (name.isEmpty() ? QStringLiteral("All") : name));
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void ClinicPaymentController::cabinChosen(const QString& staffId)
{
    // The filter has to be stored before filterHelper runs, because both the title and tabFilter
    // read it back from GlobalController.
    if (GlobalController* g = gc())
        g->setClinicPaymentPrescriberFilter(staffId);
    filterHelper();
}

// Because of "$lte", unpaid visits of earlier days stay in the list along with today's. With the
// cabin "c7" the "$and" array holds five conditions; with an empty cabin it holds four and visits
// of every cabin match.
Json ClinicPaymentController::paymentWhere(const QString& today, const QString& cabin)
{
    Json all = Json::array();
    all.push_back(Json{{"appointDate", {{"$lte", today.toStdString()}}}});
    all.push_back(Json{{"appStatus", "CHECKOUT"}});
    all.push_back(Json{{"isPaymentDone", false}});
    if (!cabin.isEmpty())
        all.push_back(Json{{"cabin", cabin.toStdString()}});
    all.push_back(Json{{"status", 1}});
    return Json{{"$and", std::move(all)}};
}

// The day and the cabin are read at each call, so a fetch after midnight or after a change of
// cabin uses the new values.
Json ClinicPaymentController::tabFilter(int) const
{
    const GlobalController* g = gc();
    return paymentWhere(DateTimeHandler::todayDate(), g ? g->clinicPaymentPrescriberFilter() : QString());
}

// The 1000 is a separate literal from the one given to listTemplate in the constructor; changing
// one does not change the other.
Json ClinicPaymentController::tabBody(int tab) const
{
    return deskCore::listBody(fetchTab(tab), tabFilter(tab), 1000, usePage(tab));
}

// A stable split into two lists: the entry types topd, case, topd, case come back as case, case,
// topd, topd, with neither pair swapped.
QList<Appointment> ClinicPaymentController::teleLast(const QList<Appointment>& visits)
{
    QList<Appointment> others;
    QList<Appointment> tele;
    for (const Appointment& a : visits)
        (a.entryType == QLatin1String("topd") ? tele : others).append(a);
    return others + tele;
}

QCoro::Task<> ClinicPaymentController::fetchTabData(int tab)
{
    if (!moreData(tab))
        co_return;
    // The controller can be destroyed while the fetch is suspended, so self is tested before any
    // member is touched again.
    QPointer<ClinicPaymentController> self(this);
    co_await TabbedListController::fetchTabData(tab);
    if (!self)
        co_return;
    RecordListModel* model = self->tabData(0);
    if (!model || model->count() == 0)
        co_return;
    self->setLoading(0, true);
    // The base fetch has already filled the model. All its records are arranged again, not just
    // the new ones, so tele visits from an earlier page also move behind the others that arrived
    // later.
    model->setRecords<Appointment>(teleLast(model->records<Appointment>()));
    self->setLoading(0, false);
}

// The visit is handed on by its id, not by its row, and openTabForm finds it again by that id. A
// row outside the list does nothing.
void ClinicPaymentController::openVisit(int row)
{
    const RecordListModel* model = tabData(0);
    if (model && row >= 0 && row < model->count())
        commonUtils::prepareInputForm(this, QStringLiteral("EDIT"), 0, model->records<Appointment>().at(row).id);
}

QVariantMap ClinicPaymentController::rowView(int row) const
{
    const RecordListModel* model = tabData(0);
    if (!model || row < 0 || row >= model->count())
        return {};
    // The range was checked above, since at() on a QList needs a valid index; an invalid row has
    // already returned an empty map.
    const Appointment& a = model->records<Appointment>().at(row);
    const Patient& p = a.patient;
    const QString day = a.appointDate.isNull() ? QString() : DateTimeHandler::formatDate(a.appointDate);
    // The image can arrive as the literal text "null", which would otherwise be passed on as if it
    // were an image.
    const QString image = p.profileImage == QLatin1String("null") ? QString() : p.profileImage;
    return {{QStringLiteral("id"), a.id},
        {QStringLiteral("day"), day.isEmpty() ? QString() : DateTimeHandler::extractDay(day)},
        {QStringLiteral("monthYear"),
            day.isEmpty() ? QString() : DateTimeHandler::extractMonth(day) + u'-' + DateTimeHandler::extractYear(day)},
        {QStringLiteral("memberName"), p.memberName},
        {QStringLiteral("favour"), p.memberFavourOf + u' ' + p.memberFavourName},
        {QStringLiteral("address"), p.memberDistrict + QStringLiteral(" | ") + p.memberTehsil + QStringLiteral(" | ") + a.cabinOut},
        {QStringLiteral("regNo"), p.regNo}, {QStringLiteral("isCase"), a.entryType == QLatin1String("case")},
        {QStringLiteral("isTopd"), a.entryType == QLatin1String("topd")}, {QStringLiteral("profileImage"), image}};
}

// ---- the payment form ---------------------------------------------------------------

void ClinicPaymentController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    // The payment form is governed by the right to add data.
    GlobalController* g = gc();
    if (tab != 0 || (g && !g->isAddAllowed()))
        return;
    setFormEditReference(editReference);
    // The form works on its own copy, so reloading or reordering the list does not change or
    // remove the visit being billed.
    std::shared_ptr<Appointment> visit;
    if (const auto* row = recordWithId<Appointment>(editReference))
        visit = std::make_shared<Appointment>(*row);
    if (!visit) {
        commonWidgets::myMaterialBanner(Json{{"message", "No record selected"}}, QStringLiteral("error"));
        return;
    }
    // The number identifies this opening. fetchBalance carries it along, so a late step that
    // belongs to an earlier visit can be told apart and dropped.
    const quint64 opening = m_guard.open();
    m_selected = visit;
    // Without these resets the new form would begin with the balance, advance, total and chips of
    // the visit opened before it.
    m_previousBalance = 0;
    m_caseAdvance = 0;
    m_billTotal = 0;
    m_netBalance = 0;
    m_billDescription.clear();
    m_chips.clear();
    emit balanceStateChanged();
    emit calculationChanged();

    {
        // The block ends the Rebuild object's life before paymentFormChanged is emitted and the
        // page is shown, so both come after the rebuild is over.
        FormModel::Rebuild rebuild(form());
        form()->clear();
        buildPaymentForm();
    }
    emit paymentFormChanged();
    deskCore::showPaymentForm(this, m_saveAction, listRoute, formPageRoute(), formMode);

    // Not awaited, so the page appears while the balance is still loading. A QCoro task starts at
    // once and keeps running after its Task object is destroyed.
    auto task = fetchBalance(opening);
    (void)task;
}

// Empty until a visit has been opened. The cabin and sachit rows appear only when the visit has
// such a medicine; the vial row is always there.
QVariantMap ClinicPaymentController::visitCard() const
{
    if (!m_selected)
        return {};
    const Appointment& v = *m_selected;
    const Patient& p = v.patient;
    QVariantList rows;
    if (v.cabinMedicine)
        rows << QVariant(QStringList{v.cabinMedicine->valueName, v.cabinPotency, valueName(v.cabinPosology)});
    if (!v.sachitMedicine.isEmpty())
        rows << QVariant(QStringList{v.sachitMedicine, v.noOfSachit, valueName(v.sachitPosology)});
    // Two values where the other rows have three, because the days of the vial are an editable
    // form field and not fixed text.
    rows << QVariant(QStringList{v.vialMedicine, valueName(v.vialRepeat)});
    return {{QStringLiteral("title"), p.memberName + u' ' + p.memberFavourOf + u' ' + p.memberFavourName + QStringLiteral(" | ")
                + p.regNo},
        {QStringLiteral("rows"), rows}, {QStringLiteral("note"), v.appNote}};
}

// Needs m_selected to be set and the form to be empty. The field names tie this method to
// fieldChanged, initCalculation and the saved values given to saveBody, so a renamed field has to
// be renamed there too.
void ClinicPaymentController::buildPaymentForm()
{
    FormModel& f = *form();
    const Appointment& v = *m_selected;
    const Patient& p = v.patient;
    const GlobalController* g = gc();
    const BusinessInfo biz = g && g->businessInfo() ? *g->businessInfo() : BusinessInfo{};
    const qint64 unit = m_medicineDayUnit;
    const QString now = DateTimeHandler::todayDate();
    QList<FormModel::Option> methods;
    if (g)
        for (const DropdownItem& item : g->paymentMethodDropdown())
            methods.append({item.value, item.text});
    const QVariant defaultMethod = biz.defaultPaymentMethod.isEmpty() ? QVariant() : QVariant(biz.defaultPaymentMethod);

    // The visit card and the charge chips hold no input, hence inValues is false; they draw from
    // this controller, which they get as their context.
    f.add(Field{.name = QStringLiteral("visitCard"), .cell = QStringLiteral("OnePart"),
        .component = cellUrl("ClinicPaymentVisitCard"), .context = QVariant::fromValue<QObject*>(this), .inValues = false});
    // The vial's days: drawn by the visit card in the vial's row.
    f.add(Field{.name = QStringLiteral("vialDays"), .kind = QStringLiteral("digits"),
        .label = QStringLiteral("Vial No Of Days ")
            + (unit >= 2 ? QStringLiteral("(Multiples of ") + QString::number(unit) + u')' : QString()),
        .hint = QStringLiteral("-"), .value = QString::number(v.vialDays),
        .validators = {FormModel::numeric(FormModel::EmptyPasses),
            [unit](const QVariant& value) { return consultCore::medicineDaysError(value.toString(), unit); }},
        .cell = QStringLiteral("Embedded"), .enabled = biz.editMedicineDays, .validateOnChange = true});
    // Both fields exist only with askFutureApp, and initCalculation tests the same flag before it
    // writes appointDate. The date starts as today and is moved once a calculation with the date
    // fill has run.
    if (biz.askFutureApp) {
        f.add(Field{.name = QStringLiteral("futureApp"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Appointment Date"), .value = biz.defaultFutureApp, .cell = QStringLiteral("ThreePart")});
        f.add(Field{.name = QStringLiteral("appointDate"), .kind = QStringLiteral("date"), .hint = QStringLiteral("-"),
            .value = now, .validators = {FormModel::required()}, .cell = QStringLiteral("ThreePart")});
    }
    f.add(Field{.name = QStringLiteral("chargeChips"), .cell = QStringLiteral("OnePart"),
        .component = cellUrl("ClinicPaymentChips"), .context = QVariant::fromValue<QObject*>(this), .inValues = false});
    // The price covers one whole unit of days, and the label says so: a unit of 7 reads "Cost for
    // 7 Days", a unit of 1 reads "Cost for 1 Day".
    f.add(numberField(QStringLiteral("costPerDay"),
        QStringLiteral("Cost for ") + QString::number(unit) + QStringLiteral(" Day") + (unit >= 2 ? QStringLiteral("s") : QString()),
        billCore::plainDecimal(p.dayPrice), biz.editCostPerDay));
    // The disabled number fields for days, medicine total, previous balance and current balance
    // start blank and are filled by initCalculation.
    f.add(numberField(QStringLiteral("medicineDays"), QStringLiteral("Medicine Days"), {}, false));
    f.add(numberField(QStringLiteral("medicineTotal"), QStringLiteral("Medicine Total"), {}, false));
    f.add(numberField(QStringLiteral("additionalCharges"), QStringLiteral("Additional Charges"), QStringLiteral("0")));
    f.add(Field{.name = QStringLiteral("additionalRemarks"), .label = QStringLiteral("Additional Charges Remarks"),
        .hint = QStringLiteral("-"), .value = QString(), .cell = QStringLiteral("ThreePart")});
    f.add(numberField(QStringLiteral("oldBalance"), QStringLiteral("Previous Balance"), {}, false));
    Field paid = numberField(QStringLiteral("paidAmount"), QStringLiteral("Paid Amount"), {});
    // The icon's press comes back as actionTriggered for "paidAmount", which the constructor turns
    // into a calculation that fills the amount.
    paid.extra.insert(QStringLiteral("actionIcon"), QStringLiteral("download_done"));
    paid.extra.insert(QStringLiteral("actionTip"), QStringLiteral("Fill Balance"));
    f.add(paid);
    f.add(Field{.name = QStringLiteral("paymentMethod"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Payment Method"), .value = defaultMethod, .options = methods,
        .cell = QStringLiteral("ThreePart")});
    f.add(numberField(QStringLiteral("currentBalance"), QStringLiteral("Current Balance"), {}, false));
    // These four fields exist only for the patient type ACUTE, so the saved values of other
    // patients contain none of them. The second payment method has its own name because both
    // dropdowns can be on one form.
    if (p.patientType == QLatin1String("ACUTE")) {
        f.add(Field{.name = QStringLiteral("caseApp"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Case Appointment Date"), .value = v.giveCaseApp, .cell = QStringLiteral("ThreePart")});
        f.add(Field{.name = QStringLiteral("caseAppointDate"), .kind = QStringLiteral("date"), .hint = QStringLiteral("-"),
            .value = now, .validators = {FormModel::required()}, .cell = QStringLiteral("ThreePart")});
        f.add(numberField(QStringLiteral("caseAdvanceAmt"), QStringLiteral("Case Appointment Advance Amount"),
            billCore::plainDecimal(biz.basicCaseAppAdvance)));
        f.add(Field{.name = QStringLiteral("casePaymentMethod"), .kind = QStringLiteral("dropdown"),
            .label = QStringLiteral("Payment Method"), .value = defaultMethod, .options = methods,
            .cell = QStringLiteral("ThreePart")});
    }
}

// Only a change of days moves the next appointment's date; an edited price or payment keeps a date
// picked by hand. The fields written by initCalculation are not named here, so writing them starts
// no new calculation.
void ClinicPaymentController::fieldChanged(const QString& name)
{
    if (name == QLatin1String("vialDays"))
        initCalculation(false, true);
    else if (name == QLatin1String("costPerDay") || name == QLatin1String("additionalCharges")
        || name == QLatin1String("paidAmount") || name == QLatin1String("paymentMethod"))
        initCalculation(false, false);
}

QCoro::Task<> ClinicPaymentController::fetchBalance(quint64 opening)
{
    if (!m_selected)
        co_return;
    const std::shared_ptr<Appointment> visit = m_selected;
    Json body = Json::object();
    body["memberId"] = visit->patient.id.toStdString();
    // The transaction is sent only when the visit has one; the key is left out rather than sent
    // empty.
    if (!visit->caseAppTransaction.isEmpty())
        body["transactionId"] = visit->caseAppTransaction.toStdString();
    QPointer<ClinicPaymentController> self(this);
    const std::optional<Json> asked = co_await deskCore::askBalance(this, &m_guard, opening,
        QStringLiteral("custom/getPatientBalance"), std::move(body), [this] { emit balanceStateChanged(); });
    if (!asked || !self)
        co_return;
    const Json& answer = *asked;
    const Json* data = json::member(answer, "data");
    const bool present = data && !data->is_null();
    if (present) {
        // An element may be a JSON string or a number: "250" is unwrapped and 250 is dumped to
        // text, so both are parsed from the same characters. A missing element, or data that is no
        // array, counts as 0.
        const auto element = [data](size_t i) {
            if (!data->is_array() || i >= data->size())
                return 0.0;
            const Json& e = (*data)[i];
            return commonUtils::getDoubleParsed(e.is_string() ? json::toQString(e.get<std::string>())
                                                              : QString::fromStdString(e.dump()));
        };
        // The order in the answer is fixed: the case advance comes first, the previous balance
        // second.
        self->m_caseAdvance = element(0);
        self->m_previousBalance = element(1);
    }
    // Reached with or without data. With absent or null data the balance still counts as loaded,
    // and both figures keep the zeros set at the opening.
    self->m_guard.balanceLoaded();
    emit self->balanceStateChanged();
    if (!present)
        co_return; // nothing to calculate with until a field changes
    // Another visit may be opened during the delay; without the isCurrent test this timer would
    // calculate on that visit's form. Passing the controller as context also drops the timer if
    // the controller is destroyed.
    QTimer::singleShot(calculationDelayMs, self.data(), [self, opening] {
        if (self && self->m_guard.isCurrent(opening))
            self->initCalculation(false, true);
    });
}

void ClinicPaymentController::retryBalance()
{
    if (!m_selected || !m_guard.askAgain())
        return;
    emit balanceStateChanged();
    // The same opening number is used again, so the form is not rebuilt and what was typed into it
    // stays.
    auto task = fetchBalance(m_guard.opening());
    (void)task;
}

// Reads the form, lets clinicPayment::calculate work out the bill, and spreads the result over
// members, chips and read-only fields. The first flag copies the balance into the paid amount, the
// second moves the next appointment by the days of medicine.
void ClinicPaymentController::initCalculation(bool autoFillAmount, bool autoFillFutureDate)
{
    // The flag turns a nested call, started by a form change during the calculation, into a no-op.
    if (!m_selected || m_calculating)
        return;
    m_calculating = true;
    const Appointment& v = *m_selected;
    const Patient& p = v.patient;
    FormModel& f = *form();
    // The inputs below are read with savedValue, so the current entries have to be saved first or
    // the bill would use older ones.
    f.save();
    const auto text = [&f](const char* name) { return f.savedValue(QLatin1String(name)).toString(); };

    // An advance that does not belong to this visit leaves the bill until
    // the form is opened again.
    if (!clinicPayment::caseAdvanceApplies(v))
        m_caseAdvance = 0;
    billCore::BillInputs in;
    in.priceHead = p.priceHead;
    in.priceValue = p.priceValue;
    in.discountPercent = p.discount;
    in.dayUnit = m_medicineDayUnit;
    in.days = billCore::daysFromText(text("vialDays"));
    in.costPerUnit = commonUtils::getDoubleParsed(text("costPerDay"));
    in.additional = commonUtils::getDoubleParsed(text("additionalCharges"));
    in.paid = commonUtils::getDoubleParsed(text("paidAmount"));
    in.previousBalance = m_previousBalance;
    in.advance = m_caseAdvance;
    const clinicPayment::Calculation c = clinicPayment::calculate(in, text("additionalRemarks"));

    // saveTabForm sends the total, the balance and the description from these members, so they
    // have to match what the form shows.
    m_billTotal = c.bill.total;
    m_netBalance = c.bill.currentBalance;
    m_billDescription = c.description;
    m_chips.clear();
    for (const clinicPayment::Chip& chip : c.chips)
        m_chips << QVariantMap{{QStringLiteral("label"), chip.label}, {QStringLiteral("discount"), chip.discount}};
    f.setValue(QStringLiteral("medicineDays"), QString::number(in.days));
    f.setValue(QStringLiteral("medicineTotal"), billCore::plainDecimal(c.bill.medicine));
    f.setValue(QStringLiteral("oldBalance"), billCore::plainDecimal(m_previousBalance));
    f.setValue(QStringLiteral("currentBalance"), billCore::plainDecimal(m_netBalance));
    const GlobalController* g = gc();
    // Counted from today, not from the visit's own day: with 10 days on the 25th of a 30-day month
    // the date becomes the 5th of the next month.
    if (autoFillFutureDate && g && g->businessInfo() && g->businessInfo()->askFutureApp)
        f.setValue(QStringLiteral("appointDate"), QDate::currentDate().addDays(in.days).toString(QStringLiteral("yyyy-MM-dd")));
    // The guard is told before calculationChanged is emitted, so a listener that asks isBillReady
    // sees the state after this calculation.
    m_guard.calculated();
    // Has to be cleared before the paid amount is set below, or the calculation started by that
    // change would return at once. That second run comes through fieldChanged without the fill
    // flag, so it does not repeat itself.
    m_calculating = false;
    emit calculationChanged();

    // As if typed: the paid amount's change calculates again with it.
    if (autoFillAmount)
        f.setValue(QStringLiteral("paidAmount"), billCore::plainDecimal(m_netBalance));
}

// ---- the save ---------------------------------------------------------------------

QCoro::Task<> ClinicPaymentController::saveTabForm(int)
{
    // The guard is checked before anything is read; past this point m_selected is set and may be
    // dereferenced.
    if (!deskCore::startPaymentSave(listQuery::Edition::V1, m_selected != nullptr, m_guard))
        co_return;
    GlobalController* g = gc();
    FormModel& f = *form();
    f.save();
    const BusinessInfo biz = g && g->businessInfo() ? *g->businessInfo() : BusinessInfo{};
    clinicPayment::SaveContext context;
    context.askFutureApp = biz.askFutureApp;
    context.caseAppFullDayLimit = biz.caseAppFullDayLimit;
    context.caseAppHalfDayLimit = biz.caseAppHalfDayLimit;
    context.useSorting = biz.useSorting;
    // These figures are those of the last calculation; the form is saved again above only for the
    // values passed to saveBody.
    context.netBalance = m_netBalance;
    context.billTotal = m_billTotal;
    context.description = m_billDescription;
    context.today = DateTimeHandler::todayDate();
    context.nowTime = DateTimeHandler::currentTimeNumber();
    const QList<ClinicCalendar> calendar = g ? g->calendarEntries() : QList<ClinicCalendar>{};
    // The outcome carries both a request body and a refusal, and both go to sendPaymentSave.
    // Without a GlobalController the calendar is empty.
    clinicPayment::SaveOutcome outcome = clinicPayment::saveBody(*m_selected, calendar, f.savedValues(), context);
    const std::optional<Json> answer = co_await deskCore::sendPaymentSave(listQuery::Edition::V1,
        QStringLiteral("custom/prescriptionPayment"), std::move(outcome.body), outcome.refusal);
    // Without an answer the route is not changed, so the desk stays on the form with its entries.
    if (!answer)
        co_return;
    returnToRoute(listRoute, {{QStringLiteral("tab"), 0}});
    deskCore::endPaymentSave(listQuery::Edition::V1, *answer);
}

} // namespace v1
