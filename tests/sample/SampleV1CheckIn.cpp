// The sample standard clinic's check-in actions and day books: today's OPD
// queue (waiting, checked in with tokens, with the doctor, and a few booked
// for the coming days), check-ins and appointments from the register, the
// clinic OPD's switch with its token look-ups, the OPD register's payments of
// the last days, its corrections, and repeats of a prescription with their
// bills. Changes are kept in memory; the cabins and payment methods are those
// of the clinic's masters.
#include "SampleClinic.h"

#include "TestData.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// An absent key and a value that is not a string both read as an empty text, so callers cannot
// tell them apart from a text sent empty.
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// Midnight in UTC, so that the first ten characters are the day itself: 5 March 2024 gives
// "2024-03-05T00:00:00.000Z". The day comparisons below cut stored dates to those ten characters.
// An invalid date gives an empty text.
std::string isoDay(const QDate& day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

std::string nowIso()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

// Looks at the length and the two dashes only, so it tells a day text from a longer date-time but
// does not check that the day exists.
bool looksLikeDay(const std::string& s)
{
    return s.size() == 10 && s[4] == '-' && s[7] == '-';
}

// -1, 0, 1; dates stored as ISO texts compare by their day with a day text.
int compareValues(const Json& stored, const Json& wanted)
{
    if (stored.is_number() && wanted.is_number()) {
        const double a = stored.get<double>();
        const double b = wanted.get<double>();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // A number stored as text is compared by its value, so "1012" equals 1012 and "95" is less
    // than 100. A text that is no number counts as less than the wanted one.
    if (stored.is_string() && wanted.is_number()) {
        bool ok = false;
        const double a = json::toQString(stored.get<std::string>()).toDouble(&ok);
        const double b = wanted.get<double>();
        return !ok ? -1 : a < b ? -1 : a > b ? 1 : 0;
    }
    if (stored.is_string() && wanted.is_string()) {
        std::string a = stored.get<std::string>();
        const std::string b = wanted.get<std::string>();
        // Only the stored side is cut, and only against a day: "2024-03-05T10:30:00.000Z" against
        // "2024-03-05" gives 0. This way "$lte" with a day includes that whole day. Against a full
        // date-time the texts are compared in full; in this one format, text order is time order.
        if (looksLikeDay(b) && a.size() > 10)
            a = a.substr(0, 10);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // Booleans have no order here: 1 just means different, which is enough for equality and "$ne".
    if (stored.is_boolean() && wanted.is_boolean())
        return stored.get<bool>() == wanted.get<bool>() ? 0 : 1;
    // An embedded document stands for its "_id", so a condition such as "patient" with an id finds
    // visits that hold the whole patient. Without an "_id" it is unequal to each text.
    if (stored.is_object() && wanted.is_string()) {
        const Json* id = json::member(stored, "_id");
        return id ? compareValues(*id, wanted) : 1;
    }
    // Other pairs of types are compared for equality alone.
    return stored == wanted ? 0 : 1;
}

// Walks a dotted key one part at a time: "patient._id" looks up "patient" first and "_id" inside
// it. The result is null as soon as a part is not found, and otherwise points into `doc`, so it
// must not outlive it.
const Json* fieldOf(const Json& doc, const std::string& key)
{
    const Json* at = &doc;
    size_t start = 0;
    while (true) {
        const size_t dot = key.find('.', start);
        at = json::member(*at, key.substr(start, dot == std::string::npos ? std::string::npos : dot - start).c_str());
        if (!at || dot == std::string::npos)
            return at;
        start = dot + 1;
    }
}

// Tests a document against a filter in the style of MongoDB. The entries of an array and the keys
// of an object must all hold, and an empty filter lets each document through. "$and" and "$or"
// call the function again for their parts.
bool matches(const Json& doc, const Json& where)
{
    if (where.is_array()) {
        for (const Json& w : where)
            if (!matches(doc, w))
                return false;
        return true;
    }
    if (!where.is_object())
        return true;
    for (auto it = where.begin(); it != where.end(); ++it) {
        if (it.key() == "$and") {
            if (!matches(doc, it.value()))
                return false;
            continue;
        }
        if (it.key() == "$or") {
            // Starts at false, so an empty "$or" list matches nothing, while an empty "$and" list
            // matches everything.
            bool any = false;
            for (const Json& w : it.value())
                any = any || matches(doc, w);
            if (!any)
                return false;
            continue;
        }
        const Json* stored = fieldOf(doc, it.key());
        const Json& want = it.value();
        // An object whose first key begins with "$" holds operators; other objects are compared as
        // values. The empty object is ruled out first because it has no first key to look at.
        if (want.is_object() && !want.empty() && want.begin().key().front() == '$') {
            for (auto op = want.begin(); op != want.end(); ++op) {
                // "$ne" also holds when the document lacks the field, so it has to be dealt with
                // before the check that refuses absent fields.
                if (op.key() == "$ne") {
                    if (stored && compareValues(*stored, op.value()) == 0)
                        return false;
                    continue;
                }
                if (!stored)
                    return false;
                const int c = compareValues(*stored, op.value());
                // The operators of one object must all hold, so "$gte" and "$lte" together make a
                // range that includes both ends. An operator not named here asks only that the
                // field is there.
                if ((op.key() == "$gte" && c < 0) || (op.key() == "$lte" && c > 0) || (op.key() == "$gt" && c <= 0)
                    || (op.key() == "$lt" && c >= 0))
                    return false;
            }
            continue;
        }
        if (!stored || compareValues(*stored, want) != 0)
            return false;
    }
    return true;
}

// The documents of `pool` that match the body's "useWhere", sorted by its "useSort".
Json select(const Json& pool, const Json& body)
{
    std::vector<Json> out;
    const Json where = body.value("useWhere", Json::object());
    for (const Json& d : pool)
        if (matches(d, where))
            out.push_back(d);
    const Json* sort = json::member(body, "useSort");
    // A sort given as text is one ascending key. In an object a negative number means descending,
    // and other values mean ascending.
    std::vector<std::pair<std::string, int>> keys;
    if (sort && sort->is_string())
        keys.emplace_back(sort->get<std::string>(), 1);
    else if (sort && sort->is_object())
        for (auto it = sort->begin(); it != sort->end(); ++it)
            keys.emplace_back(it.key(), it.value().is_number() && it.value().get<int>() < 0 ? -1 : 1);
    // The stable sort leaves documents that compare equal in the order of the pool. The order in
    // which a caller builds its pool therefore decides ties, and without sort keys it decides the
    // whole order.
    std::stable_sort(out.begin(), out.end(), [&](const Json& a, const Json& b) {
        for (const auto& [key, dir] : keys) {
            const Json* x = fieldOf(a, key);
            const Json* y = fieldOf(b, key);
            if (!x || !y)
                continue;
            const int c = compareValues(*x, *y);
            if (c != 0)
                return dir > 0 ? c < 0 : c > 0;
        }
        return false;
    });
    Json arr = Json::array();
    for (Json& d : out)
        arr.push_back(std::move(d));
    return arr;
}

// Returns a pointer into `list`, so the caller changes the stored document itself. Adding to or
// removing from the list may move its documents, so the pointer should not be used after that.
Json* byId(Json& list, const QString& id)
{
    for (Json& d : list)
        if (json::toQString(d.value("_id", std::string())) == id)
            return &d;
    return nullptr;
}

struct QueueVisit {
    int member;       // index into the register's members
    int daysAhead;    // 0 today
    const char* status;
    // Whether the visit gets the next free token when the queue is built; without one its number
    // is 0.
    bool token;
    const char* entryType;
    bool tele;
    const char* time;
    const char* checkIn;
};

// Sample rows for loadV1CheckIn. The rows in "PENDING" have neither a token nor a check-in time,
// the same state an appointment has after v1CheckInAnswer takes its check-in back.
const QueueVisit queue[] = {
    {0, 0, "CHECKIN", true, "en", false, "09:00", "09:12"},
    {1, 0, "CABIN", true, "en", false, "09:00", "09:05"},
    {2, 0, "CHECKIN", true, "case", false, "09:00", "09:31"},
    {3, 0, "PENDING", false, "en", false, "09:00", ""},
    {4, 0, "PENDING", false, "en", false, "09:00", ""},
    {5, 0, "CHECKIN", true, "en", true, "09:00", "10:02"},
    {6, 0, "PENDING", false, "case", false, "09:00", ""},
    {7, 1, "PENDING", false, "en", false, "09:00", ""},
    {8, 2, "PENDING", false, "en", false, "09:00", ""},
};

// One payment of the OPD register. `member` is an index into the register's members, and `method`
// an index into the clinic's payment methods that wraps around when there are fewer. The time is a
// plain number, so a leading zero is lost: 94512 is 09:45:12.
struct Collection {
    int member;
    int daysAgo;
    int time; // HHmmss
    double amount;
    int method;
    const char* description;
    const char* entryType;
};

const Collection collections[] = {
    {0, 0, 94512, 650, 0, "Consultation and medicine, 15 days", "en"},
    {1, 0, 101830, 1200, 1, "Medicine, 30 days", "en"},
    {2, 0, 112005, 450, 0, "Medicine, 15 days", "repeat"},
    {3, 0, 124540, 1500, 1, "Case appointment advance", "case"},
    {4, 0, 153015, 300, 0, "Tele consultation", "topd"},
    {5, 0, 163210, 900, 0, "Consultation and medicine", "en"},
    {6, 0, 174500, 1500.5, 1, "Medicine, 30 days, courier", "en"},
    {7, 1, 103000, 700, 0, "Consultation and medicine", "en"},
    {8, 1, 170500, 450, 1, "Medicine, 15 days", "en"},
    {9, 2, 111500, 2500, 0, "Advance chronic package", "en"},
};

} // namespace

// Fills the check-in queue and the OPD register's payments from the two tables above. It reads the
// masters, the members and the day's visits, so these must be loaded first. Dates are counted from
// the current day, which keeps the sample looking fresh whenever it is started.
void SampleClinic::loadV1CheckIn()
{
    const QDate today = QDate::currentDate();
    const Json base = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
    // The cabins are the prescribing staff of the clinic's masters.
    std::vector<std::string> doctors;
    for (const Json& s : m_v1Masters.documents(QStringLiteral("AdminStaff"))) {
        const Json* level = json::member(s, "accessLevel");
        const Json* rights = level ? json::member(*level, "activityControls") : nullptr;
        if (rights && rights->value("allow_prescription", false))
            doctors.push_back(s.value("_id", std::string()));
    }
    // Wraps the index around the doctors found, so one doctor is enough for all the rows; with
    // none the id is empty instead of an index out of range.
    const auto staffId = [&](size_t i) { return doctors.empty() ? std::string() : doctors[i % doctors.size()]; };
    // Tokens go on after the highest one among the visits already held, so that the queue does not
    // repeat a number. If that is 12, the first row with a token gets 13 and the next one 14.
    qint64 token = 0;
    for (const Json& v : m_v1Visits)
        token = std::max<qint64>(token, v.value("checkInNumber", qint64(0)));
    m_v1Queue = Json::array();
    for (const QueueVisit& q : queue) {
        // A register with fewer members gives a shorter queue, as rows whose member does not exist
        // are left out.
        if (size_t(q.member) >= m_v1Members.size())
            continue;
        // Starts from the fixture's appointment, so fields not set below keep the fixture's
        // values.
        Json a = base;
        const Json& member = m_v1Members[size_t(q.member)];
        a["_id"] = v1NewId().toStdString();
        // The whole member is embedded, as a copy: later changes to the register's member do not
        // reach this visit.
        a["patient"] = member;
        a["patientCategory"] = member["patientCategory"].value("_id", std::string());
        a["cabin"] = staffId(size_t(q.member % 2));
        a["entryType"] = q.entryType;
        a["appointDate"] = isoDay(today.addDays(q.daysAhead));
        a["appointTime"] = q.time;
        a["checkIn"] = q.checkIn;
        a["cabinIn"] = "";
        a["cabinOut"] = "";
        a["appStatus"] = q.status;
        a["isTCheckIn"] = q.tele;
        a["isPaymentDone"] = false;
        a["isPharmacyDone"] = false;
        a["checkInNumber"] = q.token ? ++token : 0;
        a["status"] = 1;
        m_v1Queue.push_back(std::move(a));
    }

    const std::vector<Json>& methods = m_v1Masters.documents(QStringLiteral("PaymentMethod"));
    m_v1Collections = Json::array();
    for (const Collection& c : collections) {
        if (size_t(c.member) >= m_v1Members.size())
            continue;
        Json e = Json::object();
        e["_id"] = v1NewId().toStdString();
        e["transDate"] = isoDay(today.addDays(-c.daysAgo));
        e["transTime"] = c.time;
        e["transAmount"] = c.amount;
        e["transDescription"] = c.description;
        e["transType"] = "Credit";
        // The std::string makes this a comparison of the texts; two plain char pointers would be
        // compared by address.
        e["transSource"] = c.entryType == std::string("repeat") ? "Repeat" : "Payment";
        e["entryType"] = c.entryType;
        e["profileImage"] = "";
        e["status"] = 1;
        e["createdAt"] = isoDay(today.addDays(-c.daysAgo));
        e["updatedAt"] = isoDay(today.addDays(-c.daysAgo));
        e["memberId"] = m_v1Members[size_t(c.member)];
        e["paySortId"] = staffId(size_t(c.member % 2));
        // With index 1 and a single method, 1 % 1 gives 0 and the first method is used. A clinic
        // without methods gets null.
        e["transPaymentMethod"] = methods.empty() ? Json(nullptr) : methods[size_t(c.method) % methods.size()];
        m_v1Collections.push_back(std::move(e));
    }
}

json::Json SampleClinic::addV1Visit(const json::Json& member, const QString& cabin, const QString& category,
    const QString& status, const QString& day, const QString& time, const QString& checkIn, bool caseApp, bool tele)
{
    // A check-in takes the day's next token.
    qint64 token = 0;
    // Only the visits of the same day count, from the queue and from the visits already held. If
    // these have tokens 0, 13 and 16, the new one gets 17; the first check-in of a day gets 1.
    // With another status the token stays 0.
    if (status == QLatin1String("CHECKIN")) {
        for (const Json* list : {&m_v1Queue, &m_v1Visits})
            for (const Json& v : *list)
                if (v.value("appointDate", std::string()).substr(0, 10) == day.toStdString())
                    token = std::max<qint64>(token, v.value("checkInNumber", qint64(0)));
        ++token;
    }
    Json a = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
    a["_id"] = v1NewId().toStdString();
    a["patient"] = member;
    a["patientCategory"] = category.toStdString();
    a["cabin"] = cabin.toStdString();
    a["entryType"] = caseApp ? "case" : "en";
    a["appointDate"] = isoDay(QDate::fromString(day, Qt::ISODate));
    a["appointTime"] = time.toStdString();
    a["checkIn"] = checkIn.toStdString();
    a["cabinIn"] = "";
    a["cabinOut"] = "";
    a["appStatus"] = status.toStdString();
    a["isTCheckIn"] = tele;
    a["isPaymentDone"] = false;
    a["isPharmacyDone"] = false;
    a["checkInNumber"] = token;
    a["status"] = 1;
    a["createdAt"] = nowIso();
    a["updatedAt"] = nowIso();
    m_v1Queue.push_back(a);
    // The caller gets a copy; the queue keeps its own, so changing the result does not change the
    // queue.
    return a;
}

// Answers the check-in desk's requests from the lists in memory. The result is empty when the
// request is not one of these, so that the caller can go on to another handler. A request that
// fits but names an unknown record mostly gets a 406 answer, which ends the search.
std::optional<StandInService::Answer> SampleClinic::v1CheckInAnswer(const QString& path, const json::Json& body)
{
    const QString kind = textOf(body, "useModel");
    const QDate today = QDate::currentDate();
    // The filter as text, used to recognise which page is asking. The searches below include
    // quotes and colons, so they rely on json::write putting no spaces between a key and its
    // value.
    const std::string where = json::write(body.value("useWhere", Json::object()));

    // The desk's queue is told from other lists of appointments by a filter that names the status
    // "CABIN" and no "patient".
    if (path == QLatin1String("common/getAll") && kind == QLatin1String("Appointment")
        && where.find("\"CABIN\"") != std::string::npos && where.find("\"patient\"") == std::string::npos) {
        Json data{{"docs", select(m_v1Queue, body)}, {"hasNextPage", false}};
        return Answer::json(Json{{"message", "Appointment Info fetched"}, {"data", std::move(data)}});
    }
    if (path == QLatin1String("common/getOne") && kind == QLatin1String("Appointment")) {
        // The queue, the visits and the members' history are copied into one pool. Their order
        // matters: among equal matches the first one is answered, so the queue comes before the
        // other two.
        Json pool = m_v1Queue;
        for (const Json& v : m_v1Visits)
            pool.push_back(v);
        // A member's own history, made on first sight of the member.
        const size_t at = where.find("\"patient\":\"");
        if (at != std::string::npos) {
            // The searched text, from the quote before patient to the quote that opens the id, is
            // 11 characters long. The 24 characters after it are taken as the id.
            const QString id = json::toQString(where.substr(at + 11, 24));
            ensureV1Member(id);
        }
        // Read only after the call above, so that a history made by it is in the pool too.
        for (const Json& v : m_v1MemberVisits)
            pool.push_back(v);
        // When nothing matches, the answer carries null as its data and is not an error.
        const Json found = select(pool, body);
        return Answer::json(Json{{"message", "Appointment Info fetched"}, {"data", found.empty() ? Json(nullptr) : found[0]}});
    }
    if (path == QLatin1String("common/updateOne") && kind == QLatin1String("Appointment")) {
        // Only the queue is searched, and an unknown id ends in 406 instead of an empty result. A
        // visit held in m_v1Visits must therefore reach v1DeskAnswer before it comes here.
        Json* visit = byId(m_v1Queue, textOf(body, "useUpdateWhere"));
        if (!visit)
            return Answer::json(Json{{"message", "NotAcceptableError: No such appointment"}}, 406);
        // Each key sent replaces the stored value whole, nested objects included; keys not sent
        // stay as they are.
        if (const Json* data = json::member(body, "useData"); data && data->is_object())
            for (auto it = data->begin(); it != data->end(); ++it)
                (*visit)[it.key()] = it.value();
        // A check-in is stamped with its time; a removed check-in loses it.
        if (visit->value("appStatus", std::string()) == "CHECKIN" && visit->value("checkIn", std::string()).empty())
            (*visit)["checkIn"] = QTime::currentTime().toString(QStringLiteral("HH:mm")).toStdString();
        // Done after the merge, so a pending appointment ends up without a check-in time even if
        // one was sent along.
        if (visit->value("appStatus", std::string()) == "PENDING")
            (*visit)["checkIn"] = "";
        (*visit)["updatedAt"] = nowIso();
        return Answer::json(Json{{"message", "Appointment Info updated successfully"}, {"data", *visit}});
    }
    if (path == QLatin1String("custom/patientCheckIn") || path == QLatin1String("custom/giveCaseApp")) {
        const bool caseApp = path == QLatin1String("custom/giveCaseApp");
        Json* member = byId(m_v1Members, textOf(body, "memberId"));
        if (!member)
            return Answer::json(Json{{"message", "NotAcceptableError: No such patient"}}, 406);
        // A case appointment starts as pending whatever status the request names, so it takes no
        // token.
        const QString status = caseApp ? QStringLiteral("PENDING") : textOf(body, "appStatus");
        const QString day = textOf(body, "appointDate");
        // An appointment that is pending already moves to the new day.
        if (status == QLatin1String("PENDING")) {
            for (Json& v : m_v1Queue) {
                // The first pending entry of the same patient and kind, from today on, is moved,
                // so a patient does not collect several. A case appointment does not move an
                // ordinary one. ISO days sort as text, which makes the plain comparison with today
                // work.
                if (v["patient"].value("_id", std::string()) == member->value("_id", std::string())
                    && v.value("appStatus", std::string()) == "PENDING"
                    && v.value("entryType", std::string()) == (caseApp ? "case" : "en")
                    && v.value("appointDate", std::string()).substr(0, 10) >= today.toString(Qt::ISODate).toStdString()) {
                    // Only the day changes; the cabin, the time and the category stay as first
                    // booked.
                    v["appointDate"] = isoDay(QDate::fromString(day, Qt::ISODate));
                    return Answer::json(Json{{"message", caseApp ? "Case Appointment Updated" : "Appointment Updated"},
                        {"data", v}});
                }
            }
        }
        Json a = addV1Visit(*member, textOf(body, "patientCabin"), textOf(body, "patientCategory"), status, day,
            textOf(body, "appointTime"), textOf(body, "checkIn"), caseApp, body.value("isTCheckIn", false));
        const char* message = caseApp ? "Case Appointment Given Successfully"
            : status == QLatin1String("CHECKIN")
            ? "Patient Checked-In Successfully"
            : "Appointment Given Successfully";
        return Answer::json(Json{{"message", message}, {"data", std::move(a)}});
    }
    if (path == QLatin1String("custom/getPayments")) {
        // Deleted payments are not left out here; that depends on the filter sent.
        Json docs = select(m_v1Collections, body);
        return Answer::json(Json{{"message", "Payment Info fetched"}, {"data", {{"docs", std::move(docs)}, {"hasNextPage", false}}}});
    }
    if (path == QLatin1String("common/updateOne") && kind == QLatin1String("MemberTransaction")) {
        Json* entry = byId(m_v1Collections, textOf(body, "useUpdateWhere"));
        if (!entry)
            return std::nullopt; // a ledger entry of the member pages
        if (const Json* data = json::member(body, "useData"); data && data->is_object()) {
            for (auto it = data->begin(); it != data->end(); ++it) {
                Json value = it.value();
                // A day sent as plain text is brought into the stored date-time form, so
                // "2024-03-05" becomes "2024-03-05T00:00:00.000Z" like the other entries.
                if (it.key() == "transDate" && value.is_string() && looksLikeDay(value.get<std::string>()))
                    value = isoDay(QDate::fromString(json::toQString(value.get<std::string>()), Qt::ISODate));
                // Stored as a number, so that later comparisons go by value and not by text; a
                // text that is no number becomes 0.
                if (it.key() == "transAmount" && value.is_string())
                    value = json::toQString(value.get<std::string>()).toDouble();
                // The form sends the method's id, while the register's entries hold what v1Master
                // gives for it.
                if (it.key() == "transPaymentMethod" && value.is_string())
                    value = v1Master(QStringLiteral("PaymentMethod"), value);
                (*entry)[it.key()] = value;
            }
        }
        // The flag only picks the message. The entry stays in the list, so what marks it as
        // deleted has to come with "useData".
        const bool deleted = body.value("isDelete", false);
        return Answer::json(Json{{"message", deleted ? "Payment Info deleted successfully" : "Payment Info updated successfully"},
            {"data", *entry}});
    }
    if (path == QLatin1String("custom/getPatientBalance")) {
        const QString id = textOf(body, "memberId");
        ensureV1Member(id);
        double balance = 0;
        // Credits lower the balance and other entries raise it: debits of 1200 and credits of 1000
        // leave 200 to pay. Entries whose status is not 1 are skipped, and one without a status
        // counts as 1.
        for (const Json& e : m_v1Ledger) {
            if (json::toQString(e.value("memberId", std::string())) != id || e.value("status", 1) != 1)
                continue;
            const double amount = e.value("transAmount", 0.0);
            balance += e.value("transType", std::string()) == "Credit" ? -amount : amount;
        }
        // The first number is a case appointment's advance, which v1DeskAnswer fills in when the
        // request names a transaction.
        return Answer::json(Json{{"message", "Patient Balance"}, {"data", Json::array({0, balance})}});
    }
    if (path == QLatin1String("custom/repeatPrescription")) {
        const Json* visit = json::member(body, "repeatApp");
        const Json* debit = json::member(body, "debitData");
        // Both parts are checked before anything is stored, so a refused repeat leaves no trace.
        if (!visit || !debit)
            return Answer::json(Json{{"message", "NotAcceptableError: Repeat details missing"}}, 406);
        const QString memberId = textOf(*visit, "patient");
        Json* member = byId(m_v1Members, memberId);
        ensureV1Member(memberId);
        Json a = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
        // Only plain values are taken over; objects, lists and nulls are passed by, leaving the
        // fixture's own value there.
        for (auto it = visit->begin(); it != visit->end(); ++it)
            if (it.value().is_string() || it.value().is_number() || it.value().is_boolean())
                a[it.key()] = it.value();
        // The service embeds what it stores by id.
        for (const char* key : {"cabinMedicine", "cabinPosology", "sachitPosology", "vialRepeat"})
            a.erase(key);
        a["_id"] = v1NewId().toStdString();
        a["patient"] = member ? *member : a["patient"];
        // Set in both cases, so that the visit carries the id sent even when the patient is not in
        // the register and the embedded patient is just a stand-by.
        a["patient"]["_id"] = memberId.toStdString();
        a["appointDate"] = isoDay(today);
        a["checkInNumber"] = 0;
        a["status"] = 1;
        a["createdAt"] = nowIso();
        a["updatedAt"] = nowIso();
        // Put in front, so that a search that finds several equal visits of the history comes to
        // the latest repeat first.
        m_v1MemberVisits.insert(m_v1MemberVisits.begin(), a);
        // The new visit is passed along so that each entry is tied to it by its id; that is why
        // the visit gets its id before this.
        const auto ledger = [&](const Json& t) { return v1DeskEntry(t, a); };
        m_v1Ledger.push_back(ledger(*debit));
        if (const Json* credit = json::member(body, "creditData1")) {
            m_v1Ledger.push_back(ledger(*credit));
            // A separate entry with an id of its own, since v1DeskEntry makes a new one at each
            // call. Correcting it in the register leaves the ledger's entry as it was. The
            // register's entries embed the member, the ledger's hold the id.
            Json c = ledger(*credit);
            c["entryType"] = "repeat";
            if (member)
                c["memberId"] = *member;
            m_v1Collections.push_back(std::move(c));
        }
        return Answer::json(Json{{"message", "Medicine Repeated Successfully"}, {"data", std::move(a)}});
    }
    return std::nullopt;
}
