/*
 * Prepares an appointment or a check-in for one patient, on a form whose slots, visits and balance
 * arrive from separate requests. onReady reads the route arguments, settles the mode, starts the
 * loads and builds the form. Later edits come back through onFieldChanged, and a new date,
 * prescriber or appointment type reloads the slots in the mode that uses them. A finished slot
 * load rebuilds the form and then fills in the fees. The loads are coroutines that outlive the
 * call that started them, so they check that the controller still exists when they resume.
 */
#include "modules/bookingManager/BookingManagerController.h"
#include "lockedFiles/decimalText.h"

#include "dataModels/patient_balance.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/patientChildController.h"
#include "phone/PhoneInput.h"
#include "phone/PhoneNumber.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace {

using json::Json;

FormModel::Validator required()
{
    return FormModel::required(QStringLiteral("This field cannot be empty."));
}

QList<FormModel::Option> optionsOf(const QList<DropdownItem>& items)
{
    QList<FormModel::Option> out;
    for (const DropdownItem& i : items)
        out.append({i.value, i.text});
    return out;
}

// Pauses the calling coroutine without blocking the event loop. The timer is a local of the
// coroutine, so it lives on while the coroutine is suspended, and it has to be running before it
// is awaited, since awaiting an idle timer does not wait.
QCoro::Task<> wait(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// A chip's date: the visit's own day, shown as "dd-MMM-y".
QString visitDay(const Prescription& p)
{
    return DateTimeHandler::formatDateForUser(DateTimeHandler::formatDate(p.appDate));
}

} // namespace

// Built on the first call and shared by later ones.
const rec::Schema<InfoChip>& InfoChip::schema()
{
    static const rec::Schema<InfoChip> s{rec::field("text", &InfoChip::text), rec::field("kind", &InfoChip::kind)};
    return s;
}

BookingManagerController::BookingManagerController(QObject* parent)
    : Controller(parent)
    , m_appointmentDate(DateTimeHandler::todayDate())
    , m_infoChips(new RecordListModel(this))
    , m_whatsAppInput(new PhoneInput(this))
{
}

BookingManagerController::~BookingManagerController() = default;

BookingManagerController* BookingManagerController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<BookingManagerController>() : nullptr;
}

// Picks the appointment types whose flag for the given patient type is set. A type name outside
// the six known ones fits nothing and gives an empty list, as does a missing app-wide state.
QVariantList BookingManagerController::appointmentTypeItems(const QString& typeName)
{
    QVariantList out;
    auto* state = GlobalStateController::find();
    if (!state)
        return out;
    for (const AppointmentType& t : state->appointmentTypeList()) {
        bool fits = false;
        if (typeName == QLatin1String("ACUTE"))
            fits = t.isForAcute;
        else if (typeName == QLatin1String("BASIC-CHRONIC"))
            fits = t.isForBasicChronic;
        else if (typeName == QLatin1String("ADVANCE-CHRONIC"))
            fits = t.isForAdvanceChronic;
        else if (typeName == QLatin1String("NRI"))
            fits = t.isForNri;
        else if (typeName == QLatin1String("GENERAL"))
            fits = t.isForGeneral;
        else if (typeName == QLatin1String("TEMPORARY"))
            fits = t.isForTemporary;
        if (!fits)
            continue;
        // For example, a type named "Follow Up" with the format WITHOUT_MEDICINE is shown as
        // "Follow Up (Review Only)".
        const QString label = t.name + QStringLiteral(" ")
            + (t.appointmentFormat == QLatin1String("WITHOUT_MEDICINE") ? QStringLiteral("(Review Only)") : QString());
        out.append(QVariantMap{{QStringLiteral("value"), t.id}, {QStringLiteral("label"), label}});
    }
    return out;
}

QVariantList BookingManagerController::slotChartsVariant() const
{
    QVariantList out;
    for (const SlotChart& c : m_slotCharts)
        out.append(rec::toVariantMap(c));
    return out;
}

// Compares day texts, so m_appointmentDate must not carry a time of day; chooseDate cuts it off.
bool BookingManagerController::isToday() const
{
    return m_appointmentDate == DateTimeHandler::todayDate();
}

QString BookingManagerController::balanceText() const
{
    // A balance of 500 reads "Balance " and the amount, one of -200 reads "Advance Balance " and
    // the amount, and 0 takes the plain wording.
    const QString money = commonUtils::indianPriceFormat(m_balance);
    if (m_balance > 0)
        return QStringLiteral("Balance ") + money;
    return (m_balance < 0 ? QStringLiteral("Advance ") : QString()) + QStringLiteral("Balance ") + money;
}

// Leaves out the types whose text contains TEMPORARY, so a patient cannot be moved to a temporary
// type from this list. The match is case sensitive.
QVariantList BookingManagerController::promptPatientTypes() const
{
    QVariantList out;
    if (auto* state = GlobalStateController::find())
        for (const DropdownItem& i : state->patientTypeDropdown())
            if (!i.text.contains(QLatin1String("TEMPORARY")))
                out.append(QVariantMap{{QStringLiteral("value"), i.value}, {QStringLiteral("label"), i.text}});
    return out;
}

// ---- opening ------------------------------------------------------------------

void BookingManagerController::onReady()
{
    const QVariantMap& args = arguments();
    std::optional<Patient> patient = PatientChildController::patientFromArgument(args.value(QStringLiteral("useProfileData")));
    // Nothing below works without a patient, so the screen is left for home before a member is set
    // or a request is sent.
    if (args.isEmpty() || !patient) {
        if (AppHost* host = AppHost::current())
            host->router().offNamedUntil(QStringLiteral("/v2-dashboard/v2-home"), QStringLiteral("/v2-dashboard"));
        return;
    }
    const QString callBack = args.value(QStringLiteral("callBack")).toString();
    // Without "parentCallback", the way back is taken from the callBack text:
    // "/v2-dashboard/all-prints?tab=0" gives the route "/v2-dashboard/all-prints" and the tab "0".
    // The tab is whatever follows the last "=", and is empty if there is none. With
    // "parentCallback", callBack is the plain route and the map holds its arguments.
    if (!args.contains(QStringLiteral("parentCallback"))) {
        const qsizetype eq = callBack.lastIndexOf(u'=');
        m_returnArguments = {{QStringLiteral("tab"), eq >= 0 ? callBack.mid(eq + 1) : QString()}};
        m_returnRoute = callBack.section(u'?', 0, 0);
    } else {
        m_returnArguments = args.value(QStringLiteral("parentCallback")).toMap();
        m_returnRoute = callBack;
    }
    m_initiator = args.value(QStringLiteral("initiator")).toString();
    // The local optional is moved from here; the code below reads the patient through m_profile.
    m_profile = std::move(patient);
    m_title = m_profile->name + QStringLiteral("'s Appointment [") + m_profile->regNo + QStringLiteral("]");
    emit titleChanged();

    // RECEPTION stands in only when the argument is absent; an empty one that was passed is kept.
    m_bookedVia = args.value(QStringLiteral("bookedVia"), QStringLiteral("RECEPTION")).toString();
    // Keeps the value the screen was opened with, while m_checkInNow follows the checkbox.
    m_checkInNow0 = args.value(QStringLiteral("checkInNow")).toBool();
    m_checkInNow = m_checkInNow0;
    m_appointmentId = args.value(QStringLiteral("appointmentId")).toString();

    m_whatsAppNumber = commonUtils::getWhatsAppNumber(m_profile->whatsapp);
    // The patient's own prescriber is the starting choice; the visit of today may replace it in
    // fillFromTodaysVisit.
    m_prescriber = m_profile->prescriber;
    auto* state = GlobalStateController::find();
    const bool profileLinks = state && state->bizInfo() && state->bizInfo()->businessSettings.profileLink;
    m_hasProfileDocument = profileLinks && !m_profile->profileLink.isEmpty();
    m_isTemporaryPatient = m_profile->patientType.name == QLatin1String("TEMPORARY");
    m_updateFileNumber = m_isTemporaryPatient;

    m_appointmentTypeItems = appointmentTypeItems(m_profile->patientType.name);
    // The first fitting type is preselected. The source "init" keeps this from starting a slot
    // load, which would run before the mode flags below are set.
    if (!m_appointmentTypeItems.isEmpty())
        updateSelectedAppointmentType(QStringLiteral("init"), m_appointmentTypeItems.first().toMap().value(QStringLiteral("value")).toString());

    // The id "0" stands for no booking yet: "0" with check-in is a direct check-in, while another
    // id with check-in, even an empty one, checks in a booking. Without check-in both flags stay
    // false.
    if (m_appointmentId == QLatin1String("0") && m_checkInNow) {
        m_isDirectCheckIn = true;
        m_isTelephonic = m_bookedVia == QLatin1String("PHONE-CALL");
    } else if (m_appointmentId != QLatin1String("0") && m_checkInNow) {
        m_isBookingCheckIn = true;
    }
    emit modeChanged();
    emit patientChanged();
    emit whatsAppNumberChanged();
    emit prescriberChanged();
    emit checkInNowChanged();
    emit updateFileNumberChanged();

    // The requests go out before the form is made: the service answers
    // while the fields are being made.
    const bool slotsLoad = loadsSlots();
    // The returned task is not awaited: the load runs up to its first wait here and goes on by
    // itself later. The mode flags must be final by now, since loadsSlots depends on them.
    if (slotsLoad)
        fetchScheduleData();
    fetchAppointmentList();

    buildForm();
    if (state)
        state->setIsSaving(false);
    // A slot load ends the loading itself, once its slots are in.
    if (!slotsLoad)
        setLoading(false);
}

// Only a plain booking needs a slot; both kinds of check-in skip the slot request and what follows
// it, the form rebuild and the fees.
bool BookingManagerController::loadsSlots() const
{
    return isBooking() && !m_isDirectCheckIn && !m_isBookingCheckIn;
}

void BookingManagerController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void BookingManagerController::setPrescriber(const QString& id)
{
    // An unchanged value sends no signal, so the form and its bindings can write the same id back
    // without a loop.
    if (m_prescriber == id)
        return;
    m_prescriber = id;
    emit prescriberChanged();
}

void BookingManagerController::setNewPatientType(const QString& id)
{
    if (m_newPatientType == id)
        return;
    m_newPatientType = id;
    emit newPatientTypeChanged();
    // The prompts depend on the chosen type, so they are announced along with it.
    emit promptsChanged();
}

// The form, built anew after each slot load: the fields whose values the
// controller holds start from them, every other field from its first value.
void BookingManagerController::buildForm()
{
    auto* state = GlobalStateController::find();
    // While this is set, onFieldChanged ignores the values being put in. Otherwise setting the
    // date could start a slot load, which rebuilds the form, which sets the date again.
    m_building = true;
    // The form object is made once and refilled afterwards, so the connection is made once too and
    // pointers to the form stay valid across rebuilds.
    if (!m_form) {
        m_form = new FormModel(this);
        connect(m_form, &FormModel::valueChanged, this, &BookingManagerController::onFieldChanged);
    }
    // Stays in force until the method returns, so it also covers the labels, the form key and the
    // formChanged signal.
    FormModel::Rebuild rebuild(m_form);
    m_form->clear();
    using F = FormModel::Field;
    const bool booking = isBooking();
    m_form->add(F{.name = QStringLiteral("appointDate"), .kind = QStringLiteral("date"), .label = QStringLiteral("Date"),
        .value = m_appointmentDate, .validators = {required()}, .cell = QStringLiteral("ThreePart"), .enabled = booking,
        .validateOnChange = true});
    // Unlike the date and the appointment type, the prescriber can still be changed at check-in.
    m_form->add(F{.name = QStringLiteral("prescriber"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Prescriber"),
        .value = m_prescriber, .options = state ? optionsOf(state->prescriberDropdown()) : QList<FormModel::Option>(),
        .validators = {required()}, .cell = QStringLiteral("ThreePart"), .validateOnChange = true});
    QList<FormModel::Option> types;
    for (const QVariant& v : m_appointmentTypeItems) {
        const QVariantMap m = v.toMap();
        types.append({m.value(QStringLiteral("value")), m.value(QStringLiteral("label")).toString()});
    }
    m_form->add(F{.name = QStringLiteral("appointmentType"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Appointment Type"), .value = m_selectedAppointmentType, .options = types,
        .validators = {required()}, .cell = QStringLiteral("ThreePart"), .enabled = booking, .validateOnChange = true});

    // The charges, payment and WhatsApp fields do not exist when a booking is checked in, so code
    // that touches them later has to ask whether they are there.
    if (!m_isBookingCheckIn) {
        // A direct check-in loads no slots, so fillFees does not run and the amounts start at "0".
        // A booking starts with empty amounts, which fail validation until fillFees or the user
        // fills them.
        const QString start = m_isDirectCheckIn ? QStringLiteral("0") : QString();
        m_form->add(F{.name = QStringLiteral("appCharges"), .label = QStringLiteral("Appointment Charges"),
            .hint = QStringLiteral("-"), .value = start, .validators = {FormModel::numeric(FormModel::EmptyFails)},
            .cell = QStringLiteral("ThreePart"), .validateOnChange = true});
        m_form->add(F{.name = QStringLiteral("paidAmount"), .label = QStringLiteral("Paid Amount "), .hint = QStringLiteral("-"),
            .value = start, .validators = {FormModel::numeric(FormModel::EmptyFails)},
            .cell = QStringLiteral("ThreePart"), .validateOnChange = true});
        const QString method = state && state->bizInfo() ? state->bizInfo()->defaultSettings.paymentMethod : QString();
        m_form->add(F{.name = QStringLiteral("paymentMethod"), .kind = QStringLiteral("dropdown"),
            .label = QStringLiteral("Payment Method"), .value = method,
            .options = state ? optionsOf(state->paymentMethodDropdown()) : QList<FormModel::Option>(),
            .cell = QStringLiteral("ThreePart")});
        m_form->add(F{.name = QStringLiteral("bookedVia"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Booked Via"),
            .value = m_bookedVia, .options = state ? optionsOf(state->bookedViaDropdown()) : QList<FormModel::Option>(),
            .validators = {required()}, .cell = QStringLiteral("ThreePart"), .validateOnChange = true});
        const qint64 waBalance = state ? state->whatsAppBalance() : 0;
        const bool onAppointment = state && state->bizInfo() && state->bizInfo()->notificationSettings.whatsapp.onAppointment;
        // Ticked at the start only if WhatsApp balance is left, the business setting asks for the
        // message and the patient has a number.
        m_form->add(F{.name = QStringLiteral("whatsappOnApp"), .kind = QStringLiteral("checkbox"),
            .value = waBalance > 0 && onAppointment && !m_whatsAppNumber.isEmpty(), .cell = QStringLiteral("ThreePart")});
        m_form->add(F{.name = QStringLiteral("checkInNow"), .kind = QStringLiteral("checkbox"), .label = QStringLiteral("Check-In Now"),
            .value = m_checkInNow, .cell = QStringLiteral("ThreePart")});
    }
    // Each pair is a field name and its label. fillFromTodaysVisit fills the fields by these
    // names, so the two must stay the same.
    const char* vitals[][2] = {{"weight", "Weight"}, {"height", "Height"}, {"bp", "B.P."}, {"spo2", "Spo2"}, {"pulse", "Pulse"},
        {"temperature", "Temperature"}};
    for (const auto& v : vitals)
        m_form->add(F{.name = QString::fromLatin1(v[0]), .label = QString::fromLatin1(v[1]), .value = QString(),
            .cell = QStringLiteral("SixPart")});
    m_form->add(F{.name = QStringLiteral("bookingRemarks"), .label = QStringLiteral("Remarks"), .hint = QStringLiteral("-"),
        .value = QString(), .cell = QStringLiteral("OnePart")});
    if (!m_isTemporaryPatient && m_profile) {
        // Shown for comparison only: the field is disabled and kept out of the form's values.
        m_form->add(F{.name = QStringLiteral("patientTypeFrom"), .label = QStringLiteral("Current Patient Type"),
            .value = m_profile->patientType.name, .cell = QStringLiteral("ThreePart"), .enabled = false, .inValues = false});
        QList<FormModel::Option> patientTypes;
        for (const QVariant& v : promptPatientTypes()) {
            const QVariantMap m = v.toMap();
            patientTypes.append({m.value(QStringLiteral("value")), m.value(QStringLiteral("label")).toString()});
        }
        m_form->add(F{.name = QStringLiteral("patientTypeTo"), .kind = QStringLiteral("dropdown"),
            .label = QStringLiteral("New Patient Type"), .value = m_newPatientType, .options = patientTypes, .cell = QStringLiteral("ThreePart")});
        m_form->add(F{.name = QStringLiteral("updateFileNumberTo"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Update File Number as per new patient type"), .value = m_updateFileNumber,
            .cell = QStringLiteral("ThreePart")});
    }
    // From here on, a changed value is taken as an edit and reaches the controller again.
    m_building = false;
    refreshDependentLabels();
    // The key published here is what fillFees and fillFromTodaysVisit use to find the form to
    // write into.
    if (state)
        state->setFormKey(m_form->formKey());
    emit formChanged();
}

// Labels that follow the balance and the WhatsApp number.
void BookingManagerController::refreshDependentLabels()
{
    // Runs after each build and again when the balance arrives, because either can come first. It
    // stops here if the form is not made yet or has no payment fields.
    if (!m_form || !m_form->has(QStringLiteral("paidAmount")))
        return;
    // The label is put together from the start each time, so a repeated call does not add the
    // balance twice. With nothing owed, the plain text stays.
    QString paid = QStringLiteral("Paid Amount ");
    if (m_balance > 0)
        paid += QStringLiteral("- Previous Balance ") + commonUtils::indianPriceFormat(m_balance);
    m_form->setLabel(QStringLiteral("paidAmount"), paid);
    auto* state = GlobalStateController::find();
    const qint64 waBalance = state ? state->whatsAppBalance() : 0;
    QString wa = QStringLiteral("WhatsApp Appointment Details ");
    if (!m_whatsAppNumber.isEmpty())
        wa += QStringLiteral("to +") + m_whatsAppNumber;
    m_form->setLabel(QStringLiteral("whatsappOnApp"), wa);
    // The business setting decides only the first tick, not this: with balance and a number, the
    // box can be ticked by hand even when the setting is off.
    m_form->setEnabled(QStringLiteral("whatsappOnApp"), waBalance > 0 && !m_whatsAppNumber.isEmpty());
    // If both are lacking, the low balance is the reason shown.
    m_form->setExtra(QStringLiteral("whatsappOnApp"), QStringLiteral("subtitle"),
        waBalance <= 0 ? QStringLiteral("Low WhatsApp Balance")
                       : (m_whatsAppNumber.isEmpty() ? QStringLiteral("WhatsApp Number Missing") : QString()));
}

void BookingManagerController::onFieldChanged(const QString& name)
{
    if (m_building || !m_form)
        return;
    // The value is copied into the controller before a load starts, because the slot request and
    // the rebuilt form read the controller's members, not the form.
    const QVariant value = m_form->value(name);
    if (name == QLatin1String("appointDate")) {
        chooseDate(value.toString());
    } else if (name == QLatin1String("prescriber")) {
        setPrescriber(value.toString());
        fetchScheduleData();
    } else if (name == QLatin1String("appointmentType")) {
        updateSelectedAppointmentType(QStringLiteral("dropdown"), value.toString());
    } else if (name == QLatin1String("checkInNow")) {
        // An unset checkbox value is no decision and leaves the member as it is.
        if (value.isValid() && !value.isNull() && m_checkInNow != value.toBool()) {
            m_checkInNow = value.toBool();
            emit checkInNowChanged();
        }
    } else if (name == QLatin1String("patientTypeTo")) {
        setNewPatientType(value.toString());
    } else if (name == QLatin1String("updateFileNumberTo")) {
        m_updateFileNumber = value.toBool();
        emit updateFileNumberChanged();
    }
}

void BookingManagerController::chooseDate(const QString& day)
{
    // Both "2024-05-03 00:00:00" and "2024-05-03T10:00" become "2024-05-03". A cleared date falls
    // back to today.
    const QString part = day.section(u' ', 0, 0).left(10);
    m_appointmentDate = part.isEmpty() ? DateTimeHandler::todayDate() : part;
    emit appointmentDateChanged();
    fetchScheduleData();
}

void BookingManagerController::updateSelectedAppointmentType(const QString& source, const QString& typeId)
{
    m_selectedAppointmentType = typeId;
    // Only a choice made in the dropdown reloads the slots; the preselection in onReady leaves
    // that to the load that follows it.
    if (source == QLatin1String("dropdown"))
        fetchScheduleData();
}

// Looks for the slot in the loaded charts. An unknown or inactive id changes nothing, so the slot
// chosen before stays selected.
void BookingManagerController::chooseSlot(const QString& slotId)
{
    for (const SlotChart& chart : m_slotCharts) {
        for (const TimeSlot& s : chart.timeSlots) {
            if (s.id != slotId)
                continue;
            if (!s.isActive)
                return; // a slot taken or closed cannot be chosen
            m_selectedSlot = slotId;
            // A chart with 0 minutes per slot does not count as slot booking, even though one of
            // its entries is selected.
            m_isSlotBooking = chart.minutesPerSlot != 0;
            emit selectedSlotChanged();
            return;
        }
    }
}

void BookingManagerController::addChips(QList<InfoChip> chips)
{
    m_infoChips->append(std::move(chips));
}

void BookingManagerController::goBack()
{
    leave();
}

void BookingManagerController::leave()
{
    if (AppHost* host = AppHost::current())
        host->router().offNamed(m_returnRoute, m_returnArguments);
}

// ---- the three loads --------------------------------------------------------

QCoro::Task<> BookingManagerController::fetchAppointmentList()
{
    QPointer<BookingManagerController> self(this);
    if (!m_profile)
        co_return;
    // The balance is asked for with the visits and shown after them; a
    // direct check-in asks for it only once the visits keep the screen open.
    std::optional<QCoro::Task<Json>> balance;
    // Making the task already sends the request, so the balance travels alongside the visits
    // instead of after them. The task is kept here until the visits are handled.
    if (!m_isDirectCheckIn)
        balance.emplace(requestPatientBalance());
    Json body = Json::object();
    body["patientId"] = m_profile->id.toStdString();
    if (m_isBookingCheckIn)
        body["appointmentId"] = m_appointmentId.toStdString();
    Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/multiPrescriptionList"), QStringLiteral("POST"), body, true);
    } catch (...) {
        // After a failure no chips are added, the balance is not shown and the form is not filled
        // from a visit.
        co_return; // shown by the REST client
    }
    if (!self)
        co_return;
    const Json* data = answer.is_object() ? json::member(answer, "data") : nullptr;
    // A missing key, or a value that is not an array, counts as no visits, so a partial answer
    // still shows the rest.
    auto visits = [&](const char* key) {
        const Json* list = data && data->is_object() ? json::member(*data, key) : nullptr;
        if (!list || !list->is_array())
            return QList<Prescription>();
        return commonUtils::apiMultiJsonHelper(prescriptionFromMap, *list).value_or(QList<Prescription>());
    };
    const auto chipsOf = [&](const char* key, const QString& prefix, const QString& kind) {
        QList<InfoChip> chips;
        for (const Prescription& p : visits(key))
            chips.append({prefix + visitDay(p) + dynamicUtils::formatSlotRange(p.slotId), kind});
        addChips(std::move(chips));
    };
    chipsOf("previousAppointments", QStringLiteral("Last Visit: "), QStringLiteral("last"));
    const QList<Prescription> today = visits("todayAppointments");
    if (!today.isEmpty()) {
        // A patient already listed today is not checked in directly again. The method ends before
        // m_todaysVisit is set and before the balance is requested.
        if (m_isDirectCheckIn) {
            leave();
            commonWidgets::myMaterialBanner(Json{{"message", "Already in Today's OPD"}}, QStringLiteral("error"));
            co_return;
        }
        // If there are several visits today, the first one in the answer is used.
        m_todaysVisit = today.first();
        // The type the visit was booked as, which the reduced visit record
        // does not keep: shown on the check-in form in place of the first type.
        const Json* todays = data && data->is_object() ? json::member(*data, "todayAppointments") : nullptr;
        const Json* type = todays && todays->is_array() && !todays->empty() ? json::member(todays->front(), "appType") : nullptr;
        m_todaysAppType = type && type->is_string() ? json::toQString(type->get<std::string>()) : QString();
        addChips({{QStringLiteral("Today: ") + visitDay(*m_todaysVisit) + dynamicUtils::formatSlotRange(m_todaysVisit->slotId),
            QStringLiteral("today")}});
        if (m_isBookingCheckIn) {
            // With this object as its context, the timer drops the call if the controller is
            // destroyed in the meantime.
            QTimer::singleShot(300, this, [self] {
                if (self)
                    self->fillFromTodaysVisit();
            });
        }
    }
    showIfWhatsAppMissing();
    chipsOf("upcomingAppointments", QStringLiteral("Upcoming: "), QStringLiteral("upcoming"));
    // Hands over the request already under way, or sends it now for a direct check-in. The chips
    // of the visits have been added by this point, so an eligibility chip comes after them.
    fetchPatientBalance(balance ? std::move(*balance) : requestPatientBalance());
}

void BookingManagerController::fillFromTodaysVisit()
{
    if (!m_todaysVisit || !m_form)
        return;
    const Prescription& v = *m_todaysVisit;
    // Written into the form the app-wide state names at this moment. The
    // visit comes after the form is shown: what the receptionist has already
    // typed or chosen stays.
    FormModel* form = m_form;
    // An empty or unknown key leaves the controller's own form as the target.
    if (auto* state = GlobalStateController::find())
        if (FormModel* open = FormModel::byKey(state->formKey()))
            form = open;
    // The member follows the visit only if the field took the value or does not exist. A
    // prescriber the receptionist has already chosen thus stays in both places.
    if (form->fill(QStringLiteral("prescriber"), v.bookedFor) || !form->has(QStringLiteral("prescriber")))
        setPrescriber(v.bookedFor);
    form->fill(QStringLiteral("bookingRemarks"), v.bookingRemarks);
    form->fill(QStringLiteral("weight"), v.vitals.weight);
    form->fill(QStringLiteral("height"), v.vitals.height);
    form->fill(QStringLiteral("bp"), v.vitals.bp);
    form->fill(QStringLiteral("spo2"), v.vitals.spo2);
    form->fill(QStringLiteral("pulse"), v.vitals.pulse);
    form->fill(QStringLiteral("temperature"), v.vitals.temperature);
    // The booked type is filled in only if it is among the offered items; otherwise the dropdown
    // would hold a value without an option.
    for (const QVariant& item : std::as_const(m_appointmentTypeItems))
        if (!m_todaysAppType.isEmpty() && item.toMap().value(QStringLiteral("value")).toString() == m_todaysAppType)
            form->fill(QStringLiteral("appointmentType"), m_todaysAppType);
}

// Not a coroutine itself: the body is complete before the call and no member is read afterwards.
// It reads m_profile unchecked, so the caller must have made sure of the patient, as
// fetchAppointmentList does.
QCoro::Task<Json> BookingManagerController::requestPatientBalance() const
{
    Json body = Json::object();
    body["patientId"] = m_profile->id.toStdString();
    body["patientTypeId"] = m_profile->patientType.id.toStdString();
    return BasicApiProvider::jsonApi(QStringLiteral("customize/getPatientBalance"), QStringLiteral("POST"), std::move(body), true);
}

// Takes over a request that may already be running and waits for its answer. A failure, or an
// answer without data, leaves the former balance and labels in place.
QCoro::Task<> BookingManagerController::fetchPatientBalance(QCoro::Task<Json> request)
{
    QPointer<BookingManagerController> self(this);
    Json answer;
    try {
        answer = co_await std::move(request);
    } catch (...) {
        co_return;
    }
    if (!self || !answer.is_object())
        co_return;
    const Json* data = json::member(answer, "data");
    if (!data || data->is_null())
        co_return;
    const std::optional<PatientBalance> b = commonUtils::apiSingleJsonHelper(patientBalanceFromMap, answer);
    if (!b)
        co_return;
    // Set before the labels are refreshed, because they are composed from this member.
    m_balance = b->balance;
    emit balanceChanged();
    refreshDependentLabels();
    // An amount of 0 adds no chip. A positive one shows the name, a colon and the formatted
    // amount.
    if (b->eligibleFor.amount > 0)
        addChips({{b->eligibleFor.name + QStringLiteral(": ") + commonUtils::indianPriceFormat(b->eligibleFor.amount),
            QStringLiteral("eligible")}});
}

QCoro::Task<> BookingManagerController::fetchScheduleData()
{
    QPointer<BookingManagerController> self(this);
    if (!loadsSlots())
        co_return;
    // Numbers the loads so that only the latest one counts. If load 1 is still waiting when a new
    // date starts load 2, the answer to load 1 finds 2 in the member and stops, leaving the screen
    // loading until load 2 ends.
    const quint64 load = ++m_slotLoad;
    setLoading(true);
    // Emptied at once, so slots of the former choice cannot be picked while the new ones load.
    m_slotCharts.clear();
    emit slotChartsChanged();
    Json body = Json::object();
    body["appointDate"] = m_appointmentDate.toStdString();
    body["prescriber"] = m_prescriber.toStdString();
    body["selectedAppType"] = m_selectedAppointmentType.toStdString();
    body["bookedBy"] = "STAFF";
    // Stays unset if the request fails, which keeps the "No Slots Available" banner for answers
    // that really hold no slots. An answer that yields no list counts as an empty one.
    std::optional<QList<SlotChart>> charts;
    try {
        const Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/getSlots"), QStringLiteral("POST"), body, true);
        charts = commonUtils::apiSingleJsonHelper(slotChartFromMap, answer);
        if (!charts)
            charts = QList<SlotChart>();
    } catch (...) {
        // shown by the REST client; the charts stay empty
    }
    // A newer load has been started since: this answer belongs to a date,
    // prescriber or type no longer chosen.
    if (!self || load != m_slotLoad)
        co_return;
    if (charts) {
        m_slotCharts = *charts;
        emit slotChartsChanged();
        if (m_slotCharts.isEmpty())
            commonWidgets::myMaterialBanner(Json{{"message", "No Slots Available"}}, QStringLiteral("warning"));
    }
    // The earlier choice belonged to the old charts, so it is dropped, after a failed load too.
    m_selectedSlot.clear();
    m_isSlotBooking = false;
    emit selectedSlotChanged();
    // Has to come before fillFees: the rebuild clears the fields and would wipe fees written
    // earlier.
    buildForm();
    setLoading(false);
    co_await wait(500);
    // Checked again because another load can begin during the pause; its own run will fill the
    // fees for its type.
    if (!self || load != m_slotLoad)
        co_return;
    fillFees();
}

void BookingManagerController::fillFees()
{
    auto* state = GlobalStateController::find();
    if (!state || !m_form)
        return;
    for (const AppointmentType& t : state->appointmentTypeList()) {
        // If no type has the selected id, the loop ends without touching the amounts.
        if (t.id != m_selectedAppointmentType)
            continue;
        m_isBookingAdjustable = t.isAdjustBookedByStaffFeeInTotal;
        const QString fee = decimalText(t.bookedByStaffFee);
        FormModel* form = FormModel::byKey(state->formKey());
        if (!form)
            form = m_form;
        form->setValue(QStringLiteral("appCharges"), fee);
        // A fee of 300 goes into the charges and leaves the paid amount empty, so validation makes
        // the receptionist enter what was received. With a fee of 0 both fields get the same zero
        // text and nothing needs typing.
        form->setValue(QStringLiteral("paidAmount"), t.bookedByStaffFee != 0 ? QString() : fee);
        return;
    }
}
