// The checks of a day's time windows before they are saved, and the range
// check of a new patient series.
#include "dynamicFiles/scheduleManager/ScheduleManagerController.h"
#include "modules/_master/patientSeries/PatientSeriesController.h"

#include <gtest/gtest.h>

namespace {

using W = ScheduleManagerController::Window;

// One day as typed in, with the expected outcome. The rows keep the order of entry, which need not
// be the order of time, and a slot length of 0 turns the divisibility check off.
struct Case {
    const char* name;
    QList<W> rows;
    qint64 minutesPerSlot;
    const char* warning;  // "" when the day passes
    const char* windows;  // the windows sent, when it passes
};

} // namespace

TEST(ScheduleChecks, WindowsOfADay)
{
    // Touching windows are no overlap: an end at 10:00 meets a start at 10:00. Overlap is looked
    // for between all rows and not only neighbours: 11:45 lies inside 09:00 - 12:00 two rows
    // earlier. 09:00 - 10:10 is 70 minutes, which leaves 10 when divided by 15.
    const Case cases[] = {
        {"touching windows pass", {{"09:00", "10:00", true}, {"10:00", "11:00", false}}, 15, "",
            R"([{"startTime":"09:00","endTime":"10:00","isEnabled":true},{"startTime":"10:00","endTime":"11:00","isEnabled":false}])"},
        {"overlapping windows", {{"09:00", "10:30", true}, {"10:00", "11:00", true}}, 15, "Overlapping Slots Found.", ""},
        {"overlap of the first and the last", {{"09:00", "12:00", true}, {"14:00", "15:00", true}, {"11:45", "12:15", true}}, 15,
            "Overlapping Slots Found.", ""},
        {"not divisible by the slot", {{"09:00", "10:10", true}}, 15, "Diff between 09:00 - 10:10 should be divisible by 15.", ""},
        {"no slot length skips the check", {{"09:00", "10:10", true}}, 0, "",
            R"([{"startTime":"09:00","endTime":"10:10","isEnabled":true}])"},
        {"end equal to start passes", {{"09:00", "09:00", true}}, 15, "",
            R"([{"startTime":"09:00","endTime":"09:00","isEnabled":true}])"},
        {"end before start", {{"11:00", "10:00", true}}, 15, "11:00 can not be greater than 10:00.", ""},
        {"the first failing row stops the checks", {{"09:00", "09:50", true}, {"12:00", "11:00", true}}, 20,
            "Diff between 09:00 - 09:50 should be divisible by 20.", ""},
        {"order is checked before the slot length", {{"10:10", "09:00", true}}, 15, "10:10 can not be greater than 09:00.", ""},
        {"sent sorted by start time", {{"17:00", "20:00", false}, {"09:30", "13:30", true}}, 30, "",
            R"([{"startTime":"09:30","endTime":"13:30","isEnabled":true},{"startTime":"17:00","endTime":"20:00","isEnabled":false}])"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure. EXPECT goes on after one, so a single run reports all
        // failing cases.
        SCOPED_TRACE(c.name);
        const auto checked = ScheduleManagerController::checkWindows(c.rows, c.minutesPerSlot);
        EXPECT_EQ(checked.warning.toStdString(), c.warning);
        // A refused day is judged by its warning alone. The expected text is parsed and written
        // again, so spacing in the table does not matter.
        if (*c.warning == '\0') {
            EXPECT_EQ(checked.windows.dump(), json::Json::parse(c.windows).dump());
        }
    }
}

// The index is written without padding, so row 12 reads "_12_".
TEST(ScheduleChecks, FieldNamesJoinPrefixIndexAndDay)
{
    EXPECT_EQ(ScheduleManagerController::fieldName("startTime_", 0, "Monday").toStdString(), "startTime_0_Monday");
    EXPECT_EQ(ScheduleManagerController::fieldName("isEnabled_", 12, "Sunday").toStdString(), "isEnabled_12_Sunday");
}

// The end has to be strictly above the start: from 100, the smallest end accepted is 101.
TEST(SeriesRange, NewSeriesEndsAboveItsStart)
{
    const char* refused = "Limit from cannot less than or equal to till.";
    EXPECT_EQ(PatientSeriesController::rangeError(100, "100").toStdString(), refused);
    EXPECT_EQ(PatientSeriesController::rangeError(100, "99").toStdString(), refused);
    EXPECT_EQ(PatientSeriesController::rangeError(100, "").toStdString(), refused); // absent counts as 0
    EXPECT_EQ(PatientSeriesController::rangeError(100, "101").toStdString(), "");
    // Twenty nines are more than 64 bits can hold. They get a message of their own and are not
    // compared as a wrapped number.
    EXPECT_EQ(PatientSeriesController::rangeError(0, "99999999999999999999").toStdString(), "Number is too large.");
}
