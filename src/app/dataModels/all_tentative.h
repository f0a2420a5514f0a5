#pragma once
// One expected follow-up visit, with the patient in short form. Both numbers
// of that short form use the patient file's Contact: the WhatsApp number
// comes with the same two keys and its status, if any, is not read.
#include "dataModels/patient.h"

struct PatientInfo {
    QString regNo;
    QString name;
    QString favourOf;
    QString favourName;
    Contact contact;
    Contact whatsapp;
    QString prescriber;
    QString profileImage;
    QString address;
    QUELVO_RECORD(PatientInfo)
};

struct AllTentative {
    QString id;
    DateTime appDate; // the day of the visit the follow-up comes from
    qint64 medicineDays = 0;
    PatientInfo patientInfo;
    DateTime tentativeDate; // the expected follow-up day
    QUELVO_RECORD(AllTentative)
};

QList<AllTentative> allTentativeFromMap(rec::Source source);
