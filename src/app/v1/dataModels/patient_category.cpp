/*
 * Reads patient categories from JSON, and also defines how the category inside a member or a
 * payment's member is mapped.
 */
#include "patient_category.h"

namespace v1 {

const rec::Schema<PatientCategory>& PatientCategory::schema()
{
    // Members name this type in their own schemas, so a changed key here changes their JSON too.
    // The limits are numbers, while the start and end times stay text.
    static const rec::Schema<PatientCategory> s{
        rec::field("_id", &PatientCategory::id),
        rec::field("categoryName", &PatientCategory::categoryName),
        rec::field("fullDayLimit", &PatientCategory::fullDayLimit),
        rec::field("fullDayStart", &PatientCategory::fullDayStart),
        rec::field("fullDayEnd", &PatientCategory::fullDayEnd),
        rec::field("halfDayLimit", &PatientCategory::halfDayLimit),
        rec::field("halfDayStart", &PatientCategory::halfDayStart),
        rec::field("halfDayEnd", &PatientCategory::halfDayEnd),
        rec::field("status", &PatientCategory::status),
        rec::field("createdAt", &PatientCategory::createdAt),
        rec::field("updatedAt", &PatientCategory::updatedAt),
    };
    return s;
}

QList<PatientCategory> patientCategoryFromJson(rec::Source source)
{
    return rec::parseList<PatientCategory>(source);
}

} // namespace v1
