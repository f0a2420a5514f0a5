#pragma once
// A kind of appointment: its format, booking window, booking fees and the
// patient types it is offered for.
#include "json/Record.h"

struct AppointmentType {
    QString id;
    QString name;
    QString appointmentFormat; // "WITH_MEDICINE" or "WITHOUT_MEDICINE" (review only)
    qint64 minBeforeHours = 0;
    qint64 maxBeforeHours = 0;
    bool isForBookedByStaff = false;
    double bookedByStaffFee = 0;
    bool isAdjustBookedByStaffFeeInTotal = false;
    bool isForBookedByPatient = false;
    double bookedByPatientFee = 0;
    bool isAdjustBookedByPatientFeeInTotal = false;
    bool isForAcute = false;
    bool isForBasicChronic = false;
    bool isForAdvanceChronic = false;
    bool isForNri = false;
    bool isForGeneral = false;
    bool isForTemporary = false;
    QString remarks;
    QUELVO_RECORD(AppointmentType)
};

QList<AppointmentType> appointmentTypeFromMap(rec::Source source);
