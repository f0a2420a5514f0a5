// The booking manager's save and its two prompts: the patient type of a
// temporary patient at check-in, and a missing WhatsApp number.
#include "modules/bookingManager/BookingManagerController.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "modules/allBookings/AllBookingsController.h"
#include "modules/allPatients/AllPatientsController.h"
#include "phone/PhoneInput.h"
#include "phone/PhoneNumber.h"

#include <QTimer>

namespace {

using json::Json;

// A form value as the service takes it: its text, or null when unset.
Json formText(const QVariantMap& values, const char* name)
{
    // A field the form never held gives an invalid variant, which becomes null just like a null
    // value. Other values go out as text, so a number 70 is sent as "70".
    const QVariant v = values.value(QString::fromLatin1(name));
    if (!v.isValid() || v.isNull())
        return nullptr;
    return v.toString().toStdString();
}

void warn(const char* text)
{
    commonWidgets::myMaterialBanner(Json{{"message", text}}, QStringLiteral("warning"));
}

} // namespace

// Builds an object with the six keys always present. With just a weight of 70 entered, weight is
// "70" and each other field the form left unset is null.
Json BookingManagerController::vitals(const QVariantMap& values) const
{
    Json v = Json::object();
    for (const char* key : {"weight", "height", "bp", "spo2", "pulse", "temperature"})
        v[key] = formText(values, key);
    return v;
}

// The patient-type change: nothing (no key) when the new type is the
// patient's own, an empty map when none was chosen, otherwise the chosen
// type. Null result with `asked` set and a warning: the chosen type is not
// among the clinic's charges.
std::optional<Json> BookingManagerController::patientInfo(bool* asked)
{
    // Without a loaded profile the current type counts as empty, so picking any type is then a
    // change.
    const QString current = m_profile ? m_profile->patientType.id : QString();
    *asked = m_newPatientType != current;
    if (!*asked)
        return std::nullopt;
    if (m_newPatientType.isEmpty())
        return current.isEmpty() ? std::nullopt : std::optional<Json>(Json::object());
    auto* state = GlobalStateController::find();
    if (state) {
        for (const PreClinicCharges& c : state->preClinicChargesList()) {
            if (c.id != m_newPatientType)
                continue;
            Json info = Json::object();
            info["pId"] = (m_profile ? m_profile->id : QString()).toStdString();
            info["patientType"] = m_newPatientType.toStdString();
            info["updateFileNumber"] = m_updateFileNumber;
            info["patientSeries"] = c.series.toStdString();
            info["patientTypeName"] = c.name.toStdString();
            info["alphaContinuous"] = c.useForAlphaContinuous.toStdString();
            return info;
        }
    }
    // A JSON null differs from both other outcomes: no value at all means there is nothing to
    // send, and an empty object is sent as it is. saveFormData tells them apart with is_null().
    return Json(); // not found: the caller stops
}

// Saves at once unless a temporary patient is being checked in, either from a booked visit or with
// check-in now. A temporary patient who is merely booked for later is therefore not asked for a
// type. Where the prompt applies, nothing is saved here; confirmPatientTypePrompt does that.
void BookingManagerController::showIfPatientTypeTemporary()
{
    if (!m_isTemporaryPatient || !(m_isBookingCheckIn || m_checkInNow)) {
        saveFormData();
        return;
    }
    QPointer<BookingManagerController> self(this);
    // The prompt opens half a second later. The controller is also the timer's context object, so
    // the callback is dropped if the controller is destroyed in the meantime.
    QTimer::singleShot(500, this, [self] {
        if (!self)
            return;
        auto* state = GlobalStateController::find();
        // Presets the clinic's default type for temporary patients. If the state or the business
        // info is not loaded, the choice starts empty and confirming is refused until a type is
        // picked.
        self->setNewPatientType(state && state->bizInfo() ? state->bizInfo()->defaultSettings.patientTypeIfTemporary : QString());
        self->m_patientTypePromptOpen = true;
        emit self->promptsChanged();
    });
}

void BookingManagerController::choosePromptPatientType(const QString& typeId)
{
    setNewPatientType(typeId);
}

// Cancelling saves nothing and drops the choice. Pressing save again goes through
// showIfPatientTypeTemporary, which presets the default afresh.
void BookingManagerController::cancelPatientTypePrompt()
{
    setNewPatientType(QString());
    m_patientTypePromptOpen = false;
    emit promptsChanged();
}

void BookingManagerController::confirmPatientTypePrompt()
{
    if (m_newPatientType.isEmpty()) {
        commonWidgets::myMaterialBanner(Json{{"message", "Please select a patient type"}}, QStringLiteral("error"));
        return;
    }
    m_patientTypePromptOpen = false;
    emit promptsChanged();
    // Calls the save directly; going through showIfPatientTypeTemporary would open the prompt
    // again, as the patient is still temporary.
    saveFormData();
}

// Validates, builds one of two request bodies, posts it and then leaves the screen. All checks run
// before the first wait, and each failed one ends the coroutine with the form untouched and no
// saving flag set.
QCoro::Task<> BookingManagerController::saveFormData()
{
    QPointer<BookingManagerController> self(this);
    auto* state = GlobalStateController::find();
    // Two flags guard against a double save: m_saving belongs to this controller, while the
    // state's flag is shared across the program.
    if (!state || !m_form || !m_profile || m_saving || state->isSaving())
        co_return;
    if (!commonUtils::validateForm(m_form->formKey(), true))
        co_return;
    const QVariantMap values = m_form->savedValues();

    bool asked = false;
    const std::optional<Json> info = patientInfo(&asked);
    if (info && info->is_null()) {
        warn("Selected patient type is not among the clinic charges");
        co_return;
    }

    Json body = Json::object();
    body["skipMiddleWare"] = true;
    // Checking in a booked visit sends the visit's id with the fields that change at check-in.
    // Slot, fee and payment are left out, and the checks on them below are skipped.
    if (m_isBookingCheckIn) {
        body["appointmentId"] = m_appointmentId.toStdString();
        body["bookedFor"] = m_prescriber.toStdString();
        body["bookingRemarks"] = formText(values, "bookingRemarks");
        body["vitals"] = vitals(values);
        body["appDate"] = m_appointmentDate.toStdString();
        body["appStatus"] = "CHECKIN";
        body["checkIn"] = DateTimeHandler::formatTimeString(QDateTime::currentDateTime()).toStdString();
        if (info)
            body["patientInfo"] = *info;
    } else {
        // A direct check-in needs no slot or appointment type, but the chosen prescriber must be
        // in the staff list and allow it. Every other save here needs both a slot and a known
        // type.
        if (m_isDirectCheckIn) {
            const BizStaff* staff = state->staffById(m_prescriber);
            if (!staff) {
                warn("Selected prescriber is not in the staff list");
                co_return;
            }
            if (!staff->isDirectCheckIn) {
                warn("Selected prescriber does not allow direct check-in");
                co_return;
            }
        } else {
            if (m_selectedSlot.isEmpty()) {
                warn("No Slot Selected.");
                co_return;
            }
            const AppointmentType* type = nullptr;
            for (const AppointmentType& t : state->appointmentTypeList())
                if (t.id == m_selectedAppointmentType)
                    type = &t;
            if (!type) {
                warn("Selected appointment type is not available");
                co_return;
            }
            // Taken from the chosen type at the moment of saving, because the body reads this
            // member further down. A direct check-in skips this and sends the value the member
            // already had.
            m_isReviewOnly = type->appointmentFormat == QLatin1String("WITHOUT_MEDICINE");
            emit modeChanged();
        }
        const double paid = commonUtils::getDoubleParsed(values.value(QStringLiteral("paidAmount")).toString());
        const QVariant method = values.value(QStringLiteral("paymentMethod"));
        const QString methodText = method.isValid() && !method.isNull() ? method.toString() : QString();
        // The text "null" counts as no method, the same as an unset or empty one. An amount of 200
        // with method "null" is refused, while an amount of 0 passes without a method.
        if (paid > 0 && (methodText.isEmpty() || methodText == QLatin1String("null"))) {
            commonWidgets::myMaterialBanner(Json{{"message", "Payment Method Required"}}, QStringLiteral("error"));
            co_return;
        }
        body["patientId"] = m_profile->id.toStdString();
        // This is the prescriber on the patient's record, while bookedFor is the one chosen on
        // this screen; the two can differ.
        body["prescriber"] = m_profile->prescriber.toStdString();
        body["bookedFor"] = m_prescriber.toStdString();
        body["appType"] = (m_isDirectCheckIn ? QString() : m_selectedAppointmentType).toStdString();
        body["bookedBy"] = "STAFF";
        body["bookedVia"] = formText(values, "bookedVia");
        body["bookedById"] = (state->currentStaff() ? state->currentStaff()->id : QString()).toStdString();
        body["bookingFee"] = formText(values, "appCharges");
        body["isBookingAdjustable"] = m_isBookingAdjustable;
        body["isTCheckIn"] = m_isTelephonic;
        body["bookingRemarks"] = formText(values, "bookingRemarks");
        body["vitals"] = vitals(values);
        body["appDate"] = m_appointmentDate.toStdString();
        body["slotId"] = m_selectedSlot.toStdString();
        body["entryType"] = "PLANNED";
        body["appStatus"] = "CONFIRMED";
        body["isSlotBooking"] = m_isSlotBooking;
        // Sent as the parsed number, unlike bookingFee, which goes as the form's text or null.
        body["paidAmount"] = paid;
        body["paymentMethod"] = formText(values, "paymentMethod");
        body["transactionDate"] = DateTimeHandler::todayDate().toStdString();
        body["transactionTime"] = DateTimeHandler::currentTimeNumber().toStdString();
        body["whatsappOnApp"] = values.value(QStringLiteral("whatsappOnApp")).toBool();
        // Read from the member, not the form, so a number just stored by updateWhatsAppNumber goes
        // along with the booking.
        body["whatsAppNumber"] = m_whatsAppNumber.toStdString();
        body["checkInNow"] = m_checkInNow;
        if (m_checkInNow)
            body["checkIn"] = DateTimeHandler::formatTimeString(QDateTime::currentDateTime()).toStdString();
        if (info)
            body["patientInfo"] = *info;
        body["isReviewOnly"] = m_isReviewOnly;
    }

    // Both flags are set before the request is awaited, so a second press during the wait stops at
    // the guard at the top. From here on every path must reach the resets at the end, which is why
    // the catch below swallows all exceptions.
    m_saving = true;
    state->setIsSaving(true);
    try {
        const Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/appointment"), QStringLiteral("POST"), body, true);
        if (self) {
            // Refreshes the list the user came from, if its controller still exists. The patient
            // list is reloaded only when the patient type differed from the one on record.
            if (self->m_initiator == QLatin1String("/all-bookings")) {
                if (AllBookingsController* list = AllBookingsController::to())
                    list->filterHelper();
            } else if (asked && self->m_initiator == QLatin1String("/all-patients")) {
                if (AllPatientsController* list = AllPatientsController::to())
                    list->filterHelper();
            }
            self->leave();
            commonWidgets::myMaterialBanner(answer);
        }
    } catch (...) {
        // shown by the REST client; the screen and its values stay
    }
    if (self)
        self->m_saving = false;
    // The shared flag is cleared even when this controller is gone, otherwise later saves would
    // stay blocked. The state is looked up again, not reused from before the wait.
    if (auto* s = GlobalStateController::find())
        s->setIsSaving(false);
}

// ---- the missing WhatsApp number ------------------------------------------------

void BookingManagerController::showIfWhatsAppMissing()
{
    // The prompt opens at most once per controller. The early returns leave m_whatsAppPromptShown
    // unset, so a later call can still open it once the conditions hold.
    auto* state = GlobalStateController::find();
    if (m_whatsAppPromptShown || !state || !state->bizInfo())
        return;
    const BizInfo& biz = *state->bizInfo();
    // Asks only if the clinic has the prompt turned on, the patient has no number and the WhatsApp
    // balance is above zero.
    if (!biz.businessSettings.isPopIfWhatsAppNumberMissing || !m_whatsAppNumber.isEmpty() || state->whatsAppBalance() <= 0)
        return;
    // The clinic's own number is parsed just for its country, which presets the empty input. If it
    // cannot be parsed, no prompt appears.
    const std::optional<phone::Parsed> clinic = phone::parseInternational(biz.countryCode + biz.businessContact, QStringLiteral("IN"));
    if (!clinic)
        return;
    // Set before the timer starts, so a second call within the half second does not schedule
    // another prompt.
    m_whatsAppPromptShown = true;
    m_whatsAppInput->setIsoCode(clinic->iso);
    m_whatsAppInput->setNumber(QString());
    QPointer<BookingManagerController> self(this);
    QTimer::singleShot(500, this, [self] {
        if (!self)
            return;
        self->m_whatsAppPromptOpen = true;
        self->m_whatsAppPromptError.clear();
        emit self->promptsChanged();
    });
}

// Only closes the prompt. An update already under way goes on, and its success is still taken
// over.
void BookingManagerController::cancelWhatsAppPrompt()
{
    m_whatsAppPromptOpen = false;
    emit promptsChanged();
}

void BookingManagerController::confirmWhatsAppPrompt()
{
    // updateWhatsAppNumber sets this flag before it waits, so a second press sends no second
    // request.
    if (m_whatsAppUpdating)
        return;
    if (!m_whatsAppInput->isValidMobile()) {
        commonWidgets::myMaterialBanner(Json{{"message", "Valid Number is Required"}}, QStringLiteral("error"));
        return;
    }
    updateWhatsAppNumber();
}

QCoro::Task<> BookingManagerController::updateWhatsAppNumber()
{
    QPointer<BookingManagerController> self(this);
    if (!m_profile)
        co_return;
    // Code and number are copied before the wait, so what is stored afterwards is exactly what was
    // sent, even if the input is edited meanwhile.
    const QString code = m_whatsAppInput->callingCode();
    const QString number = m_whatsAppInput->number();
    Json body = Json::object();
    body["useModel"] = "Patient";
    body["useUpdateWhere"] = m_profile->id.toStdString();
    body["skipMiddleWare"] = true;
    body["useData"] = Json{{"whatsapp", {{"countryCode", code.toStdString()}, {"number", number.toStdString()}}}};
    m_whatsAppUpdating = true;
    m_whatsAppPromptError.clear();
    emit promptsChanged();
    Json answer;
    bool saved = false;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("general/updateOne"), QStringLiteral("PUT"), body, true);
        saved = true;
    } catch (...) {
        // shown by the REST client
    }
    // Members may be touched only after this test, as the controller can be destroyed while the
    // request runs.
    if (!self)
        co_return;
    m_whatsAppUpdating = false;
    if (!saved) {
        // The number is taken over only once the service has it.
        m_whatsAppPromptError = QStringLiteral("The number was not saved. Try again or cancel.");
        emit promptsChanged();
        co_return;
    }
    commonWidgets::myMaterialBanner(answer);
    if (m_initiator == QLatin1String("/all-patients"))
        if (AllPatientsController* list = AllPatientsController::to())
            list->filterHelper();
    m_whatsAppPromptOpen = false;
    emit promptsChanged();
    // The prompt's number and the profile's copy change together, and the labels are refreshed
    // last so that they are rebuilt after both hold the new value.
    m_whatsAppNumber = code + number;
    m_profile->whatsapp.countryCode = code;
    m_profile->whatsapp.number = number;
    emit whatsAppNumberChanged();
    refreshDependentLabels();
}
