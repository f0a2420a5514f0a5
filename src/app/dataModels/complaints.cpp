/*
 * Reads one patient's complaints and history into a PatientComplaints record, passing both texts
 * on undecoded for the screens to handle.
 */
#include "dataModels/complaints.h"

const rec::Schema<PatientComplaints>& PatientComplaints::schema()
{
    using R = PatientComplaints;
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("complaints", &R::complaints),
        rec::field("history", &R::history),
    };
    return s;
}

PatientComplaints patientComplaintsFromMap(rec::Source source)
{
    return rec::parseOne<PatientComplaints>(source);
}
