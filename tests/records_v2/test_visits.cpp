// Visits and the consultation's records: prescription_patient, prescription,
// complaints and media.
#include "RecordContract.h"
#include "Shapes.h"
#include "dataModels/complaints.h"
#include "dataModels/media.h"
#include "dataModels/prescription.h"
#include "dataModels/prescription_patient.h"

#include <gtest/gtest.h>

using namespace contract;
using json::Json;

// Holds the four files of a consultation to their key contracts and reads the fixtures back into
// typed records. A contract lists, for each place in the document, the keys with their kinds and
// marks them kept or checked; kept keys have fields in the record, checked keys are not offered by
// it. Further tests look at optional fields, at complaints text that may or may not be JSON, and
// at the media of one day.
TEST(PrescriptionPatientFile, KeyContract)
{
    // Kind::OptText marks the keys whose fields may hold no value, such as appType and
    // prescribedBy of the walk-in visit in ReadsFixture.
    const std::vector<Key> visit = {
        kept("vitals", Kind::Record),
        checked("courier", Kind::Record),
        kept("_id", Kind::Text),
        kept("patientId", Kind::Record),
        kept("prescriber", Kind::Text),
        kept("bookedFor", Kind::Text),
        kept("appType", Kind::OptText),
        kept("appDate", Kind::Date),
        kept("slotId", Kind::Text),
        kept("entryType", Kind::Text),
        kept("appStatus", Kind::Text),
        checked("bookedBy", Kind::Text),
        kept("bookedVia", Kind::Text),
        checked("bookedById", Kind::Text),
        kept("isBookingAdjustable", Kind::Bool),
        kept("bookingTransactionId", Kind::OptText),
        kept("bookingRemarks", Kind::Text),
        kept("checkIn", Kind::Text),
        kept("cabinIn", Kind::Text),
        kept("cabinOut", Kind::Text),
        kept("checkInNumber", Kind::Whole),
        kept("isFirstApp", Kind::Bool),
        kept("isTCheckIn", Kind::Bool),
        kept("isSlotBooking", Kind::Bool),
        kept("isReviewOnly", Kind::Bool),
        kept("isPaymentDone", Kind::Bool),
        checked("isPharmacyDone", Kind::Bool),
        kept("isMedicinePrinted", Kind::Bool),
        kept("isPaymentPrinted", Kind::Bool),
        checked("isMedicineModifiedAtPayment", Kind::Bool),
        kept("prescriptionMode", Kind::Text),
        checked("pharmacyType", Kind::Text),
        checked("status", Kind::Whole),
        checked("createdAt", Kind::Date),
        checked("updatedAt", Kind::Date),
        kept("medicineDays", Kind::Whole),
        kept("medicineNote", Kind::Text),
        kept("visitDetails", Kind::Text),
        kept("rubrics", Kind::Texts),
        kept("medicines", Kind::Records),
        kept("prescribedBy", Kind::OptText),
    };
    // No courier key is kept, in line with the visit's own courier key being checked only.
    const std::vector<Key> courier = {checked("company", Kind::Text),  checked("number", Kind::Text),
                                      checked("charges", Kind::Text),  checked("dispatch", Kind::Text),
                                      checked("delivery", Kind::Text), checked("remarks", Kind::Text)};
    const std::vector<Key> medicine = {kept("typeId", Kind::Text),   kept("typeName", Kind::Text),
                                       kept("dosageDisplay", Kind::Text), kept("medicine", Kind::Text),
                                       kept("dosage", Kind::Text),   kept("posology", Kind::Text)};
    // The vector type is spelled out because a bare braced list cannot be an operand of +. The
    // patient's shapes are added below /patientId, so the patient inside a visit obeys the same
    // keys as the patient file, and a new patient key is entered in one place.
    checkKeyContract({"prescription_patient.json", true, listReader(&prescriptionAndPatientFromMap),
                      std::vector<Shape>{{"", visit},
                                         {"/vitals", vitalsKeys()},
                                         {"/courier", courier, false},
                                         {"/medicines/1", medicine}}
                          + patientShapes("/patientId")});
}

TEST(PrescriptionPatientFile, ReadsFixture)
{
    const QList<PrescriptionAndPatient> visits = prescriptionAndPatientFromMap(fixtureText("prescription_patient.json"));
    ASSERT_EQ(visits.size(), 2);
    const PrescriptionAndPatient& walkIn = visits[0];
    EXPECT_EQ(walkIn.entryType, "DIRECT");
    // A walk-in has no appType, booking transaction or prescribedBy, and the fields must say so by
    // holding no value, not an empty text.
    EXPECT_FALSE(walkIn.appType.has_value());
    EXPECT_FALSE(walkIn.bookingTransactionId.has_value());
    EXPECT_FALSE(walkIn.prescribedBy.has_value());
    EXPECT_EQ(walkIn.checkInNumber, 3);
    EXPECT_EQ(walkIn.patientId.name, "Gurpreet Singh");
    EXPECT_TRUE(walkIn.rubrics.isEmpty());

    const PrescriptionAndPatient& booked = visits[1];
    EXPECT_EQ(booked.id, "6660a1b2c3d4e5f607182931");
    // An optional without a value is unequal to every text, so this also proves that one is
    // present.
    EXPECT_EQ(booked.appType, "65e0aa11bb22cc33dd44ee50");
    EXPECT_EQ(booked.appDate, DateTime::utc(QDate(2024, 6, 5)));
    EXPECT_EQ(booked.slotId, "1030_1045");
    EXPECT_EQ(booked.checkInNumber, 7);
    EXPECT_EQ(booked.vitals.bp, "128/84");
    EXPECT_EQ(booked.rubrics, QStringList({"Extremities - pain - joints - morning", "Sleep - restless"}));
    ASSERT_EQ(booked.medicines.size(), 2);
    EXPECT_EQ(booked.medicines[0].medicine, "Rhus Tox 200");
    EXPECT_EQ(booked.medicines[1].posology, "BD");
    EXPECT_EQ(booked.patientId.regNo, "BC-1024");
    EXPECT_EQ(booked.prescribedBy, "65e0aa11bb22cc33dd44ef10");
    // The screens read these by name.
    EXPECT_EQ(booked.value(u"id").toString(), booked.id);
    EXPECT_EQ(booked.value(u"slotId").toString(), "1030_1045");
    EXPECT_TRUE(booked.value(u"appDate").toDateTime().isValid());
}

TEST(PrescriptionFile, KeyContract)
{
    checkKeyContract({"prescription.json", true, listReader(&prescriptionFromMap),
                      {{"",
                        {kept("vitals", Kind::Record), kept("_id", Kind::Text), kept("bookedFor", Kind::Text),
                         kept("appDate", Kind::Date), kept("slotId", Kind::Text), kept("bookingRemarks", Kind::Text)}},
                       {"/vitals", vitalsKeys()}}});
    const QList<Prescription> list = prescriptionFromMap(fixtureText("prescription.json"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].vitals.pulse, "80");
    // The time of day is part of the value: 04:30 UTC here, while the booked visit above falls on
    // midnight.
    EXPECT_EQ(list[1].appDate, DateTime::utc(QDate(2024, 6, 12), QTime(4, 30)));
}

TEST(ComplaintsFile, KeyContract)
{
    checkKeyContract({"complaints.json", false, oneReader(&patientComplaintsFromMap),
                      {{"", {kept("_id", Kind::Text), kept("complaints", Kind::Text), kept("history", Kind::Text)}}}});
    const PatientComplaints c = patientComplaintsFromMap(fixtureText("complaints.json"));
    // The complaints field is one text that itself holds JSON, a list whose first item carries
    // insert. The reader hands it over as text, and parsing is left to whoever uses the field.
    EXPECT_EQ(json::parse(c.complaints.toStdString())[0]["insert"], "Pain in knees on waking\n");
}

TEST(ComplaintsFile, PlainTextComplaintsAreKeptUnchanged)
{
    Json doc = loadFixture("complaints.json");
    // The open brace makes this text invalid as JSON, so a reader that tried to parse the field
    // would fail or change it here.
    doc["complaints"] = "knee pain, worse in cold {not json";
    EXPECT_EQ(patientComplaintsFromMap(json::write(doc)).complaints, "knee pain, worse in cold {not json");
}

TEST(MediaFile, KeyContract)
{
    checkKeyContract({"media.json", true, listReader(&mediaFromMap),
                      {{"",
                        {kept("_id", Kind::Text), checked("patientId", Kind::Text), kept("mediaDate", Kind::Date),
                         kept("profileImage", Kind::Text), kept("remarks", Kind::Text), checked("entryType", Kind::Text),
                         checked("status", Kind::Whole)}}}});
}

TEST(MediaFile, MediaOfOneDayAreGroupedByTheScreens)
{
    const QList<Media> media = mediaFromMap(fixtureText("media.json"));
    ASSERT_EQ(media.size(), 2);
    EXPECT_EQ(media[0].profileImage, "1717570000123.png");
    // The day is built by hand from the first item's date and the whole list; nothing here sorts
    // or splits the media by date.
    const MediaCombo day{media[0].mediaDate, media};
    // By name a date comes out as a QDateTime, so the expected value is converted to one before
    // comparing.
    EXPECT_EQ(day.value(u"mediaDate").toDateTime(), media[0].mediaDate.toLocalQDateTime());
    EXPECT_EQ(day.value(u"mediaItems").toList().size(), 2);
    // Items arrive as maps in the order of the list, so index 1 is the second media record.
    EXPECT_EQ(day.value(u"mediaItems").toList()[1].toMap()["remarks"], "After two months");
}
