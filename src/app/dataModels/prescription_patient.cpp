/*
 * Describes how a full visit document is read. PrescriptionAndPatient's schema is the root: it
 * takes in the patient, the vitals and the list of medicines through their own schemas, and checks
 * the courier through Courier's. prescriptionAndPatientFromMap applies that table to a list of
 * visits. Some keys are declared with a type but no member, so their values are checked and then
 * dropped; code that needs one of them must first give it a field.
 */
#include "dataModels/prescription_patient.h"

const rec::Schema<Vitals>& Vitals::schema()
{
    using R = Vitals;
    // The readings are kept as text, so a caller that calculates with weight or temperature has to
    // convert them first.
    static const rec::Schema<R> s{
        rec::field("weight", &R::weight),
        rec::field("height", &R::height),
        rec::field("bp", &R::bp),
        rec::field("spo2", &R::spo2),
        rec::field("pulse", &R::pulse),
        rec::field("temperature", &R::temperature),
    };
    return s;
}

const rec::Schema<Medicine>& Medicine::schema()
{
    using R = Medicine;
    // Both typeId and typeName come from the document, so the type's name can be shown without
    // looking up the MedicineType.
    static const rec::Schema<R> s{
        rec::field("typeId", &R::typeId),
        rec::field("typeName", &R::typeName),
        rec::field("dosageDisplay", &R::dosageDisplay),
        rec::field("medicine", &R::medicine),
        rec::field("dosage", &R::dosage),
        rec::field("posology", &R::posology),
    };
    return s;
}

const rec::Schema<Courier>& Courier::schema()
{
    // The charges key is declared as text like the other five, not as a number.
    static const rec::Schema<Courier> s{
        rec::checked<QString>("company"),
        rec::checked<QString>("number"),
        rec::checked<QString>("charges"),
        rec::checked<QString>("dispatch"),
        rec::checked<QString>("delivery"),
        rec::checked<QString>("remarks"),
    };
    return s;
}

const rec::Schema<PrescriptionAndPatient>& PrescriptionAndPatient::schema()
{
    using R = PrescriptionAndPatient;
    // isPharmacyDone, status and the two bookedBy keys are among those checked without being kept,
    // so they cannot be read from a visit, whereas isPaymentDone can. appType,
    // bookingTransactionId and prescribedBy are std::optional members, which lets a missing value
    // stay distinct from an empty text; test them before use.
    static const rec::Schema<R> s{
        rec::field("vitals", &R::vitals),
        rec::checked<Courier>("courier"),
        rec::field("_id", &R::id),
        rec::field("patientId", &R::patientId),
        rec::field("prescriber", &R::prescriber),
        rec::field("bookedFor", &R::bookedFor),
        rec::field("appType", &R::appType),
        rec::field("appDate", &R::appDate),
        rec::field("slotId", &R::slotId),
        rec::field("entryType", &R::entryType),
        rec::field("appStatus", &R::appStatus),
        rec::checked<QString>("bookedBy"),
        rec::field("bookedVia", &R::bookedVia),
        rec::checked<QString>("bookedById"),
        rec::field("isBookingAdjustable", &R::isBookingAdjustable),
        rec::field("bookingTransactionId", &R::bookingTransactionId),
        rec::field("bookingRemarks", &R::bookingRemarks),
        rec::field("checkIn", &R::checkIn),
        rec::field("cabinIn", &R::cabinIn),
        rec::field("cabinOut", &R::cabinOut),
        rec::field("checkInNumber", &R::checkInNumber),
        rec::field("isFirstApp", &R::isFirstApp),
        rec::field("isTCheckIn", &R::isTCheckIn),
        rec::field("isSlotBooking", &R::isSlotBooking),
        rec::field("isReviewOnly", &R::isReviewOnly),
        rec::field("isPaymentDone", &R::isPaymentDone),
        rec::checked<bool>("isPharmacyDone"),
        rec::field("isMedicinePrinted", &R::isMedicinePrinted),
        rec::field("isPaymentPrinted", &R::isPaymentPrinted),
        rec::checked<bool>("isMedicineModifiedAtPayment"),
        rec::field("prescriptionMode", &R::prescriptionMode),
        rec::checked<QString>("pharmacyType"),
        rec::checked<qint64>("status"),
        rec::checked<DateTime>("createdAt"),
        rec::checked<DateTime>("updatedAt"),
        rec::field("medicineDays", &R::medicineDays),
        rec::field("medicineNote", &R::medicineNote),
        rec::field("visitDetails", &R::visitDetails),
        rec::field("rubrics", &R::rubrics),
        rec::field("medicines", &R::medicines),
        rec::field("prescribedBy", &R::prescribedBy),
    };
    return s;
}

QList<PrescriptionAndPatient> prescriptionAndPatientFromMap(rec::Source source)
{
    return rec::parseList<PrescriptionAndPatient>(source);
}
