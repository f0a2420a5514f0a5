/*
 * Binds the JSON keys of appointments, patients and cabin medicines to the members of their record
 * types. Each type has one static schema, built on the first call of its schema() and returned by
 * reference from then on. appointmentFromJson reads a list of appointments through the rec layer,
 * and the two stream operators write a patient or an appointment to the debug output through
 * rec::toLogString.
 */
#include "appointment.h"

namespace v1 {

// Each entry pairs a key of the document with a member. The compiler checks that the member exists
// but not how the key is spelt, so a renamed key has to be changed here by hand. The Hindi,
// Punjabi and English texts are separate fields, so a further language needs its own member and
// entry.
const rec::Schema<CabinMedicine>& CabinMedicine::schema()
{
    static const rec::Schema<CabinMedicine> s{
        rec::field("_id", &CabinMedicine::id),
        rec::field("valueType", &CabinMedicine::valueType),
        rec::field("valueName", &CabinMedicine::valueName),
        rec::field("cabinDataAbbreviation", &CabinMedicine::cabinDataAbbreviation),
        rec::field("cabinDataHindi", &CabinMedicine::cabinDataHindi),
        rec::field("cabinDataPunjabi", &CabinMedicine::cabinDataPunjabi),
        rec::field("cabinDataEnglish", &CabinMedicine::cabinDataEnglish),
        rec::field("status", &CabinMedicine::status),
        rec::field("createdAt", &CabinMedicine::createdAt),
        rec::field("updatedAt", &CabinMedicine::updatedAt),
    };
    // The reference is to a function-local static: C++ initialises it once, even when several
    // threads make the first call together, and later calls do not rebuild it.
    return s;
}

// memberRelatives is bound with rec::values, unlike the other entries, which use rec::field; keep
// that difference when adding or moving entries. The WhatsApp number has its own country code and
// status, apart from countryCode and memberContact, so changing one pair does not change the
// other.
const rec::Schema<Patient>& Patient::schema()
{
    static const rec::Schema<Patient> s{
        rec::field("priceHead", &Patient::priceHead),
        rec::field("priceValue", &Patient::priceValue),
        rec::field("discount", &Patient::discount),
        rec::field("dayPrice", &Patient::dayPrice),
        rec::field("_id", &Patient::id),
        rec::field("patientType", &Patient::patientType),
        rec::field("regNo", &Patient::regNo),
        rec::field("memberName", &Patient::memberName),
        rec::field("memberFavourOf", &Patient::memberFavourOf),
        rec::field("memberFavourName", &Patient::memberFavourName),
        rec::field("countryCode", &Patient::countryCode),
        rec::field("memberContact", &Patient::memberContact),
        rec::field("whatsAppCountryCode", &Patient::whatsAppCountryCode),
        rec::field("whatsAppContact", &Patient::whatsAppContact),
        rec::field("whatsAppStatus", &Patient::whatsAppStatus),
        rec::field("memberDob", &Patient::memberDob),
        rec::field("memberAddress", &Patient::memberAddress),
        rec::field("memberTehsil", &Patient::memberTehsil),
        rec::field("memberDistrict", &Patient::memberDistrict),
        rec::field("patientCategory", &Patient::patientCategory),
        rec::field("cabin", &Patient::cabin),
        rec::field("memberEmail", &Patient::memberEmail),
        rec::field("memberOccupation", &Patient::memberOccupation),
        rec::field("memberBloodGp", &Patient::memberBloodGp),
        rec::field("memberMarital", &Patient::memberMarital),
        rec::field("preferredLanguage", &Patient::preferredLanguage),
        rec::field("memberPinCode", &Patient::memberPinCode),
        rec::field("memberState", &Patient::memberState),
        rec::field("memberCountry", &Patient::memberCountry),
        rec::field("courierAddress", &Patient::courierAddress),
        rec::field("memberPassword", &Patient::memberPassword),
        rec::values("memberRelatives", &Patient::memberRelatives),
        rec::field("memberEntryDate", &Patient::memberEntryDate),
        rec::field("profileImage", &Patient::profileImage),
        rec::field("status", &Patient::status),
        rec::field("createdAt", &Patient::createdAt),
        rec::field("updatedAt", &Patient::updatedAt),
        rec::field("chronicDate", &Patient::chronicDate),
        rec::field("profileLink", &Patient::profileLink),
    };
    return s;
}

// Some keys, such as patientCategory, cabin, status and createdAt, also occur in Patient. The
// entries here bind the appointment's own members, so a value at the top level of an appointment
// is separate from the one inside its patient. The numbered rubrics keys are six single fields and
// not a list: a seventh would need a new member and a new entry.
const rec::Schema<Appointment>& Appointment::schema()
{
    static const rec::Schema<Appointment> s{
        rec::field("_id", &Appointment::id),
        rec::field("patient", &Appointment::patient),
        rec::field("patientCategory", &Appointment::patientCategory),
        rec::field("cabin", &Appointment::cabin),
        rec::field("entryType", &Appointment::entryType),
        rec::field("appointDate", &Appointment::appointDate),
        rec::field("appointTime", &Appointment::appointTime),
        rec::field("checkIn", &Appointment::checkIn),
        rec::field("cabinIn", &Appointment::cabinIn),
        rec::field("cabinOut", &Appointment::cabinOut),
        rec::field("visitDetails", &Appointment::visitDetails),
        rec::field("cabinPotency", &Appointment::cabinPotency),
        rec::field("sachitMedicine", &Appointment::sachitMedicine),
        rec::field("noOfSachit", &Appointment::noOfSachit),
        rec::field("vialMedicine", &Appointment::vialMedicine),
        rec::field("vialDays", &Appointment::vialDays),
        rec::field("giveCaseApp", &Appointment::giveCaseApp),
        rec::field("appNote", &Appointment::appNote),
        rec::field("rubrics1", &Appointment::rubrics1),
        rec::field("rubrics2", &Appointment::rubrics2),
        rec::field("rubrics3", &Appointment::rubrics3),
        rec::field("rubrics4", &Appointment::rubrics4),
        rec::field("rubrics5", &Appointment::rubrics5),
        rec::field("rubrics6", &Appointment::rubrics6),
        rec::field("appStatus", &Appointment::appStatus),
        rec::field("isPaymentDone", &Appointment::isPaymentDone),
        rec::field("isPharmacyDone", &Appointment::isPharmacyDone),
        rec::field("isMedicinePrinted", &Appointment::isMedicinePrinted),
        rec::field("isPaymentPrinted", &Appointment::isPaymentPrinted),
        rec::field("isTOpd", &Appointment::isTOpd),
        rec::field("tOpdStatus", &Appointment::tOpdStatus),
        rec::field("isAppBooked", &Appointment::isAppBooked),
        rec::field("courierCompany", &Appointment::courierCompany),
        rec::field("awbNumber", &Appointment::awbNumber),
        rec::field("trackingNumber", &Appointment::trackingNumber),
        rec::field("courierCharges", &Appointment::courierCharges),
        rec::field("checkInNumber", &Appointment::checkInNumber),
        rec::field("caseAppTransaction", &Appointment::caseAppTransaction),
        rec::field("status", &Appointment::status),
        rec::field("createdAt", &Appointment::createdAt),
        rec::field("updatedAt", &Appointment::updatedAt),
        rec::field("attendCabin", &Appointment::attendCabin),
        rec::field("paySortId", &Appointment::paySortId),
        rec::field("vialRepeat", &Appointment::vialRepeat),
        rec::field("cabinMedicine", &Appointment::cabinMedicine),
        rec::field("cabinPosology", &Appointment::cabinPosology),
        rec::field("sachitPosology", &Appointment::sachitPosology),
        rec::field("isTCheckIn", &Appointment::isTCheckIn),
    };
    return s;
}

// The element type named here selects the record type to build, and the source is passed on
// unchanged.
QList<Appointment> appointmentFromJson(rec::Source source)
{
    return rec::parseList<Appointment>(source);
}

QDebug operator<<(QDebug debug, const Patient& patient)
{
    // Copies of a QDebug share one stream, so the format switches below would also affect what the
    // caller writes next. The saver puts the caller's settings back when it goes out of scope.
    QDebugStateSaver saver(debug);
    // nospace keeps the brackets tight against the text, and noquote keeps QDebug from quoting and
    // escaping a QString, so the output has the form Patient(...).
    debug.noquote().nospace() << "Patient(" << rec::toLogString(patient) << ')';
    return debug;
}

// Works as the Patient operator does, with the settings saved before they are changed; only the
// label and the record differ.
QDebug operator<<(QDebug debug, const Appointment& appointment)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "Appointment(" << rec::toLogString(appointment) << ')';
    return debug;
}

} // namespace v1
