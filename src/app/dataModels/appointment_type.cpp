/*
 * Maps the service's appointment types onto AppointmentType records through one flat key table,
 * which the list reader uses for each entry.
 */
#include "dataModels/appointment_type.h"

const rec::Schema<AppointmentType>& AppointmentType::schema()
{
    using R = AppointmentType;
    // Staff and patient bookings each have their own trio of keys: offered or not, fee, and
    // whether the fee counts in the total. The names differ by one word, so a swapped member
    // pointer would still compile. Each key is bound separately, so the table sets no rule between
    // minBeforeHours and maxBeforeHours. status has no member.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("name", &R::name),
        rec::field("appointmentFormat", &R::appointmentFormat),
        rec::field("minBeforeHours", &R::minBeforeHours),
        rec::field("maxBeforeHours", &R::maxBeforeHours),
        rec::field("isForBookedByStaff", &R::isForBookedByStaff),
        rec::field("bookedByStaffFee", &R::bookedByStaffFee),
        rec::field("isAdjustBookedByStaffFeeInTotal", &R::isAdjustBookedByStaffFeeInTotal),
        rec::field("isForBookedByPatient", &R::isForBookedByPatient),
        rec::field("bookedByPatientFee", &R::bookedByPatientFee),
        rec::field("isAdjustBookedByPatientFeeInTotal", &R::isAdjustBookedByPatientFeeInTotal),
        rec::field("isForAcute", &R::isForAcute),
        rec::field("isForBasicChronic", &R::isForBasicChronic),
        rec::field("isForAdvanceChronic", &R::isForAdvanceChronic),
        rec::field("isForNri", &R::isForNri),
        rec::field("isForGeneral", &R::isForGeneral),
        rec::field("isForTemporary", &R::isForTemporary),
        rec::field("remarks", &R::remarks),
        rec::checked<qint64>("status"),
    };
    return s;
}

QList<AppointmentType> appointmentTypeFromMap(rec::Source source)
{
    return rec::parseList<AppointmentType>(source);
}
