/*
 * Checks the dashboard totals and the list of days nested in them. A day is read as a date with
 * time but written as a bare date, so it survives a round trip unchanged only if it was a bare
 * date already. DashboardData reads its days as VisitGraph records, and a fault in one day fails
 * the whole record.
 */
#include "RecordChecks.h"

#include "v1/dataModels/dashboard_data.h"

using namespace recordtest;
using v1::DashboardData;
using v1::VisitGraph;

// The empty date set replaces the default createdAt and updatedAt, which BadDateTextFails would
// look for in the sample.
INSTANTIATE_TEST_SUITE_P(DashboardDataFile, SharedRules,
                         ::testing::Values(withOneParser(v1Shape<DashboardData>("DashboardData", "dashboard_data.json", "", {},
                                                                                {}),
                                                         v1::dashboardDataFromJson),
                                           v1Shape<VisitGraph>("VisitGraph", "dashboard_data.json", "/visitGraph/2", {},
                                                               {"date"})),
                         shapeName);

// The graph's days are written as the calendar date of the held value, in
// the value's own zone, whatever the machine's time zone is.
TEST(VisitGraphRecord, DayIsWrittenAsItsCalendarDate)
{
    // Text with Z or an offset is held in UTC, text without a zone in local time, and the date is
    // taken in that zone. So 01:30 on the 6th at +05:30 gives the 5th. The year 987 keeps its
    // leading zero.
    const struct {
        const char* read;
        const char* written;
    } cases[] = {
        {"2024-03-05T10:30:00.000Z", "2024-03-05"},
        {"2024-03-05", "2024-03-05"},
        {"2024-03-05T23:30:00.000Z", "2024-03-05"}, // already 6 March in Kolkata
        {"2024-03-05T02:00:00Z", "2024-03-05"},     // still 4 March in New York
        {"2024-03-06T01:30:00+05:30", "2024-03-05"}, // the instant is 5 March 20:00 UTC
        {"2024-03-05T23:59:59.999", "2024-03-05"},   // local wall clock
        {"0987-06-01", "0987-06-01"},
        {"20240305T101500", "2024-03-05"},
    };
    for (const auto& c : cases) {
        const VisitGraph day = VisitGraph::fromJson(Json{{"date", c.read}, {"count", 4}});
        const Json written = day.toJson();
        EXPECT_EQ(json::write(written), std::string(R"({"date":")") + c.written + R"(","count":4})") << c.read;
    }
}

TEST(VisitGraphRecord, WrittenDayReadsBackAsLocalMidnight)
{
    // 10:30 UTC becomes 2024-03-05 in the map, so time and zone are gone when it is read again.
    const VisitGraph day = VisitGraph::fromJson(Json{{"date", "2024-03-05T10:30:00.000Z"}, {"count", 4}});
    const VisitGraph back = VisitGraph::fromJson(day.toJson());
    EXPECT_EQ(back.date, DateTime::local(QDate(2024, 3, 5)));
    EXPECT_EQ(back.count, 4);
}

TEST(DashboardDataRecord, WholePaymentsAreHeldAsReal)
{
    Json doc = fixture("dashboard_data.json");
    doc["allPayments"] = 0;
    const DashboardData data = DashboardData::fromJson(doc);
    EXPECT_EQ(data.allPayments, 0.0);
    // Searched as text, since Json finds 0 and 0.0 equal.
    EXPECT_NE(json::write(data.toJson()).find(R"("allPayments":0.0,)"), std::string::npos);
}

TEST(DashboardDataRecord, EmptyGraphAndGraphOrder)
{
    Json doc = fixture("dashboard_data.json");
    const DashboardData full = DashboardData::fromJson(doc);
    ASSERT_EQ(full.visitGraph.size(), 3);
    EXPECT_EQ(full.visitGraph.at(0).date, DateTime::local(QDate(2024, 3, 3)));
    EXPECT_EQ(full.visitGraph.at(2).count, 27);

    doc["visitGraph"] = Json::array();
    const DashboardData empty = DashboardData::fromJson(doc);
    EXPECT_TRUE(empty.visitGraph.isEmpty());
    // An empty list is a value of its own and is not written as null.
    EXPECT_EQ(empty.toJson().at("visitGraph"), Json::array());
}

TEST(DashboardDataRecord, OneBadDayFailsTheWholeRecord)
{
    const Json doc = fixture("dashboard_data.json");
    // No count, a day-first date, a real count, and text in place of an object. The third case
    // relies on json::write keeping 1.0 a real.
    for (const Json& day : {Json{{"date", "2024-03-05"}}, Json{{"date", "05-03-2024"}, {"count", 1}},
                            Json{{"date", "2024-03-05"}, {"count", 1.0}}, Json("2024-03-05")}) {
        Json bad = doc;
        bad["visitGraph"][1] = day;
        EXPECT_THROW(v1::dashboardDataFromJson(json::write(bad)), json::ReadError) << day.dump();
    }
}
