// The sample professional clinic's bookings: the slots of a day (a morning
// and an evening chart; taken and passed ones are not offered, nor booked),
// each patient's earlier, today's and upcoming visits, the saves of bookings
// and check-ins, the day's OPD and checked-in lists and the removal of a
// check-in, kept in memory.
#include "SampleClinic.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// Missing keys and values of another type give an empty text, so the comparisons below need no
// separate check for either.
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// The date goes first in the text, so its first ten characters give the plain day back; the lists
// and slot checks below rely on that cut.
std::string day(const QDate& d)
{
    return (d.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000Z")).toStdString();
}

// "930" or "1745": hours and minutes without a separator.
QString hm(int minutes)
{
    // The minutes are padded to two digits because the reading back takes the last two as minutes:
    // 605 gives "1005", where "105" would be read as five past one. The hour isn't padded, so 570
    // gives "930".
    return QString::number(minutes / 60) + QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The text shown to the user, apart from the slot's id: 1040 minutes give "05:20 PM", while the id
// begins with "1720".
QString label(int minutes)
{
    return QTime(minutes / 60, minutes % 60).toString(QStringLiteral("hh:mm AP"));
}

// The reverse of the id's making: "1745_1800" is cut to "1745" and gives 17 * 60 + 45 = 1065
// minutes. Fewer than three characters, as with an empty id, give 0, so visits without a slot sort
// first.
int slotStart(const QString& slotId)
{
    const QString start = slotId.section(u'_', 0, 0);
    return start.size() < 3 ? 0 : start.left(start.size() - 2).toInt() * 60 + start.right(2).toInt();
}

// A slot is no longer offered nor booked once its day is over or, on its
// day, once it has begun.
bool slotPassed(const QDate& date, const QString& slotId, const QDateTime& now)
{
    // On another day the time doesn't matter: an earlier day has passed as a whole and a later one
    // hasn't.
    if (date != now.date())
        return date < now.date();
    // The starting minute itself counts as begun: at 10:00 the slot "1000_1015" has passed, as 600
    // <= 600. A visit without a slot has no start and so doesn't pass during its day.
    return !slotId.isEmpty() && slotStart(slotId) <= now.time().hour() * 60 + now.time().minute();
}

// Builds the full record with a default for each field, so that readers find the same keys in
// seeded and booked visits. The booking save overwrites several of the defaults afterwards. A
// token of 0 stands for a visit that isn't checked in.
Json visitDoc(const QString& id, const Json& patient, const std::string& bookedFor, const std::string& appType,
    const QDate& date, const QString& slotId, const char* status, int token)
{
    Json v = Json::object();
    v["vitals"] = Json{{"weight", ""}, {"height", ""}, {"bp", ""}, {"spo2", ""}, {"pulse", ""}, {"temperature", ""}};
    v["courier"] = Json{{"company", ""}, {"number", ""}, {"charges", ""}, {"dispatch", ""}, {"delivery", ""}, {"remarks", ""}};
    v["_id"] = id.toStdString();
    // Despite its name, this field holds a copy of the whole patient document. The history and the
    // search read the patient's id, name and number out of it.
    v["patientId"] = patient;
    v["prescriber"] = patient.value("prescriber", Json(""));
    v["bookedFor"] = bookedFor;
    v["appType"] = appType;
    v["appDate"] = day(date);
    v["slotId"] = slotId.toStdString();
    v["entryType"] = "PLANNED";
    v["appStatus"] = status;
    v["bookedBy"] = "STAFF";
    // Varies the sample by token: tokens 2 and 5 give a remainder of 2 and count as booked by
    // phone, the others at the reception.
    v["bookedVia"] = token % 3 == 2 ? "PHONE-CALL" : "RECEPTION";
    v["bookedById"] = bookedFor;
    v["isBookingAdjustable"] = false;
    v["bookingTransactionId"] = nullptr;
    v["bookingRemarks"] = "";
    v["checkIn"] = token > 0 ? "09:40" : "";
    v["cabinIn"] = "";
    v["cabinOut"] = "";
    v["checkInNumber"] = token;
    v["isFirstApp"] = token == 1;
    v["isTCheckIn"] = false;
    v["isSlotBooking"] = true;
    v["isReviewOnly"] = false;
    v["isPaymentDone"] = false;
    v["isPharmacyDone"] = false;
    v["isMedicinePrinted"] = false;
    v["isPaymentPrinted"] = false;
    v["isMedicineModifiedAtPayment"] = false;
    v["prescriptionMode"] = "";
    v["pharmacyType"] = "CLINIC";
    v["status"] = 1;
    v["createdAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    // Copied instead of reading the clock again, so that both times of a new record are equal.
    v["updatedAt"] = v["createdAt"];
    v["medicineDays"] = 0;
    v["medicineNote"] = "";
    v["visitDetails"] = "";
    v["rubrics"] = Json::array();
    v["medicines"] = Json::array();
    v["prescribedBy"] = nullptr;
    return v;
}

bool statusMatches(const Json& visit, const Json& cond)
{
    const QString status = textOf(visit, "appStatus");
    // The condition is either one status as text or an object with a "$in" list. Anything else, a
    // missing condition included, matches no visit.
    if (cond.is_string())
        return status == json::toQString(cond.get<std::string>());
    if (const Json* in = json::member(cond, "$in"); in && in->is_array())
        for (const Json& s : *in)
            if (s.is_string() && status == json::toQString(s.get<std::string>()))
                return true;
    return false;
}

} // namespace

void SampleClinic::ensureV2Visits()
{
    // Being an array marks the visits as made, even when it is empty. That keeps changes by later
    // requests from being overwritten by a second seeding.
    if (m_v2Visits.is_array())
        return;
    (void)v2PatientsAnswer(QStringLiteral("general/typeData"), "POST", Json::object()); // makes the patients
    m_v2Visits = Json::array();
    // The seeds use patient positions up to 11, so at least twelve patients are needed. With
    // fewer, the list stays empty and isn't seeded again, since it is already an array.
    if (!m_v2Patients.is_array() || m_v2Patients.size() < 12)
        return;
    const std::string doctor = "65e0aa11bb22cc33dd44ef10";
    const std::string second = "65e0aa11bb22cc33dd44ef30";
    const std::string consult = "65e0aa11bb22cc33dd44ee50";
    const QDate today = now().date();
    // Start is in minutes since midnight and the day is an offset from today, so the sample keeps
    // its past, present and coming visits whatever day it runs. The flag chooses the second
    // doctor.
    struct Seed { int patient; int dayOffset; int start; const char* status; int token; bool second; };
    const Seed seeds[] = {
        {2, 0, 10 * 60 + 30, "CONFIRMED", 0, false},
        {5, 0, 11 * 60 + 15, "CONFIRMED", 0, false},
        {8, 0, 17 * 60 + 20, "CONFIRMED", 0, true},
        {11, 0, 12 * 60, "CONFIRMED", 0, false},
        {3, 0, 10 * 60, "CHECKIN", 1, false},
        {7, 0, 10 * 60 + 15, "CABIN", 2, false},
        {9, 0, 17 * 60, "CHECKIN", 3, true},
        {4, 1, 10 * 60 + 45, "CONFIRMED", 0, false},
        {6, 2, 18 * 60, "CONFIRMED", 0, true},
        {0, -14, 11 * 60, "CHECKOUT", 4, false},
        {1, -30, 10 * 60 + 30, "CHECKOUT", 6, false},
        {0, 7, 11 * 60 + 30, "CONFIRMED", 0, false},
    };
    for (const Seed& s : seeds) {
        // The lengths must agree with the steps of the slot chart, because a slot counts as taken
        // only if the whole id is equal. The second doctor's visit at 17:20 becomes "1720_1740",
        // just as the chart makes it.
        const int minutes = s.second ? 20 : 15;
        const QString slot = hm(s.start) + QStringLiteral("_") + hm(s.start + minutes);
        // The counter is raised before use and shared with the bookings saved later, so seeded and
        // new visits don't get the same id. The first visit ends in "0001".
        m_v2Visits.push_back(visitDoc(QStringLiteral("67b0c1d2e3f4a5b6c7d8%1").arg(++m_v2VisitCounter, 4, 10, QLatin1Char('0')),
            m_v2Patients.at(size_t(s.patient)), s.second ? second : doctor, consult, today.addDays(s.dayOffset), slot,
            s.status, s.token));
    }
}

std::optional<StandInService::Answer> SampleClinic::v2BookingAnswer(const QString& path, const QByteArray& method, const Json& body)
{
    const bool slotLoad = path == QLatin1String("customize/getSlots");
    const bool history = path == QLatin1String("customize/multiPrescriptionList");
    const bool save = path == QLatin1String("customize/appointment");
    const bool bookings = path == QLatin1String("customize/getBookings");
    // The removal of a check-in names the status; a prescription's correction does not.
    const bool removal = path == QLatin1String("general/updateOne") && method == "PUT" && textOf(body, "useModel") == QLatin1String("Prescription")
        && body.value("useData", Json::object()).contains("appStatus");
    // Other requests leave before the visits are seeded, so they don't cause the sample data to be
    // made.
    if (!slotLoad && !history && !save && !bookings && !removal)
        return std::nullopt;
    ensureV2Visits();
    // The clock is read once, so the day and the passed-slot checks of one request agree even
    // around midnight.
    const QDateTime clock = now();
    const QString today = clock.date().toString(Qt::ISODate);
    auto dayOf = [](const Json& v) { return textOf(v, "appDate").left(10); };
    // Cancelled visits neither hold a slot nor show up in a patient's history.
    auto active = [](const Json& v) { return textOf(v, "appStatus") != QLatin1String("CANCELLED"); };

    if (slotLoad) {
        const QString date = textOf(body, "appointDate").left(10);
        const QString prescriber = textOf(body, "prescriber");
        const QDate asked = QDate::fromString(date, Qt::ISODate);
        // An invalid date or a Sunday gives an empty list of charts, not an error. The flag lifts
        // the Sunday rule for the current day only.
        if (!asked.isValid() || (asked.dayOfWeek() == Qt::Sunday && !(m_openToday && asked == QDate::currentDate())))
            return Answer::json(Json{{"message", "Slots"}, {"data", Json::array()}});
        const bool doctorTwo = prescriber == QLatin1String("65e0aa11bb22cc33dd44ef30");
        const int step = doctorTwo ? 20 : 15;
        Json charts = Json::array();
        for (auto [from, to] : {std::pair{10 * 60, 13 * 60}, std::pair{17 * 60, 19 * 60}}) {
            Json list = Json::array();
            // A slot has to end within the chart. With 15 minutes the morning gives 12 slots and
            // the evening 8; with 20 minutes it's 9 and 6.
            for (int m = from; m + step <= to; m += step) {
                const QString id = hm(m) + QStringLiteral("_") + hm(m + step);
                bool taken = false;
                // A slot is taken for one doctor on one day; the same id with the other doctor or
                // on another day stays open.
                for (const Json& v : m_v2Visits)
                    if (active(v) && dayOf(v) == date && textOf(v, "bookedFor") == prescriber && textOf(v, "slotId") == id
                        && textOf(v, "appStatus") != QLatin1String("CHECKOUT"))
                        taken = true;
                // Taken and passed slots stay in the chart and are only marked inactive, so its
                // shape doesn't depend on the bookings.
                list.push_back(Json{{"id", id.toStdString()}, {"slot", label(m).toStdString()},
                    {"isActive", !taken && !slotPassed(asked, id, clock)}});
            }
            charts.push_back(Json{{"minutesPerSlot", step}, {"timeSlots", list}});
        }
        return Answer::json(Json{{"message", "Slots"}, {"data", charts}});
    }
    if (history) {
        const QString patient = textOf(body, "patientId");
        // Within this block "now" is the list of today's visits and hides the clock method of that
        // name; the time was already read into "clock" above.
        Json before = Json::array(), now = Json::array(), after = Json::array();
        for (const Json& v : m_v2Visits) {
            if (textOf(v["patientId"], "_id") != patient || !active(v))
                continue;
            // Both days are ISO text, so comparing them as text gives the order of the calendar.
            const QString d = dayOf(v);
            (d < today ? before : d == today ? now : after).push_back(v);
        }
        return Answer::json(Json{{"message", "Appointment List"},
            {"data", {{"previousAppointments", before}, {"todayAppointments", now}, {"upcomingAppointments", after}}}});
    }
    if (save) {
        // One more than the day's highest token, not the number of visits, so gaps cause no
        // duplicates: with tokens 1 and 3 the next is 4. Bookings that aren't checked in carry 0
        // and don't count.
        auto nextToken = [&] {
            int token = 0;
            for (const Json& v : m_v2Visits)
                if (dayOf(v) == today)
                    token = std::max<int>(token, v.value("checkInNumber", 0));
            return token + 1;
        };
        // Changes the patient's type in the patient list and then copies the whole patient into
        // the visit. The other visits keep the copy they have. Missing or empty information, or an
        // unknown patient id, changes nothing.
        auto applyType = [&](const Json& info, Json& visit) {
            if (!info.is_object() || info.empty())
                return;
            const QString pid = textOf(info, "pId");
            for (Json& p : m_v2Patients)
                if (textOf(p, "_id") == pid) {
                    p["patientType"]["_id"] = info.value("patientType", Json(""));
                    p["patientType"]["name"] = info.value("patientTypeName", Json(""));
                    visit["patientId"] = p;
                }
        };
        const QString appointmentId = textOf(body, "appointmentId");
        // With an appointment id the request checks in an existing booking and ends here, so the
        // slot checks further down apply to new bookings only.
        if (!appointmentId.isEmpty()) {
            for (Json& v : m_v2Visits) {
                if (textOf(v, "_id") != appointmentId)
                    continue;
                // Taken before the visit is changed, so that its own new number can't enter the
                // search for the highest one.
                const int token = nextToken();
                v["appStatus"] = "CHECKIN";
                v["checkInNumber"] = token;
                // Doctor and vitals keep their booked values if the request doesn't send them,
                // while remarks and check-in time fall back to empty text.
                v["bookedFor"] = body.value("bookedFor", v["bookedFor"]);
                v["vitals"] = body.value("vitals", v["vitals"]);
                v["bookingRemarks"] = body.value("bookingRemarks", Json(""));
                v["checkIn"] = body.value("checkIn", Json(""));
                applyType(body.value("patientInfo", Json()), v);
                return Answer::json(Json{{"message", QStringLiteral("Checked in, token number %1").arg(token).toStdString()}});
            }
            return Answer::json(Json{{"message", "NotAcceptableError: Appointment not found"}}, 406);
        }
        const QString patientId = textOf(body, "patientId");
        // Starts as null and stays so if no patient has the id, which the check after the loop
        // uses.
        Json patient;
        for (const Json& p : m_v2Patients)
            if (textOf(p, "_id") == patientId)
                patient = p;
        if (patient.is_null())
            return Answer::json(Json{{"message", "NotAcceptableError: Patient not found"}}, 406);
        const QString slot = textOf(body, "slotId");
        const QString date = textOf(body, "appDate").left(10);
        const QDate day = QDate::fromString(date, Qt::ISODate);
        if (!day.isValid())
            return Answer::json(Json{{"message", "NotAcceptableError: A valid appointment date is required"}}, 406);
        // Needs the valid date established just before. Booking for today without a slot passes
        // this check, as there is no start to compare.
        if (slotPassed(day, slot, clock))
            return Answer::json(Json{{"message", "NotAcceptableError: Slot time has already passed"}}, 406);
        // One slot holds one visit per doctor and day. Visits without a slot are exempt, so
        // several may share a day, and a cancelled visit frees its slot.
        for (const Json& v : m_v2Visits)
            if (!slot.isEmpty() && dayOf(v) == date && textOf(v, "slotId") == slot
                && textOf(v, "bookedFor") == textOf(body, "bookedFor") && active(v))
                return Answer::json(Json{{"message", "NotAcceptableError: Slot already booked"}}, 406);
        const bool checkInNow = body.value("checkInNow", false) == true;
        // A number is drawn only for a patient who is checked in at once; a plain booking keeps 0
        // until its check-in.
        const int token = checkInNow ? nextToken() : 0;
        Json v = visitDoc(QStringLiteral("67b0c1d2e3f4a5b6c7d8%1").arg(++m_v2VisitCounter, 4, 10, QLatin1Char('0')), patient,
            textOf(body, "bookedFor").toStdString(), textOf(body, "appType").toStdString(),
            day, slot, checkInNow ? "CHECKIN" : "CONFIRMED", token);
        // The record builder marks token 1 as a first appointment, which suits the seeds; for a
        // saved booking that is taken back here.
        v["isFirstApp"] = false;
        v["bookedVia"] = body.value("bookedVia", Json("RECEPTION"));
        v["vitals"] = body.value("vitals", v["vitals"]);
        v["bookingRemarks"] = body.value("bookingRemarks", Json(""));
        v["isTCheckIn"] = body.value("isTCheckIn", false);
        v["isReviewOnly"] = body.value("isReviewOnly", false);
        v["isSlotBooking"] = body.value("isSlotBooking", false);
        // Replaces the fixed time that the record builder gives to visits with a token by the one
        // in the request.
        v["checkIn"] = body.value("checkIn", Json(""));
        applyType(body.value("patientInfo", Json()), v);
        // The booking fee goes to the patient's ledger: a fee that is not
        // adjustable is charged and paid at once; an adjustable one is paid
        // now and taken off the visit's bill.
        const std::string pid = patientId.toStdString();
        // Amounts may come as a number or as text: 250 and "250" both give 250. A missing amount
        // or text that is no number gives 0.
        const auto amount = [&body](const char* key) {
            const Json& a = body.value(key, Json(0));
            return a.is_number() ? a.get<double>() : textOf(body, key).toDouble();
        };
        const double fee = amount("bookingFee");
        const double paid = amount("paidAmount");
        // Needs money actually paid; the request's flag with nothing paid leaves the booking not
        // adjustable.
        const bool adjustable = body.value("isBookingAdjustable", false) == true && paid > 0;
        Json sent = Json{{"transactionDate", textOf(body, "transactionDate").toStdString()},
            {"transactionTime", body.value("transactionTime", Json(0))}, {"remarks", "BOOKING FEE"},
            {"prescriber", textOf(body, "bookedFor").toStdString()}};
        // A fee of 200 paid in full is recorded as a debit of 200 and a credit of 200, which
        // cancel out. An adjustable one records only the credit of 200, leaving it open for the
        // visit's bill.
        if (!adjustable && fee > 0) {
            sent["type"] = "DEBIT";
            sent["amount"] = fee;
            m_patientLedger.record(pid, sent, "BOOKING", textOf(v, "_id").toStdString());
        }
        if (paid > 0) {
            // The same entry is reused, so type and amount must be set again. The payment method
            // is added only now, which keeps it out of the debit recorded before.
            sent["type"] = "CREDIT";
            sent["amount"] = paid;
            sent["paymentMethod"] = textOf(body, "paymentMethod").toStdString();
            const Json t = m_patientLedger.record(pid, sent, "BOOKING", textOf(v, "_id").toStdString(), {}, adjustable);
            // Ties the visit to its payment. It stays null when nothing was paid, even if a fee
            // was charged.
            v["bookingTransactionId"] = t.value("_id", Json());
        }
        v["isBookingAdjustable"] = adjustable;
        // Added only when it is complete. The refusals above return earlier, so they leave neither
        // a visit nor a ledger entry behind.
        m_v2Visits.push_back(v);
        return Answer::json(Json{{"message", checkInNow ? QStringLiteral("Checked in, token number %1").arg(token).toStdString()
                                                 : std::string("Appointment booked successfully")}});
    }
    if (bookings) {
        const Json where = body.value("useWherePrescription", Json::object());
        const Json patientWhere = body.value("useWherePatient", Json());
        const QString search = patientWhere.is_object() ? textOf(patientWhere, "searchText").toLower() : QString();
        const bool byToken = body.value("useSort", Json::object()).contains("checkInNumber");
        Json docs = Json::array();
        for (const Json& v : m_v2Visits) {
            // The day is required: without one the text is empty and no visit matches. The doctor,
            // in contrast, is compared only if the request names one.
            if (dayOf(v) != textOf(where, "appDate").left(10))
                continue;
            if (where.contains("bookedFor") && textOf(v, "bookedFor") != textOf(where, "bookedFor"))
                continue;
            if (!statusMatches(v, where.value("appStatus", Json())))
                continue;
            const Json& p = v["patientId"];
            // The search text may stand anywhere in the name, the registration number or the phone
            // number; one match is enough. The phone number is compared without changing its case.
            if (!search.isEmpty() && !textOf(p, "name").toLower().contains(search) && !textOf(p, "regNo").toLower().contains(search)
                && !textOf(p["contact"], "number").contains(search))
                continue;
            docs.push_back(v);
        }
        // The sort is stable, so visits with equal keys stay in the order in which they were
        // stored. Slots are ordered by minutes because as text "1000_1015" would come before
        // "930_945", whereas 570 is less than 600.
        std::stable_sort(docs.begin(), docs.end(), [byToken](const Json& a, const Json& b) {
            if (byToken)
                return a.value("checkInNumber", 0) < b.value("checkInNumber", 0);
            return slotStart(textOf(a, "slotId")) < slotStart(textOf(b, "slotId"));
        });
        return Answer::json(Json{{"message", "Booking Info"}, {"data", {{"docs", docs}, {"hasNextPage", false}, {"nextPage", nullptr}}}});
    }
    // The removal of a check-in.
    const QString id = textOf(body, "useUpdateWhere");
    for (Json& v : m_v2Visits) {
        if (textOf(v, "_id") != id)
            continue;
        const Json data = body.value("useData", Json::object());
        if (data.contains("appStatus"))
            v["appStatus"] = data["appStatus"];
        // Back to a booking, the visit gives up its token, so the next check-in no longer counts
        // it. If the highest token, 3, is removed, the next patient gets 3 again.
        if (textOf(v, "appStatus") == QLatin1String("CONFIRMED"))
            v["checkInNumber"] = 0;
        return Answer::json(Json{{"message", "Check-In Info updated successfully"}});
    }
    // Another screen's visit (a consultation's correction): not ours to answer.
    return std::nullopt;
}
