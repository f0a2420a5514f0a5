#pragma once
// A registered patient (member) of the standard edition.
#include "patient_category.h"

#include <QDebug>

namespace v1 {

struct MemberInfo {
    QString id;
    QString countryCode;
    QString memberContact;
    QString whatsAppCountryCode;
    QString whatsAppContact;
    QString whatsAppStatus;
    qint64 status = 0;
    double priceValue = 0;
    double discount = 0;
    double dayPrice = 0;
    QString cabin;
    QString courierAddress;
    DateTime createdAt;
    QString memberAddress;
    QString memberBloodGp;
    QString memberCountry;
    QString memberDistrict;
    DateTime memberDob;
    QString memberEmail;
    DateTime memberEntryDate;
    DateTime chronicDate;
    QString memberFavourName;
    QString memberFavourOf;
    QString memberMarital;
    QString memberName;
    QString memberOccupation;
    QString memberPassword; // never shown in debug or log output
    QString memberPinCode;
    json::Json memberRelatives; // array of any JSON values
    QString memberState;
    QString memberTehsil;
    PatientCategory patientCategory;
    QString patientType;
    QString priceHead;
    QString preferredLanguage;
    QString profileImage;
    QString regNo;
    std::optional<QString> profileLink;
    DateTime updatedAt;

    QUELVO_RECORD_V1(MemberInfo)
};

QList<MemberInfo> memberInfoFromJson(rec::Source source);
// One member, from one JSON object (text or decoded).
MemberInfo singlePatientFromMap(rec::Source source);

// Passwords are shown as "[Filtered]".
QDebug operator<<(QDebug debug, const MemberInfo& member);

} // namespace v1
