// The sample standard clinic's member pages, follow-ups and business record:
// every member gets (on first sight, the same for the same id) a history of
// finished visits with medicines, a ledger of charges and payments, writing-pad
// pages and before/after pictures; payments, pictures and their corrections
// are kept in memory. Also the tentative follow-ups of any date range, picture
// uploads, and the clinic information and preset saves (texts read back into
// the record's own types, as the service does).
#include "SampleClinic.h"

#include "TestData.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// An absent key and a value of another type both read as empty, so the branches below can compare
// the result without checking types first.
QString text(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// The time is taken as UTC and not converted, so the first ten characters are the given day
// whatever the machine's time zone. The sorting of pictures relies on those ten characters.
std::string isoDay(const QDate& day, const QTime& time = QTime(0, 0))
{
    return QDateTime(day, time, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

// A stable number from a member id, so the same member always gets the same data.
quint32 seedOf(const QString& id)
{
    // The hash serves to spread similar ids over different numbers, not to protect anything.
    // Another algorithm would give the members different sample data.
    const QByteArray h = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1);
    // Three bytes give a number from 0 to 16777215: the bytes 1, 2, 3 make 65536 + 512 + 3 =
    // 66051. The cast to quint8 keeps bytes above 127 from turning negative before they are
    // shifted.
    return (quint32(quint8(h[0])) << 16) | (quint32(quint8(h[1])) << 8) | quint32(quint8(h[2]));
}

// Finds the simple conditions of a "useWhere": field -> value, through "$and".
void collect(const Json& where, QHash<QString, Json>& out)
{
    // The value of "$and" is an array, so the recursion arrives here and gathers its parts into
    // the same map.
    if (where.is_array()) {
        for (const Json& w : where)
            collect(w, out);
        return;
    }
    if (!where.is_object())
        return;
    // {"$and": [{"patient": "x"}, {"status": 1}]} becomes patient -> "x" and status -> 1. A field
    // named twice keeps the value met last. Other operators, such as "$or", are stored under their
    // own name and not looked into.
    for (auto it = where.begin(); it != where.end(); ++it) {
        if (it.key() == "$and")
            collect(it.value(), out);
        else
            out.insert(QString::fromStdString(it.key()), it.value());
    }
}

// A request without "useWhere" gives an empty map, and conditionText() then reads each field as
// empty.
QHash<QString, Json> conditionsOf(const Json& body)
{
    QHash<QString, Json> out;
    if (const Json* w = json::member(body, "useWhere"))
        collect(*w, out);
    return out;
}

// A field without a condition yields a null value, and that, like an operator object or a number,
// reads as empty text.
QString conditionText(const QHash<QString, Json>& c, const char* key)
{
    const Json v = c.value(QString::fromLatin1(key));
    return v.is_string() ? json::toQString(v.get<std::string>()) : QString();
}

// One page of a list, as "common/getAll" answers it ("useLimit" absent: all).
Answer pageOf(const Json& docs, const Json& body, const char* message)
{
    const Json* limit = json::member(body, "useLimit");
    const Json* page = json::member(body, "usePage");
    // A limit that is absent, not a whole number or below 1 becomes 0, which stands for the whole
    // list. A page number of that sort becomes 1.
    const qint64 size = limit && limit->is_number_integer() && limit->get<qint64>() > 0 ? limit->get<qint64>() : 0;
    const qint64 at = page && page->is_number_integer() && page->get<qint64>() > 0 ? page->get<qint64>() : 1;
    Json out = Json::array();
    bool more = false;
    if (size == 0) {
        out = docs;
    } else {
        // With 7 documents, size 3 and page 2 this copies indexes 3 to 5. Since 6 is less than 7
        // another page follows, and "nextPage" is 3. A page past the end gives an empty list.
        const qint64 first = (at - 1) * size;
        for (qint64 i = first; i < qint64(docs.size()) && i < first + size; ++i)
            out.push_back(docs[size_t(i)]);
        more = first + size < qint64(docs.size());
    }
    Json data{{"docs", out}, {"hasNextPage", more}};
    // The key is present just when there is a further page, so readers should go by "hasNextPage"
    // first.
    if (more)
        data["nextPage"] = at + 1;
    return Answer::json(Json{{"message", message}, {"data", std::move(data)}});
}

// A stored day: a "yyyy-MM-dd" text becomes the service's midnight UTC.
Json storedDate(const Json& value)
{
    if (!value.is_string())
        return value;
    const QString t = json::toQString(value.get<std::string>());
    const QDate day = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    // Only a valid date of exactly ten characters is changed: "2024-05-01" becomes
    // "2024-05-01T00:00:00.000Z". A text that already has a time, or an impossible date such as
    // "2024-13-01", is stored as it came.
    return t.size() == 10 && day.isValid() ? Json(isoDay(day)) : value;
}

// A value sent as text, read into the type of the field it replaces (the
// service stores numbers and flags as such).
Json coerced(const Json& value, const Json& current)
{
    if (!value.is_string())
        return value;
    const QString t = json::toQString(value.get<std::string>()).trimmed();
    bool ok = false;
    // Whole numbers are tried first and decimals second, so "12" gives 12 and "12.7" is cut to 12.
    // Text that is no number leaves the current value in place, so a bad entry does not wipe the
    // field.
    if (current.is_number_integer()) {
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
        const double d = t.toDouble(&ok);
        return ok ? Json(qint64(d)) : current;
    }
    if (current.is_number_float()) {
        const double d = t.toDouble(&ok);
        return ok ? Json(d) : current;
    }
    // Just the lower-case word "true", after trimming, sets the flag; any other text, including
    // "1", clears it.
    if (current.is_boolean())
        return t == QLatin1String("true");
    // The field holds text, null or something nested, so the sent text is stored as it is, with
    // its outer spaces.
    return value;
}

// The columns are the name, the abbreviation and the potency, read by index when visits are built.
// Rows are chosen by the member's number modulo the table size, so a row can be added, but it
// changes which rows members receive.
const char* const remedies[][3] = {
    {"Rhus Toxicodendron", "Rhus-t", "200"},
    {"Bryonia Alba", "Bry", "30"},
    {"Nux Vomica", "Nux-v", "200"},
    {"Pulsatilla", "Puls", "1M"},
    {"Arsenicum Album", "Ars", "30"},
    {"Lycopodium", "Lyc", "200"},
};
const char* const posologies[] = {"4 pills twice a day", "2 drops in water, morning", "3 doses, 15 min apart"};
const char* const repetitions[] = {"Repeat after 7 days", "Repeat after 15 days", "SOS"};
const char* const complaints[] = {
    "Knee pain better; sleep improved.",
    "Acidity reduced, appetite normal.",
    "Migraine twice this month, milder.",
    "Skin eruptions drying up, itching less.",
    "Cough loose, no fever since last visit.",
};
// The three columns fill rubrics1 to rubrics3. An empty third column shows a visit with just two
// rubrics.
const char* const rubricSets[][3] = {
    {"Extremities, pain, knee", "Sleep, restless", ""},
    {"Stomach, eructations, sour", "Generals, food, spices, aggravates", ""},
    {"Head, pain, sun, from exposure to", "Mind, irritability", "Eye, photophobia"},
};

// Builds a complete medicine-value record, because a visit embeds its medicine, posology and
// repetition instead of naming their ids. The name doubles as the English text.
Json cabinValue(const char* id, const char* type, const char* name, const char* abbreviation)
{
    return Json{{"_id", id}, {"valueType", type}, {"valueName", name}, {"cabinDataAbbreviation", abbreviation},
        {"cabinDataHindi", ""}, {"cabinDataPunjabi", ""}, {"cabinDataEnglish", name}, {"status", 1},
        {"createdAt", "2023-04-01T08:00:00.000Z"}, {"updatedAt", "2023-04-01T08:00:00.000Z"}};
}

struct FollowUpPatient {
    const char* name;
    const char* favourOf;
    const char* favourName;
    const char* regNo;
    const char* contact;
    const char* whatsApp;
    const char* tehsil;
    const char* district;
    // The days between the last visit and the follow-up. The tentative list counts back by this
    // number from the follow-up date to find the visit.
    int vialDays;
    int staff; // 0 or 1: the clinic's two staff members
};

// The position of a row, counted from 1, sets its record id and its place within the requested
// dates, so reordering the rows moves the follow-ups.
const FollowUpPatient followUps[] = {
    {"Harpreet Singh Gill", "S/O", "Gurdev Singh Gill", "B-437", "9815012345", "9815012345", "Ludhiana East", "Ludhiana", 15, 0},
    {"Gurpreet Kaur Sandhu", "W/O", "Harjit Singh Sandhu", "B-512", "9876112233", "9876112233", "Sahnewal", "Ludhiana", 30, 0},
    {"Rakesh Kumar Sharma", "S/O", "Om Prakash Sharma", "A-1187", "9988776655", "", "Phillaur", "Jalandhar", 7, 1},
    {"Simran Kaur", "D/O", "Balwinder Singh", "A-1192", "9814567890", "9814567890", "Dharamkot", "Moga", 15, 0},
    {"Sunita Devi", "W/O", "Ram Lal", "B-498", "9872001122", "", "Sirhind", "Fatehgarh Sahib", 30, 1},
    {"Amit Verma", "S/O", "Suresh Verma", "C-143", "9417223344", "9417223344", "Khanna", "Ludhiana", 15, 0},
    {"Neha Arora", "W/O", "Rohit Arora", "C-151", "9501234567", "9501234567", "Sarabha Nagar", "Ludhiana", 7, 0},
    {"Baldev Raj", "S/O", "Hans Raj", "A-1219", "9872334455", "", "Nakodar", "Jalandhar", 15, 1},
};

} // namespace

QString SampleClinic::v1NewId(const QDateTime& created)
{
    // As the service's ids: the creation time in seconds, then a counter.
    ++m_v1IdCounter;
    // Without a valid time the present moment is used. The ledger passes the time of the
    // transaction, so that its ids begin with that moment and not with the time at which the
    // sample was made.
    const QDateTime when = created.isValid() ? created : QDateTime::currentDateTimeUtc();
    // Eight hexadecimal digits of seconds and sixteen of the counter make 24 characters. The first
    // second of 2024 in UTC with the counter at 1 gives 65920080 followed by 0000000000000001. The
    // counter keeps ids made within one second apart.
    return QStringLiteral("%1%2").arg(quint32(when.toSecsSinceEpoch()), 8, 16, QLatin1Char('0'))
        .arg(m_v1IdCounter, 16, 16, QLatin1Char('0'));
}

// Fills the shared lists of visits, ledger entries and pictures for one member. The list branches
// of v1MemberAnswer() call it before they read, and the member id in each record tells the
// members' data apart.
void SampleClinic::ensureV1Member(const QString& memberId)
{
    // A second run would add the whole history again. Because it happens once, payments and
    // corrections made later also stay as they were saved.
    if (m_v1MemberSeen.contains(memberId))
        return;
    m_v1MemberSeen.insert(memberId);
    const quint32 seed = seedOf(memberId);
    // The first appointment of the fixture supplies every field that is not set below, including
    // its status and the rest of the patient record.
    const Json base = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
    // The staff list is found by its position in the start-up lists, so it must remain the third
    // one. The tentative follow-ups read the same place.
    const json::Json staffDocs = m_v1.lists["data"][2]["data"]["docs"];
    const std::string doctor = staffDocs.empty() ? std::string() : staffDocs[0].value("_id", std::string());
    const QDate today = QDate::currentDate();
    const char* const entryTypes[] = {"en", "case", "en", "repeat", "topd"};

    // Visits: four finished ones, some weeks apart, newest first.
    for (int i = 0; i < 4; ++i) {
        Json a = base;
        // The first visit is 0 to 2 days old and the others 18, 36 or 54 days plus 0 to 5. The
        // extra days are fewer than the spacing, so the visits stay newest first, an order the
        // timeline uses without sorting. A seed of 10 gives 1, 19, 36 and 54 days.
        const int daysAgo = i == 0 ? int(seed % 3) : 18 * i + int((seed >> (i * 3)) % 6);
        const auto& remedy = remedies[(seed + i) % std::size(remedies)];
        a["_id"] = v1NewId().toStdString();
        // The timeline selects visits by this id. The other patient fields remain those of the
        // fixture, whichever member is shown.
        a["patient"]["_id"] = memberId.toStdString();
        a["entryType"] = entryTypes[(seed + i) % std::size(entryTypes)];
        a["appointDate"] = isoDay(today.addDays(-daysAgo));
        a["createdAt"] = isoDay(today.addDays(-daysAgo), QTime(4, 30));
        a["visitDetails"] = complaints[(seed + i) % std::size(complaints)];
        a["cabinPotency"] = remedy[2];
        a["cabinMedicine"] = cabinValue("65a1f0c2e4b0a1b2c3d4e011", "CABIN MEDICINE", remedy[0], remedy[1]);
        a["cabinPosology"] = cabinValue("65a1f0c2e4b0a1b2c3d4e021", "CABIN POSOLOGY",
            posologies[(seed + i) % std::size(posologies)], "");
        // The second and fourth visits have no sachet. The posology is removed, not emptied,
        // because it is an embedded record and not a text.
        if (i % 2 == 1) {
            a["sachitMedicine"] = "";
            a["noOfSachit"] = "";
            a.erase("sachitPosology");
        }
        // The oldest visit has no cabin medicine and no repetition, though its potency and
        // posology remain, which gives the timeline an incomplete entry to show.
        if (i == 3) {
            a.erase("cabinMedicine");
            a.erase("vialRepeat");
        } else {
            a["vialRepeat"] = cabinValue("65a1f0c2e4b0a1b2c3d4e031", "VIAL REPETITION",
                repetitions[(seed + i) % std::size(repetitions)], "");
        }
        // The third visit is given medicine for 30 days and the others for 15.
        a["vialDays"] = i == 2 ? 30 : 15;
        const auto& rubrics = rubricSets[(seed + i) % std::size(rubricSets)];
        a["rubrics1"] = rubrics[0];
        a["rubrics2"] = rubrics[1];
        a["rubrics3"] = rubrics[2];
        // The third visit names an id meant to match nobody in the staff list, so a reader has to
        // cope with an attendant it cannot look up.
        a["attendCabin"] = i == 2 ? std::string("65a1f0c2e4b0a1b2c3d4ffff") : doctor; // one by a former doctor
        m_v1MemberVisits.push_back(std::move(a));
    }

    // Ledger: charges of the visits and payments against them.
    const Json methods = m_v1Masters.documents(QStringLiteral("PaymentMethod"));
    auto entry = [&](int daysAgo, double amount, const char* type, const char* description, int method) {
        Json e = Json::object();
        // The remainder keeps the minute between 15 and 54, so the time is valid for any age of
        // entry: 60 days gives 05:35 and 38 days gives 05:53.
        e["_id"] = v1NewId(QDateTime(today.addDays(-daysAgo), QTime(5, 15 + daysAgo % 40), Qt::UTC)).toStdString();
        e["memberId"] = memberId.toStdString();
        e["transDate"] = isoDay(today.addDays(-daysAgo));
        e["transTime"] = 104500 + daysAgo;
        e["transAmount"] = amount;
        e["transDescription"] = description;
        e["transType"] = type;
        e["transSource"] = std::string(type) == "Credit" ? "Direct" : "Payment";
        // Charges pass -1 and get null, as does a position beyond the stored methods. Otherwise
        // the method is embedded whole.
        e["transPaymentMethod"] = method >= 0 && size_t(method) < methods.size() ? methods[size_t(method)] : Json(nullptr);
        e["entryType"] = "Service";
        e["paySortId"] = doctor;
        e["profileImage"] = "";
        e["status"] = 1;
        e["createdAt"] = isoDay(today.addDays(-daysAgo), QTime(5, 15));
        e["updatedAt"] = isoDay(today.addDays(-daysAgo), QTime(5, 15));
        m_v1Ledger.push_back(std::move(e));
    };
    // The fee runs from 300 to 500 in steps of 50, so members differ in their sums. It is a double
    // so that amounts are stored as decimals, the type into which later text amounts are read.
    const double fee = 300 + 50 * double(seed % 5);
    // Each member ends with an open balance of the fee plus 350. With a seed of 7 the fee is 400:
    // charges of 850, 1300 and 450 make 2600, payments of 850 and 1000 make 1850, and 750 remains.
    entry(60, fee + 450, "Debit", "Consultation and medicine, 15 days", -1);
    entry(60, fee + 450, "Credit", "Paid at desk", 0);
    entry(40, fee + 900, "Debit", "Consultation and medicine, 30 days", -1);
    entry(38, 1000, "Credit", "Part payment", 1);
    entry(20, 450, "Debit", "Medicine, 15 days", -1);

    // Pictures: pad pages, and before/after pictures taken at several times of a day.
    auto media = [&](const char* kind, int daysAgo, QTime time, const char* file, const char* remarks) {
        // The picture's time also goes into createdAt, which decides the order of pictures taken
        // on one day.
        Json m = Json::object();
        m["_id"] = v1NewId().toStdString();
        m["memberId"] = memberId.toStdString();
        m["entryType"] = kind;
        m["mediaDate"] = isoDay(today.addDays(-daysAgo), time);
        m["profileImage"] = file;
        m["remarks"] = remarks;
        m["status"] = 1;
        m["createdAt"] = isoDay(today.addDays(-daysAgo), time);
        m["updatedAt"] = isoDay(today.addDays(-daysAgo), time);
        m_v1Media.push_back(std::move(m));
    };
    // The three "Before" pictures of day 60 test the order within a day. The list returns
    // before_3, before_2 and before_1, latest first, and then before_4 from day 75.
    media("Writing", 18, QTime(0, 0), "pad_page_1.png", "Case taking, first visit");
    media("Writing", 40, QTime(0, 0), "pad_page_2.png", "Follow-up notes");
    media("Before", 60, QTime(0, 0), "before_1.jpg", "Eruptions on both forearms");
    media("Before", 60, QTime(9, 40), "before_2.jpg", "Close-up, left forearm");
    media("Before", 60, QTime(10, 5), "before_3.jpg", "Blood report, CBC");
    media("Before", 75, QTime(0, 0), "before_4.jpg", "Old X-ray, knee");
    media("After", 18, QTime(0, 0), "after_1.jpg", "Eruptions fading");
    media("After", 18, QTime(11, 20), "after_2.jpg", "Blood report, CBC (repeat)");
}

StandInService::Answer SampleClinic::v1MediaUpload(const StandInService::Request& request, const QString& path)
{
    // A request without the header continues with an empty text and fails the prefix test below.
    const QByteArray authorization = request.header("authorization").value_or(QByteArray());
    // Seven is the length of "bearer " with its space. The token is cut out first, but it counts
    // only when the prefix is there, in any mix of upper and lower case, and the session is known.
    const QString token = QString::fromLatin1(authorization.mid(7).trimmed());
    if (!authorization.toLower().startsWith("bearer ") || !m_sessions.contains(token))
        return Answer::json(Json{{"message", "Invalid Token"}}, 401);
    if (request.body.isEmpty())
        return Answer::json(Json{{"message", "NotAcceptableError: No file received"}}, 406);
    // Takes everything from the third part of the path on, so "a/b/writing" gives "writing".
    const QString folder = path.section(u'/', 2);
    // The last eight digits of a new id come from the counter, so successive uploads get different
    // names. The bytes are not kept: the upload is checked for being empty and answered with a
    // name.
    const QString name = folder + u'_' + v1NewId().right(8) + QStringLiteral(".jpg");
    return Answer::json(Json{{"message", "File uploaded successfully"}, {"data", name.toStdString()}});
}

// Each branch recognises a request by path and kind together, and several also need the conditions
// gathered from "useWhere". An empty result tells the caller that none of them applies.
std::optional<StandInService::Answer> SampleClinic::v1MemberAnswer(const QString& path, const json::Json& body)
{
    const QString kind = text(body, "useModel");
    const QHash<QString, Json> c = conditionsOf(body);

    // The patient condition is what makes this a member's timeline. Other appointment lists have
    // the same path and kind, so they must fall through.
    if (path == QLatin1String("common/getAll") && kind == QLatin1String("Appointment") && c.contains(QStringLiteral("patient"))) {
        const QString id = conditionText(c, "patient");
        ensureV1Member(id);
        Json docs = Json::array();
        // Visits of all members seen so far share one list, hence the test of the id. No sort
        // follows, since ensureV1Member() adds them newest first.
        for (const Json& a : m_v1MemberVisits)
            if (json::toQString(a["patient"].value("_id", std::string())) == id && a.value("status", 0) == 1)
                docs.push_back(a);
        return pageOf(docs, body, "Timeline Info");
    }
    if (path == QLatin1String("common/getAll") && kind == QLatin1String("MemberMedia")) {
        const QString id = conditionText(c, "memberId");
        const QString type = conditionText(c, "entryType");
        ensureV1Member(id);
        std::vector<Json> rows;
        for (const Json& m : m_v1Media)
            if (json::toQString(m.value("memberId", std::string())) == id
                && json::toQString(m.value("entryType", std::string())) == type && m.value("status", 0) == 1)
                rows.push_back(m);
        // Newest day first, then latest creation first. Just the date part is compared in the
        // first step, because a picture saved with a bare date is stored at midnight and would
        // otherwise come after the timed ones of its day.
        std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
            const std::string da = a.value("mediaDate", std::string()), db = b.value("mediaDate", std::string());
            if (da.substr(0, 10) != db.substr(0, 10))
                return da > db;
            return a.value("createdAt", std::string()) > b.value("createdAt", std::string());
        });
        return pageOf(Json(rows), body, "Media Info");
    }
    if (path == QLatin1String("common/getAll") && kind == QLatin1String("MemberTransaction")) {
        const QString id = conditionText(c, "memberId");
        ensureV1Member(id);
        QRegularExpression search;
        // A search on the description ignores case whatever options were sent. Without one the
        // pattern stays empty and the test below lets all entries of the member through.
        if (const Json d = c.value(QStringLiteral("transDescription")); d.is_object() && d.contains("$regex"))
            search = QRegularExpression(json::toQString(d["$regex"].get<std::string>()),
                QRegularExpression::CaseInsensitiveOption);
        std::vector<Json> rows;
        for (const Json& e : m_v1Ledger)
            if (json::toQString(e.value("memberId", std::string())) == id && e.value("status", 0) == 1
                && (search.pattern().isEmpty()
                    || search.match(json::toQString(e.value("transDescription", std::string()))).hasMatch()))
                rows.push_back(e);
        // Just the date is compared, and the sort is stable, so entries of one day stay in the
        // order in which they were added: the charge of day 60 comes before its payment.
        std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
            return a.value("transDate", std::string()) > b.value("transDate", std::string());
        });
        return pageOf(Json(rows), body, "Ledger Info");
    }

    const Json* data = json::member(body, "useData");
    // The two kinds use different paths: a picture is added with "common/insertOne", a payment
    // with "common/insertOne/fetchOne". From here on they share the same steps.
    if ((path == QLatin1String("common/insertOne") && kind == QLatin1String("MemberMedia"))
        || (path == QLatin1String("common/insertOne/fetchOne") && kind == QLatin1String("MemberTransaction"))) {
        if (!data || !data->is_object())
            return Answer::json(Json{{"message", "NotAcceptableError: Nothing to save"}}, 406);
        const bool isMedia = kind == QLatin1String("MemberMedia");
        const Json& known = isMedia ? m_v1Media : m_v1Ledger;
        // Copying the first stored record gives coerced() a typed value for each field, so a sent
        // amount of "500" is stored as a number. The copy also brings that record's own values,
        // which stay wherever the sent data has no such field. With an empty list there are no
        // types, and texts stay texts.
        Json record = known.empty() ? Json::object() : known.front(); // the shape of the kind
        record["_id"] = v1NewId().toStdString();
        const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
        record["createdAt"] = now;
        record["updatedAt"] = now;
        record["status"] = 1;
        // Resets what the copied entry would otherwise pass on. Both fields can still be set by
        // the sent data below.
        if (!isMedia) {
            record["transPaymentMethod"] = nullptr;
            record["entryType"] = "Service";
        }
        // Fields take one of three ways: a payment method goes through v1Master, the two dates
        // become midnight timestamps, and the rest takes the type of the value it replaces.
        for (auto it = data->begin(); it != data->end(); ++it) {
            if (it.key() == "transPaymentMethod") {
                record["transPaymentMethod"] = v1Master(QStringLiteral("PaymentMethod"), it.value());
            } else if (it.key() == "mediaDate" || it.key() == "transDate") {
                record[it.key()] = storedDate(it.value());
            } else {
                record[it.key()] = coerced(it.value(), record.value(it.key(), Json(nullptr)));
            }
        }
        (isMedia ? m_v1Media : m_v1Ledger).push_back(record);
        return Answer::json(Json{{"message", isMedia ? "Media Added Successfully" : "Payment Added Successfully"},
            {"data", record}});
    }
    if (path == QLatin1String("common/updateOne")
        && (kind == QLatin1String("MemberMedia") || kind == QLatin1String("MemberTransaction"))) {
        const std::string id = text(body, "useUpdateWhere").toStdString();
        // A reference, not a copy, so that the changes below reach the stored list.
        Json& list = kind == QLatin1String("MemberMedia") ? m_v1Media : m_v1Ledger;
        for (Json& record : list) {
            if (record.value("_id", std::string()) != id)
                continue;
            // Fields that are not sent keep their values. A request without usable data changes
            // nothing and is still answered with the record.
            if (data && data->is_object())
                for (auto it = data->begin(); it != data->end(); ++it) {
                    if (it.key() == "transPaymentMethod") {
                        record["transPaymentMethod"] = v1Master(QStringLiteral("PaymentMethod"), it.value());
                    } else if (it.key() == "mediaDate" || it.key() == "transDate") {
                        record[it.key()] = storedDate(it.value());
                    } else {
                        record[it.key()] = coerced(it.value(), record.value(it.key(), Json(nullptr)));
                    }
                }
            // Deleting is an update that sets the status to 0. A sent "0" becomes the number 0
            // because the stored status is a whole number. The record stays in the list, and the
            // list requests skip it since they ask for status 1.
            const bool deleted = record.value("status", 1) == 0;
            const std::string what = kind == QLatin1String("MemberMedia") ? "Media" : "Ledger entry";
            return Answer::json(Json{{"message", what + (deleted ? " deleted successfully" : " updated successfully")},
                {"data", record}});
        }
        // Reached when no record has the id. Entries exist only for members whose lists were
        // requested before, or after an insert.
        return Answer::json(Json{{"message", "NotAcceptableError: No such record"}}, 406);
    }
    if (path == QLatin1String("common/updateOne") && kind == QLatin1String("BusinessInfo")) {
        // Refers to the business answer itself, so a saved change appears wherever that data is
        // sent afterwards.
        Json& record = m_v1.business["data"];
        if (text(body, "useUpdateWhere").toStdString() != record.value("_id", std::string()))
            return Answer::json(Json{{"message", "NotAcceptableError: No such business record"}}, 406);
        // Presets arrive as texts, and the type of each present value decides how the new one is
        // read: "true" becomes a flag where a flag is stored. A field that is new to the record
        // keeps the type in which it was sent.
        if (data && data->is_object())
            for (auto it = data->begin(); it != data->end(); ++it)
                record[it.key()] = coerced(it.value(), record.value(it.key(), Json(nullptr)));
        return Answer::json(Json{{"message", text(body, "useMessage").toStdString() + " updated successfully"},
            {"data", record}});
    }
    if (path == QLatin1String("custom/tentativeAppointments")) {
        const QDate from = QDate::fromString(text(body, "fromDate"), QStringLiteral("yyyy-MM-dd"));
        const QDate to = QDate::fromString(text(body, "toDate"), QStringLiteral("yyyy-MM-dd"));
        const QString cabin = text(body, "attendCabin");
        const Json staffDocs = m_v1.lists["data"][2]["data"]["docs"];
        Json docs = Json::array();
        // Dates that cannot be read, or a range that ends before it begins, give an empty list and
        // not a refusal. This also keeps the span below at 1 or more, so the remainder is defined.
        if (from.isValid() && to.isValid() && from <= to) {
            const qint64 span = from.daysTo(to) + 1;
            int n = 0;
            for (const FollowUpPatient& p : followUps) {
                // An index beyond the staff list gives an empty id. Such a patient is still listed
                // when no cabin is chosen, and left out when one is.
                const std::string staffId =
                    size_t(p.staff) < staffDocs.size() ? staffDocs[size_t(p.staff)].value("_id", std::string()) : "";
                // Counted before the cabin test, so a patient keeps the same id and date whether
                // or not the list is narrowed to one cabin.
                ++n;
                if (!cabin.isEmpty() && json::toQString(staffId) != cabin)
                    continue;
                // The remainder keeps each date inside the requested range. For 7 days the first
                // three patients fall 3, 6 and 2 days after the start; for a single day all fall
                // on it.
                const QDate tentative = from.addDays((n * 3) % span);
                Json patient{{"regNo", p.regNo}, {"memberName", p.name}, {"memberFavourOf", p.favourOf},
                    {"memberFavourName", p.favourName}, {"countryCode", "+91"}, {"memberContact", p.contact},
                    {"whatsAppCountryCode", "+91"}, {"whatsAppContact", p.whatsApp}, {"memberTehsil", p.tehsil},
                    {"memberDistrict", p.district}, {"profileImage", n % 3 == 0 ? "member_photo.jpg" : ""},
                    {"cabin", staffId}};
                // The visit date is worked backwards from the follow-up: one on 16 May with
                // medicine for 15 days gives a visit on 1 May. The id ends in the row number
                // padded to three digits.
                docs.push_back(Json{{"_id", QStringLiteral("65f1b2c3d4e5f60718293%1").arg(n, 3, 10, QLatin1Char('0')).toStdString()},
                    {"appointDate", isoDay(tentative.addDays(-p.vialDays))}, {"vialDays", p.vialDays},
                    {"patientInfo", patient}, {"tentativeDate", isoDay(tentative)}});
            }
        }
        return Answer::json(Json{{"message", "Tentative Appointments"}, {"data", {{"docs", docs}, {"hasNextPage", false}}}});
    }
    return std::nullopt;
}
