// The sample professional clinic's calendar, weekly schedules and patient
// number series: the calendar listed from today on and extended a year at a
// time from a weekly pattern, single days switched, the schedule of the
// clinic and of each prescriber read and changed a day at a time, and the
// alphanumeric reset series with the three continuous counters. Changes are
// kept in memory; the calendar lives in the start-up records, so the
// app-wide calendar list sees every change.
#include "SampleClinic.h"

#include <QDate>
#include <QRegularExpression>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// Requests are matched by path and model in v2ScheduleAnswer, which first lets ensureV2Setup fill
// the data if that has not happened yet. Calendar days sit in m_v2.records, schedules and series
// in m_v2Setup, and the handlers edit them through references, so a change shows in the next read.
// List answers are filtered and sorted on copies, which leaves the stored order alone. Ids for all
// three kinds come from one counter, m_v2SetupIds, and requests that fit nothing return no answer.
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// Null data leaves the "data" key out altogether, so a lookup that finds nothing answers with a
// message alone.
Answer okAnswer(const std::string& message, Json data = nullptr)
{
    Json a = Json::object();
    a["message"] = message;
    if (!data.is_null())
        a["data"] = std::move(data);
    return Answer::json(a);
}

// Business refusals share status 406 and the error-name prefix, so the caller gets the reason as
// text within the message.
Answer refused(const std::string& message)
{
    return Answer::json(Json{{"message", "NotAcceptableError: " + message}}, 406);
}

// Raises the counter first, then writes it as six hexadecimal digits after 18 fixed characters; a
// counter that reaches 26 gives "00001a". Days, schedules and series must share the counter, or
// their ids could collide.
std::string newId(int& counter)
{
    return QStringLiteral("6651aa11bb22cc33dd%1").arg(++counter, 6, 16, QLatin1Char('0')).toStdString();
}

// Both arrays start on Monday to fit QDate::dayOfWeek() - 1. The lower-case keys name the days in
// a stored schedule, the capitalised ones the fields of a calendar request.
const char* const dayKeys[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
const char* const dayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

Json window(const char* start, const char* end, bool enabled = true)
{
    return Json{{"startTime", start}, {"endTime", end}, {"isEnabled", enabled}};
}

// A week: morning and evening sessions, Saturday mornings only, Sunday off.
Json week(const std::string& id, const char* kind, const Json& staffId, bool evening)
{
    Json s = Json::object();
    s["_id"] = id;
    s["valueType"] = kind;
    // The clinic's own week has no staffId key at all.
    if (!staffId.is_null())
        s["staffId"] = staffId;
    for (int d = 0; d < 7; ++d) {
        Json windows = Json::array();
        if (d < 6)
            windows.push_back(window("09:30", "13:30"));
        // Index 2 is Wednesday: its evening window exists but is switched off, so screens have a
        // disabled session to show. Saturday gets one window, and Sunday keeps its key with an
        // empty array.
        if (d < 5 && evening)
            windows.push_back(window("17:00", "20:00", d != 2));
        s[dayKeys[d]] = std::move(windows);
    }
    return s;
}

// Days the sample clinic closes whatever the weekday.
bool isHoliday(const QDate& day)
{
    // Used for the first calendar only; a year added later follows its weekly pattern alone.
    return (day.month() == 1 && day.day() == 26) || (day.month() == 8 && day.day() == 15)
        || (day.month() == 10 && day.day() == 2);
}

} // namespace

// Generates the calendar, the schedules and the number series from the start-up records, so those
// must be loaded before the first call.
void SampleClinic::ensureV2Setup()
{
    // The object itself is the mark that setup is done. A second run would replace the calendar
    // and give everything new ids, losing all edits.
    if (m_v2Setup.is_object())
        return;
    m_v2Setup = Json::object();
    Json& records = m_v2.records["data"];
    const std::string clinicId = m_v2.business["data"].value("_id", std::string());
    // This year's calendar: Sundays and the national holidays off.
    Json calendar = Json::array();
    const int year = QDate::currentDate().year();
    // Stops when the date leaves the year, so leap years get 366 entries without a special case.
    for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
        const bool off = day.dayOfWeek() == 7 || isHoliday(day);
        calendar.push_back(Json{{"_id", newId(m_v2SetupIds)}, {"entryDate", day.toString(Qt::ISODate).toStdString()},
            {"entryYear", year}, {"entryStatus", off ? "OFF" : "WORKING"}, {"status", 1}});
    }
    // Replaces any calendar the start-up records already held.
    records["calendar"] = std::move(calendar);

    Json schedules = Json::array();
    schedules.push_back(week(newId(m_v2SetupIds), "CLINIC", nullptr, true));
    if (const Json* staff = json::member(records, "bizStaff"); staff && staff->is_array())
        for (const Json& s : *staff)
            schedules.push_back(week(newId(m_v2SetupIds), "PRESCRIBER", s.value("_id", Json("")), s.value("minutesPerSlot", 0) != 20));
    m_v2Setup["clinicId"] = clinicId;
    m_v2Setup["schedules"] = std::move(schedules);

    auto series = [this](const char* kind, const char* prefix, int from, int till, int at, const char* status) {
        return Json{{"_id", newId(m_v2SetupIds)}, {"valueType", kind}, {"useSeries", prefix}, {"limitFrom", from},
            {"limitTill", till}, {"currentlyAt", at}, {"seriesStatus", status}, {"status", 1}};
    };
    // Covers each state a series screen can show: one alphanumeric series in use at 412, one
    // waiting at 0, and one closed with its counter at its upper limit of 500.
    m_v2Setup["series"] = Json::array({
        series("ALPHANUMERIC_RESET", "SHC-A", 1, 999, 412, "CURRENT"),
        series("ALPHANUMERIC_RESET", "SHC-B", 1, 999, 0, "NEXT"),
        series("ALPHANUMERIC_RESET", "CAMP-", 100, 500, 500, "CLOSED"),
        series("NUMERIC_CONTINUOUS", "", 1, 0, 2317, "CURRENT"),
        series("ONLINE_ALPHA_CONTINUOUS", "ONL-", 1, 0, 184, "CURRENT"),
        series("TEMPORARY", "TMP-", 1, 0, 56, "CURRENT"),
    });
}

std::optional<StandInService::Answer> SampleClinic::v2ScheduleAnswer(const QString& path, const Json& body)
{
    // Must come before the calendar reference below is taken, because setup assigns the array it
    // refers to.
    ensureV2Setup();
    const QString model = textOf(body, "useModel");
    Json& calendar = m_v2.records["data"]["calendar"];

    if (path == QLatin1String("general/getAll") && model == QLatin1String("BizCalendar")) {
        const Json where = body.value("useWhere", Json::object());
        const Json* from = json::member(where, "entryDate");
        // Without a lower bound every day qualifies. ISO dates compare as text in date order, so
        // no parsing is needed.
        const std::string since = from && from->is_object() ? from->value("$gte", std::string()) : std::string();
        Json docs = Json::array();
        for (const Json& e : calendar)
            if (e.value("status", 1) == 1 && e.value("entryDate", std::string()) >= since)
                docs.push_back(e);
        // Years can be added in any order: saving an earlier year after a later one puts its days
        // at the end of the stored array, and this brings them back into date order.
        std::stable_sort(docs.begin(), docs.end(), [](const Json& a, const Json& b) {
            return a.value("entryDate", std::string()) < b.value("entryDate", std::string());
        });
        const qint64 limit = qMax<qint64>(1, body.value("useLimit", 100));
        const qint64 page = qMax<qint64>(1, body.value("usePage", 1));
        Json slice = Json::array();
        // With 365 days and a limit of 100, page 4 holds indexes 300 to 364. The total counts the
        // filtered days, not those on the page.
        for (qint64 i = (page - 1) * limit; i < qint64(docs.size()) && i < page * limit; ++i)
            slice.push_back(docs[size_t(i)]);
        const bool more = page * limit < qint64(docs.size());
        Json data = Json{{"docs", std::move(slice)}, {"totalDocs", docs.size()}, {"hasNextPage", more}};
        // The last page has no nextPage key, whereas the patient list sends null.
        if (more)
            data["nextPage"] = page + 1;
        return okAnswer("Calendar Info fetched", std::move(data));
    }
    if (path == QLatin1String("general/getOne") && model == QLatin1String("BizCalendar")) {
        const Json* latest = nullptr;
        for (const Json& e : calendar)
            if (!latest || e.value("entryYear", 0) > latest->value("entryYear", 0))
                latest = &e;
        return okAnswer("Calendar Info fetched", latest ? *latest : Json(nullptr));
    }
    if (path == QLatin1String("customize/saveCalendar")) {
        bool ok = false;
        // The year must come as text: a JSON number reads as empty through textOf and is refused.
        const int year = textOf(body, "entryYear").toInt(&ok);
        if (!ok || year < 2000 || year > 2100)
            return refused("A calendar year is required");
        // Checked before any day is added, so a refused request leaves the calendar unchanged and
        // no year is stored twice.
        for (const Json& e : calendar)
            if (e.value("entryYear", 0) == year)
                return refused("The calendar of " + std::to_string(year) + " exists already");
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            // Sunday is day 7 and reads index 6. Only the exact text "OFF" closes a day, so a
            // weekday missing from the request counts as working.
            const QString status = textOf(body, dayNames[day.dayOfWeek() - 1]);
            calendar.push_back(Json{{"_id", newId(m_v2SetupIds)}, {"entryDate", day.toString(Qt::ISODate).toStdString()},
                {"entryYear", year}, {"entryStatus", status == QLatin1String("OFF") ? "OFF" : "WORKING"}, {"status", 1}});
        }
        return okAnswer("Calendar of " + std::to_string(year) + " saved");
    }
    if (path == QLatin1String("general/updateOne") && model == QLatin1String("BizCalendar")) {
        const std::string id = textOf(body, "useUpdateWhere").toStdString();
        const QString status = textOf(body.value("useData", Json::object()), "entryStatus");
        for (Json& e : calendar)
            if (e.value("_id", std::string()) == id) {
                // Any other status is ignored, and the answer still reports success with the day
                // as it stands.
                if (status == QLatin1String("WORKING") || status == QLatin1String("OFF"))
                    e["entryStatus"] = status.toStdString();
                return okAnswer("Calendar Info updated successfully", e);
            }
        return refused("No such calendar day");
    }
    if (path == QLatin1String("customize/getSchedule")) {
        const bool clinic = textOf(body, "valueType") == QLatin1String("CLINIC");
        const std::string staffId = textOf(body, "staffId").toStdString();
        for (const Json& s : m_v2Setup["schedules"])
            if (clinic ? s.value("valueType", std::string()) == "CLINIC" : s.value("staffId", std::string()) == staffId)
                return okAnswer("Schedule fetched", s);
        return okAnswer("Schedule fetched", nullptr);
    }
    if (path == QLatin1String("general/updateOne") && model == QLatin1String("Schedule")) {
        const std::string id = textOf(body, "useUpdateWhere").toStdString();
        const Json data = body.value("useData", Json::object());
        for (Json& s : m_v2Setup["schedules"])
            if (!id.empty() && s.value("_id", std::string()) == id) {
                // Only the seven day keys are copied, and only when they hold an array. A request
                // with just "monday" replaces Monday's windows whole and leaves the other days,
                // the id and the owner alone.
                for (const char* key : dayKeys)
                    if (const Json* day = json::member(data, key); day && day->is_array())
                        s[key] = *day;
                return okAnswer("Schedule updated successfully", s);
            }
        return refused("No such schedule");
    }
    // From here on only the Series model is left, so the branches below test the path alone.
    if (model != QLatin1String("Series"))
        return std::nullopt;

    Json& series = m_v2Setup["series"];
    if (path == QLatin1String("general/getAll")) {
        const Json where = body.value("useWhere", Json::object());
        Json docs = Json::array();
        for (const Json& s : series) {
            // All conditions must hold, and an empty filter keeps every series. A field the series
            // lacks is compared as null.
            bool keep = true;
            for (const auto& [key, wanted] : where.items()) {
                const Json have = s.value(key, Json(nullptr));
                if (wanted.is_object() && wanted.contains("$in")) {
                    keep = keep && std::find(wanted["$in"].begin(), wanted["$in"].end(), have) != wanted["$in"].end();
                } else if (wanted.is_object() && wanted.contains("$regex")) {
                    const QRegularExpression rx(json::toQString(wanted["$regex"].get<std::string>()),
                        QRegularExpression::CaseInsensitiveOption);
                    // Patterns apply to text fields only; an invalid one finds no match and drops
                    // the series.
                    keep = keep && have.is_string() && rx.match(json::toQString(have.get<std::string>())).hasMatch();
                } else {
                    keep = keep && have == wanted;
                }
            }
            if (keep)
                docs.push_back(s);
        }
        std::stable_sort(docs.begin(), docs.end(), [](const Json& a, const Json& b) {
            return a.value("useSeries", std::string()) < b.value("useSeries", std::string());
        });
        // The whole list goes out at once, so any limit or page in the request has no effect.
        return okAnswer("Series fetched", Json{{"docs", std::move(docs)}, {"hasNextPage", false}});
    }
    const Json data = body.value("useData", Json::object());
    // Limits may arrive as text or as numbers: "250" is stored as the number 250, a JSON number is
    // taken as it is, and a missing key gives 0.
    const auto number = [&](const char* key) {
        bool ok = false;
        const qint64 n = textOf(data, key).toLongLong(&ok);
        return ok ? Json(n) : data.value(key, Json(0));
    };
    if (path == QLatin1String("general/insertOne")) {
        // A prefix of spaces alone is refused, but an accepted prefix is stored with its spaces.
        if (textOf(data, "useSeries").trimmed().isEmpty())
            return refused("A series prefix is required");
        // Kind, counter and state are fixed here whatever the request says, so a new series always
        // waits as NEXT and starts at 0.
        Json s = Json{{"_id", newId(m_v2SetupIds)}, {"valueType", "ALPHANUMERIC_RESET"}, {"useSeries", textOf(data, "useSeries").toStdString()},
            {"limitFrom", number("limitFrom")}, {"limitTill", number("limitTill")}, {"currentlyAt", 0}, {"seriesStatus", "NEXT"},
            {"status", 1}};
        series.push_back(s);
        return okAnswer("Series saved successfully", s);
    }
    if (path == QLatin1String("general/updateOne")) {
        const std::string id = textOf(body, "useUpdateWhere").toStdString();
        for (Json& s : series)
            if (s.value("_id", std::string()) == id) {
                // A series in use or closed is locked: changing SHC-A at 412 is refused, while the
                // waiting SHC-B can still be edited.
                if (s.value("seriesStatus", std::string()) != "NEXT")
                    return refused("Only a NEXT series can be changed");
                // Each field changes only if it was sent, so a partial update keeps the other
                // values.
                if (data.contains("useSeries"))
                    s["useSeries"] = textOf(data, "useSeries").toStdString();
                if (data.contains("limitFrom"))
                    s["limitFrom"] = number("limitFrom");
                if (data.contains("limitTill"))
                    s["limitTill"] = number("limitTill");
                return okAnswer("Series updated successfully", s);
            }
        return refused("No such series");
    }
    return std::nullopt;
}
