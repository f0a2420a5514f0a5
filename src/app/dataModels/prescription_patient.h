#pragma once
// A visit: one booking or walk-in of one patient, from booking through
// check-in, the cabin, the saved prescription, payment and pharmacy. The
// service sends the whole patient with it, so every list of visits shows
// patient and visit from one document.
#include "dataModels/patient.h"

struct Vitals {
    QString weight;
    QString height;
    QString bp;
    QString spo2;
    QString pulse;
    QString temperature;
    QUELVO_RECORD(Vitals)
};

// One prescribed medicine; typeId names a MedicineType.
struct Medicine {
    QString typeId;
    QString typeName;
    QString dosageDisplay;
    QString medicine;
    QString dosage;
    QString posology;
    QUELVO_RECORD(Medicine)
};

// The courier dispatch of a visit. Its keys are checked but nothing of it is
// kept, so the record has no fields.
struct Courier {
    QUELVO_RECORD(Courier)
};

struct PrescriptionAndPatient {
    Vitals vitals;
    QString id;
    Patient patientId;
    QString prescriber;
    QString bookedFor;
    std::optional<QString> appType;
    DateTime appDate;
    QString slotId;
    QString entryType;
    QString appStatus;
    QString bookedVia;
    bool isBookingAdjustable = false;
    std::optional<QString> bookingTransactionId;
    QString bookingRemarks;
    QString checkIn;
    QString cabinIn;
    QString cabinOut;
    qint64 checkInNumber = 0;
    bool isFirstApp = false;
    bool isTCheckIn = false;
    bool isSlotBooking = false;
    bool isReviewOnly = false;
    bool isPaymentDone = false;
    bool isMedicinePrinted = false;
    bool isPaymentPrinted = false;
    QString prescriptionMode;
    qint64 medicineDays = 0;
    QString medicineNote;
    QString visitDetails;
    QStringList rubrics;
    QList<Medicine> medicines;
    std::optional<QString> prescribedBy;
    QUELVO_RECORD(PrescriptionAndPatient)
};

QList<PrescriptionAndPatient> prescriptionAndPatientFromMap(rec::Source source);
