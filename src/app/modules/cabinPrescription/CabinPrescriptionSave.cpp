// Saving the prescription of the visit.
#include "modules/cabinPrescription/CabinPrescriptionController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/medicineSlots.h"
#include "modules/cabinPrescription/cabinPrescriptionSupport.h"
#include "richtext/Delta.h"

#include <QTextDocument>

using namespace cabinPrescription;

json::Json prescriptionSaveBody(const PrescriptionSaveInputs& in)
{
    auto s = [](const QString& t) { return t.toStdString(); };
    // The input is const, so the entries are copied before a review empties its medicine lines.
    PrescriptionEntries entries = in.entries;
    // A review prescribes nothing, whatever lines are left on the screen.
    if (in.isReviewOnly)
        entries.medicines.clear();

    json::Json patientInformation{{"patientId", s(in.patientId)}, {"complaints", s(in.complaints)}};
    // Without a history the key is left out altogether; an empty text is sent only when the
    // History tab was open and its field was empty.
    if (in.history)
        patientInformation["history"] = s(*in.history);
    // The dots belong to the key names: these are four flat keys of patientInformation, not a
    // nested billing object.
    patientInformation["billing.priceHead"] = s(in.priceHead);
    patientInformation["billing.priceValue"] = in.priceValue;
    patientInformation["billing.discount"] = in.discount;
    patientInformation["billing.dayPrice"] = in.dayPrice;

    json::Json body{{"appointId", s(in.appointId)}};
    // Writes the entries straight into the body, so the place of this call, after appointId and
    // before prescribedBy, fixes where their keys stand.
    addEntries(body, entries);
    body["prescribedBy"] = s(in.staffId);
    body["cabinOut"] = s(in.nowTime);
    body["appStatus"] = "CHECKOUT";
    body["prescriptionMode"] = s(entries.prescriptionMode);
    body["isReviewOnly"] = in.isReviewOnly;
    // For other visits these two keys are absent rather than false.
    if (in.isReviewOnly) {
        body["isPaymentDone"] = true;
        body["isPharmacyDone"] = true;
    }
    body["skipMiddleWare"] = true;
    body["patientInformation"] = std::move(patientInformation);
    // Sent with every save, whether appointId is empty or not. A save at 14:05 gives "14:05" for
    // checkIn and cabinIn here and for cabinOut above, as all three take nowTime.
    body["directNew"] = json::Json{
        {"patientId", s(in.profileId)},
        {"prescriber", s(in.prescriber)},
        {"bookedById", s(in.staffId)},
        {"bookedFor", s(in.staffId)},
        {"appDate", s(in.today)},
        {"entryType", "DIRECT"},
        {"appStatus", "CABIN"},
        {"slotId", "00_00"},
        {"checkIn", s(in.nowTime)},
        {"cabinIn", s(in.nowTime)},
    };
    return body;
}

QCoro::Task<> CabinPrescriptionController::saveFormDataTask()
{
    if (!beginSave())
        co_return;
    auto* state = GlobalStateController::find();

    PrescriptionSaveInputs in;
    in.isReviewOnly = m_isReviewOnly;
    // Fills in.entries; when it answers false the save ends here and nothing is sent.
    if (!takeEntries(m_isReviewOnly, in.entries))
        co_return;
    in.appointId = m_appointId;
    in.patientId = m_patientId;
    in.staffId = state && state->currentStaff() ? state->currentStaff()->id : QString();
    in.nowTime = nowTime();
    in.today = today();
    if (state && state->noteEditorController())
        in.complaints = richtext::toDelta(*state->noteEditorController());
    // Bottom tab 1 is History. On the other tabs the value stays unset, which makes
    // prescriptionSaveBody omit the key.
    if (m_selectedIndex == 1)
        in.history = formText(QStringLiteral("history"));
    // The billing values are read from the members, not from the billing form, so entries in the
    // form count only once they have been copied over.
    in.priceHead = m_billingPriceHead;
    in.priceValue = m_priceValue;
    in.discount = m_discount;
    in.dayPrice = m_dayPrice;
    in.profileId = m_profile ? m_profile->id : QString();
    in.prescriber = m_profile ? m_profile->prescriber : QString();

    // The whole body is built before the task first waits here, so changes made on the screen
    // during the request don't reach it.
    co_await sendSave(QStringLiteral("customize/savePrescription"), QStringLiteral("POST"), prescriptionSaveBody(in));
}
