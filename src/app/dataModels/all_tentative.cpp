/*
 * Ties the JSON keys of an expected follow-up to struct members and reads lists of them; the
 * patientInfo entry leads to PatientInfo's own table, so the nested patient is read in the same
 * pass.
 */
#include "dataModels/all_tentative.h"

const rec::Schema<PatientInfo>& PatientInfo::schema()
{
    using R = PatientInfo;
    static const rec::Schema<R> s{
        rec::field("regNo", &R::regNo),
        rec::field("name", &R::name),
        rec::field("favourOf", &R::favourOf),
        rec::field("favourName", &R::favourName),
        rec::field("contact", &R::contact),
        rec::field("whatsapp", &R::whatsapp),
        rec::field("prescriber", &R::prescriber),
        rec::field("profileImage", &R::profileImage),
        rec::field("address", &R::address),
    };
    return s;
}

const rec::Schema<AllTentative>& AllTentative::schema()
{
    using R = AllTentative;
    // Function-local static: built on the first call, even when threads race, and shared by
    // reference afterwards. The service's "_id" lands in a member named id.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("appDate", &R::appDate),
        rec::field("medicineDays", &R::medicineDays),
        rec::field("patientInfo", &R::patientInfo),
        rec::field("tentativeDate", &R::tentativeDate),
    };
    return s;
}

QList<AllTentative> allTentativeFromMap(rec::Source source)
{
    return rec::parseList<AllTentative>(source);
}
