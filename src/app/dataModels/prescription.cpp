/*
 * Reads visit documents down to vitals, booking and slot; the Vitals record and its schema come
 * from prescription_patient, so a change there reaches this view too.
 */
#include "dataModels/prescription.h"

const rec::Schema<Prescription>& Prescription::schema()
{
    using R = Prescription;
    static const rec::Schema<R> s{
        rec::field("vitals", &R::vitals),
        rec::field("_id", &R::id),
        rec::field("bookedFor", &R::bookedFor),
        rec::field("appDate", &R::appDate),
        rec::field("slotId", &R::slotId),
        rec::field("bookingRemarks", &R::bookingRemarks),
    };
    return s;
}

QList<Prescription> prescriptionFromMap(rec::Source source)
{
    return rec::parseList<Prescription>(source);
}
