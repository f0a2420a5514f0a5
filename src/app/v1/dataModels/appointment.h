#pragma once
// A visit of the standard edition: one patient's booked or walked-in
// attendance on one day, with what the cabin prescribed, the desk and
// pharmacy flags, courier data and the patient as the service embeds it.
#include "patient_category.h"

#include <QDebug>

namespace v1 {

// A medicine value (cabin medicine, posology, vial repetition) copied into a
// visit.
struct CabinMedicine {
    QString id;
    QString valueType;
    QString valueName;
    QString cabinDataAbbreviation;
    QString cabinDataHindi;
    QString cabinDataPunjabi;
    QString cabinDataEnglish;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(CabinMedicine)
};

// The patient embedded in a visit: the member keys, charges first. Its JSON
// form reads back as a MemberInfo.
struct Patient {
    QString priceHead;
    double priceValue = 0;
    double discount = 0;
    double dayPrice = 0;
    QString id;
    QString patientType;
    QString regNo;
    QString memberName;
    QString memberFavourOf;
    QString memberFavourName;
    QString countryCode;
    QString memberContact;
    QString whatsAppCountryCode;
    QString whatsAppContact;
    QString whatsAppStatus;
    DateTime memberDob;
    QString memberAddress;
    QString memberTehsil;
    QString memberDistrict;
    PatientCategory patientCategory;
    QString cabin;
    QString memberEmail;
    QString memberOccupation;
    QString memberBloodGp;
    QString memberMarital;
    QString preferredLanguage;
    QString memberPinCode;
    QString memberState;
    QString memberCountry;
    QString courierAddress;
    QString memberPassword; // never shown in debug or log output
    json::Json memberRelatives; // array of any JSON values
    DateTime memberEntryDate;
    QString profileImage;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;
    DateTime chronicDate;
    std::optional<QString> profileLink;

    QUELVO_RECORD_V1(Patient)
};

struct Appointment {
    QString id;
    Patient patient;
    QString patientCategory;
    QString cabin; // id of the doctor's staff record
    QString entryType;
    DateTime appointDate;
    QString appointTime;
    QString checkIn;
    QString cabinIn;
    QString cabinOut;
    QString visitDetails;
    QString cabinPotency;
    QString sachitMedicine;
    QString noOfSachit;
    QString vialMedicine;
    qint64 vialDays = 0;
    bool giveCaseApp = false;
    QString appNote;
    QString rubrics1;
    QString rubrics2;
    QString rubrics3;
    QString rubrics4;
    QString rubrics5;
    QString rubrics6;
    QString appStatus; // "PENDING", "CHECKIN", "CABIN", "CHECKOUT"
    bool isPaymentDone = false;
    bool isPharmacyDone = false;
    bool isMedicinePrinted = false;
    bool isPaymentPrinted = false;
    bool isTOpd = false;
    QString tOpdStatus;
    bool isAppBooked = false;
    QString courierCompany;
    QString awbNumber;
    QString trackingNumber;
    QString courierCharges;
    qint64 checkInNumber = 0; // the day's token number
    QString caseAppTransaction;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<QString> attendCabin;
    std::optional<QString> paySortId;
    std::optional<CabinMedicine> vialRepeat;
    std::optional<CabinMedicine> cabinMedicine;
    std::optional<CabinMedicine> cabinPosology;
    std::optional<CabinMedicine> sachitPosology;
    bool isTCheckIn = false;

    QUELVO_RECORD_V1(Appointment)
};

QList<Appointment> appointmentFromJson(rec::Source source);

// Passwords are shown as "[Filtered]".
QDebug operator<<(QDebug debug, const Patient& patient);
QDebug operator<<(QDebug debug, const Appointment& appointment);

} // namespace v1
