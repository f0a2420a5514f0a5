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
    json::Json medicines = json::Json::array();
    if (!in.isReviewOnly) {
        for (const Medicine& m : in.medicines) {
            medicines.push_back(json::Json{{"typeId", s(m.typeId)}, {"typeName", s(m.typeName)},
                {"dosageDisplay", s(m.dosageDisplay)}, {"medicine", s(m.medicine)}, {"dosage", s(m.dosage)},
                {"posology", s(m.posology)}});
        }
    }
    json::Json rubrics = json::Json::array();
    for (const QString& r : in.rubrics)
        rubrics.push_back(s(r));

    json::Json patientInformation{{"patientId", s(in.patientId)}, {"complaints", s(in.complaints)}};
    if (in.history)
        patientInformation["history"] = s(*in.history);
    patientInformation["billing.priceHead"] = s(in.priceHead);
    patientInformation["billing.priceValue"] = in.priceValue;
    patientInformation["billing.discount"] = in.discount;
    patientInformation["billing.dayPrice"] = in.dayPrice;

    json::Json body{
        {"appointId", s(in.appointId)},
        {"medicines", std::move(medicines)},
        {"medicineDays", s(in.medicineDays)},
        {"medicineNote", s(in.medicineNote)},
        {"visitDetails", s(in.visitDetails)},
        {"vitals", json::Json{{"weight", s(in.vitals.weight)}, {"height", s(in.vitals.height)}, {"bp", s(in.vitals.bp)},
                       {"spo2", s(in.vitals.spo2)}, {"pulse", s(in.vitals.pulse)},
                       {"temperature", s(in.vitals.temperature)}}},
        {"rubrics", std::move(rubrics)},
        {"prescribedBy", s(in.staffId)},
        {"cabinOut", s(in.nowTime)},
        {"appStatus", "CHECKOUT"},
        {"prescriptionMode", s(in.prescriptionMode)},
        {"isReviewOnly", in.isReviewOnly},
    };
    if (in.isReviewOnly) {
        body["isPaymentDone"] = true;
        body["isPharmacyDone"] = true;
    }
    body["skipMiddleWare"] = true;
    body["patientInformation"] = std::move(patientInformation);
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
    QPointer<CabinPrescriptionController> self(this);
    QPointer<GlobalStateController> global(state);

    PrescriptionSaveInputs in;
    in.isReviewOnly = m_isReviewOnly;
    if (!takeMedicines(m_isReviewOnly, in.medicines))
        co_return;
    in.appointId = m_appointId;
    in.patientId = m_patientId;
    in.medicineDays = formText(QStringLiteral("medicineDays"));
    in.medicineNote = formText(QStringLiteral("medicineNote"));
    in.visitDetails = formText(QStringLiteral("visitDetails"));
    in.vitals = formVitals();
    in.rubrics = m_rubrics;
    in.staffId = state && state->currentStaff() ? state->currentStaff()->id : QString();
    in.nowTime = nowTime();
    in.today = today();
    in.prescriptionMode = m_prescriptionMode;
    if (state && state->noteEditorController())
        in.complaints = richtext::toDelta(*state->noteEditorController());
    if (m_selectedIndex == 1)
        in.history = formText(QStringLiteral("history"));
    in.priceHead = m_billingPriceHead;
    in.priceValue = m_priceValue;
    in.discount = m_discount;
    in.dayPrice = m_dayPrice;
    in.profileId = m_profile ? m_profile->id : QString();
    in.prescriber = m_profile ? m_profile->prescriber : QString();

    try {
        json::Json body = prescriptionSaveBody(in);
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/savePrescription"),
            QStringLiteral("POST"), std::move(body), true);
        if (self)
            self->goBack();
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; every entry stays for another try.
    }
    if (self)
        self->endSave();
    else if (global)
        global->setIsSaving(false);
}
