#pragma once
// A patient due for a follow-up visit, as the service works it out. Read
// only: these records are never written back.
#include "json/Record.h"

namespace v1 {

// The follow-up's summary of the patient.
struct PatientInfo {
    QString regNo;
    QString memberName;
    QString memberFavourOf;
    QString memberFavourName;
    QString countryCode;
    QString memberContact;
    QString whatsAppCountryCode;
    QString whatsAppContact;
    QString memberTehsil;
    QString memberDistrict;
    QString profileImage;
    QString cabin;

    QUELVO_RECORD(PatientInfo)
};

struct TentativeFollowUp {
    QString id;
    DateTime appointDate;
    qint64 vialDays = 0;
    PatientInfo patientInfo;
    DateTime tentativeDate;

    QUELVO_RECORD(TentativeFollowUp)
};

QList<TentativeFollowUp> tentativeFollowUpFromMap(rec::Source source);

} // namespace v1
