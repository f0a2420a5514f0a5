/*
 * Maps the charges of a patient type to their JSON keys, in one table that serves both reading the
 * list and writing the record back inside a patient.
 */
#include "dataModels/pre_clinic_charges.h"

const rec::Schema<PreClinicCharges>& PreClinicCharges::schema()
{
    using R = PreClinicCharges;
    // A key renamed or dropped here also changes what is written back with the patient.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("name", &R::name),
        rec::field("consultation", &R::consultation),
        rec::field("validity", &R::validity),
        rec::field("reConsultation", &R::reConsultation),
        rec::field("medicineDays", &R::medicineDays),
        rec::field("medicineCharges", &R::medicineCharges),
        rec::field("visitCharges", &R::visitCharges),
        rec::field("series", &R::series),
        rec::field("useForAlphaContinuous", &R::useForAlphaContinuous),
    };
    return s;
}

QList<PreClinicCharges> preClinicChargesFromMap(rec::Source source)
{
    return rec::parseList<PreClinicCharges>(source);
}
