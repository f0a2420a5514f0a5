// The sample professional clinic's cabin waiting list (today's checked-in
// visits and the doctor's finished ones), its upcoming confirmed bookings and
// the tentative follow-ups of its patients. The waiting list reads the day's
// visits of the bookings; a consultation opened from it moves its visit to
// the cabin and, once saved, to the doctor's "Prescribed" tab.
#include "SampleClinic.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// A missing member and one that is not text both read as empty, so callers compare without
// checking first. Unlike text() in SampleClinic.cpp, the value is not trimmed.
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// Gives midnight in the service's timestamp form, so 5 March 2024 becomes
// "2024-03-05T00:00:00.000Z". The first ten characters are the day again, which is why the lists
// below compare left(10).
std::string isoDay(const QDate& d)
{
    return (d.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000Z")).toStdString();
}

// The condition is either one status as text or an object such as {"$in": ["CABIN", "CHECKOUT"]}.
// Any other form, including the null passed when the request names no status, matches no visit.
bool statusMatches(const Json& visit, const Json& cond)
{
    const QString status = textOf(visit, "appStatus");
    if (cond.is_string())
        return status == json::toQString(cond.get<std::string>());
    if (const Json* in = json::member(cond, "$in"); in && in->is_array())
        for (const Json& s : *in)
            if (s.is_string() && status == json::toQString(s.get<std::string>()))
                return true;
    return false;
}

// The patient search of the lists: the text (sent escaped) as a pattern over
// the name, file number and contact number.
bool patientMatches(const Json& patient, const Json& patientWhere)
{
    const QString text = patientWhere.is_object() ? textOf(patientWhere, "searchText") : QString();
    if (text.isEmpty())
        return true;
    // The client's text is used as a pattern, not as plain text. One that does not compile finds
    // nobody, whereas an empty one above lets every patient through.
    const QRegularExpression rx(text, QRegularExpression::CaseInsensitiveOption);
    if (!rx.isValid())
        return false;
    return textOf(patient, "name").contains(rx) || textOf(patient, "regNo").contains(rx)
        || textOf(patient.value("contact", Json::object()), "number").contains(rx);
}

// The whole list goes out as a single page: hasNextPage is false whatever its length, so the
// client has no reason to ask for more.
Json pageOf(Json docs, const char* message)
{
    return Json{{"message", message}, {"data", {{"docs", std::move(docs)}, {"hasNextPage", false}, {"nextPage", nullptr}}}};
}

// Takes minutes since midnight: 575 gives "09:35". Both parts are padded to two digits, so that
// comparing the texts, as the cabinOut sort does, also orders the times.
QString hhmm(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Returning nullopt hands the request on to the next handler in plainAnswer. That is done for
// foreign paths, but also for the two consultation paths after their visit has been changed here.
std::optional<StandInService::Answer> SampleClinic::v2CabinListsAnswer(const QString& path, const Json& body)
{
    const bool waiting = path == QLatin1String("customize/getWaitingList");
    const bool upcoming = path == QLatin1String("customize/upcomingAppointments");
    const bool tentative = path == QLatin1String("customize/tentativeAppointments");
    const bool cabinIn = path == QLatin1String("customize/updateCabinVisit");
    const bool saved = path == QLatin1String("customize/savePrescription");
    if (!waiting && !upcoming && !tentative && !cabinIn && !saved)
        return std::nullopt;
    ensureV2Visits();
    const QDate today = QDate::currentDate();
    const QString todayText = today.toString(Qt::ISODate);
    const std::string doctor = "65e0aa11bb22cc33dd44ef10";

    // The doctor's finished visits of the morning, made once.
    if (!m_v2CabinDone.is_array()) {
        // Becoming an array marks the work as done, even if no visit was there to copy. Later
        // calls then keep the list as it is.
        m_v2CabinDone = Json::array();
        if (m_v2Visits.is_array() && !m_v2Visits.empty()) {
            // Each finished visit starts as a copy of the first booking, so members not set below
            // keep that booking's values.
            const Json model = m_v2Visits.at(0);
            // The first number is an index into m_v2Patients and the times are minutes since
            // midnight: the first row enters the cabin at 09:35 and leaves at 09:50.
            const struct { int patient; int in; int out; int token; } done[] = {{14, 9 * 60 + 35, 9 * 60 + 50, 0},
                {21, 9 * 60 + 52, 10 * 60 + 6, 0}, {27, 10 * 60 + 8, 10 * 60 + 25, 0}};
            int n = 0;
            for (const auto& d : done) {
                if (size_t(d.patient) >= m_v2Patients.size())
                    continue;
                Json v = model;
                // Twenty fixed digits and a padded count of four make an id of 24 digits. The
                // count rises only for visits really made, so skipped patients leave no gap.
                v["_id"] = QStringLiteral("67b0c1d2e3f4a5b6c7e9%1").arg(++n, 4, 10, QLatin1Char('0')).toStdString();
                // The whole patient record is stored under patientId, not just its id; the search
                // and the prescriber test below read name, contact and prescriber from it.
                v["patientId"] = m_v2Patients.at(size_t(d.patient));
                v["appDate"] = isoDay(today);
                v["appStatus"] = "CHECKOUT";
                v["slotId"] = "00_00";
                v["entryType"] = "DIRECT";
                v["checkInNumber"] = 0;
                v["isFirstApp"] = false;
                v["checkIn"] = hhmm(d.in - 5).toStdString();
                v["cabinIn"] = hhmm(d.in).toStdString();
                v["cabinOut"] = hhmm(d.out).toStdString();
                v["prescribedBy"] = doctor;
                v["medicineDays"] = 15;
                m_v2CabinDone.push_back(v);
            }
        }
    }

    if (cabinIn || saved) {
        // The consultation's own answers follow; the visit only changes state here.
        const QString id = textOf(body, "appointId");
        // A missing or unknown appointId changes nothing. Only the bookings are searched, since
        // the finished visits made above are already in their last state.
        for (Json& v : m_v2Visits) {
            if (id.isEmpty() || textOf(v, "_id") != id)
                continue;
            if (cabinIn) {
                v["appStatus"] = "CABIN";
                v["cabinIn"] = body.value("cabinIn", Json(""));
            } else {
                v["appStatus"] = "CHECKOUT";
                v["cabinOut"] = body.value("cabinOut", Json(""));
                v["prescribedBy"] = body.value("prescribedBy", Json(""));
            }
        }
        // The new state is kept, but the reply is left to a later handler, so this method has to
        // be asked before the one that answers these paths.
        return std::nullopt;
    }

    if (waiting) {
        const Json where = body.value("useWherePrescription", Json::object());
        const Json patientWhere = body.value("useWherePatient", Json());
        const bool byToken = body.value("useSort", Json::object()).contains("checkInNumber");
        Json docs = Json::array();
        // Day and status must always match; a request without appDate therefore finds no dated
        // visit. The remaining conditions count only when the request has them.
        auto consider = [&](const Json& v) {
            if (textOf(v, "appDate").left(10) != textOf(where, "appDate").left(10) || !statusMatches(v, where.value("appStatus", Json())))
                return;
            for (const char* key : {"bookedFor", "bookedBy", "appType", "prescribedBy"})
                if (where.contains(key) && textOf(v, key) != textOf(where, key))
                    return;
            if (where.contains("prescriber") && textOf(v["patientId"], "prescriber") != textOf(where, "prescriber"))
                return;
            if (!patientMatches(v["patientId"], patientWhere))
                return;
            docs.push_back(v);
        };
        for (const Json& v : m_v2Visits)
            consider(v);
        for (const Json& v : m_v2CabinDone)
            consider(v);
        // A visit without a number sorts as 0, like the finished ones made above. In the other
        // order an empty cabinOut comes first. Ties keep bookings ahead of finished visits.
        std::stable_sort(docs.begin(), docs.end(), [byToken](const Json& a, const Json& b) {
            if (byToken)
                return a.value("checkInNumber", 0) < b.value("checkInNumber", 0);
            return textOf(a, "cabinOut") < textOf(b, "cabinOut");
        });
        return Answer::json(pageOf(std::move(docs), "Waiting List"));
    }

    if (upcoming) {
        const Json where = body.value("useWherePrescription", Json::object());
        const Json patientWhere = body.value("useWherePatient", Json());
        Json docs = Json::array();
        // Dates in ISO form compare correctly as text, so "2025-03-09" is before "2025-03-10".
        // Today's own bookings stay in the list.
        for (const Json& v : m_v2Visits) {
            if (textOf(v, "appStatus") != QLatin1String("CONFIRMED") || textOf(v, "appDate").left(10) < todayText)
                continue;
            if (where.contains("bookedFor") && textOf(v, "bookedFor") != textOf(where, "bookedFor"))
                continue;
            if (!patientMatches(v["patientId"], patientWhere))
                continue;
            docs.push_back(v);
        }
        // The slot is padded to nine characters, "00_00" becoming "000000_00", so that on one day
        // a shorter slot text is not placed after a longer one by its first digit.
        std::stable_sort(docs.begin(), docs.end(), [](const Json& a, const Json& b) {
            return textOf(a, "appDate") + textOf(a, "slotId").rightJustified(9, u'0')
                < textOf(b, "appDate") + textOf(b, "slotId").rightJustified(9, u'0');
        });
        return Answer::json(pageOf(std::move(docs), "Appointment Info"));
    }

    // Tentative follow-ups: each of a score of patients was seen some days
    // ago with medicine for some days; the day it runs out falls in the
    // asked range.
    const QDate from = QDate::fromString(textOf(body, "fromDate").left(10), Qt::ISODate);
    // A missing or malformed date gives an invalid QDate, which is refused with 406. Both ends of
    // a valid range are included.
    const QDate to = QDate::fromString(textOf(body, "toDate").left(10), Qt::ISODate);
    const QString prescriber = textOf(body, "prescriber");
    if (!from.isValid() || !to.isValid())
        return Answer::json(Json{{"message", "NotAcceptableError: fromDate and toDate are required"}}, 406);
    static const int medicineDays[] = {15, 30, 7, 21, 45, 10, 30, 15};
    Json docs = Json::array();
    for (size_t i = 0; i < m_v2Patients.size() && i < 24; ++i) {
        const Json& p = m_v2Patients.at(i);
        const int days = medicineDays[i % 8];
        // The offset depends only on the index: i = 0 gives 0 - 1 + 0 - 3, four days ago, and i =
        // 23 gives 5 - 1 + 9 - 3, ten days ahead.
        const QDate due = today.addDays(int(i % 6) - 1 + int(i / 6) * 3 - 3); // from three days ago to a fortnight ahead
        // The visit date is worked out backwards from the due date. For i = 0, due four days ago
        // with 15 days of medicine, the patient was seen 19 days ago.
        const QDate seen = due.addDays(-days);
        if (due < from || due > to)
            continue;
        if (!prescriber.isEmpty() && textOf(p, "prescriber") != prescriber)
            continue;
        Json info = Json::object();
        for (const char* key : {"regNo", "name", "favourOf", "favourName", "contact", "whatsapp", "prescriber", "profileImage", "address"})
            info[key] = p.value(key, Json(""));
        Json row = Json::object();
        // The number comes from the patient's index and not from the rows kept, so a patient has
        // the same id whichever range is asked for.
        row["_id"] = QStringLiteral("67c1d2e3f4a5b6c7d8e9%1").arg(int(i) + 1, 4, 10, QLatin1Char('0')).toStdString();
        row["appDate"] = isoDay(seen);
        row["medicineDays"] = days;
        row["patientInfo"] = std::move(info);
        row["tentativeDate"] = isoDay(due);
        docs.push_back(std::move(row));
    }
    std::stable_sort(docs.begin(), docs.end(),
        [](const Json& a, const Json& b) { return textOf(a, "tentativeDate") < textOf(b, "tentativeDate"); });
    return Answer::json(pageOf(std::move(docs), "Tentative Appointments"));
}
