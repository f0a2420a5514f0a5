/*
 * Reads the kinds of medicine, with their display text and count, into MedicineType records;
 * status is named in the table but not kept.
 */
#include "dataModels/medicine_type.h"

const rec::Schema<MedicineType>& MedicineType::schema()
{
    using R = MedicineType;
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("name", &R::name),
        rec::field("dosageDisplay", &R::dosageDisplay),
        rec::field("displayCount", &R::displayCount),
        rec::checked<qint64>("status"),
    };
    return s;
}

QList<MedicineType> medicineTypeFromMap(rec::Source source)
{
    return rec::parseList<MedicineType>(source);
}
