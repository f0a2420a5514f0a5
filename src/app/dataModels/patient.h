#pragma once
// The patient file. It is the record family that is written back: a patient
// is copied by writing it with toMap and reading the result with fromMap.
#include "dataModels/pre_clinic_charges.h"

struct Contact {
    QString countryCode;
    QString number;
    QUELVO_RECORD_WRITABLE(Contact)
};

// The patient's WhatsApp number; an empty number means the patient has none.
struct Whatsapp {
    QString countryCode;
    QString number;
    QString status; // "UNVERIFIED" when the service sends none
    QUELVO_RECORD_WRITABLE(Whatsapp)
};

struct PersonalInfo {
    QString email;
    QString tehsil;
    QString district;
    QString occupation;
    QString bloodGp;
    QString marital;
    QString preferredLanguage;
    QUELVO_RECORD_WRITABLE(PersonalInfo)
};

struct Billing {
    QString priceHead;
    double priceValue = 0;
    double discount = 0;
    double dayPrice = 0;
    QUELVO_RECORD_WRITABLE(Billing)
};

struct Patient {
    Contact contact;
    Whatsapp whatsapp;
    PersonalInfo personalInfo;
    Billing billing;
    QString id;
    PreClinicCharges patientType;
    QString regNo;
    QString name;
    QString favourOf;
    QString favourName;
    DateTime dob;
    json::Json tags;
    QString prescriber;
    QString address;
    QString courierAddress;
    json::Json relatives;
    QString profileLink;
    QString profileImage;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;
    QUELVO_RECORD_WRITABLE(Patient)
};

QList<Patient> patientFromMap(rec::Source source);
Patient singlePatientFromMap(rec::Source source);
