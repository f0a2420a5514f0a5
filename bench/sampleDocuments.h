/*
 * Builds JSON documents purely from an index: no state is kept between calls, so the same index
 * gives the same document again, in any order. A visit nests the whole patient document of its own
 * index, so a change to the patient's fields also changes the size and shape of the visits. Most
 * values are fixed text; the index goes into ids, names and numbers, and its remainders switch a
 * few fields between filled, empty and null.
 */
#pragma once
// Realistic service documents for the benchmarks: a patient and a visit of a
// Punjab clinic, numbered so that every document of a page differs.
#include "json/Json.h"

#include <string>

namespace benchdocs {

using json::Json;

// Expects i from 0 to 9999. Within that range the ids keep one length and stay distinct.
inline Json patientDocument(int i)
{
    // Plain, unpadded index for the readable fields; the phone numbers and the id add an offset
    // instead, to hold their width.
    const std::string n = std::to_string(i);
    // The offsets fix the digit count: i = 7 gives the number 9876510007 and an id ending in
    // 90007, 24 characters long. From i = 10000 the id's sum has six digits and the id grows to
    // 25. The two WhatsApp conditions are independent: i = 3 has an empty number yet is VERIFIED,
    // i = 6 an empty number and UNVERIFIED.
    return Json{
        {"contact", {{"countryCode", "91"}, {"number", "98765" + std::to_string(10000 + i)}}},
        {"whatsapp", {{"countryCode", "91"}, {"number", i % 3 ? "98765" + std::to_string(10000 + i) : ""}, {"status", i % 2 ? "VERIFIED" : "UNVERIFIED"}}},
        {"personalInfo",
         {{"email", "patient" + n + "@example.in"},
          {"tehsil", "Kharar"},
          {"district", "Mohali"},
          {"occupation", "Teacher"},
          {"bloodGp", "B+"},
          {"marital", "Married"},
          {"preferredLanguage", "Hindi"}}},
        {"billing", {{"priceHead", "consultation"}, {"priceValue", 500}, {"discount", 10}, {"dayPrice", 12.5}}},
        {"_id", "65f1a2b3c4d5e6f7081" + std::to_string(90000 + i)},
        {"patientType",
         {{"_id", "65e0aa11bb22cc33dd44ee01"},
          {"name", "BASIC CHRONIC"},
          {"consultation", 500},
          {"validity", 30},
          {"reConsultation", 250},
          {"medicineDays", 15},
          {"medicineCharges", 300.5},
          {"visitCharges", 100},
          {"series", "NUMERIC_CONTINUOUS"},
          {"useForAlphaContinuous", ""}}},
        {"regNo", "BC-" + n},
        {"name", "Patient Name " + n},
        {"favourOf", "S/O"},
        {"favourName", "Father Name " + n},
        {"dob", "1986-04-12T00:00:00.000Z"},
        {"tags", Json::array({"65e0aa11bb22cc33dd44ee90"})},
        {"prescriber", "65e0aa11bb22cc33dd44ef10"},
        {"address", "House " + n + ", Sector 4, Kharar"},
        {"courierAddress", ""},
        {"relatives", Json::array()},
        {"profileLink", ""},
        {"profileImage", "1710312345678.jpeg"},
        {"status", 1},
        {"createdAt", "2024-03-13T06:45:12.345Z"},
        {"updatedAt", "2024-06-02T10:30:00.000Z"},
        {"__v", 0},
    };
}

// The nested patient takes the same i, so its range applies here too.
inline Json visitDocument(int i)
{
    const std::string n = std::to_string(i);
    // Built once and placed twice in "medicines", so both entries of a visit are equal.
    const Json medicine = {{"typeId", "65e0aa11bb22cc33dd44ee70"}, {"typeName", "Dilution"}, {"dosageDisplay", "Drops"},
                           {"medicine", "Rhus Tox 200"}, {"dosage", "4"}, {"posology", "TDS"}};
    // "appType" is null for every fourth index, such as 0, 4 and 8. Both branches are wrapped in
    // Json because a bare literal and nullptr would share the type const char*, losing the JSON
    // null. "checkInNumber" runs from 0 to 79 and then repeats, so visits 5 and 85 both have 5;
    // only the id tells visits apart reliably.
    return Json{
        {"vitals", {{"weight", "64 kg"}, {"height", "162 cm"}, {"bp", "128/84"}, {"spo2", "98"}, {"pulse", "76"}, {"temperature", "98.4"}}},
        {"courier", {{"company", ""}, {"number", ""}, {"charges", "0"}, {"dispatch", ""}, {"delivery", ""}, {"remarks", ""}}},
        {"_id", "6660a1b2c3d4e5f6071" + std::to_string(80000 + i)},
        {"patientId", patientDocument(i)},
        {"prescriber", "65e0aa11bb22cc33dd44ef10"},
        {"bookedFor", "65e0aa11bb22cc33dd44ef10"},
        {"appType", i % 4 ? Json("65e0aa11bb22cc33dd44ee50") : Json(nullptr)},
        {"appDate", "2024-06-05T00:00:00.000Z"},
        {"slotId", "1030_1045"},
        {"entryType", "PLANNED"},
        {"appStatus", "CHECKOUT"},
        {"bookedBy", "Reception Desk"},
        {"bookedVia", "RECEPTION"},
        {"bookedById", "65e0aa11bb22cc33dd44ef20"},
        {"isBookingAdjustable", true},
        {"bookingTransactionId", "6660a1b2c3d4e5f607182990"},
        {"bookingRemarks", "Prefers morning slot"},
        {"checkIn", "2024-06-05 05:02:11"},
        {"cabinIn", "2024-06-05 05:20:40"},
        {"cabinOut", "2024-06-05 05:31:02"},
        {"checkInNumber", i % 80},
        {"isFirstApp", false},
        {"isTCheckIn", false},
        {"isSlotBooking", true},
        {"isReviewOnly", false},
        {"isPaymentDone", true},
        {"isPharmacyDone", false},
        {"isMedicinePrinted", true},
        {"isPaymentPrinted", false},
        {"isMedicineModifiedAtPayment", false},
        {"prescriptionMode", "VISITING"},
        {"pharmacyType", "CLINIC"},
        {"status", 1},
        {"createdAt", "2024-06-01T11:00:00.000Z"},
        {"updatedAt", "2024-06-05T05:31:02.000Z"},
        {"medicineDays", 15},
        {"medicineNote", "Avoid coffee and raw onion"},
        {"visitDetails", "Joint pain better; sleep improved. Visit " + n},
        {"rubrics", Json::array({"Extremities - pain - joints - morning", "Sleep - restless"})},
        {"medicines", Json::array({medicine, medicine})},
        {"prescribedBy", "65e0aa11bb22cc33dd44ef10"},
    };
}

} // namespace benchdocs
