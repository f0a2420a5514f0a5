/*
 * Carries a repeat of an earlier visit from the picker to the saved bill. chooseRepeatPrescription
 * fills the picker, chooseRepeatVisit and proceedRepeat settle the visit, and repeatMedicine
 * clears the last repeat's state, rebuilds the one reused form and starts the balance request.
 * Calculations then run after the balance answer and on field changes, leaving total and lines in
 * members that saveRepeatMedicine posts. Each request is awaited with a QPointer to the object,
 * which may be gone when the answer comes, and an opening counter ties a balance to the form it
 * was asked for.
 */
#include "modules/allPatients/RepeatPrescription.h"
#include "lockedFiles/joinedWords.h"

#include "dataModels/patient_balance.h"
#include "dataModels/prescription_patient.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "json/Record.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listQuery.h"
#include "lockedFiles/repeatBill.h"
#include "lockedFiles/paymentDeskRows.h"

#include <QTimer>

namespace {

using json::Json;
using Field = FormModel::Field;

// Clears the flag that saveRepeatMedicine raises; its exits after that point must pass through
// here, or the flag stays set. The state is looked up afresh because a pointer taken before the
// await may no longer hold.
void lowerBusy()
{
    if (auto* state = GlobalStateController::find())
        state->setIsSaving(false);
}

void errorToast(const char* message)
{
    commonWidgets::myMaterialBanner(Json{{"message", message}}, QStringLiteral("error"));
}

} // namespace

RepeatPrescription::RepeatPrescription(QString returnRoute, std::function<int()> returnTab, QObject* parent)
    : QObject(parent), m_returnRoute(std::move(returnRoute)), m_returnTab(std::move(returnTab))
{
}

RepeatPrescription::~RepeatPrescription() = default;

// One text per visit in the order of m_repeatVisits, so a text's position is the index that
// chooseRepeatVisit takes. A 10-day visit without a date reads " | 10 Days".
QStringList RepeatPrescription::repeatChoices() const
{
    QStringList out;
    if (!m_repeatVisits)
        return out;
    for (const PrescriptionAndPatient& v : *m_repeatVisits)
        out << (v.appDate.isNull() ? QString() : DateTimeHandler::formatDateForDisplay(v.appDate)) + QStringLiteral(" | ")
                + QString::number(v.medicineDays) + QStringLiteral(" Days");
    return out;
}

QString RepeatPrescription::medicineNote() const
{
    return m_chosenVisit ? m_chosenVisit->medicineNote : QString();
}

QCoro::Task<> RepeatPrescription::chooseRepeatPrescription(QString patientId)
{
    auto* state = GlobalStateController::find();
    if (!state || patientId.isEmpty() || m_repeatPicking)
        co_return;
    if (!state->isActivityAllowed(QStringLiteral("allow_repeat_medicine")))
        co_return;
    QPointer<RepeatPrescription> self(this);
    // Drops a second call while the first request is out. Both ways out of the await clear it,
    // otherwise the picker could not be opened again.
    m_repeatPicking = true;
    Json where = Json::object();
    where["patientId"] = patientId.toStdString();
    where["appStatus"] = "CHECKOUT";
    where["isReviewOnly"] = false;
    where["status"] = 1;
    Json body = Json::object();
    body["useModel"] = "Prescription";
    body["useWhere"] = std::move(where);
    // The limit goes with the descending appDate sort below: without that order the five visits
    // need not be the latest ones.
    body["useLimit"] = 5;
    body["useSort"] = Json{{"appDate", -1}};
    Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("general/getAll"), QStringLiteral("POST"), std::move(body), true);
    } catch (...) {
        if (self)
            self->m_repeatPicking = false;
        co_return; // shown by the REST client
    }
    // From here on members are reached through self only, as the register that owns this object
    // may have closed during the await.
    if (!self)
        co_return;
    self->m_repeatPicking = false;
    std::optional<QList<PrescriptionAndPatient>> visits = commonUtils::apiJsonHelper(prescriptionAndPatientFromMap, answer);
    if (!visits) {
        // An answer that cannot be read offers nothing to repeat.
        errorToast("Failed to fetch data");
        co_return;
    }
    // An empty answer opens no picker and leaves an earlier list and choice untouched.
    if (visits->isEmpty()) {
        errorToast("No Previous Prescription");
        co_return;
    }
    self->m_repeatVisits = std::make_shared<QList<PrescriptionAndPatient>>(std::move(*visits));
    // A choice made in an earlier list is dropped, so proceedRepeat refuses until a visit of the
    // new list is picked.
    self->m_chosenVisit.reset();
    self->m_repeatChoice = -1;
    self->m_repeatPickerOpen = true;
    emit self->repeatChanged();
}

// An index outside the list is ignored and keeps the earlier choice: with five visits, 0 to 4 pass
// and -1 does not. The visit is copied, so it does not depend on how long the list lives.
void RepeatPrescription::chooseRepeatVisit(int index)
{
    if (!m_repeatVisits || index < 0 || index >= m_repeatVisits->size())
        return;
    m_repeatChoice = index;
    m_chosenVisit = std::make_shared<PrescriptionAndPatient>(m_repeatVisits->at(index));
    emit repeatChanged();
}

bool RepeatPrescription::proceedRepeat()
{
    if (!m_chosenVisit) {
        errorToast("Please select a prescription");
        return false;
    }
    // Only the picker closes. The chosen visit stays, since the form, the calculation and the save
    // all read it.
    m_repeatPickerOpen = false;
    emit repeatChanged();
    repeatMedicine();
    return true;
}

// Leaves the list and any chosen visit in place; the next successful fetch replaces them.
void RepeatPrescription::cancelRepeatPicker()
{
    m_repeatPickerOpen = false;
    emit repeatChanged();
}

// The order matters: the day unit, slots and balance of the last repeat are replaced first, then
// the fields are built from them, then the page opens, and only then is the balance requested.
void RepeatPrescription::repeatMedicine()
{
    if (!m_chosenVisit)
        return;
    auto* state = GlobalStateController::find();
    const PrescriptionAndPatient& visit = *m_chosenVisit;
    // A patient type without a day unit prices single days.
    m_repeatDayUnit = billCore::effectiveDayUnit(visit.patientId.patientType.medicineDays);
    m_isMedicineEditing = false;
    m_repeatMedicineSlots.clear();
    for (int i = 0; i < visit.medicines.size(); ++i) {
        const Medicine& m = visit.medicines.at(i);
        m_repeatMedicineSlots.append({i, m.typeName, m.dosageDisplay, m.medicine, m.dosage, m.posology});
    }
    m_canEditRepeatMedicine = false;
    if (state && state->currentStaff()) {
        // Only a boolean true grants the right; a missing entry, or the text "true", counts as no.
        const Json* right = json::member(state->currentStaff()->accessLevel.activityControls, "allow_edit_medicine_on_repeat");
        m_canEditRepeatMedicine = right && right->is_boolean() && right->get<bool>();
    }
    // Makes balance requests of earlier openings stale. If opening 1 still waits when opening 2
    // starts, its answer finds 2 here and stops without touching the new form.
    ++m_repeatOpening;
    m_repeatPreviousBalance = 0;
    m_repeatBillTotal = 0;
    m_repeatBillLines.clear();
    m_calculationSummary.clear();
    // Tells saveRepeatMedicine that the zeroed total and empty lines are not a bill yet.
    m_repeatCalculated = false;
    emit repeatChanged();
    emit isMedicineEditingChanged();
    emit calculationChanged();

    // The form is made once and refilled at later openings. Connecting outside this branch would
    // add handlers each time, and one change would then calculate several times.
    if (!m_repeatForm) {
        m_repeatForm = new FormModel(this);
        connect(m_repeatForm, &FormModel::valueChanged, this, [this](const QString& name) {
            if (paymentDesk::recalculates(name))
                initCalculation();
        });
        connect(m_repeatForm, &FormModel::actionTriggered, this, [this](const QString& name, const QString& action) {
            if (name == QLatin1String("paidAmount") && action == QLatin1String("action"))
                initCalculation(true);
        });
    }
    {
        // The inner braces end the rebuild before the save action is prepared, so clearing and
        // refilling fall under one guard.
        FormModel::Rebuild rebuild(m_repeatForm);
        m_repeatForm->clear();
        buildRepeatForm();
    }
    commonUtils::prepareFormSave(m_repeatSave, m_repeatForm, this, [this] { saveRepeatMedicine(); });

    FormPageArguments a;
    a.callBack = m_returnRoute + QStringLiteral("?tab=0");
    a.formTitle = QStringLiteral("Repeat Medicine");
    a.formMode = QStringLiteral("NEW");
    a.formFields = m_repeatForm;
    a.saveButtonTrigger = m_repeatSave;
    a.showDelete = false;
    a.fetchTab = Json::object();
    a.formEditReference = QString();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/v2-dashboard/v2-common-area"), a.toRouteArguments());

    // Not awaited: the request goes on by itself while the form already shows, with a previous
    // balance of 0 until the answer arrives.
    auto task = fetchRepeatBalance(m_repeatOpening);
    (void)task;
}

// Needs m_chosenVisit, m_repeatDayUnit and the medicine slots to be set, which repeatMedicine does
// before calling it.
void RepeatPrescription::buildRepeatForm()
{
    FormModel& f = *m_repeatForm;
    const PrescriptionAndPatient& visit = *m_chosenVisit;
    const Patient& p = visit.patientId;
    auto* state = GlobalStateController::find();
    const std::optional<BizInfo> biz = state ? state->bizInfo() : std::nullopt;
    const qint64 unit = m_repeatDayUnit;

    f.add(Field{.name = QStringLiteral("rxHeading"), .kind = QStringLiteral("heading"), .label = QStringLiteral("Rx: ") + p.regNo,
        .cell = QStringLiteral("OnePart"), .extra = {{QStringLiteral("icon"), QStringLiteral("medication")}},
        .inValues = false});
    // Medicine rows depend on a setting of the business. Without business info they are left out,
    // editCost stays off and no default payment method is given.
    if (biz && biz->businessSettings.medicineBeforePaymentOnRepeat) {
        paymentDesk::addMedicineRows(f, m_repeatMedicineSlots, this, QStringLiteral("-"));
    }

    paymentDesk::BillFieldsLook look;
    look.dayUnit = unit;
    look.medicineDays = QString::number(visit.medicineDays);
    look.dayPrice = p.billing.dayPrice;
    look.editCost = biz && biz->businessSettings.editCostPerDay;
    look.emptyFails = true;
    look.hint = QStringLiteral("-");
    look.paymentCell = QStringLiteral("TwoPart");
    if (state)
        look.methods = state->paymentMethodDropdown();
    look.defaultMethod = biz ? biz->defaultSettings.paymentMethod : QString();
    paymentDesk::addBillFields(f, look);
    paymentDesk::addBillSummary(f, this);
}

QCoro::Task<> RepeatPrescription::fetchRepeatBalance(quint64 opening)
{
    if (!m_chosenVisit)
        co_return;
    Json body = Json::object();
    body["patientId"] = m_chosenVisit->patientId.id.toStdString();
    QPointer<RepeatPrescription> self(this);
    Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/getPatientBalance"), QStringLiteral("POST"),
            std::move(body), true);
    } catch (...) {
        co_return; // shown by the REST client; no calculation until a field changes
    }
    // An answer for an earlier opening belongs to another repeat.
    if (!self || self->m_repeatOpening != opening)
        co_return;
    // An answer without a data object leaves the previous balance at 0 and still calculates. A
    // data object that cannot be read stops here instead, so no bill is shown on a wrong balance.
    const Json* data = json::member(answer, "data");
    if (data && data->is_object()) {
        std::optional<PatientBalance> balance =
            commonUtils::apiSingleJsonHelper([](rec::Source s) { return patientBalanceFromMap(s); }, answer);
        if (!balance) {
            errorToast("Failed to fetch data");
            co_return;
        }
        self->m_repeatPreviousBalance = balance->balance;
    }
    // The opening is compared again when the timer fires, because the form may be reopened during
    // the delay. With the object as context, Qt drops the call if it is destroyed first.
    QTimer::singleShot(calculationDelayMs, self.data(), [self, opening] {
        if (self && self->m_repeatOpening == opening)
            self->initCalculation();
    });
}

// Does nothing before the first opening, as there is no form yet. The flag is flipped first, since
// its new value is what the rows receive.
void RepeatPrescription::toggleMedicineEditing()
{
    if (!m_repeatForm)
        return;
    m_isMedicineEditing = !m_isMedicineEditing;
    paymentDesk::enableMedicineRows(*m_repeatForm, m_repeatMedicineSlots, m_isMedicineEditing);
    emit isMedicineEditingChanged();
}

// The fill at the end cannot loop: it comes back through the valueChanged handler, which calls
// this without autoFillAmount.
void RepeatPrescription::initCalculation(bool autoFillAmount)
{
    // A calculation needs its form open (the form key names it).
    auto* state = GlobalStateController::find();
    // Leaving here keeps the earlier figures and m_repeatCalculated as they were.
    if (!m_chosenVisit || !m_repeatForm || !state || state->formKey() != m_repeatForm->formKey())
        return;
    const PrescriptionAndPatient& visit = *m_chosenVisit;
    FormModel& f = *m_repeatForm;
    // The values below are read with savedValue, so the save has to come first; otherwise the bill
    // would use the fields as they stood at the previous save.
    f.save();
    const auto text = [&f](const char* name) { return f.savedValue(QLatin1String(name)).toString(); };

    repeatBill::Input in;
    in.costPerDay = commonUtils::getDoubleParsed(text("costPerDay"));
    in.medicineDays = billCore::daysFromText(text("medicineDays"));
    in.daysUnit = m_repeatDayUnit;
    // The discount comes from the patient and the previous balance from the fetch; neither is a
    // field of the form.
    in.discountPercent = visit.patientId.billing.discount;
    in.additionalCharges = commonUtils::getDoubleParsed(text("additionalCharges"));
    in.additionalRemarks = text("additionalRemarks");
    in.previousBalance = m_repeatPreviousBalance;
    in.paidAmount = commonUtils::getDoubleParsed(text("paidAmount"));
    const repeatBill::Professional bill = repeatBill::professional(in);

    // Kept for the save, which posts this total and these lines rather than working them out
    // again.
    m_repeatBillTotal = bill.bill.total;
    m_repeatBillLines = bill.lines;
    billCore::SummaryHeading heading;
    heading.patient = joinedWords({visit.patientId.name, visit.patientId.favourOf, visit.patientId.favourName});
    heading.date = QStringLiteral("Date: ") + (visit.appDate.isNull() ? QString() : DateTimeHandler::formatDateForDisplay(visit.appDate));
    m_calculationSummary = billCore::summaryRows(heading, bill.inputs, bill.bill, 0);
    m_repeatCalculated = true;
    emit calculationChanged();

    // As if typed: the paid amount's change calculates again with it.
    if (autoFillAmount)
        f.setValue(QStringLiteral("paidAmount"), billCore::plainDecimal(bill.bill.currentBalance));
}

QCoro::Task<> RepeatPrescription::saveRepeatMedicine()
{
    auto* state = GlobalStateController::find();
    FormModel* form = m_repeatForm;
    // m_repeatSaving turns away a second press while a request is out, which would otherwise post
    // the same repeat twice.
    if (!state || !form || !m_chosenVisit || m_repeatSaving)
        co_return;
    form->save();
    if (!form->validate(true))
        co_return;
    // Raised only after validation, so a form that fails it has no flag to lower.
    state->setIsSaving(true);
    // Figures that were never calculated for this form would post an empty bill.
    if (!m_repeatCalculated)
        initCalculation();
    // Filled after the calculation above, because total and lines are copied here and later
    // changes to the members would not reach the body.
    repeatBill::SaveContext context;
    context.bookedById = state->currentStaff() ? state->currentStaff()->id : QString();
    context.total = m_repeatBillTotal;
    context.lines = m_repeatBillLines;
    context.stamp = billCore::stampNow();
    billCore::SaveOutcome outcome = repeatBill::saveBody(*m_chosenVisit, form->savedValues(), context);
    // No body means the repeat was refused: its reason is shown, nothing is sent and the form
    // stays open.
    if (!outcome.body) {
        commonWidgets::myMaterialBanner(Json{{"message", outcome.refusal.toStdString()}}, QStringLiteral("error"));
        lowerBusy();
        co_return;
    }

    QPointer<RepeatPrescription> self(this);
    // Set only when a request is certain to go out, so the returns above need not clear it.
    m_repeatSaving = true;
    Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/repeatPrescription"), QStringLiteral("POST"),
            std::move(*outcome.body), true);
    } catch (...) {
        // Shown by the REST client; the form stays open with its values.
        if (self)
            self->m_repeatSaving = false;
        lowerBusy();
        co_return;
    }
    // Navigation needs the object, while the banner and the busy flag below do not and follow even
    // if it is gone. m_returnTab is asked now, so the route gets the tab shown at this moment, or
    // 0 without a function.
    if (self) {
        self->m_repeatSaving = false;
        if (AppHost* host = AppHost::current())
            host->router().offNamed(self->m_returnRoute, {{QStringLiteral("tab"), self->m_returnTab ? self->m_returnTab() : 0}});
    }
    commonWidgets::myMaterialBanner(Json{{"message", listQuery::answerMessage(answer).toStdString()}});
    lowerBusy();
}
