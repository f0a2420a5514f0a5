// Views and screen code read some fields of records by name alone, through the
// generic list model (a delegate's `model.<name>`) or a record's value(name).
#include "RecordContract.h"
#include "dataModels/all_tentative.h"
#include "dataModels/biz_calendar.h"
#include "dataModels/biz_info.h"
#include "dataModels/biz_staff.h"
#include "dataModels/clipboard.h"
#include "dataModels/media.h"
#include "dataModels/patient.h"
#include "dataModels/prescription.h"
#include "dataModels/prescription_patient.h"
#include "dataModels/schedule.h"
#include "json/RecordListModel.h"

#include <gtest/gtest.h>

using namespace contract;

namespace {

// Guards the names that views look up at run time, where the compiler would not notice a renamed
// field. Each case fills a generic list model from typed records, then reads the listed names
// through the role, through value(row, name) and through the map of the whole row, and expects the
// same answer from all three. A second test names keys of the visit file that must not turn up as
// roles.
struct NamedReads {
    const char* what;
    std::function<void(RecordListModel&)> load; // fills the model from a fixture
    QStringList names;
};

// T has to be named by the caller, since it appears only in the body. The fixture is read when the
// returned function runs, not when the table of cases is built.
template <class T, class Parse>
std::function<void(RecordListModel&)> loader(Parse parse, const char* fixture)
{
    return [parse, fixture](RecordListModel& m) { m.setRecords<T>(parse(fixtureText(fixture))); };
}

// For records that do not come straight from a list file, such as the single business or one day
// of a schedule. The lambda keeps its own copy of the list.
template <class T>
std::function<void(RecordListModel&)> loaderOf(QList<T> records)
{
    return [records](RecordListModel& m) { m.setRecords<T>(records); };
}

} // namespace

TEST(ReadsByName, ListedFieldsAreRolesOfTheListModel)
{
    const BizInfo biz = bizInfoFromMap(fixtureText("biz_info.json"));
    const QList<Media> media = mediaFromMap(fixtureText("media.json"));
    const Schedule schedule = singleScheduleFromMap(fixtureText("schedule_single.json"));
    const std::vector<NamedReads> cases = {
        {"patient", loader<Patient>(&patientFromMap, "patient.json"), {"id"}},
        {"visit", loader<PrescriptionAndPatient>(&prescriptionAndPatientFromMap, "prescription_patient.json"),
         {"id", "appDate", "slotId"}},
        {"prescription", loader<Prescription>(&prescriptionFromMap, "prescription.json"), {"appDate"}},
        {"media", loader<Media>(&mediaFromMap, "media.json"), {"mediaDate"}},
        {"media of a day", loaderOf(QList<MediaCombo>{{media[0].mediaDate, media}}), {"mediaDate"}},
        {"business", loaderOf(QList<BizInfo>{biz}), {"id"}},
        {"staff", loader<BizStaff>(&bizStaffFromMap, "biz_staff.json"), {"staffName"}},
        {"access level", loader<BizAccessLevel>(&bizAccessLevelFromMap, "biz_access_level.json"), {"accessName"}},
        {"calendar day", loader<BizCalendar>(&bizCalendarFromMap, "biz_calendar.json"), {"entryDate", "entryStatus"}},
        {"template", loader<Clipboard>(&clipboardFromMap, "clipboard.json"),
         {"clipBody", "isUseOnRegister", "isUseOnPrescription", "isUseOnPrescriptionExists"}},
        {"time window", loaderOf(schedule.monday), {"endTime", "isEnabled"}},
        {"follow-up", loader<AllTentative>(&allTentativeFromMap, "all_tentative.json"), {"appDate"}},
    };
    for (const NamedReads& c : cases) {
        RecordListModel model;
        c.load(model);
        ASSERT_GT(model.count(), 0) << c.what;
        const QHash<int, QByteArray> roles = model.roleNames();
        for (const QString& name : c.names) {
            // Finds the role number by its name; -1 stands for a name the record does not offer.
            const int role = roles.key(name.toLatin1(), -1);
            ASSERT_NE(role, -1) << c.what << ": no role " << name.toStdString();
            // The last row is read, so the last record of each fixture needs a value for the
            // listed names.
            const QVariant v = model.data(model.index(model.count() - 1), role);
            EXPECT_TRUE(v.isValid() && !v.isNull()) << c.what << ": " << name.toStdString();
            EXPECT_EQ(model.value(model.count() - 1, name), v) << c.what << ": " << name.toStdString();
            EXPECT_EQ(model.get(model.count() - 1).value(name), v) << c.what << ": " << name.toStdString();
        }
    }
}

TEST(ReadsByName, TheDocumentIdIsIdAndCheckedKeysAreNotOffered)
{
    RecordListModel model;
    model.setRecords<PrescriptionAndPatient>(prescriptionAndPatientFromMap(fixtureText("prescription_patient.json")));
    const QList<QByteArray> roles = model.roleNames().values();
    EXPECT_TRUE(roles.contains("id"));
    EXPECT_FALSE(roles.contains("_id"));
    // test_visits.cpp marks these same keys as checked: the file has them, but the record offers
    // no field for them.
    for (const char* notKept : {"courier", "bookedBy", "bookedById", "isPharmacyDone", "pharmacyType", "status", "createdAt"})
        EXPECT_FALSE(roles.contains(notKept)) << notKept;
    EXPECT_EQ(model.value(1, "id"), QVariant("6660a1b2c3d4e5f607182931"));
    // The nested patient comes out as a map, so its own fields can be reached by name as well.
    EXPECT_EQ(model.value(1, "patientId").toMap().value("regNo"), QVariant("BC-1024"));
}
