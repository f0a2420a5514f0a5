// The patient file: the key contract, and the copy made by writing and reading back.
#include "RecordContract.h"
#include "Shapes.h"
#include "dataModels/patient.h"

#include <gtest/gtest.h>

using namespace contract;
using json::Json;

namespace {

// Checks that patient records survive reading from JSON and writing back. The list file and the
// single-patient file are held to the same set of shapes, then a fixture is read field by field,
// written through toMap and read again. Two more tests change the fixture's document before
// reading, to try a defaulted field and fields that carry free JSON.
FileCase patientFile()
{
    return {"patient.json", true, listReader(&patientFromMap), patientShapes()};
}

} // namespace

TEST(PatientFile, KeyContract)
{
    checkKeyContract(patientFile());
    // The flag goes with the reader: true and listReader for a file that holds a list, false and
    // oneReader for a file that holds one object.
    checkKeyContract({"patient_single.json", false, oneReader(&singlePatientFromMap), patientShapes()});
}

TEST(PatientFile, ReadsFixture)
{
    const QList<Patient> patients = patientFromMap(fixtureText("patient.json"));
    ASSERT_EQ(patients.size(), 2);
    const Patient& p = patients[0];
    EXPECT_EQ(p.id, "65f1a2b3c4d5e6f708192a3b");
    EXPECT_EQ(p.contact.number, "9876543210");
    EXPECT_EQ(p.whatsapp.status, "VERIFIED");
    EXPECT_EQ(p.personalInfo.preferredLanguage, "Hindi");
    EXPECT_EQ(p.billing.priceValue, 500.0);
    EXPECT_EQ(p.billing.dayPrice, 12.5);
    EXPECT_EQ(p.patientType.name, "BASIC CHRONIC");
    EXPECT_EQ(p.patientType.validity, 30);
    EXPECT_EQ(p.dob, DateTime::utc(QDate(1986, 4, 12)));
    EXPECT_EQ(p.tags, Json::array({"65e0aa11bb22cc33dd44ee90", "65e0aa11bb22cc33dd44ee91"}));
    EXPECT_EQ(p.relatives.size(), 1u);
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.value(u"id").toString(), p.id);
    // The second patient has local dates (no zone) and an empty WhatsApp number.
    EXPECT_EQ(patients[1].dob, DateTime::local(QDate(2001, 11, 30)));
    EXPECT_FALSE(patients[1].createdAt.isUtc());
    EXPECT_TRUE(patients[1].whatsapp.number.isEmpty());
}

TEST(PatientFile, CopyThroughToMapEqualsTheOriginalAndKeepsKeyOrder)
{
    const QList<Patient> patients = patientFromMap(fixtureText("patient.json"));
    const std::vector<Shape> shapes = patientShapes();
    Json written = Json::array();
    for (const Patient& p : patients) {
        const Json map = p.toMap();
        const Json text = json::parse(json::write(map)); // the order as it goes out
        // A shape names its place by JSON pointer, and the empty pointer means the whole patient,
        // so nested records are checked for key order too.
        for (const Shape& s : shapes)
            EXPECT_EQ(keysOf(text.at(Json::json_pointer(s.where))), keysOf(s)) << "written keys at \"" << s.where << "\"";
        EXPECT_EQ(Patient::fromMap(map), p);
        written.push_back(map);
    }
    // Through text as well: reals stay reals, dates keep their zone marks.
    const std::string text = json::write(written);
    // Written as 500 it would come back as an integer, so the decimal has to stay in the text.
    EXPECT_NE(text.find("\"priceValue\":500.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"dob\":\"1986-04-12T00:00:00.000Z\""), std::string::npos);
    EXPECT_NE(text.find("\"dob\":\"2001-11-30T00:00:00.000\""), std::string::npos);
    EXPECT_NE(text.find("\"updatedAt\":\"2024-05-20T09:15:00.123456Z\""), std::string::npos);
    EXPECT_EQ(patientFromMap(text), patients);
}

TEST(PatientFile, WhatsappStatusDefaultsToUnverifiedAndTheCopyKeepsIt)
{
    Json doc = loadFixture("patient.json")[0];
    // The text "absent" only selects the branch that erases the key and never enters the document.
    for (const Json& status : {Json(nullptr), Json("absent")}) {
        if (status.is_null())
            doc["whatsapp"]["status"] = nullptr;
        else
            doc["whatsapp"].erase("status");
        const Patient p = Patient::fromMap(doc);
        EXPECT_EQ(p.whatsapp.status, "UNVERIFIED");
        const Json copy = p.toMap();
        // The copy holds the default itself, not the null or the gap it came from.
        EXPECT_EQ(copy["whatsapp"]["status"], "UNVERIFIED");
        EXPECT_EQ(Patient::fromMap(copy), p);
    }
}

TEST(PatientFile, TagsAndRelativesAreWrittenBackUnchanged)
{
    Json doc = loadFixture("patient.json")[0];
    doc["tags"] = Json::array({"t1", 2, 2.5, Json::object({{"k", Json::array({true, nullptr})}})});
    const Patient p = Patient::fromMap(doc);
    // Compared as text because Json equality takes 2 and 2.0 for the same number, which would hide
    // a changed type.
    EXPECT_EQ(json::write(p.toMap()["tags"]), json::write(doc["tags"]));
    EXPECT_EQ(json::write(p.toMap()["relatives"]), json::write(doc["relatives"]));
}
