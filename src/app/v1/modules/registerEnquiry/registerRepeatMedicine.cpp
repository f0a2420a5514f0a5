// Repeat of a previous prescription from the register, with its bill: the
// form on the generic form page, the bill on every change (repeatBill), and
// the one request that creates the repeated visit and its ledger entries.
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"
#include "lockedFiles/decimalText.h"

#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/repeatBill.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/business_info.h"
#include "v1/dataModels/member_info.h"
#include "v1/dynamicFiles/globalController.h"

#include <QTime>
#include <cmath>

namespace v1 {

namespace {

// One name ties the dropdown together: the field is added under it, fetchDropData sets its options
// and busy flag through it, and initCalculation reads the chosen visit id from it.
const QString repeatField = QStringLiteral("repeatPrescription");

// Invalid and null values become an empty string and outer blanks are dropped, so " 12 " is read
// as "12" by the number readers below.
QString textOf(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

double numberOf(const QVariant& v)
{
    bool ok = false;
    const double n = textOf(v).toDouble(&ok);
    return ok && std::isfinite(n) ? n : 0;
}

// Accepts whole numbers only: "14" gives 14, while "7.5" and an empty field give 0.
qint64 wholeOf(const QVariant& v)
{
    bool ok = false;
    const qint64 n = textOf(v).toLongLong(&ok);
    return ok ? n : 0;
}

// Builds the option text of a visit, its date followed by, for vialDays 14, " | 14 Days". A null
// date is passed on as an empty string instead of being formatted.
QString visitLabel(const Appointment& a)
{
    const QString day = a.appointDate.isNull() ? QString() : DateTimeHandler::formatDate(a.appointDate);
    return DateTimeHandler::formatDateForUser(day) + QStringLiteral(" | ") + QString::number(a.vialDays)
        + QStringLiteral(" Days");
}

} // namespace

// Prepares a fresh repeat form for m_repeatMember and opens it. The order matters: old results are
// reset, the visits fetch starts, the fields are built, the signals are connected, the page is
// opened, and the balance is requested last because its answer runs a calculation on the finished
// form.
void RegisterEnquiryController::repeatMedicine()
{
    GlobalController* g = gc();
    if (!m_repeatMember || (g && !g->isAddAllowed()))
        return;
    // The form is reused between openings. The QPointer turns null if the form was destroyed in
    // the meantime, and then a new one is made.
    if (!m_repeatForm)
        m_repeatForm = new FormModel(this);
    // The list must exist before fetchDropData is called, since the fetched visits are written
    // through this pointer. The values below belong to the previous opening and would otherwise
    // enter the new bill.
    m_previousVisits = std::make_shared<QList<Appointment>>();
    m_selectedVisit = -1;
    m_previousBalance = 0;
    m_repeatDays = 0;
    m_repeatCharge = 0;
    m_repeatDescription.clear();
    // The coroutine runs at once up to its first suspension, so m_previousVisitsLoading is already
    // set when the dropdown below takes its busy state from it. The task is not awaited; the
    // options arrive later.
    auto drop = fetchDropData();
    (void)drop;

    const MemberInfo& m = *m_repeatMember;
    // At least 1, because the days validator divides by it and initCalculation applies the same
    // lower limit for the bill.
    const qint64 unit = qMax<qint64>(1, m_medicineChargeDays);
    const BusinessInfo business = g && g->businessInfo() ? *g->businessInfo() : BusinessInfo{};
    using F = FormModel::Field;
    const QString three = QStringLiteral("ThreePart");
    FormModel& f = *m_repeatForm;
    // Removes the connections of the last opening. Without this each opening would add another
    // pair and one edit would calculate several times; it also keeps the rebuilding of the fields
    // from reaching onRepeatValueChanged.
    disconnect(&f, nullptr, this, nullptr);
    f.clear();
    F title{.name = QStringLiteral("repeatTitle"), .kind = QStringLiteral("heading"),
        .label = m.memberName + u' ' + m.memberFavourOf + u' ' + m.memberFavourName + QStringLiteral(" | ") + m.regNo,
        .cell = QStringLiteral("OnePart")};
    title.inValues = false;
    f.add(title);
    F previous{.name = repeatField, .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Previous Prescription"),
        .hint = QStringLiteral("-"), .validators = {FormModel::required(QStringLiteral("This field cannot be empty."))},
        .cell = QStringLiteral("OnePart")};
    previous.extra = {{QStringLiteral("busy"), m_previousVisitsLoading}};
    f.add(previous);
    // The price is preset from the member and covers one unit of days, not necessarily one day:
    // unit 7 reads "Cost for 7 Days", unit 1 "Cost for 1 Day". The business setting decides
    // whether it can be edited.
    f.add(F{.name = QStringLiteral("costPerDay"),
        .label = QStringLiteral("Cost for ") + QString::number(unit) + QStringLiteral(" Day") + (unit >= 2 ? QStringLiteral("s") : QString()),
        .hint = QStringLiteral("-"), .value = decimalText(m.dayPrice),
        .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = three,
        .enabled = business.editCostPerDay});
    f.add(F{.name = QStringLiteral("medicineDays"),
        .label = QStringLiteral("Medicine Days ")
            + (unit >= 2 ? QString(QStringLiteral("(Multiples of ") + QString::number(unit) + u')') : QString()),
        .hint = QStringLiteral("-"),
        .validators = {FormModel::numeric(FormModel::EmptyFails),
            [unit](const QVariant& v) {
                // With unit 7, 14 passes (remainder 0) and 10 is refused (remainder 3). With unit
                // 1 every whole number passes.
                bool ok = false;
                const qint64 n = textOf(v).toLongLong(&ok);
                if (!ok || n % unit == 0)
                    return QString();
                return QString(QStringLiteral("Only multiples of ") + QString::number(unit) + QStringLiteral(" are acceptable"));
            }},
        .cell = three});
    // Disabled because initCalculation writes it, as it does oldBalance and currentBalance. All
    // three carry a numeric rule with EmptyFails, so a calculation has to run before the form can
    // be saved.
    f.add(F{.name = QStringLiteral("medicineTotal"), .label = QStringLiteral("Medicine Total"), .hint = QStringLiteral("-"),
        .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = three, .enabled = false});
    // The preset "0" lets a bill without extra charges meet the numeric rule without any input.
    f.add(F{.name = QStringLiteral("additionalCharges"), .label = QStringLiteral("Additional Charges"), .hint = QStringLiteral("-"),
        .value = QStringLiteral("0"), .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = three});
    f.add(F{.name = QStringLiteral("additionalRemarks"), .label = QStringLiteral("Additional Charges Remarks"),
        .hint = QStringLiteral("-"), .value = QString(), .cell = three});
    f.add(F{.name = QStringLiteral("oldBalance"), .label = QStringLiteral("Previous Balance"), .hint = QStringLiteral("-"),
        .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = three, .enabled = false});
    // The action icon raises actionTriggered, which the handler below answers by filling in the
    // calculated balance.
    F paid{.name = QStringLiteral("paidAmount"), .label = QStringLiteral("Paid Amount"), .hint = QStringLiteral("-"),
        .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = three};
    paid.extra = {{QStringLiteral("actionIcon"), QStringLiteral("input")}, {QStringLiteral("actionTip"), QStringLiteral("Fill")}};
    f.add(paid);
    QList<FormModel::Option> methods;
    if (g)
        for (const DropdownItem& item : g->paymentMethodDropdown())
            methods.append({item.value, item.text});
    // Without a default method the value stays an invalid QVariant, which is allowed here;
    // saveRepeatMedicine asks for a method only when an amount is paid.
    f.add(F{.name = QStringLiteral("paymentMethod"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Payment Method"),
        .value = business.defaultPaymentMethod.isEmpty() ? QVariant() : QVariant(business.defaultPaymentMethod),
        .options = methods, .cell = three});
    f.add(F{.name = QStringLiteral("currentBalance"), .label = QStringLiteral("Current Balance"), .hint = QStringLiteral("-"),
        .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = three, .enabled = false});
    // Connected after all fields are added, so that adding them with preset values starts no
    // calculation.
    connect(&f, &FormModel::valueChanged, this, &RegisterEnquiryController::onRepeatValueChanged);
    connect(&f, &FormModel::actionTriggered, this, [this](const QString& name, const QString&) {
        if (name == QLatin1String("paidAmount"))
            initCalculation(true, false);
    });

    commonUtils::prepareFormSave(m_repeatSave, &f, this, [this] {
        auto task = saveRepeatMedicine();
        (void)task;
    });
    // The page receives the same FormModel that this controller keeps, so visits and balance that
    // arrive after the page has opened still appear in it.
    FormPageArguments a;
    a.callBack = baseRoute + QStringLiteral("?tab=0");
    a.formTitle = QStringLiteral("Repeat Medicine");
    a.formMode = QStringLiteral("NEW");
    a.formFields = m_repeatForm;
    a.saveButtonTrigger = m_repeatSave;
    a.showDelete = false;
    a.fetchTab = json::Json::object();
    a.formEditReference = QString();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/dashboard/common-area"), a.toRouteArguments());

    auto balance = loadRepeatBalance(m.id);
    (void)balance;
}

// Fetches the member's balance and recalculates the bill with it. The id is taken by value because
// the coroutine outlives the caller's statement and compares the id after the await.
QCoro::Task<> RegisterEnquiryController::loadRepeatBalance(QString memberId)
{
    QPointer<RegisterEnquiryController> self(this);
    json::Json body = json::Json::object();
    body["memberId"] = memberId.toStdString();
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("custom/getPatientBalance"), QStringLiteral("POST"),
            std::move(body), true);
    } catch (...) {
        co_return; // the previous balance stays 0
    }
    // The controller may be gone, or another member selected, by the time the answer arrives; that
    // balance must not enter the other member's bill.
    if (!self || !self->m_repeatMember || self->m_repeatMember->id != memberId)
        co_return;
    const json::Json* data = json::member(answer, "data");
    if (!data || data->is_null())
        co_return;
    double balance = 0;
    // The balance is the second element of the data array, as a number or as numeric text: an
    // array whose second element is "250.5" gives 250.5. A shorter array or another shape leaves
    // 0.
    if (data->is_array() && data->size() > 1) {
        const json::Json& v = (*data)[1];
        if (v.is_number())
            balance = v.get<double>();
        else if (v.is_string())
            balance = numberOf(json::toQString(v.get<std::string>()));
    }
    self->m_previousBalance = std::isfinite(balance) ? balance : 0;
    self->initCalculation();
}

// Loads the visits that can be repeated and fills the dropdown. A failed request still clears the
// busy state, with an empty list of options.
QCoro::Task<> RegisterEnquiryController::fetchDropData()
{
    if (!m_repeatMember)
        co_return;
    QPointer<RegisterEnquiryController> self(this);
    const QString memberId = m_repeatMember->id;
    m_previousVisitsLoading = true;
    json::Json body = json::Json::object();
    body["useModel"] = "Appointment";
    // Restricts the choice to this member's checked-out visits with status 1; the limit and the
    // descending date sort below keep the five latest.
    body["useWhere"] = json::Json{{"$and", json::Json::array({json::Json{{"patient", memberId.toStdString()}},
                                              json::Json{{"appStatus", "CHECKOUT"}}, json::Json{{"status", 1}}})}};
    body["useLimit"] = 5;
    body["useSort"] = json::Json{{"appointDate", -1}};
    QList<Appointment> visits;
    try {
        const json::Json answer =
            co_await BasicApiProvider::jsonApi(QStringLiteral("common/getAll"), QStringLiteral("POST"), std::move(body), true);
        const json::Json* data = json::member(answer, "data");
        const json::Json* docs = data ? json::member(*data, "docs") : nullptr;
        if (docs && docs->is_array())
            visits = appointmentFromJson(*docs);
    } catch (...) {
        // Shown by the REST client (or an unreadable page): the list stays empty.
    }
    // Same test as in loadRepeatBalance: visits of a member who is no longer selected are dropped
    // before they touch the shared list.
    if (!self || !self->m_repeatMember || self->m_repeatMember->id != memberId)
        co_return;
    self->m_previousVisitsLoading = false;
    *self->m_previousVisits = visits;
    if (self->m_repeatForm) {
        self->m_repeatForm->setExtra(repeatField, QStringLiteral("busy"), false);
        // The option value is the visit id, which initCalculation looks up in m_previousVisits.
        // List and options therefore have to be replaced together, as here.
        QList<FormModel::Option> options;
        for (const Appointment& a : visits)
            options.append({a.id, visitLabel(a)});
        self->m_repeatForm->setOptions(repeatField, options);
    }
}

// Choosing a prescription also takes over its days; the other inputs only recalculate. The
// calculated fields medicineTotal, oldBalance and currentBalance have no branch, so writing them
// does not start another round.
void RegisterEnquiryController::onRepeatValueChanged(const QString& name)
{
    if (name == repeatField)
        initCalculation(false, true);
    else if (name == QLatin1String("costPerDay") || name == QLatin1String("medicineDays")
        || name == QLatin1String("additionalCharges") || name == QLatin1String("paidAmount")
        || name == QLatin1String("paymentMethod"))
        initCalculation();
}

// Reads the inputs, has repeatBill compute the bill, and writes the results to the form and to the
// members that saveRepeatMedicine sends. autoFillDays takes the days from the chosen visit,
// autoFillAmount puts the new balance into the paid amount.
void RegisterEnquiryController::initCalculation(bool autoFillAmount, bool autoFillDays)
{
    FormModel* f = m_repeatForm;
    // Writing medicineDays or paidAmount below can return here through valueChanged. The counter
    // bounds that nesting: five levels may run, a sixth returns at once.
    if (!f || !m_repeatMember || m_calculating > 4)
        return;
    ++m_calculating;
    m_repeatCharge = 0;
    const double discount = m_repeatMember->discount;
    // The selection is looked up afresh by id. If no visit matches, m_selectedVisit stays -1,
    // which blocks the save, and m_repeatDays keeps its last value.
    if (autoFillDays) {
        const QString chosen = textOf(f->value(repeatField));
        m_selectedVisit = -1;
        for (int i = 0; m_previousVisits && i < m_previousVisits->size(); ++i)
            if (m_previousVisits->at(i).id == chosen)
                m_selectedVisit = i;
        if (m_selectedVisit >= 0) {
            m_repeatDays = m_previousVisits->at(m_selectedVisit).vialDays;
            f->setValue(QStringLiteral("medicineDays"), QString::number(m_repeatDays));
        }
    } else {
        m_repeatDays = wholeOf(f->value(QStringLiteral("medicineDays")));
    }
    // The discount comes from the member record and the previous balance from loadRepeatBalance;
    // the rest is read from the form, where missing numbers count as 0.
    repeatBill::Input in;
    in.costPerDay = numberOf(f->value(QStringLiteral("costPerDay")));
    in.medicineDays = m_repeatDays;
    in.daysUnit = qMax<qint64>(1, m_medicineChargeDays);
    in.discountPercent = discount;
    in.additionalCharges = numberOf(f->value(QStringLiteral("additionalCharges")));
    in.additionalRemarks = textOf(f->value(QStringLiteral("additionalRemarks")));
    in.previousBalance = m_previousBalance;
    in.paidAmount = numberOf(f->value(QStringLiteral("paidAmount")));
    const repeatBill::Result r = repeatBill::calculate(in);
    // The charge and the description below are kept for the ledger entries, so the save sends the
    // figures of the last calculation without computing them again.
    m_repeatCharge = r.repeatCharge;
    f->setValue(QStringLiteral("medicineTotal"), decimalText(r.medicineCharges));
    f->setValue(QStringLiteral("oldBalance"), decimalText(m_previousBalance));
    f->setValue(QStringLiteral("currentBalance"), decimalText(r.currentBalance));
    f->setLabel(QStringLiteral("medicineTotal"), r.medicineTotalLabel);
    m_repeatDescription = r.description;
    // Done last, since the amount is the result of this calculation. The change then passes
    // through onRepeatValueChanged, which brings the current balance up to date.
    if (autoFillAmount)
        f->setValue(QStringLiteral("paidAmount"), decimalText(r.currentBalance));
    --m_calculating;
}

// Validates the form, builds the visit and its ledger entries, and sends them in one request. The
// flag m_repeatSaving turns away a second save while one is running.
QCoro::Task<> RegisterEnquiryController::saveRepeatMedicine()
{
    if (m_repeatSaving || !m_repeatForm || !m_repeatMember)
        co_return;
    FormModel* f = m_repeatForm;
    if (!f->validate(true))
        co_return;
    // Must come before the savedValue reads below, which take the paid amount and the method from
    // the saved state.
    f->save();
    GlobalController* g = gc();
    m_repeatSaving = true;
    if (g)
        g->setIsSaving(true);
    QPointer<RegisterEnquiryController> self(this);
    // Ends the saving state here and in the global controller. Every exit after this point has to
    // call it, or further saves stay blocked. Both pointers are guarded because the last calls
    // come after the await.
    auto done = [self, g = QPointer<GlobalController>(g)] {
        if (g)
            g->setIsSaving(false);
        if (self)
            self->m_repeatSaving = false;
    };
    const double paid = numberOf(f->savedValue(QStringLiteral("paidAmount")));
    const QString method = textOf(f->savedValue(QStringLiteral("paymentMethod")));
    // The text "null" counts as no method. With nothing paid the method may stay empty, as no
    // credit entry is made.
    if (paid > 0 && (method.isEmpty() || method == QLatin1String("null"))) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Payment Method Required"}}, QStringLiteral("error"));
        done();
        co_return;
    }
    // The index is set by initCalculation when a prescription is chosen. It is checked against the
    // list as well, because the visit is read by that index next.
    if (m_selectedVisit < 0 || !m_previousVisits || m_selectedVisit >= m_previousVisits->size()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "This field cannot be empty."}}, QStringLiteral("error"));
        done();
        co_return;
    }
    // These references are used only until the request body is built. They must not be used after
    // the await, since a new opening replaces the list behind prev.
    const Appointment& prev = m_previousVisits->at(m_selectedVisit);
    const MemberInfo& m = *m_repeatMember;
    const QString today = DateTimeHandler::todayDate();
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    const QString nowNumber = DateTimeHandler::currentTimeNumber();
    const auto id = [](const std::optional<CabinMedicine>& c) { return c ? c->id.toStdString() : std::string(); };

    // The new visit takes cabin, prescription and notes from the earlier one, the patient category
    // from the member as it is now, and today's date. One time stands for arrival, cabin entry and
    // exit, as no consultation takes place.
    json::Json visit = json::Json::object();
    visit["patient"] = m.id.toStdString();
    visit["patientCategory"] = m.patientCategory.id.toStdString();
    visit["cabin"] = prev.cabin.toStdString();
    visit["attendCabin"] = prev.attendCabin.value_or(QString()).toStdString();
    visit["entryType"] = "repeat";
    visit["appointDate"] = today.toStdString();
    visit["appointTime"] = now.toStdString();
    visit["checkIn"] = now.toStdString();
    visit["cabinIn"] = now.toStdString();
    visit["cabinOut"] = now.toStdString();
    visit["visitDetails"] = prev.visitDetails.toStdString();
    // An absent medicine leaves its key out of the request instead of sending an empty id; the
    // posologies and vialRepeat below follow the same rule.
    if (prev.cabinMedicine)
        visit["cabinMedicine"] = id(prev.cabinMedicine);
    visit["cabinPotency"] = prev.cabinPotency.toStdString();
    if (prev.cabinPosology)
        visit["cabinPosology"] = id(prev.cabinPosology);
    visit["sachitMedicine"] = prev.sachitMedicine.toStdString();
    visit["noOfSachit"] = prev.noOfSachit.toStdString();
    if (prev.sachitPosology)
        visit["sachitPosology"] = id(prev.sachitPosology);
    visit["vialMedicine"] = prev.vialMedicine.toStdString();
    if (prev.vialRepeat)
        visit["vialRepeat"] = id(prev.vialRepeat);
    // The days of the form, not those of the earlier visit: a 14-day prescription repeated for 28
    // days is stored with 28.
    visit["vialDays"] = m_repeatDays;
    visit["appNote"] = prev.appNote.toStdString();
    visit["rubrics1"] = prev.rubrics1.toStdString();
    visit["rubrics2"] = prev.rubrics2.toStdString();
    visit["rubrics3"] = prev.rubrics3.toStdString();
    visit["rubrics4"] = prev.rubrics4.toStdString();
    visit["rubrics5"] = prev.rubrics5.toStdString();
    visit["rubrics6"] = prev.rubrics6.toStdString();
    visit["appStatus"] = "CHECKOUT";
    visit["isPaymentDone"] = true;
    // Falls back to the cabin of the earlier visit when its paySortId is absent or empty.
    visit["paySortId"] = (prev.paySortId && !prev.paySortId->isEmpty() ? *prev.paySortId : prev.cabin).toStdString();

    // The charge is always entered as a debit, whatever is paid now. Visit and ledger share the
    // date, but the ledger time uses the number form instead of HH:mm.
    json::Json debit = json::Json::object();
    debit["memberId"] = m.id.toStdString();
    debit["transDate"] = today.toStdString();
    debit["transTime"] = nowNumber.toStdString();
    debit["transAmount"] = m_repeatCharge;
    debit["transDescription"] = m_repeatDescription.toStdString();
    debit["transType"] = "Debit";
    debit["transSource"] = "Repeat";
    debit["entryType"] = "Service";

    json::Json body = json::Json::object();
    body["skipMiddleWare"] = true;
    body["repeatApp"] = std::move(visit);
    body["debitData"] = std::move(debit);
    // The credit is added only for a positive amount, so a repeat with 0 paid sends the visit and
    // the debit alone. Its description is that of the debit with "PAID AMOUNT FOR " in front.
    if (paid > 0) {
        json::Json credit = json::Json::object();
        credit["memberId"] = m.id.toStdString();
        credit["transDate"] = today.toStdString();
        credit["transTime"] = nowNumber.toStdString();
        credit["transAmount"] = paid;
        credit["transDescription"] = (QStringLiteral("PAID AMOUNT FOR ") + m_repeatDescription).toStdString();
        credit["transType"] = "Credit";
        credit["transSource"] = "Repeat";
        credit["entryType"] = "Service";
        credit["transPaymentMethod"] = method.toStdString();
        body["creditData1"] = std::move(credit);
    }
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("custom/repeatPrescription"), QStringLiteral("POST"),
            std::move(body), true);
    } catch (...) {
        done(); // shown by the REST client; the form stays open
        co_return;
    }
    done();
    returnToRoute(baseRoute, {{QStringLiteral("tab"), 0}});
    commonWidgets::myMaterialBanner(answer);
}

} // namespace v1
