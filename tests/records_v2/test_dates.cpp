// Date-times keep the wall clock and the zone mark they were read with, and
// are written back in one fixed form; only the value offered to views is
// converted to local time. Run under several time zones.
#include "RecordContract.h"
#include "dataModels/patient.h"
#include "dataModels/prescription_patient.h"

#include <gtest/gtest.h>

using json::Json;

TEST(RecordDates, ReadAndWrittenBackInTheFixedForm)
{
    struct Case {
        const char* text;
        const char* written; // nullptr: the read fails
        bool utc;
    };
    const Case cases[] = {
        {"2024-03-05", "2024-03-05T00:00:00.000", false},
        {"2024-03-05 10:30:00", "2024-03-05T10:30:00.000", false},
        {"2024-03-05T10:30:00.000Z", "2024-03-05T10:30:00.000Z", true},
        {"2024-03-05T10:30:00+05:30", "2024-03-05T05:00:00.000Z", true},
        {"20240305T103000,5z", "2024-03-05T10:30:00.500Z", true},
        {"2024-03-05T10:30:00.1234567", "2024-03-05T10:30:00.123456", false},
        {"05-03-2024", nullptr, false},
        {"2024-03-05T", nullptr, false},
    };
    const Json fixture = contract::loadFixture("patient.json")[0];
    for (const Case& c : cases) {
        Json doc = fixture;
        doc["dob"] = c.text;
        if (!c.written) {
            EXPECT_THROW(Patient::fromMap(doc), json::ReadError) << c.text;
            continue;
        }
        const Patient p = Patient::fromMap(doc);
        EXPECT_EQ(p.dob.isUtc(), c.utc) << c.text;
        EXPECT_EQ(p.toMap()["dob"], c.written) << c.text;
        EXPECT_EQ(Patient::fromMap(p.toMap()), p) << c.text;
    }
}

TEST(RecordDates, ViewsSeeLocalTime)
{
    Json doc = contract::loadFixture("patient.json")[0];
    doc["dob"] = "2024-03-05 10:30:00";
    doc["createdAt"] = "2024-03-05T10:30:00.000Z";
    const Patient p = Patient::fromMap(doc);
    // A local date-time is shown with exactly its fields, in any zone.
    EXPECT_EQ(p.value(u"dob").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    // An instant is shown in the local zone.
    const QDateTime shown = p.value(u"createdAt").toDateTime();
    EXPECT_EQ(shown.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(shown, QDateTime(QDate(2024, 3, 5), QTime(10, 30), Qt::UTC));
    EXPECT_EQ(shown.toString("HH:mm"), QDateTime(QDate(2024, 3, 5), QTime(10, 30), Qt::UTC).toLocalTime().toString("HH:mm"));
}

TEST(RecordDates, VisitDayReadByName)
{
    const QList<PrescriptionAndPatient> visits = prescriptionAndPatientFromMap(contract::fixtureText("prescription_patient.json"));
    ASSERT_FALSE(visits.isEmpty());
    const PrescriptionAndPatient& v = visits[0];
    EXPECT_EQ(v.value(u"appDate").toDateTime(), v.appDate.toLocalQDateTime());
    EXPECT_EQ(v.value(u"appDate").toDateTime().toUTC(), v.appDate.toQDateTime().toUTC());
}
