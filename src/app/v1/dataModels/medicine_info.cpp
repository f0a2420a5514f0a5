/*
 * Reads the medicine vocabulary from JSON into a flat list. The kinds of value are not separated
 * here, so a caller filters on valueType.
 */
#include "medicine_info.h"

namespace v1 {

const rec::Schema<MedicineInfo>& MedicineInfo::schema()
{
    // materiaRemarks is the one key with a fallback, an empty string. The CabinMedicine copy
    // inside a visit has the same members except this one.
    static const rec::Schema<MedicineInfo> s{
        rec::field("_id", &MedicineInfo::id),
        rec::field("valueType", &MedicineInfo::valueType),
        rec::field("valueName", &MedicineInfo::valueName),
        rec::field("cabinDataAbbreviation", &MedicineInfo::cabinDataAbbreviation),
        rec::withDefault("materiaRemarks", &MedicineInfo::materiaRemarks, QString()),
        rec::field("cabinDataHindi", &MedicineInfo::cabinDataHindi),
        rec::field("cabinDataPunjabi", &MedicineInfo::cabinDataPunjabi),
        rec::field("cabinDataEnglish", &MedicineInfo::cabinDataEnglish),
        rec::field("status", &MedicineInfo::status),
        rec::field("createdAt", &MedicineInfo::createdAt),
        rec::field("updatedAt", &MedicineInfo::updatedAt),
    };
    return s;
}

QList<MedicineInfo> medicineInfoFromJson(rec::Source source)
{
    return rec::parseList<MedicineInfo>(source);
}

} // namespace v1
