/*
 * Lists checked-out visits that are still unpaid and takes the payment for one of them on a form.
 * Opening a visit copies it, clears the previous bill, builds and shows the form, and only then
 * asks the server for the patient's balance. Once that arrives, and after each change of a billing
 * field, initCalculation() turns the form's values into totals, bill lines and a summary, which
 * the save sends. Each opening has a number from m_guard, so that a late balance answer cannot
 * touch the bill of a visit opened after it.
 */
#include "modules/paymentDesk/PaymentDeskController.h"
#include "lockedFiles/joinedWords.h"
#include "lockedFiles/paymentDeskRows.h"

#include "crash/CrashReporter.h"
#include "dataModels/patient_balance.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "json/Record.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listQuery.h"
#include "lockedFiles/deskCore.h"

#include <QCoreApplication>
#include <QDate>
#include <QPointer>
#include <QTimer>

namespace {

using json::Json;
using Field = FormModel::Field;

} // namespace

// The form lives as long as the controller, so its signals are connected once here and not at each
// opening. A changed value goes through fieldChanged(); the action button of "paidAmount"
// calculates and then fills in the balance due.
PaymentDeskController::PaymentDeskController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent)
{
    addTab({.title = QStringLiteral("Payments"),
        .query = listQuery::listTemplate(QStringLiteral("Prescription"), Json("cabinOut"), 1000, QStringLiteral("Payment Info")),
        .parser = listParserOf<PrescriptionAndPatient>(prescriptionAndPatientFromMap),
        .deletable = false});
    connect(form(), &FormModel::valueChanged, this, &PaymentDeskController::fieldChanged);
    connect(form(), &FormModel::actionTriggered, this, [this](const QString& name, const QString& action) {
        if (name == QLatin1String("paidAmount") && action == QLatin1String("action"))
            initCalculation(true);
    });
}

PaymentDeskController::~PaymentDeskController() = default;

PaymentDeskController* PaymentDeskController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<PaymentDeskController>() : nullptr;
}

void PaymentDeskController::onInit()
{
    setTabTitle(0, QStringLiteral("Payments"));
    TabbedListController::onInit();
}

// The first load takes the same way as a later filter change, so title and list agree with a
// prescriber chosen earlier.
void PaymentDeskController::startTabs()
{
    filterHelper();
}

// ---- the list -------------------------------------------------------------------

void PaymentDeskController::filterHelper()
{
    // Only the title is set here; the prescriber reaches the request through tabFilter(), which
    // reads the same state when the list is fetched.
    auto* state = GlobalStateController::find();
    setTabTitle(0, dynamicUtils::prescriberTitle(QStringLiteral("Payments"),
        state ? state->paymentDeskPrescribedByFilter() : QString()));
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

// Stored before filterHelper() runs, as both the title and the filter read the choice back from
// the state.
void PaymentDeskController::choosePrescriberFilter(const QString& staffId)
{
    if (auto* state = GlobalStateController::find())
        state->setPaymentDeskPrescribedByFilter(staffId);
    filterHelper();
}

Json PaymentDeskController::tabBody(int tab) const
{
    return deskCore::listBody(fetchTab(tab), tabFilter(tab), pageSize(tab), usePage(tab));
}

// Selects visits dated up to today that are checked out and not yet paid. An empty prescriber
// choice adds no condition, so the visits of all prescribers match.
Json PaymentDeskController::tabFilter(int) const
{
    listQuery::Where where;
    where.equals(QStringLiteral("appDate"), Json{{"$lte", DateTimeHandler::todayDate().toStdString()}})
        .equals(QStringLiteral("appStatus"), "CHECKOUT")
        .equals(QStringLiteral("isPaymentDone"), false);
    if (auto* state = GlobalStateController::find(); state && !state->paymentDeskPrescribedByFilter().isEmpty())
        where.equals(QStringLiteral("prescribedBy"), state->paymentDeskPrescribedByFilter().toStdString());
    where.active();
    return where.build();
}

void PaymentDeskController::openVisit(int row)
{
    const QList<PrescriptionAndPatient>& rows = tabData(0)->records<PrescriptionAndPatient>();
    // The row number comes from outside, and the list may have been reloaded since; a number out
    // of range is ignored.
    if (row >= 0 && row < rows.size())
        prepareInputForm(QStringLiteral("EDIT"), 0, rows.at(row).id);
}

QVariantMap PaymentDeskController::rowView(int row) const
{
    const QList<PrescriptionAndPatient>& rows = tabData(0)->records<PrescriptionAndPatient>();
    if (row < 0 || row >= rows.size())
        return {};
    const PrescriptionAndPatient& v = rows.at(row);
    const QString day = v.appDate.isNull() ? QString() : DateTimeHandler::formatDate(v.appDate);
    // A visit without a date leaves "day" and "monthYear" empty; the extract helpers are then not
    // called, and no lone "-" appears.
    return {{QStringLiteral("day"), day.isEmpty() ? QString() : DateTimeHandler::extractDay(day)},
        {QStringLiteral("monthYear"),
            day.isEmpty() ? QString() : DateTimeHandler::extractMonth(day) + u'-' + DateTimeHandler::extractYear(day)},
        {QStringLiteral("name"), v.patientId.name},
        {QStringLiteral("favour"), joinedWords({v.patientId.favourOf, v.patientId.favourName})},
        {QStringLiteral("address"), v.patientId.address},
        {QStringLiteral("cabinOut"), v.cabinOut},
        {QStringLiteral("regNo"), v.patientId.regNo},
        {QStringLiteral("isCase"), v.entryType == QLatin1String("case")},
        {QStringLiteral("profileImage"), v.patientId.profileImage}};
}

// ---- the payment form -------------------------------------------------------------

QString PaymentDeskController::medicineNote() const
{
    return m_currentAppointmentInfo ? m_currentAppointmentInfo->medicineNote : QString();
}

// Sets the figures to zero and tells the bindings. The balance and booking fee matter most:
// fetchBalance() leaves them alone when the answer holds no data object, so without this the
// previous patient's amounts would enter the new bill.
void PaymentDeskController::resetBill()
{
    // Nothing of a bill made for an earlier opening may reach this one.
    m_previousBalance = 0;
    m_bookingFee = 0;
    m_visitTotal = 0;
    m_currentBalance = 0;
    m_calculationFactors.clear();
    m_calculationSummary.clear();
    m_nextAppointmentText = QStringLiteral("Book next appointment");
    emit calculationChanged();
}

void PaymentDeskController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    if (tab != 0 || !isActivityAllowed(QStringLiteral("add_data")))
        return;
    setFormEditReference(editReference);
    // A copy, because the list may reload while the form is open; the calculation and the save
    // work on this copy and need no list row.
    std::optional<PrescriptionAndPatient> visit;
    if (const auto* row = recordWithId<PrescriptionAndPatient>(editReference))
        visit = *row;
    if (!visit) {
        commonWidgets::myMaterialBanner(Json{{"message", "No Data Found"}}, QStringLiteral("warning"));
        return;
    }

    // Taken before the bill is reset and passed to fetchBalance(), this number ties the later
    // answer to this opening.
    const quint64 opening = m_guard.open();
    emit balanceStateChanged();
    resetBill();
    m_currentAppointmentInfo = visit;
    m_medicineDaysMultiple = visit->patientId.patientType.medicineDays;
    m_whatsAppNumber = commonUtils::getWhatsAppNumber(visit->patientId.whatsapp);
    m_isMedicineEditing = false;
    emit isMedicineEditingChanged();
    m_medicineSlots.clear();
    for (int i = 0; i < visit->medicines.size(); ++i) {
        const Medicine& m = visit->medicines.at(i);
        // Each slot keeps the medicine's index in the visit, so a form row can be traced back to
        // its medicine.
        m_medicineSlots.append({i, m.typeName, m.dosageDisplay, m.medicine, m.dosage, m.posology});
    }
    // Denied unless the right is present and is the boolean true; a missing entry or the text
    // "true" does not grant it.
    m_canEditMedicine = false;
    if (auto* state = GlobalStateController::find(); state && state->currentStaff()) {
        const Json* right = json::member(state->currentStaff()->accessLevel.activityControls, "allow_prescription_edit_on_payment");
        m_canEditMedicine = right && right->is_boolean() && right->get<bool>();
    }

    {
        // The inner block destroys the Rebuild before paymentFormChanged is emitted, so listeners
        // meet a finished form and not one between clear() and the last added field.
        FormModel::Rebuild rebuild(form());
        form()->clear();
        buildPaymentForm(*visit);
    }
    emit paymentFormChanged();
    deskCore::showPaymentForm(this, m_saveAction, baseRoute(), formPageRoute(), formMode);

    // The coroutine keeps running after its task object is dropped. It is not awaited, so the form
    // appears at once and the balance follows.
    auto task = fetchBalance(opening);
    (void)task;
}

void PaymentDeskController::buildPaymentForm(const PrescriptionAndPatient& visit)
{
    FormModel& f = *form();
    const Patient& p = visit.patientId;
    auto* state = GlobalStateController::find();
    // Without business settings the days and the cost per day are not editable, and no default
    // payment method is given.
    const std::optional<BizInfo> biz = state ? state->bizInfo() : std::nullopt;
    const qint64 unit = m_medicineDaysMultiple;
    QPointer<PaymentDeskController> self(this);

    f.add(Field{.name = QStringLiteral("rxHeading"), .kind = QStringLiteral("heading"), .label = QStringLiteral("Rx: ") + p.regNo,
        .cell = QStringLiteral("OnePart"), .inValues = false});
    paymentDesk::addMedicineRows(f, m_medicineSlots, this);

    paymentDesk::BillFieldsLook look;
    look.dayUnit = unit;
    look.medicineDays = QString::number(visit.medicineDays);
    look.dayPrice = p.billing.dayPrice;
    look.editDays = biz && biz->businessSettings.editMedicineDays;
    look.editCost = biz && biz->businessSettings.editCostPerDay;
    look.paymentCell = QStringLiteral("FourPart");
    if (state)
        look.methods = state->paymentMethodDropdown();
    look.defaultMethod = biz ? biz->defaultSettings.paymentMethod : QString();
    paymentDesk::addBillFields(f, look);

    // With a WhatsApp number two "FourPart" checkboxes are added; without one the booking checkbox
    // takes a "TwoPart" cell alone.
    const bool hasWhatsApp = !m_whatsAppNumber.isEmpty();
    f.add(Field{.name = QStringLiteral("bookNextAppointment"), .kind = QStringLiteral("checkbox"),
        .label = m_nextAppointmentText, .value = false,
        .cell = hasWhatsApp ? QStringLiteral("FourPart") : QStringLiteral("TwoPart")});

    if (hasWhatsApp) {
        const qint64 balance = state ? state->whatsAppBalance() : 0;
        // With a balance of 0 the box is unticked, disabled and carries the low balance note. With
        // a balance of 5 it is enabled and starts as the business setting says, or unticked
        // without settings. A missing app-wide state counts as a balance of 0.
        Field inform{.name = QStringLiteral("whatsAppOnBalanceUpdate"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Inform ") + p.name + QStringLiteral(" on WhatsApp"),
            .value = balance < 1 ? false : (biz && biz->notificationSettings.whatsapp.onBalanceUpdate),
            .cell = QStringLiteral("FourPart"), .enabled = balance > 0};
        if (balance <= 0)
            inform.extra = {{QStringLiteral("subtitle"), QStringLiteral("Low WhatsApp Balance")}};
        f.add(inform);
    }

    paymentDesk::addBillSummary(f, this);
}

// Most of the form's life runs through here, so fields that do not affect the bill are filtered
// out first.
void PaymentDeskController::fieldChanged(const QString& name)
{
    if (paymentDesk::recalculates(name))
        initCalculation();
}

QCoro::Task<> PaymentDeskController::fetchBalance(quint64 opening)
{
    if (!m_currentAppointmentInfo)
        co_return;
    // This reference is used only before the await. While the request runs another visit may be
    // opened, which replaces the object behind it.
    const PrescriptionAndPatient& visit = *m_currentAppointmentInfo;
    Json body = Json::object();
    body["patientId"] = visit.patientId.id.toStdString();
    body["patientTypeId"] = visit.patientId.patientType.id.toStdString();
    // Sent only for a visit that has a booking transaction; otherwise the key is absent, not null.
    if (visit.bookingTransactionId)
        body["bookingTransactionId"] = visit.bookingTransactionId->toStdString();
    QPointer<PaymentDeskController> self(this);
    const std::optional<Json> asked = co_await deskCore::askBalance(this, &m_guard, opening,
        QStringLiteral("customize/getPatientBalance"), std::move(body), [this] { emit balanceStateChanged(); });
    // Without an answer, or with the controller gone, nothing may be written; `self` is tested
    // because members are changed from here on.
    if (!asked || !self)
        co_return;
    const Json& answer = *asked;
    const Json* data = json::member(answer, "data");
    // An answer without a data object still counts as loaded: balance and fee stay at the 0 set by
    // resetBill(). A data object that cannot be read is marked as failed instead, so the bill does
    // not silently treat an unknown balance as zero.
    if (data && data->is_object()) {
        std::optional<PatientBalance> balance =
            commonUtils::apiSingleJsonHelper([](rec::Source s) { return patientBalanceFromMap(s); }, answer);
        if (!balance) {
            commonWidgets::myMaterialBanner(Json{{"message", "Failed to fetch data"}}, QStringLiteral("error"));
            self->m_guard.balanceFailed();
            emit self->balanceStateChanged();
            co_return;
        }
        self->m_previousBalance = balance->balance;
        self->m_bookingFee = balance->bookingFee;
    }
    self->m_guard.balanceLoaded();
    emit self->balanceStateChanged();
    // Two things can happen during the delay. If the controller is destroyed, the timer is dropped
    // with its context object; if another visit is opened, isCurrent() is false and the
    // calculation for the old one is skipped.
    QTimer::singleShot(calculationDelayMs, self.data(), [self, opening] {
        if (self && self->m_guard.isCurrent(opening))
            self->initCalculation();
    });
}

// Keeps the current opening number, unlike openTabForm(), so the open form and its typed values
// stay valid. Nothing is sent without a visit or when the guard declines to ask again.
void PaymentDeskController::retryBalance()
{
    if (!m_currentAppointmentInfo || !m_guard.askAgain())
        return;
    emit balanceStateChanged();
    auto task = fetchBalance(m_guard.opening());
    (void)task;
}

// The flag does more than enable the rows: saveTabForm() passes it on as medicineEditing.
void PaymentDeskController::toggleMedicineEditing()
{
    m_isMedicineEditing = !m_isMedicineEditing;
    paymentDesk::enableMedicineRows(*form(), m_medicineSlots, m_isMedicineEditing);
    emit isMedicineEditingChanged();
}

// Reads the form, calculates the bill and publishes the results. m_calculating stops a nested run,
// since saving the form or setting a label in here may signal a change that leads back through
// fieldChanged().
void PaymentDeskController::initCalculation(bool autoFillAmount)
{
    if (!m_currentAppointmentInfo || m_calculating)
        return;
    m_calculating = true;
    const PrescriptionAndPatient& visit = *m_currentAppointmentInfo;
    FormModel& f = *form();
    // Moves the typed values into the saved ones, which the text() helper below reads; without it
    // the bill would use older input.
    f.save();
    const auto text = [&f](const char* name) { return f.savedValue(QLatin1String(name)).toString(); };

    billCore::BillInputs in;
    in.priceHead = visit.patientId.billing.priceHead;
    in.priceValue = visit.patientId.billing.priceValue;
    in.discountPercent = visit.patientId.billing.discount;
    in.dayUnit = m_medicineDaysMultiple;
    in.days = billCore::daysFromText(text("medicineDays"));
    in.costPerUnit = commonUtils::getDoubleParsed(text("costPerDay"));
    in.additional = commonUtils::getDoubleParsed(text("additionalCharges"));
    in.paid = commonUtils::getDoubleParsed(text("paidAmount"));
    in.previousBalance = m_previousBalance;
    // A booking fee of 200 is an advance of 200 when adjustable. Otherwise the advance is 0 and
    // buildSummary() mentions the fee as a note, so it never lowers the bill.
    in.advance = visit.isBookingAdjustable ? m_bookingFee : 0;
    const billCore::Bill bill = billCore::calculate(in, billCore::BillRules::professional());

    m_visitTotal = bill.total;
    m_currentBalance = bill.currentBalance;
    m_calculationFactors = billCore::billLines(in, bill, text("additionalRemarks"));
    m_calculationSummary = buildSummary(in, bill, in.advance);
    // Counted from today and not from the visit's date: 15 days calculated on 2024-03-01 propose
    // 2024-03-16.
    m_nextAppointmentText = QStringLiteral("Book next appointment for ")
        + QDate::currentDate().addDays(in.days).toString(QStringLiteral("yyyy-MM-dd"));
    f.setLabel(QStringLiteral("bookNextAppointment"), m_nextAppointmentText);
    m_guard.calculated();
    // Must be cleared before the amount is filled in below; the calculation caused by that change
    // would otherwise return at the guard, and the balance would ignore the paid amount.
    m_calculating = false;
    emit calculationChanged();

    // As if typed: the paid amount's change calculates again with it.
    if (autoFillAmount)
        f.setValue(QStringLiteral("paidAmount"), billCore::plainDecimal(m_currentBalance));
}

// Needs an open visit, which initCalculation() has checked, as the optional is read here without a
// test.
QVariantList PaymentDeskController::buildSummary(const billCore::BillInputs& in, const billCore::Bill& bill,
    double adjustableFee) const
{
    const PrescriptionAndPatient& visit = *m_currentAppointmentInfo;
    const Patient& p = visit.patientId;
    billCore::SummaryHeading heading;
    heading.patient = joinedWords({p.name, p.favourOf, p.favourName});
    heading.date = QStringLiteral("Date: ") + (visit.appDate.isNull() ? QString() : DateTimeHandler::formatDateForDisplay(visit.appDate));
    if (!visit.isBookingAdjustable && m_bookingFee > 0)
        heading.notes << QStringLiteral("Non-Adjustable Booking Fee: ") + commonUtils::indianPriceFormat(m_bookingFee);
    return billCore::summaryRows(heading, in, bill, adjustableFee);
}

// ---- the save ---------------------------------------------------------------------

QCoro::Task<> PaymentDeskController::saveTabForm(int)
{
    if (!deskCore::startPaymentSave(listQuery::Edition::V2, m_currentAppointmentInfo.has_value(), m_guard))
        co_return;
    // Copied because the visit is used again after the await for the booking arguments, when
    // m_currentAppointmentInfo may have changed.
    const PrescriptionAndPatient visit = *m_currentAppointmentInfo;
    FormModel& f = *form();
    f.save();
    // The amounts and lines are those of the last calculation, not worked out again here, so a
    // field that affects the bill must trigger initCalculation() when it changes.
    paymentDesk::SaveContext context;
    context.whatsAppNumber = m_whatsAppNumber;
    context.netBalance = m_currentBalance;
    context.total = m_visitTotal;
    context.medicineEditing = m_isMedicineEditing;
    context.lines = m_calculationFactors;
    context.stamp = billCore::stampNow();
    billCore::SaveOutcome outcome = paymentDesk::saveBody(visit, f.savedValues(), context);
    // Read before the await for the same reason: the form could be rebuilt with the box unticked
    // by the time the answer comes.
    const bool bookNext = f.savedValue(QStringLiteral("bookNextAppointment")).toBool();

    const std::optional<Json> answer = co_await deskCore::sendPaymentSave(listQuery::Edition::V2,
        QStringLiteral("customize/prescriptionPayment"), std::move(outcome.body), outcome.refusal);
    // Without an answer the form stays open with its values, and no booking is scheduled.
    if (!answer)
        co_return;
    if (bookNext) {
        // The desk reopens first; the timer outlives this controller.
        const QVariantMap arguments{{QStringLiteral("callBack"), formCallBack(baseRoute(), 0)},
            {QStringLiteral("useProfileData"), rec::toVariantMap(visit.patientId)},
            {QStringLiteral("initiator"), QStringLiteral("/payment-desk")},
            {QStringLiteral("bookedVia"), QStringLiteral("RECEPTION")}, {QStringLiteral("checkInNow"), false},
            {QStringLiteral("appointmentId"), QStringLiteral("0")}};
        // The lambda holds only a copy of the arguments and looks up the host when it runs, so it
        // needs nothing of this controller, and does nothing if no host exists by then.
        QTimer::singleShot(bookingDelayMs, QCoreApplication::instance(), [arguments] {
            if (AppHost* host = AppHost::current())
                host->router().toNamed(baseRoute() + QStringLiteral("/booking-manager"), arguments);
        });
    }
    returnToRoute(baseRoute(), {{QStringLiteral("tab"), 0}});
    deskCore::endPaymentSave(listQuery::Edition::V2, *answer);
}
