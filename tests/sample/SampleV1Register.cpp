// The sample standard clinic's patient register and enquiries: members and
// enquiries held in memory, searched, filtered and paged as the service does;
// registrations (new, from an enquiry), member edits, enquiry deletes, the
// type-ahead values and each member's medical information, all kept in memory.
#include "SampleClinic.h"

#include "TestData.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// One row of the sample register, filled by position in the table below, so a new field must go in
// the same place in each row. The pointers refer to string literals and own nothing.
struct Member {
    const char* name;
    const char* favourOf;
    const char* favourName;
    const char* contact;
    const char* whatsApp;
    // Becomes whatsAppStatus. The rows without a WhatsApp number leave it empty.
    const char* status;
    const char* regNo;
    // Must be a yyyy-MM-dd date, because loadV1Register parses it as ISO before it appends the
    // time part.
    const char* dob;
    const char* tehsil;
    const char* district;
    const char* occupation;
    const char* type;
    // An index into the PatientCategory master documents, not an id.
    int category; // 0 General, 1 Senior citizen
    // Counted back from the day of loading, so that the entry dates stay recent whenever the
    // sample is loaded.
    int enteredDaysAgo;
    const char* complaints;
    const char* history;
};

// Row order matters: the position gives each member its id, and unsorted lists show the rows in
// this order, oldest entry first. A new row with a higher A- number also needs a higher start for
// m_v1NextFile.
const Member sampleMembers[] = {
    {"Harpreet Singh Gill", "S/O", "Gurdev Singh Gill", "9815012345", "9815012345", "VERIFIED", "B-437", "1986-11-02",
        "Ludhiana East", "Ludhiana", "Teacher", "BASIC CHRONIC", 0, 210, "Recurrent migraine, worse in sun",
        "Typhoid in 2015"},
    {"Gurpreet Kaur Sandhu", "W/O", "Harjit Singh Sandhu", "9876112233", "9876112233", "VERIFIED", "B-512",
        "1979-04-18", "Sahnewal", "Ludhiana", "Homemaker", "ADVANCE CHRONIC", 0, 160, "Knee pain on climbing stairs",
        "Hypothyroid since 2018"},
    {"Rakesh Kumar Sharma", "S/O", "Om Prakash Sharma", "9988776655", "", "", "A-1187", "1968-09-30", "Phillaur",
        "Jalandhar", "Shopkeeper", "ACUTE", 1, 95, "Acidity after meals", "Diabetic, on metformin"},
    {"Simran Kaur", "D/O", "Balwinder Singh", "9814567890", "9814567890", "UNVERIFIED", "A-1192", "2004-01-12",
        "Dharamkot", "Moga", "Student", "ACUTE", 0, 80, "Acne on forehead", ""},
    {"Amit Verma", "S/O", "Suresh Verma", "9417223344", "9417223344", "VERIFIED", "C-143", "1991-07-07", "Khanna",
        "Ludhiana", "Software engineer", "BASIC CHRONIC", 0, 60, "Allergic rhinitis every spring", "Asthma in childhood"},
    {"Sunita Devi", "W/O", "Ram Lal", "9872001122", "", "", "B-498", "1957-02-25", "Sirhind", "Fatehgarh Sahib",
        "Retired teacher", "ADVANCE CHRONIC", 1, 45, "Joint stiffness in the morning", "Cataract operated 2021"},
    {"Harjinder Singh Gill", "S/O", "Kartar Singh Gill", "9815566778", "9815566778", "FAILED", "N-907", "1962-12-01",
        "Raikot", "Ludhiana", "Farmer", "BASIC CHRONIC", 1, 40, "Sciatica, left leg", "Hypertension"},
    {"Priya Malhotra", "D/O", "Vinod Malhotra", "9780012345", "9780012345", "VERIFIED", "A-1203", "1998-05-21",
        "Model Town", "Ludhiana", "Chartered accountant", "ACUTE", 0, 30, "Hair fall", ""},
    {"Manpreet Singh Brar", "S/O", "Jaswant Singh Brar", "9465123456", "9465123456", "UNVERIFIED", "A-1211",
        "1983-08-14", "Jagraon", "Ludhiana", "Transporter", "ACUTE", 0, 21, "Eczema on both hands", ""},
    {"Neha Arora", "W/O", "Rohit Arora", "9501234567", "9501234567", "VERIFIED", "C-151", "1990-03-03", "Sarabha Nagar",
        "Ludhiana", "Bank officer", "BASIC CHRONIC", 0, 14, "PCOD, irregular cycles", "Appendix removed 2012"},
    {"Baldev Raj", "S/O", "Hans Raj", "9872334455", "", "", "A-1219", "1949-10-10", "Nakodar", "Jalandhar",
        "Retired", "ACUTE", 1, 9, "Cough for three weeks", "Smoker for 30 years, quit in 2010"},
    {"Kavita Rani", "D/O", "Mohinder Pal", "9814001234", "9814001234", "VERIFIED", "A-1224", "2012-06-28", "Doraha",
        "Ludhiana", "Student", "ACUTE", 0, 5, "Tonsillitis, recurrent", ""},
    {"Jaspreet Kaur Dhillon", "W/O", "Amarjit Singh Dhillon", "9417556677", "9417556677", "VERIFIED", "B-531",
        "1975-11-19", "Samrala", "Ludhiana", "Nurse", "BASIC CHRONIC", 0, 2, "Varicose veins", "Gall bladder stone"},
    {"Vikram Singh (Vicky)", "S/O", "Darshan Singh", "9876098760", "9876098760", "UNVERIFIED", "A-1230", "1995-02-14",
        "Mullanpur", "Ludhiana", "Mechanic", "ACUTE", 0, 0, "Sprained ankle", ""},
};

// One row of the sample enquiries, also filled by position. The single contact serves as both the
// phone and the WhatsApp number.
struct Enquiry {
    const char* name;
    const char* favourOf;
    const char* favourName;
    const char* contact;
    const char* address;
    const char* email;
    const char* message;
    const char* time;
    int daysAgo; // -1: no entry date
};

// The last row has no entry date on purpose: it exercises lists and date filters with a record
// that lacks the field.
const Enquiry sampleEnquiries[] = {
    {"Kuldeep Rana", "S/O", "Mohan Rana", "9417001122", "Village Dhandari Kalan", "", "Asks about treatment for psoriasis",
        "16:30", 3},
    {"Rajwinder Kaur", "W/O", "Sukhdev Singh", "9815334455", "Gill Road, Ludhiana", "rajwinder.kaur@example.in",
        "Thyroid and weight gain, wants a morning slot", "10:00", 2},
    {"Arjun Bansal", "S/O", "Naresh Bansal", "9780456789", "Civil Lines, Ludhiana", "arjun.bansal@example.in",
        "Child, 8 years, frequent colds", "17:15", 1},
    {"Meena Kumari", "D/O", "Shyam Lal", "9463778899", "Basti Jodhewal", "", "Migraine for two years", "11:30", 1},
    {"Gurbaksh Singh", "S/O", "Hazara Singh", "9876554433", "Village Lalton Kalan", "", "Knee pain, asks for fees",
        "12:00", 0},
    {"Pooja Sood", "W/O", "Anuj Sood", "9501998877", "Dugri Phase 2", "pooja.sood@example.in",
        "Skin allergy after hair dye", "18:00", -1},
};

// Gives the bare text of a value for comparing and matching. Strings come without JSON quotes,
// null becomes an empty text, and numbers, booleans, arrays and objects come as their JSON text.
QString textOf(const Json& v)
{
    if (v.is_string())
        return json::toQString(v.get<std::string>());
    if (v.is_null())
        return QString();
    return json::toQString(json::write(v));
}

// An absent key and a null value both give an empty text. Where the difference matters, callers
// use json::member instead.
QString field(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v ? textOf(*v) : QString();
}

// Writes a day as midnight with a Z suffix, without converting between time zones. The fixed width
// makes text order the same as date order, which compare relies on.
QString isoDay(const QDate& day) { return day.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000Z"); }

// Compares a stored value with a bound: dates by their day when the bound is a
// day, numbers as numbers, texts as texts.
int compare(const Json& stored, const Json& bound)
{
    // Numeric order applies only when both sides are numbers. If one is a text, both are compared
    // as texts, and then 9 comes after 10.
    if (stored.is_number() && bound.is_number()) {
        const double a = stored.get<double>(), b = bound.get<double>();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    QString a = textOf(stored);
    const QString b = textOf(bound);
    // Cuts the stored time stamp to its day. With the bound 2024-03-05, a stored
    // 2024-03-05T00:00:00.000Z compares as equal, so an upper bound includes its own day; uncut,
    // the longer text would count as later and drop out.
    if (b.size() == 10 && a.size() > 10)
        a = a.left(10);
    // Case counts here, and only the sign of the result has a meaning: callers test it against
    // zero.
    return QString::compare(a, b);
}

bool matches(const Json& doc, const Json& where);

// Tests one field against one condition. The forms are tried in turn: pattern, range, embedded
// record, number, then plain text, and the first that fits decides the result.
bool fieldMatches(const Json& doc, const std::string& key, const Json& condition)
{
    // A missing field is treated as null. Its text is empty, so a condition of "" or null matches
    // a record that lacks the field.
    const Json stored = doc.is_object() && doc.contains(key) ? doc.at(key) : Json();
    if (condition.is_object() && condition.contains("$regex")) {
        const QString options = field(condition, "$options");
        // The pattern may match anywhere in the text: "gill" with option i finds "Harpreet Singh
        // Gill". Of the options only i has an effect. A pattern that does not compile, such as an
        // unescaped "(Vicky", matches nothing instead of raising an error.
        QRegularExpression re(field(condition, "$regex"), options.contains(u'i')
                ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
        return re.isValid() && re.match(textOf(stored)).hasMatch();
    }
    // Either bound may be absent, and both are inclusive.
    if (condition.is_object() && (condition.contains("$gte") || condition.contains("$lte"))) {
        if (condition.contains("$gte") && compare(stored, condition.at("$gte")) < 0)
            return false;
        if (condition.contains("$lte") && compare(stored, condition.at("$lte")) > 0)
            return false;
        // A record without the field is outside any range. Without this check an upper bound alone
        // would let it through, since its empty text sorts before any date; the enquiry with no
        // entry date is such a case.
        return !stored.is_null();
    }
    // Members hold the whole patientCategory record while a filter sends just its id, so comparing
    // the full texts would fail.
    if (stored.is_object() && stored.contains("_id")) // an embedded record matches its id
        return textOf(stored.at("_id")) == textOf(condition);
    // Compared as numbers so that 1 and 1.0 are equal, which their texts are not.
    if (stored.is_number() && condition.is_number())
        return stored.get<double>() == condition.get<double>();
    return textOf(stored) == textOf(condition);
}

// Evaluates a filter against one record. All keys at one level must hold, and $and and $or call
// this function again for each of their parts, so they can be nested to any depth.
bool matches(const Json& doc, const Json& where)
{
    // A filter that is not an object, null included, sets no restriction. An empty object has the
    // same effect because the loop finds nothing to refuse.
    if (!where.is_object())
        return true;
    for (auto it = where.begin(); it != where.end(); ++it) {
        if (it.key() == "$and") {
            for (const Json& part : it.value())
                if (!matches(doc, part))
                    return false;
        } else if (it.key() == "$or") {
            // Starts as false, so an empty $or list matches no record, whereas an empty $and list
            // matches all of them.
            bool any = false;
            for (const Json& part : it.value())
                any = any || matches(doc, part);
            if (!any)
                return false;
        } else if (!fieldMatches(doc, it.key(), it.value())) {
            return false;
        }
    }
    return true;
}

// Builds one page of a list: filter, then sort, then cut, so that the totals and page limits refer
// to the filtered records. With 14 found and a limit of 5, page 2 holds indices 5 to 9 and names 3
// as the next page; page 3 holds indices 10 to 13 and has a null nextPage.
Json page(const Json& all, const Json& body)
{
    const Json* where = json::member(body, "useWhere");
    Json found = Json::array();
    for (const Json& doc : all)
        if (matches(doc, where ? *where : Json::object()))
            found.push_back(doc);
    // Only a plain field name is accepted as a sort, and the order is ascending. Any other shape
    // leaves the register's order as it is.
    const Json* sort = json::member(body, "useSort");
    if (sort && sort->is_string()) {
        const std::string key = sort->get<std::string>();
        // The stable sort keeps records with equal keys in register order, so they do not move
        // between pages from one request to the next. A record without the key counts as an empty
        // text.
        std::stable_sort(found.begin(), found.end(),
            [&](const Json& a, const Json& b) { return compare(a.value(key, Json()), b.value(key, Json())) < 0; });
    }
    const Json* limitValue = json::member(body, "useLimit");
    const Json* pageValue = json::member(body, "usePage");
    // Without a positive whole limit, one page takes everything. The extra 1 keeps the limit above
    // zero when nothing was found; with 14 records it is 15, so no next page is reported.
    const qint64 limit = limitValue && limitValue->is_number_integer() && limitValue->get<qint64>() > 0
        ? limitValue->get<qint64>() : qint64(found.size()) + 1;
    // Pages count from 1, and a lower number is raised to 1. A page past the end gives an empty
    // docs list, not an error.
    const qint64 at = pageValue && pageValue->is_number_integer() ? std::max<qint64>(1, pageValue->get<qint64>()) : 1;
    Json docs = Json::array();
    for (qint64 i = (at - 1) * limit; i < qint64(found.size()) && i < at * limit; ++i)
        docs.push_back(found.at(size_t(i)));
    const bool more = at * limit < qint64(found.size());
    Json data{{"docs", docs}, {"totalDocs", found.size()}, {"limit", limit}, {"page", at}, {"hasNextPage", more},
        {"nextPage", more ? Json(at + 1) : Json()}};
    return data;
}

// The keys of a registration body that are not member fields.
const char* const formOnlyKeys[] = {"skipMiddleWare", "memberTehsilHelp", "memberDistrictHelp", "memberOccupationHelp",
    "appointDate", "appointTime", "checkIn", "giveAppointment", "whatsappOnRegister", "registrationType", "enquiryId",
    "memberAdditionalContact"};

} // namespace

// Rebuilds members, medical records and enquiries from the tables above, discarding any changes
// made since the last load. m_v1Masters must already hold at least one PatientCategory, because
// the category index is taken modulo their number.
void SampleClinic::loadV1Register()
{
    // The language list of the forms is in capitals.
    m_v1.business["data"]["preferredLanguage"] = "PUNJABI";
    // The first fixture record is the pattern for each member. Fields not set in the loop keep the
    // fixture's value, so the records have the full shape of the service's answers. An empty
    // fixture throws here.
    const Json memberBase = testsupport::readFixture(QStringLiteral("v1/member_info.json")).at(0);
    const Json enquiryBase = testsupport::readFixture(QStringLiteral("v1/member_enquiry.json")).at(0);
    const QDate today = QDate::currentDate();
    m_v1Members = Json::array();
    m_v1Medical = Json::object();
    int n = 0;
    for (const Member& m : sampleMembers) {
        Json doc = memberBase;
        ++n;
        // Eighteen fixed characters and six digits make a 24-character id; the first member ends
        // in 000001. saveNewMember continues the same sequence, so the two places must change
        // together.
        const std::string id = "65f1b2c3d4e5f60718" + QString::number(n).rightJustified(6, u'0').toStdString();
        doc["_id"] = id;
        doc["memberName"] = m.name;
        doc["memberFavourOf"] = m.favourOf;
        doc["memberFavourName"] = m.favourName;
        doc["countryCode"] = "91";
        doc["memberContact"] = m.contact;
        // No number means no country code either.
        doc["whatsAppCountryCode"] = std::string(m.whatsApp).empty() ? "" : "91";
        doc["whatsAppContact"] = m.whatsApp;
        doc["whatsAppStatus"] = m.status;
        doc["regNo"] = m.regNo;
        doc["memberDob"] = isoDay(QDate::fromString(QString::fromLatin1(m.dob), Qt::ISODate)).toStdString();
        doc["memberTehsil"] = m.tehsil;
        doc["memberDistrict"] = m.district;
        doc["memberOccupation"] = m.occupation;
        doc["memberAddress"] = std::string(m.tehsil) + ", " + m.district + ", Punjab";
        doc["memberEmail"] = "";
        doc["patientType"] = m.type;
        doc["preferredLanguage"] = "PUNJABI";
        doc["memberMarital"] = "MARRIED";
        doc["memberBloodGp"] = "NOT KNOWN";
        doc["profileImage"] = "";
        // Gives every third member a link, so that lists contain records both with and without
        // one.
        doc["profileLink"] = n % 3 == 0 ? "https://docs.example.com/d/" + std::string(m.regNo) : "";
        const std::vector<Json>& categories = m_v1Masters.documents(QStringLiteral("PatientCategory"));
        // The modulo keeps the index in range if the masters hold fewer categories than the table
        // expects. The whole category is embedded, the same form that memberFromBody stores.
        doc["patientCategory"] = categories.at(size_t(m.category) % categories.size());
        doc["memberEntryDate"] = isoDay(today.addDays(-m.enteredDaysAgo)).toStdString();
        m_v1Members.push_back(doc);
        // Keyed by the patient's id, not by the medical record's own _id, because requests look it
        // up by patient.
        m_v1Medical[id] = Json{{"_id", "65f1c3d4e5f6071829" + QString::number(n).rightJustified(6, u'0').toStdString()},
            {"patient", id}, {"complaints", m.complaints}, {"history", m.history}, {"status", 1}};
    }
    // One above A-1230, the highest A- number in the table, so that the first new registration
    // does not repeat a number.
    m_v1NextFile = 1231;
    m_v1Enquiries = Json::array();
    n = 0;
    for (const Enquiry& e : sampleEnquiries) {
        Json doc = enquiryBase;
        ++n;
        doc["_id"] = "65f1d4e5f607182930" + QString::number(n).rightJustified(6, u'0').toStdString();
        doc["memberName"] = e.name;
        doc["memberFavourOf"] = e.favourOf;
        doc["memberFavourName"] = e.favourName;
        doc["memberContact"] = e.contact;
        doc["whatsAppContact"] = e.contact;
        doc["memberAddress"] = e.address;
        doc["memberEmail"] = e.email;
        doc["enquiryFor"] = "Dr. Anil Mehra";
        doc["enquiryMsg"] = e.message;
        doc["appTime"] = e.time;
        // The copied fixture record may bring its own date, so leaving the field unset would not
        // be enough: it has to be removed.
        if (e.daysAgo < 0)
            doc.erase("memberEntryDate");
        else
            doc["memberEntryDate"] = isoDay(today.addDays(-e.daysAgo)).toStdString();
        m_v1Enquiries.push_back(doc);
    }
}

// Finds a master record by id and returns a copy. An id that is not a string and an id that is not
// found both give null, which the caller must check.
json::Json SampleClinic::v1Master(const QString& model, const json::Json& id) const
{
    if (!id.is_string())
        return nullptr;
    const std::string wanted = id.get<std::string>();
    for (const Json& doc : m_v1Masters.documents(model))
        if (doc.value("_id", std::string()) == wanted)
            return doc;
    return nullptr;
}

// Sets the consultation price and the cost per day from the patient type. "BASIC CHRONIC" reads
// basicConsultation and basicDaily from the business record; an unknown or absent type counts as
// acute, and a missing charge becomes 0. It overwrites dayPrice, so a value to be kept must be
// saved first.
void SampleClinic::setV1TypeCharges(json::Json& member) const
{
    const Json& business = m_v1.business["data"];
    const std::string type = member.value("patientType", std::string());
    const char* prefix = type == "ADVANCE CHRONIC" ? "advance" : type == "BASIC CHRONIC" ? "basic" : type == "NRI" ? "nri" : "acute";
    member["priceHead"] = "consultation_charges";
    member["priceValue"] = business.value(std::string(prefix) + "Consultation", 0.0);
    member["dayPrice"] = business.value(std::string(prefix) + "Daily", 0.0);
}

// Lays the sent values over a copy of a record and brings them into stored form. New members,
// member edits and enquiry edits all pass through here. Since it works on a copy, an exception
// leaves the stored record as it was.
json::Json SampleClinic::memberFromBody(json::Json member, const json::Json& values)
{
    // Must be read before the merge, which may replace it.
    const std::string typeBefore = member.value("patientType", std::string());
    for (auto it = values.begin(); it != values.end(); ++it)
        member[it.key()] = it.value();
    // Runs after the merge because the merge copies the form's own keys in along with the real
    // fields.
    for (const char* key : formOnlyKeys)
        member.erase(key);
    // The form sends the category's id; the record holds the category.
    if (const Json* category = json::member(member, "patientCategory"); category && !category->is_object()) {
        // An unknown id is refused, since later code reads the category as an object.
        Json found = v1Master(QStringLiteral("PatientCategory"), *category);
        if (found.is_null())
            throw std::invalid_argument("No such patient category");
        member["patientCategory"] = std::move(found);
    }
    // A new patient type brings its charges; a cost per day sent with it stays.
    if (member.value("patientType", std::string()) != typeBefore) {
        // Taken before setV1TypeCharges overwrites it, and put back only if the request itself
        // carried a dayPrice; otherwise it is just the old type's charge.
        const Json sentDayPrice = member.value("dayPrice", Json());
        setV1TypeCharges(member);
        if (json::member(values, "dayPrice"))
            member["dayPrice"] = sentDayPrice;
    }
    // Ten characters mean a bare day from the form. A full time stamp is longer and stays as it
    // is, so saving a record again does not append the suffix twice.
    if (const Json* dob = json::member(member, "memberDob"); dob && dob->is_string() && dob->get<std::string>().size() == 10)
        member["memberDob"] = dob->get<std::string>() + "T00:00:00.000Z";
    // Forms may send amounts as text. They are stored as numbers, and text that is not a number
    // becomes 0.
    for (const char* key : {"dayPrice", "discount"})
        if (const Json* v = json::member(member, key); v && v->is_string())
            member[key] = QString::fromStdString(v->get<std::string>()).toDouble();
    member["updatedAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    return member;
}

// Wraps v1RegisterRecords so that wrong JSON types and the unknown category from memberFromBody
// become a 406 answer. An empty result passes through unchanged.
std::optional<StandInService::Answer> SampleClinic::v1RegisterAnswer(const QString& path, const json::Json& body)
{
    try {
        return v1RegisterRecords(path, body);
    } catch (const std::exception& e) {
        // A body of an unexpected shape is refused, never the end of the service.
        return Answer::json(Json{{"message", std::string("NotAcceptableError: ") + e.what()}}, 406);
    }
}

// Chooses the action by path and, for the common paths, by the model named in the body. The result
// is empty when no branch fits, which differs from a 406, where the request was recognised but
// refused.
std::optional<StandInService::Answer> SampleClinic::v1RegisterRecords(const QString& path, const json::Json& body)
{
    const QString kind = field(body, "useModel");
    if (path == QLatin1String("common/getAll") && kind == QLatin1String("MemberInfo"))
        return Answer::json(Json{{"message", "Patient Info"}, {"data", page(m_v1Members, body)}});
    if (path == QLatin1String("common/getAll") && kind == QLatin1String("MemberEnquiry"))
        return Answer::json(Json{{"message", "Enquiry Info"}, {"data", page(m_v1Enquiries, body)}});
    // Collects the distinct values of one field in register order. Asked for memberDistrict
    // without a filter, the freshly loaded sample gives four values, with Ludhiana once although
    // ten members live there.
    if (path == QLatin1String("common/typeData") && kind == QLatin1String("MemberInfo")) {
        const std::string key = field(body, "textId").toStdString();
        const Json* where = json::member(body, "useWhere");
        QSet<QString> seen;
        Json values = Json::array();
        for (const Json& doc : m_v1Members) {
            const QString value = textOf(doc.value(key, Json()));
            // A value is marked as seen only once its record passes the filter. Otherwise a member
            // outside the filter could hide the same value held by a later member inside it.
            if (!value.isEmpty() && !seen.contains(value) && matches(doc, where ? *where : Json::object())) {
                seen.insert(value);
                values.push_back(value.toStdString());
            }
        }
        return Answer::json(Json{{"message", "Type Data"}, {"data", values}});
    }
    if (path == QLatin1String("common/getOne") && kind == QLatin1String("MedicalRecord")) {
        const Json* where = json::member(body, "useWhere");
        const std::string id = where ? field(*where, "patient").toStdString() : std::string();
        // An unknown patient gives a successful answer with null data, unlike the update below,
        // which refuses it.
        Json data = m_v1Medical.contains(id) ? m_v1Medical.at(id) : Json();
        return Answer::json(Json{{"message", "Medical Info"}, {"data", data}});
    }
    if (path == QLatin1String("custom/updateMedicalInfo")) {
        const std::string id = field(body, "patient").toStdString();
        // Checked first because the [] access below would create an entry for an unknown id.
        if (!m_v1Medical.contains(id))
            return Answer::json(Json{{"message", "NotAcceptableError: No such patient"}}, 406);
        // Both texts are replaced on each save: a field left out of the body is cleared, not kept.
        m_v1Medical[id]["complaints"] = body.value("complaints", Json(""));
        m_v1Medical[id]["history"] = body.value("history", Json(""));
        return Answer::json(Json{{"message", "Medical Info updated successfully"}, {"data", m_v1Medical[id]}});
    }
    if (path == QLatin1String("custom/saveNewMember")) {
        // Spaces alone do not count as a name or contact. This comes before any change, so a
        // refused registration uses up no file number.
        if (field(body, "memberName").trimmed().isEmpty() || field(body, "memberContact").trimmed().isEmpty())
            return Answer::json(Json{{"message", "NotAcceptableError: Name and contact are required"}}, 406);
        // A new record of the register's shape: nothing of another patient's.
        Json blank = m_v1Members.at(0);
        for (const char* key : {"memberEmail", "memberOccupation", "memberPinCode", "memberAddress", "courierAddress",
                 "profileImage", "memberPassword", "memberTehsil", "memberDistrict"})
            blank[key] = "";
        blank["memberRelatives"] = Json::array();
        blank["chronicDate"] = isoDay(QDate::currentDate()).toStdString();
        // The body is merged first and the register's own fields are set afterwards, so values
        // sent for _id, whatsAppStatus, profileLink or discount do not survive.
        Json member = memberFromBody(blank, body);
        // Continues the ids of the loaded sample: with 14 members the next id ends in 000015. This
        // relies on the list not shrinking, and updates replace records in place.
        const int n = int(m_v1Members.size()) + 1;
        const std::string id = "65f1b2c3d4e5f60718" + QString::number(n).rightJustified(6, u'0').toStdString();
        member["_id"] = id;
        // Only an OLD registration that brings a number keeps it. All others take the next one,
        // A-1231 first, and only then does the counter move.
        if (field(body, "registrationType") != QLatin1String("OLD") || field(body, "regNo").trimmed().isEmpty())
            member["regNo"] = "A-" + std::to_string(m_v1NextFile++);
        // Without this the new patient would inherit the type of the member used as the pattern.
        // It must come before the charges are set, as they depend on the type.
        if (!json::member(body, "patientType"))
            member["patientType"] = "ACUTE";
        if (!json::member(body, "courierAddress"))
            member["courierAddress"] = "";
        member["whatsAppStatus"] = "UNVERIFIED";
        member["profileLink"] = "";
        // Needed even after memberFromBody, which sets charges only when the type differs from the
        // pattern's. A new patient of the same type would otherwise keep the pattern member's
        // amounts.
        setV1TypeCharges(member);
        member["discount"] = 0.0;
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        member["memberEntryDate"] = isoDay(QDate::currentDate()).toStdString();
        member["createdAt"] = now.toStdString();
        member["status"] = 1;
        // The list stores a copy, so changes to member after this point do not reach the register.
        m_v1Members.push_back(member);
        // "Give Appointment For Now": the new patient is checked in at once.
        if (const Json* now = json::member(body, "giveAppointment"); now && now->is_boolean() && now->get<bool>())
            addV1Visit(member, field(body, "cabin"), json::toQString(member["patientCategory"].value("_id", std::string())),
                QStringLiteral("CHECKIN"), field(body, "appointDate"), field(body, "appointTime"), field(body, "checkIn"),
                false, false);
        // Starts an empty medical record, without which updateMedicalInfo would refuse this
        // patient.
        m_v1Medical[id] = Json{{"_id", id + "m"}, {"patient", id}, {"complaints", ""}, {"history", ""}, {"status", 1}};
        // A registered enquiry leaves the list of new enquiries.
        const std::string enquiry = field(body, "enquiryId").toStdString();
        // The enquiry stays in memory with status 0, and list requests leave it out by filtering
        // on status. The check for an empty id keeps a registration without an enquiry from
        // matching a record that has no _id.
        for (Json& e : m_v1Enquiries)
            if (!enquiry.empty() && e.value("_id", std::string()) == enquiry)
                e["status"] = 0;
        return Answer::json(Json{{"message", "Patient registered successfully [" + member["regNo"].get<std::string>() + "]"},
            {"data", member}});
    }
    if (path == QLatin1String("common/updateOne") && (kind == QLatin1String("MemberInfo") || kind == QLatin1String("MemberEnquiry"))) {
        // A reference, so that the assignment in the loop changes the stored list and not a copy.
        Json& list = kind == QLatin1String("MemberInfo") ? m_v1Members : m_v1Enquiries;
        // Here the condition is the id itself, not a filter object as in useWhere.
        const std::string id = field(body, "useUpdateWhere").toStdString();
        const Json* data = json::member(body, "useData");
        for (Json& doc : list) {
            if (doc.value("_id", std::string()) != id)
                continue;
            // Fields that useData does not name keep their values. Without a useData object only
            // the normalising steps and updatedAt apply.
            doc = memberFromBody(doc, data && data->is_object() ? *data : Json::object());
            // The mere presence of isDelete selects the wording of the message. What changes in
            // the record comes from useData alone, and the record stays in the list.
            const bool deleted = json::member(body, "isDelete") != nullptr;
            return Answer::json(Json{{"message", kind == QLatin1String("MemberInfo")
                        ? (deleted ? "Patient Info deleted successfully" : "Patient Info updated successfully")
                        : (deleted ? "Enquiry Info deleted successfully" : "Enquiry Info updated successfully")},
                {"data", doc}});
        }
        return Answer::json(Json{{"message", "NotAcceptableError: No such record"}}, 406);
    }
    return std::nullopt;
}
