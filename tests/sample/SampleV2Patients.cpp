// The sample professional clinic's patients: about forty patients of Punjab
// and Haryana, searched and filtered as the register asks, the "Direct"
// guard (no visit today), the medical information and the saves of the
// registration and medical forms, kept in memory.
#include "SampleClinic.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <set>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// Seed rows become full patient records in makePatients on the first request that v2PatientsAnswer
// recognises, and that one JSON array, m_v2Patients, then backs the later reads and writes. Reads
// filter it through matches and page it, or pick one record by id. Writes change a record in place
// or append one, and both run shapePatient after copying the form's fields, so stored records keep
// one shape. The clinic's start-up records must be in m_v2 before the first such request, because
// tags, prescriber and charge are taken from them once and not looked up again for the seeded
// patients.
struct Seed {
    const char* name;
    const char* favourOf;
    const char* favourName;
    const char* tehsil;
    const char* district;
};

// The position of a row matters: makePatients derives the id, file number, phone, birth day, tags
// and creation day from it. Row 0 becomes SHC-1001 and row 39 SHC-1040. A row inserted in the
// middle shifts all these values for the rows after it, while one added at the end leaves them as
// they are.
const Seed seeds[] = {
    {"Harpreet Kaur", "W/O", "Gurpreet Singh", "Kharar", "Mohali"},
    {"Manjit Singh Gill", "S/O", "Baldev Singh Gill", "Rajpura", "Patiala"},
    {"Sunita Devi", "W/O", "Rajesh Kumar", "Ambala Cantt", "Ambala"},
    {"Amandeep Sandhu", "S/O", "Jaswant Singh Sandhu", "Samrala", "Ludhiana"},
    {"Neha Sharma", "D/O", "Vinod Sharma", "Panchkula", "Panchkula"},
    {"Gurmeet Kaur Bajwa", "W/O", "Kulwant Singh Bajwa", "Batala", "Gurdaspur"},
    {"Rohit Malhotra", "S/O", "Anil Malhotra", "Jalandhar Cantt", "Jalandhar"},
    {"Kamaljeet Dhillon", "S/O", "Harbhajan Singh Dhillon", "Moga", "Moga"},
    {"Pooja Rani", "D/O", "Satpal Garg", "Karnal", "Karnal"},
    {"Baljinder Singh", "S/O", "Mohinder Singh", "Nabha", "Patiala"},
    {"Simranjeet Kaur", "D/O", "Avtar Singh", "Phagwara", "Kapurthala"},
    {"Vikram Chaudhary", "S/O", "Ramesh Chaudhary", "Hisar", "Hisar"},
    {"Jasleen Grewal", "D/O", "Tejinder Singh Grewal", "Khanna", "Ludhiana"},
    {"Rajinder Kumar Bansal", "S/O", "Om Prakash Bansal", "Bathinda", "Bathinda"},
    {"Kiran Bala", "W/O", "Suresh Goyal", "Sirsa", "Sirsa"},
    {"Navdeep Brar", "S/O", "Gurdev Singh Brar", "Faridkot", "Faridkot"},
    {"Parminder Kaur Sidhu", "W/O", "Jagdeep Singh Sidhu", "Mansa", "Mansa"},
    {"Ankit Jindal", "S/O", "Pawan Jindal", "Kurukshetra", "Kurukshetra"},
    {"Ramandeep Kaur", "D/O", "Sukhdev Singh", "Nawanshahr", "Shaheed Bhagat Singh Nagar"},
    {"Sandeep Hooda", "S/O", "Dharambir Hooda", "Rohtak", "Rohtak"},
    {"Manpreet Randhawa", "S/O", "Kuldip Singh Randhawa", "Ajnala", "Amritsar"},
    {"Ritu Arora", "W/O", "Sanjay Arora", "Zirakpur", "Mohali"},
    {"Gurvinder Singh Mann", "S/O", "Balwinder Singh Mann", "Sangrur", "Sangrur"},
    {"Deepika Saini", "D/O", "Mahesh Saini", "Yamunanagar", "Yamunanagar"},
    {"Harjot Singh Virk", "S/O", "Nirmal Singh Virk", "Tarn Taran", "Tarn Taran"},
    {"Kavita Yadav", "W/O", "Ajay Yadav", "Rewari", "Rewari"},
    {"Lakhwinder Singh", "S/O", "Darshan Singh", "Malerkotla", "Malerkotla"},
    {"Sukhpreet Kaur Toor", "D/O", "Harpal Singh Toor", "Dhuri", "Sangrur"},
    {"Vivek Kaushik", "S/O", "Ashok Kaushik", "Panipat", "Panipat"},
    {"Jaspreet Aulakh", "S/O", "Gurnam Singh Aulakh", "Fazilka", "Fazilka"},
    {"Meenakshi Gupta", "W/O", "Rakesh Gupta", "Dera Bassi", "Mohali"},
    {"Tarsem Lal", "S/O", "Chaman Lal", "Hoshiarpur", "Hoshiarpur"},
    {"Inderjeet Kaur", "W/O", "Sarabjit Singh", "Ropar", "Rupnagar"},
    {"Mohit Dahiya", "S/O", "Satbir Dahiya", "Sonipat", "Sonipat"},
    {"Prabhjot Singh Cheema", "S/O", "Harinder Singh Cheema", "Pathankot", "Pathankot"},
    {"Anjali Verma", "D/O", "Naresh Verma", "Jagadhri", "Yamunanagar"},
    {"Gurpreet Singh Khaira", "S/O", "Mukhtiar Singh Khaira", "Ferozepur", "Ferozepur"},
    {"Sarita Kumari", "W/O", "Dinesh Kumar", "Kaithal", "Kaithal"},
    {"Yadwinder Singh", "S/O", "Bachittar Singh", "Barnala", "Barnala"},
    {"Rupinder Kaur Dhaliwal", "W/O", "Amarjit Singh Dhaliwal", "Muktsar", "Sri Muktsar Sahib"},
};

// Handed out in turn by row index modulo the array size, so with eleven entries row 11 starts
// again at the first.
const char* const occupations[] = {"Farmer", "Teacher", "Shopkeeper", "Government Service", "Homemaker", "Student",
    "Software Engineer", "Retired", "Truck Driver", "Staff Nurse", "Accountant"};

// A missing key and a value that is not a string both give an empty text, so callers test for
// emptiness and can't tell the two apart. A number sent as a JSON number also reads as empty here.
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// The value at a dotted path of a patient, as text.
QString fieldText(const Json& patient, const std::string& path)
{
    const Json* at = &patient;
    size_t start = 0;
    // Each pass takes one part of the path and steps into it. For "personalInfo.tehsil" the first
    // dot is at 12, so the first pass reads "personalInfo" and sets start to 13; the second finds
    // no dot, reads "tehsil" and stops. A missing part makes the pointer null and ends the walk.
    while (at && at->is_object()) {
        const size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        at = json::member(*at, part.c_str());
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    // Only strings come back as text; numbers, arrays and missing fields read as empty, so a
    // filter on them compares against an empty text.
    return at && at->is_string() ? json::toQString(at->get<std::string>()) : QString();
}

// Tests one field against a "$regex" condition, ignoring case. The pattern may match anywhere in
// the text unless it carries its own anchors.
bool matchesRegex(const Json& patient, const std::string& field, const Json& cond)
{
    const Json* re = json::member(cond, "$regex");
    // A condition object without a text pattern puts no limit on the patient, so operators other
    // than "$regex" on ordinary fields are passed over.
    if (!re || !re->is_string())
        return true;
    const QRegularExpression rx(json::toQString(re->get<std::string>()), QRegularExpression::CaseInsensitiveOption);
    // A pattern that doesn't compile, such as a lone "(" typed into the search box, matches nobody
    // and raises no error.
    return rx.isValid() && fieldText(patient, field).contains(rx);
}

// Evaluates a query in the style of MongoDB. The keys of one object must all hold, and "$or" and
// "$and" call this function again for each of their entries, so they can be nested. A filter that
// is not an object accepts every patient.
bool matches(const Json& patient, const Json& where)
{
    if (!where.is_object())
        return true;
    for (auto it = where.begin(); it != where.end(); ++it) {
        const std::string& key = it.key();
        const Json& cond = it.value();
        if (key == "$or") {
            // An "$or" with no entries leaves this false and rejects the patient, whereas an empty
            // "$and" lets the patient through.
            bool any = false;
            for (const Json& c : cond)
                any = any || matches(patient, c);
            if (!any)
                return false;
        } else if (key == "$and") {
            for (const Json& c : cond)
                if (!matches(patient, c))
                    return false;
        } else if (key == "status") {
            // Status is left to the caller: the patient list keeps only records whose status is 1
            // or absent, whatever the filter asks for.
            continue;
        } else if (key == "tags") {
            const Json* in = json::member(cond, "$in");
            const Json* tags = json::member(patient, "tags");
            // One tag in common is enough. A patient without tags, or a condition without "$in",
            // fails the test.
            bool any = false;
            if (in && tags)
                for (const Json& t : *tags)
                    for (const Json& w : *in)
                        any = any || t == w;
            if (!any)
                return false;
        } else if (key == "createdAt") {
            // Dates are compared as text, which follows time order because stored values share one
            // ISO layout in UTC form. Both ends are inclusive, but the bounds need a full
            // date-time: "2024-03-05" as "$lte" sorts before "2024-03-05T10:15:00.000Z" and would
            // leave that patient out.
            const QString created = fieldText(patient, "createdAt");
            if (created < textOf(cond, "$gte") || created > textOf(cond, "$lte"))
                return false;
        } else if (key == "prescriber") {
            // Prescribers are compared by exact id, not by pattern.
            if (fieldText(patient, "prescriber") != json::toQString(cond.is_string() ? cond.get<std::string>() : std::string()))
                return false;
        } else if (cond.is_object()) {
            // The remaining keys go through the pattern test, dotted ones included, since
            // fieldText resolves the path. A plain value under such a key is not compared.
            if (!matchesRegex(patient, key, cond))
                return false;
        }
    }
    return true;
}

// Builds the whole list from the row index alone, without random numbers, so each run gives the
// same people, ids and phones; only the creation and update days move with the current date. The
// staff id and charge record are copied into every patient, as the register reads them from there.
Json makePatients(const Json& staff, const Json& tagIds, const Json& chargeRecord)
{
    Json list = Json::array();
    const QDate today = QDate::currentDate();
    int i = 0;
    for (const Seed& s : seeds) {
        // Twenty fixed characters and the index padded to four digits make an id of 24 characters;
        // row 12 ends in "0012". Registration continues the same numbering, so the two formats
        // must stay alike.
        const QString id = QStringLiteral("66a1b2c3d4e5f6a7b8c9%1").arg(i, 4, 10, QLatin1Char('0'));
        // The product is reduced first and the base added after: for row 12, 95028 % 89999 = 5029,
        // plus 14203 gives 19232, padded to "00019232" after the leading 98. The sum stays below
        // 104202, so the number has ten digits, and it differs for each of the forty rows.
        const QString number = QStringLiteral("98%1").arg(14203 + i * 7919 % 89999, 8, 10, QLatin1Char('0'));
        // Row 12 gives 1950 + 84 % 60 = 1974, month 1 and day 1 + 36 % 28 = 9. The day never
        // exceeds 28, so the date is valid in every month.
        const QDate dob(1950 + (i * 7) % 60, 1 + i % 12, 1 + (i * 3) % 28);
        Json tags = Json::array();
        // Every third patient stays untagged, so filters have something to leave out. The others
        // take tags in turn: with five tags, row 7 gets index 2. The emptiness test must come
        // first, as the modulo would otherwise divide by zero.
        if (tagIds.is_array() && !tagIds.empty() && i % 3 != 2)
            tags.push_back(tagIds.at(size_t(i) % tagIds.size()));
        Json p = Json::object();
        p["_id"] = id.toStdString();
        p["regNo"] = QStringLiteral("SHC-%1").arg(1001 + i).toStdString();
        p["name"] = s.name;
        p["favourOf"] = s.favourOf;
        p["favourName"] = s.favourName;
        p["dob"] = (dob.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000Z")).toStdString();
        p["patientType"] = chargeRecord;
        p["contact"] = Json{{"countryCode", "91"}, {"number", number.toStdString()}};
        // Rows 3, 7, 11 and so on have no WhatsApp number, which gives screens an empty case to
        // show.
        p["whatsapp"] = Json{{"countryCode", "91"}, {"number", i % 4 == 3 ? "" : number.toStdString()}, {"status", i % 2 ? "VERIFIED" : "UNVERIFIED"}};
        p["personalInfo"] = Json{{"email", ""}, {"tehsil", s.tehsil}, {"district", s.district}, {"occupation", occupations[size_t(i) % std::size(occupations)]},
            {"bloodGp", "NOT KNOWN"}, {"marital", "MARRIED"}, {"preferredLanguage", "PUNJABI"}};
        p["billing"] = Json{{"priceHead", "consultation"}, {"priceValue", 300}, {"discount", 0}, {"dayPrice", 30}};
        p["tags"] = tags;
        p["prescriber"] = staff;
        p["address"] = QStringLiteral("%1, %2, Punjab").arg(QString::fromUtf8(s.tehsil), QString::fromUtf8(s.district)).toStdString();
        p["courierAddress"] = "";
        p["relatives"] = Json::array();
        p["profileImage"] = "";
        p["profileLink"] = "";
        p["status"] = 1;
        p["updatedAt"] = (today.toString(Qt::ISODate) + QStringLiteral("T10:15:00.000Z")).toStdString();
        // Each row was registered nine days before the previous one, the last 351 days ago, so
        // date filters over the past year find a spread of patients and the seeded list runs from
        // newest to oldest.
        p["createdAt"] = (today.addDays(-i * 9).toString(Qt::ISODate) + QStringLiteral("T10:15:00.000Z")).toStdString();
        // The first patient has plain text and the others a JSON list of insert operations, so
        // readers of this field meet both forms. In the raw string \n stays two characters, as
        // JSON requires.
        p["complaints"] = i == 0 ? "Joint pain in the mornings, worse in winter" : R"([{"insert":"Recurring acidity after meals\n"}])";
        p["history"] = i % 2 ? "Typhoid in 2019" : "";
        list.push_back(std::move(p));
        ++i;
    }
    return list;
}

// Keys of the registration body that the service acts on and does not store.
bool isFormOnly(const std::string& key)
{
    // These are whole top-level names. "dayPrice" is dropped, while "billing.dayPrice" is not in
    // the set and reaches the nested billing values during an update.
    static const std::set<std::string> keys{"whatsappOnRegister", "giveAppointment", "registrationType", "patientSeries",
        "patientTypeName", "alphaContinuous", "appointDate", "appointTime", "checkIn", "dayPrice", "discount"};
    return keys.count(key) > 0;
}

// As the service stores a saved patient: the birth day as a date-time, the
// WhatsApp state kept while the number stays, the update time.
void shapePatient(Json& p, const Json& oldWhatsapp)
{
    const QString dob = textOf(p, "dob");
    // Ten characters mean a bare yyyy-MM-dd. A value that already has its time part is longer and
    // stays untouched, so saving the same record again doesn't add the suffix twice.
    if (dob.size() == 10)
        p["dob"] = (dob + QStringLiteral("T00:00:00.000Z")).toStdString();
    Json whatsapp = p.value("whatsapp", Json::object());
    if (!whatsapp.is_object())
        whatsapp = Json::object();
    // The two defaults differ on purpose of the comparison: if neither side has a number, "" and
    // "-" are unequal and the state falls back to UNVERIFIED. Only the number counts; a changed
    // country code alone keeps the state.
    const bool same = oldWhatsapp.is_object() && oldWhatsapp.value("number", Json("")) == whatsapp.value("number", Json("-"));
    // Any status sent with the form is overwritten here, so a save can't mark a number as
    // verified.
    whatsapp["status"] = same ? oldWhatsapp.value("status", Json("UNVERIFIED")) : Json("UNVERIFIED");
    p["whatsapp"] = whatsapp;
    // Absent or null values become empty text, and relatives below an empty array, so the record
    // has the same types as a seeded one.
    for (const char* key : {"courierAddress", "address", "profileImage"})
        if (!p.contains(key) || !p[key].is_string())
            p[key] = "";
    if (!p.contains("relatives") || !p["relatives"].is_array())
        p["relatives"] = Json::array();
    p["updatedAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

std::optional<StandInService::Answer> SampleClinic::v2PatientsAnswer(const QString& path, const QByteArray& method, const Json& body)
{
    const QString model = textOf(body, "useModel");
    const bool patientList = path == QLatin1String("general/getAll") && model == QLatin1String("Patient");
    const bool guard = path == QLatin1String("general/getOne") && model == QLatin1String("Prescription");
    const bool complaints = path == QLatin1String("customize/getPatientComplaints");
    const bool update = path == QLatin1String("general/updateOne") && model == QLatin1String("Patient");
    const bool create = path == QLatin1String("customize/newPatient");
    const bool typeData = path == QLatin1String("general/typeData");
    // Checked before the list is built, so a request meant for another handler returns nothing and
    // costs no setup.
    if (!patientList && !guard && !complaints && !update && !create && !typeData)
        return std::nullopt;

    // Runs once, as the member is an array from then on. Building again would throw away every
    // registration and edit made so far.
    if (!m_v2Patients.is_array()) {
        Json tagIds = Json::array();
        const Json* data = json::member(m_v2.records, "data");
        if (const Json* values = data ? json::member(*data, "singleValue") : nullptr; values && values->is_array())
            for (const Json& v : *values)
                if (textOf(v, "valueType") == QLatin1String("PATIENT_TAGS"))
                    tagIds.push_back(v.value("_id", Json("")));
        const Json* staffData = json::member(m_v2.staff, "data");
        std::string staff = staffData && staffData->is_object() ? staffData->value("_id", std::string()) : std::string();
        // Stands in when the records hold no clinic charges; otherwise the first charge becomes
        // the type of every seeded patient.
        Json charge = Json{{"_id", "65e0aa11bb22cc33dd44ee01"}, {"name", "GENERAL"}};
        if (const Json* charges = data ? json::member(*data, "preClinicCharges") : nullptr; charges && charges->is_array() && !charges->empty())
            charge = charges->at(0);
        m_v2Patients = makePatients(staff, tagIds, charge);
    }
    if (patientList) {
        const Json where = body.value("useWhere", Json::object());
        // Limit and page are raised to at least 1, so zero or negative values can't produce a
        // negative index below.
        const qint64 limit = qMax<qint64>(1, body.value("useLimit", 30));
        const qint64 pageNo = qMax<qint64>(1, body.value("usePage", 1));
        Json all = Json::array();
        // Filtering comes before paging, so page numbers count matching patients and not positions
        // in the full list.
        for (const Json& p : m_v2Patients)
            if (p.value("status", 1) == 1 && matches(p, where))
                all.push_back(p);
        Json docs = Json::array();
        // With 40 matches and a limit of 30, page 2 copies indexes 30 to 39 and page 3 is empty.
        for (qint64 i = (pageNo - 1) * limit; i < qint64(all.size()) && i < pageNo * limit; ++i)
            docs.push_back(all.at(size_t(i)));
        // In that example page 1 gives 30 < 40, so nextPage is 2; page 2 gives 60 < 40, which is
        // false, and nextPage is null.
        const bool more = pageNo * limit < qint64(all.size());
        return Answer::json(Json{{"message", "Patient Info"},
            {"data", {{"docs", docs}, {"hasNextPage", more}, {"nextPage", more ? Json(pageNo + 1) : Json()}}}});
    }
    // The answer is the same for every patient and day: null data stands for no prescription
    // found.
    if (guard)
        return Answer::json(Json{{"message", "Appointment Info"}, {"data", nullptr}});
    if (typeData) {
        // Earlier entries of the field, as the service keeps them.
        const Json where = body.value("useWhere", Json::object());
        const QString type = textOf(where, "type");
        // Any type other than the two named ones is read as an occupation.
        const char* field = type == QLatin1String("TEHSIL") ? "tehsil" : type == QLatin1String("DISTRICT") ? "district" : "occupation";
        const Json* value = json::member(where, "value");
        const QRegularExpression rx(value ? textOf(*value, "$regex") : QString(), QRegularExpression::CaseInsensitiveOption);
        // Keeps the suggestions distinct: the first patient with a value adds it, later ones are
        // skipped, and the search stops at ten. Values come from the live list, so one saved by a
        // form is offered from then on.
        QStringList seen;
        Json docs = Json::array();
        for (const Json& p : m_v2Patients) {
            const QString text = fieldText(p, std::string("personalInfo.") + field);
            if (text.isEmpty() || seen.contains(text) || !rx.isValid() || !text.contains(rx))
                continue;
            seen << text;
            docs.push_back(Json{{"type", type.toStdString()}, {"value", text.toStdString()}});
            if (docs.size() >= 10)
                break;
        }
        return Answer::json(Json{{"message", "Type Data"}, {"data", {{"docs", docs}}}});
    }
    if (complaints) {
        const QString id = textOf(body, "patient");
        for (const Json& p : m_v2Patients)
            if (textOf(p, "_id") == id)
                return Answer::json(Json{{"message", "Patient Complaints"},
                    {"data", {{"_id", p.value("_id", Json(""))}, {"complaints", p.value("complaints", Json(""))}, {"history", p.value("history", Json(""))}}}});
        // An unknown id is answered as a success with null data, unlike the update below, which
        // returns 404.
        return Answer::json(Json{{"message", "Patient Complaints"}, {"data", nullptr}});
    }
    if (update && method == "PUT") {
        const QString id = textOf(body, "useUpdateWhere");
        for (Json& p : m_v2Patients) {
            if (textOf(p, "_id") != id)
                continue;
            const Json data = body.value("useData", Json::object());
            // Copied before the loop, because the form's own "whatsapp" value may replace the
            // stored one, and shapePatient needs the old number to see whether it changed.
            const Json oldWhatsapp = p.value("whatsapp", Json::object());
            for (auto it = data.begin(); it != data.end(); ++it) {
                const std::string& key = it.key();
                // A prefix test, and it comes before the form-only test. The eight characters of
                // "billing." are cut off, so the other billing values of the patient survive.
                if (key.rfind("billing.", 0) == 0) {
                    // "billing.dayPrice" and the like update the nested value.
                    const Json& v = it.value();
                    bool ok = false;
                    const double n = v.is_string() ? json::toQString(v.get<std::string>()).toDouble(&ok) : 0;
                    // Forms may send amounts as text: "45.5" is stored as the number 45.5, and
                    // text that is no number becomes 0.
                    p["billing"][key.substr(8)] = v.is_number() ? v : Json(ok ? n : 0.0);
                    continue;
                }
                if (isFormOnly(key))
                    continue;
                // The value is replaced whole, not merged, so a form that sends "personalInfo"
                // must send all its parts.
                p[key] = it.value();
            }
            // Must follow the loop, since the copied fields may have brought in a bare birth day
            // or null texts.
            shapePatient(p, oldWhatsapp);
            return Answer::json(Json{{"message", json::toStd(textOf(body, "useMessage").isEmpty() ? QStringLiteral("Patient Info")
                                                                                               : textOf(body, "useMessage")) + " updated successfully"}});
        }
        return Answer::json(Json{{"message", "NotFoundError: No such patient"}}, 404);
    }
    if (create) {
        Json p = Json::object();
        for (auto it = body.begin(); it != body.end(); ++it)
            if (!isFormOnly(it.key()) && it.key() != "skipMiddleWare")
                p[it.key()] = it.value();
        // Taken before the new record is appended, so the first registration gets n = 40 and an id
        // ending in "0040". Ids stay unique only while patients are added and not removed.
        const int n = int(m_v2Patients.size());
        p["_id"] = QStringLiteral("66a1b2c3d4e5f6a7b8c9%1").arg(n, 4, 10, QLatin1Char('0')).toStdString();
        // The patient type is stored as the clinic charge record it names.
        const Json* data = json::member(m_v2.records, "data");
        const Json* charges = data ? json::member(*data, "preClinicCharges") : nullptr;
        // If no charge record has the given id, the patient keeps the id and name from the form,
        // and the prices below come out as 0.
        Json charge = Json{{"_id", textOf(body, "patientType").toStdString()}, {"name", textOf(body, "patientTypeName").toStdString()}};
        if (charges && charges->is_array())
            for (const Json& c : *charges)
                if (textOf(c, "_id") == textOf(body, "patientType"))
                    charge = c;
        p["patientType"] = charge;
        // The service numbers the file unless an old file number was typed.
        if (textOf(p, "regNo").isEmpty()) {
            const QString alpha = textOf(body, "alphaContinuous");
            // With n = 40 the default is SHC-1041; a prefix "AB" gives AB-141. The count covers
            // all patients, so it does not restart for a new prefix.
            p["regNo"] = (alpha.isEmpty() ? QStringLiteral("SHC-%1").arg(1001 + n) : alpha + QStringLiteral("-%1").arg(101 + n)).toStdString();
        }
        const double days = charge.value("medicineDays", 0.0);
        // The charge for the medicine is spread over its days and rounded to two decimals: 500 for
        // 15 days gives 33.33. Zero or missing days give 0 and avoid the division.
        const double dayPrice = days > 0 ? std::round(charge.value("medicineCharges", 0.0) / days * 100) / 100 : 0.0;
        // Replaces any billing sent with the form, so a new patient starts on the prices of the
        // charge record.
        p["billing"] = Json{{"priceHead", "consultation"}, {"priceValue", charge.value("consultation", 0.0)}, {"discount", 0}, {"dayPrice", dayPrice}};
        p["profileLink"] = "";
        p["status"] = 1;
        p["complaints"] = "";
        p["history"] = "";
        p["createdAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
        // No earlier WhatsApp state exists, so the status comes out UNVERIFIED whatever the form
        // sent.
        shapePatient(p, Json::object());
        m_v2Patients.push_back(p);
        m_patientLedger.startEmpty(p.value("_id", std::string()));
        return Answer::json(Json{{"message", "Patient registered successfully"}, {"data", p}});
    }
    // Reached by a patient update sent with a method other than PUT.
    return std::nullopt;
}
