/*
 * Builds the key lists of records that recur inside larger documents, so that a change to such a
 * record is made in one place. The list functions return bare keys with no place attached, and the
 * caller decides where in a document they apply. patientShapes joins several of them into places
 * relative to the patient and lets under() put the caller's base in front. Results are returned by
 * value, so a caller can add to one without affecting another test.
 */
#pragma once
// Key tables of the shapes that several documents carry, in the order the
// service documents them.
#include "RecordContract.h"

namespace contract {

// Used for the charges document and for a patient's nested patientType. The order counts too: a
// test compares it with the order of the written keys.
inline std::vector<Key> preClinicChargesKeys()
{
    return {kept("_id", Kind::Text),         kept("name", Kind::Text),           kept("consultation", Kind::Real),
            kept("validity", Kind::Whole),   kept("reConsultation", Kind::Real), kept("medicineDays", Kind::Whole),
            kept("medicineCharges", Kind::Real), kept("visitCharges", Kind::Real), kept("series", Kind::Text),
            kept("useForAlphaContinuous", Kind::Text)};
}

inline std::vector<Key> contactKeys()
{
    return {kept("countryCode", Kind::Text), kept("number", Kind::Text)};
}

// Covers the patient's top level only; what a Record key holds is checked through a shape of its
// own in patientShapes.
inline std::vector<Key> patientKeys()
{
    return {kept("contact", Kind::Record),     kept("whatsapp", Kind::Record),  kept("personalInfo", Kind::Record),
            kept("billing", Kind::Record),     kept("_id", Kind::Text),         kept("patientType", Kind::Record),
            kept("regNo", Kind::Text),         kept("name", Kind::Text),        kept("favourOf", Kind::Text),
            kept("favourName", Kind::Text),    kept("dob", Kind::Date),         kept("tags", Kind::Values),
            kept("prescriber", Kind::Text),    kept("address", Kind::Text),     kept("courierAddress", Kind::Text),
            kept("relatives", Kind::Values),   kept("profileLink", Kind::Text), kept("profileImage", Kind::Text),
            kept("status", Kind::Whole),       kept("createdAt", Kind::Date),   kept("updatedAt", Kind::Date)};
}

// The patient and its nested records, at `base` inside a document.
inline std::vector<Shape> patientShapes(const std::string& base = "")
{
    // With base "/patientId", "/contact" becomes "/patientId/contact" and "" becomes "/patientId".
    // The explicit true before "UNVERIFIED" is needed because Shape is filled by position.
    return under(base,
                 {
                     Shape{"", patientKeys()},
                     Shape{"/contact", contactKeys()},
                     Shape{"/whatsapp",
                           {kept("countryCode", Kind::Text), kept("number", Kind::Text), kept("status", Kind::DefaultText)},
                           true,
                           "UNVERIFIED"},
                     Shape{"/personalInfo",
                           {kept("email", Kind::Text), kept("tehsil", Kind::Text), kept("district", Kind::Text),
                            kept("occupation", Kind::Text), kept("bloodGp", Kind::Text), kept("marital", Kind::Text),
                            kept("preferredLanguage", Kind::Text)}},
                     Shape{"/billing",
                           {kept("priceHead", Kind::Text), kept("priceValue", Kind::Real), kept("discount", Kind::Real),
                            kept("dayPrice", Kind::Real)}},
                     Shape{"/patientType", preClinicChargesKeys()},
                 });
}

inline std::vector<Key> vitalsKeys()
{
    return {kept("weight", Kind::Text), kept("height", Kind::Text), kept("bp", Kind::Text),
            kept("spo2", Kind::Text),   kept("pulse", Kind::Text),  kept("temperature", Kind::Text)};
}

// These keys belong to one list element, so callers place them at an index such as
// "/calculationFactors/0".
inline std::vector<Key> calculationFactorsKeys()
{
    return {kept("title", Kind::Text), kept("amount", Kind::Real), kept("symbol", Kind::Text), kept("remarks", Kind::Text)};
}

} // namespace contract
