// The standard sample clinic's masters (see SampleV1Masters.h), seeded with a
// Ludhiana homoeopathy clinic's staff, rights, calendar, payment methods,
// medicine vocabulary, categories, series, templates, notes and remarks.
#include "SampleV1Masters.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

namespace {

using Json = json::Json;
using Answer = StandInService::Answer;

// Kinds that the generic "common/" requests are answered for. answer() returns nothing for another
// kind, leaving the request to its caller. The shared lists, the template marks and the calendar
// save are handled before this list is consulted.
const QStringList masterModels{QStringLiteral("AdminStaff"), QStringLiteral("AccessLevel"),
    QStringLiteral("ClinicCalendar"), QStringLiteral("PaymentMethod"), QStringLiteral("MedicineInfo"),
    QStringLiteral("PatientCategory"), QStringLiteral("ChronicSeries"), QStringLiteral("Clipboard"),
    QStringLiteral("GeneralNote")};

// The fixed-width UTC form has the same shape as the seeded "2024-04-01T04:30:00.000Z", so
// comparing two such texts also orders them by time. The "$gte" and "$lte" filters and the sorting
// in page() depend on that.
std::string nowText()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

// An absent key and a value that is not text both give an empty string, so callers need a single
// isEmpty() test. A number sent where text is expected therefore counts as not sent.
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// Callers return this before they touch m_docs, so a refused request leaves the stored records as
// they were. The reason travels in "message" behind the error name, with status 406.
Answer refuse(const QString& text)
{
    return Answer::json(Json{{"message", ("NotAcceptableError: " + text).toStdString()}}, 406);
}

// The result is a JSON string that holds the written operation list, not a nested array. For
// example, delta("\n") stores the text of an array with one object whose "insert" is a line break.
// Readers have to parse the field a second time.
Json delta(const char* text)
{
    Json ops = Json::array();
    ops.push_back(Json{{"insert", text}});
    return Json(json::write(ops));
}

// A document's value compared with a filter's: an embedded record matches its id.
bool sameValue(const Json& have, const Json& want)
{
    if (have == want)
        return true;
    // Staff records embed their whole access level, while a filter names just its id. A filter
    // value "65a1f0c2e4b0a1b2c3d4a001" on accessLevel thus finds the staff whose embedded level
    // has that "_id".
    if (have.is_object() && want.is_string()) {
        const Json* id = json::member(have, "_id");
        return id && *id == want;
    }
    return false;
}

// `have` is null when the document lacks the field, and each operator decides for itself what that
// means. Several operators in one object must all hold, so {"$gte": a, "$lte": b} describes a
// closed range.
bool fieldMatches(const Json* have, const Json& want)
{
    // The first key alone decides whether `want` is a set of operators or a plain value. An empty
    // object, or one whose first key has no "$", is compared as a value further down.
    if (want.is_object() && !want.empty() && want.begin().key().starts_with('$')) {
        for (auto it = want.begin(); it != want.end(); ++it) {
            const std::string& op = it.key();
            if (op == "$regex") {
                if (!have || !have->is_string())
                    return false;
                // The options are read from the enclosing object here, so it does not matter
                // whether "$options" comes before or after "$regex" in the iteration.
                const bool ignoreCase = json::toQString(want.value("$options", std::string())).contains(u'i');
                QRegularExpression re(json::toQString(it.value().get<std::string>()),
                    ignoreCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
                // The pattern is not anchored, so a match anywhere in the text is enough. A
                // pattern that does not compile matches no document instead of raising an error.
                if (!re.isValid() || !re.match(json::toQString(have->get<std::string>())).hasMatch())
                    return false;
            } else if (op == "$options") {
                // Already used by the "$regex" branch. Without this case the key would reach the
                // last branch and reject the document.
                continue;
            } else if (op == "$ne") {
                // A null operand asks for a field that is present and holds something, so an
                // absent or null field fails. With another operand an absent field passes, since
                // it cannot equal the unwanted value.
                if (it.value().is_null() ? (have && !have->is_null()) == false : (have && sameValue(*have, it.value())))
                    return false;
            } else if (op == "$gte" || op == "$lte") {
                if (!have)
                    return false;
                const bool ge = op == "$gte";
                // Texts compare character by character, which puts ISO dates in calendar order:
                // "2024-04-30" is below "2024-05-01". A longer text is above its own prefix, so
                // "2024-05-01T09:00" fails "$lte" "2024-05-01".
                if (have->is_string() && it.value().is_string()) {
                    const std::string a = have->get<std::string>(), b = it.value().get<std::string>();
                    if (ge ? a < b : a > b)
                        return false;
                } else if (have->is_number() && it.value().is_number()) {
                    const double a = have->get<double>(), b = it.value().get<double>();
                    if (ge ? a < b : a > b)
                        return false;
                } else {
                    // A text is not compared with a number, and neither are flags, nulls or nested
                    // values; such a pair fails the condition.
                    return false;
                }
            } else if (op == "$in") {
                // One equal entry is enough. An absent field or an empty list leaves this false,
                // and sameValue lets ids in the list match embedded records.
                bool any = false;
                for (const Json& v : it.value())
                    any = any || (have && sameValue(*have, v));
                if (!any)
                    return false;
            } else {
                // An operator that is not handled above rejects the document. A filter using one
                // gives an empty list, which is easier to notice than a condition that is silently
                // ignored.
                return false;
            }
        }
        return true;
    }
    // A plain value needs the field to be present: a filter of null does not match a document that
    // lacks the key.
    return have && sameValue(*have, want);
}

// Lowercasing makes the order of texts independent of case. An absent field yields an empty text
// and so comes first in an ascending sort; values that are not text are compared by their written
// JSON.
QString sortText(const Json& doc, const std::string& key)
{
    const Json* v = json::member(doc, key.c_str());
    if (!v)
        return {};
    if (v->is_string())
        return json::toQString(v->get<std::string>()).toLower();
    return json::toQString(json::write(*v));
}

} // namespace

// The entries of `where` must all hold, and the two group operators call this method again for
// their parts. {"status": 1, "$or": [{"useSeries": "A"}, {"useSeries": "B"}]} selects two of the
// three seeded series. A filter that is not an object, or is empty, accepts the document.
bool SampleV1Masters::matches(const Json& doc, const Json& where)
{
    if (!where.is_object())
        return true;
    for (auto it = where.begin(); it != where.end(); ++it) {
        if (it.key() == "$and") {
            for (const Json& part : it.value())
                if (!matches(doc, part))
                    return false;
        } else if (it.key() == "$or") {
            // Starting from false means that an "$or" with no parts matches nothing, whereas an
            // empty "$and" lets the document through.
            bool any = false;
            for (const Json& part : it.value())
                any = any || matches(doc, part);
            if (!any)
                return false;
        } else if (!fieldMatches(json::member(doc, it.key().c_str()), it.value())) {
            return false;
        }
    }
    return true;
}

// Access levels are built first because the staff records copy them. Ids come from one counter, so
// adding, removing or moving a seeded record shifts the generated ids of those after it; records
// that need a known id get it assigned explicitly.
SampleV1Masters::SampleV1Masters(QDate today)
{
    const std::string created = "2024-04-01T04:30:00.000Z";
    // Adds the fields that the stored records share. It takes its argument by value and returns
    // the completed copy, and it uses up one id for each call, even where the caller replaces that
    // id afterwards.
    auto stamp = [&](Json doc) {
        doc["_id"] = newId().toStdString();
        // A status already given is kept. The administrator level relies on this: its 2 is what
        // update() looks for when it refuses a change.
        if (!doc.contains("status"))
            doc["status"] = 1;
        doc["createdAt"] = created;
        doc["updatedAt"] = created;
        return doc;
    };

    // Access levels: the built-in administrator and three of the clinic's own.
    Json admin = stamp(Json{{"accessName", "Administrator"}, {"pageControls", Json::object()},
        {"activityControls", {{"add_data", true}, {"edit_data", true}, {"delete_data", true},
                                 {"edit_file_number", true}, {"allow_patient_deletion", true},
                                 {"allow_prescription", true}, {"allow_prescription_edit", true}}},
        {"status", 2}});
    // Replaces the generated id with a fixed one. The counter has moved on all the same, so the
    // Doctor level, third in line, receives the id ending in 0003.
    admin["_id"] = "65a1f0c2e4b0a1b2c3d4a001";
    Json reception = stamp(Json{{"accessName", "Reception"},
        {"pageControls", {{"cabin", false}, {"materiaMedica", false}, {"master", false}}},
        {"activityControls", {{"add_data", true}, {"edit_data", true}, {"delete_data", false}}}});
    reception["_id"] = "65a1f0c2e4b0a1b2c3d4a002";
    Json doctor = stamp(Json{{"accessName", "Doctor"}, {"pageControls", Json::object()},
        {"activityControls", {{"add_data", true}, {"edit_data", true}, {"delete_data", true},
                                 {"allow_prescription", true}, {"allow_prescription_edit", true}}}});
    Json pharmacy = stamp(Json{{"accessName", "Pharmacy"},
        {"pageControls", {{"registerEnquiry", false}, {"clinicPayment", false}, {"cabin", false}, {"master", false}}},
        {"activityControls", Json::object()}});
    m_docs["AccessLevel"] = {admin, reception, doctor, pharmacy};

    struct StaffSeed {
        const char* id;
        const char* name;
        const char* contact;
        const char* image;
        // Points at one of the local level objects above. The loop below copies the object into
        // the staff record, so no pointer remains after the constructor.
        const Json* level;
    };
    const StaffSeed staff[] = {
        {"65a1f0c2e4b0a1b2c3d4b001", "Dr. Anil Mehra", "9876543210", "staff_anil.png", &admin},
        {"65a1f0c2e4b0a1b2c3d4b002", "Simran Kaur", "9812345678", "", &reception},
        {nullptr, "Dr. Kavita Bansal", "9815012345", "", &doctor},
        {nullptr, "Manpreet Singh", "9779123456", "", &pharmacy},
        {nullptr, "Pooja Arora", "9888012345", "", &reception},
    };
    for (const StaffSeed& s : staff) {
        Json doc = stamp(Json{{"staffName", s.name}, {"staffContact", s.contact}, {"profileImage", s.image},
            {"accessLevel", *s.level}, {"otp", nullptr}});
        // Entries with a null id keep the one that stamp() generated; the first two have known ids
        // that other data can refer to.
        if (s.id)
            doc["_id"] = s.id;
        m_docs["AdminStaff"].push_back(std::move(doc));
    }

    // The order matters beyond this list: the member ledger picks its payment methods by position,
    // with 0 for Cash and 1 for UPI. A new method belongs at the end.
    for (const auto& [name, remarks] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Cash", "Counter cash"}, {"UPI", "PhonePe / Google Pay at the counter"}, {"Card", "HDFC swipe machine"},
             {"Bank Transfer", "Punjab National Bank, Model Town"}, {"Paytm", "Clinic Paytm number"}})
        m_docs["PaymentMethod"].push_back(stamp(Json{{"methodName", name}, {"remarks", remarks}}));

    struct Category {
        const char* name;
        int full;
        const char* fullStart;
        const char* fullEnd;
        int half;
        const char* halfStart;
        const char* halfEnd;
    };
    // Limits are stored as numbers and times as "HH:mm" text. insert() and update() turn limits
    // that arrive as text into numbers, so edited categories keep the same types as these.
    for (const Category& c : {Category{"General", 40, "09:00", "20:00", 20, "09:00", "14:00"},
             Category{"Senior Citizen", 10, "10:00", "13:00", 5, "10:00", "12:00"},
             Category{"Local", 30, "09:30", "19:30", 15, "09:30", "13:30"},
             Category{"Outstation", 12, "11:00", "17:00", 6, "11:00", "14:00"}})
        m_docs["PatientCategory"].push_back(stamp(Json{{"categoryName", c.name}, {"fullDayLimit", c.full},
            {"fullDayStart", c.fullStart}, {"fullDayEnd", c.fullEnd}, {"halfDayLimit", c.half},
            {"halfDayStart", c.halfStart}, {"halfDayEnd", c.halfEnd}}));

    struct Medicine {
        const char* type;
        const char* name;
        const char* abbreviation;
        const char* hindi;
        const char* punjabi;
        const char* english;
        Json remarks; // null: no remarks key
    };
    // The remarks deliberately cover several shapes: an operation list written as text, plain
    // text, a list holding just a line break, and none. Code that displays them has to cope with
    // each.
    const Medicine medicines[] = {
        {"CABIN MEDICINE", "Arnica Montana", "Arn", "", "", "For injuries and bruises",
            delta("Bruised, sore feeling all over; says he is well when very ill.\nInjuries, falls, after-effects of shock.\n")},
        {"CABIN MEDICINE", "Belladonna", "Bell", "", "", "Sudden high fever",
            delta("Sudden onset, heat, redness, throbbing.\nFace red and hot, pupils dilated.\n")},
        {"CABIN MEDICINE", "Bryonia Alba", "Bry", "", "", "Dry cough, worse on motion",
            Json("Worse from the least motion; wants to lie still. Great thirst for large quantities.")},
        {"CABIN MEDICINE", "Calcarea Carbonica", "Calc C", "", "", "", nullptr},
        {"CABIN MEDICINE", "Lycopodium Clavatum", "Lyc", "", "", "Gas and bloating",
            delta("Right-sided complaints; worse 4 to 8 pm.\nFlatulence, craves sweets.\n")},
        {"CABIN MEDICINE", "Natrum Muriaticum", "Nat M", "", "", "", nullptr},
        {"CABIN MEDICINE", "Nux Vomica", "Nux V", "", "", "Indigestion", delta("\n")},
        {"CABIN MEDICINE", "Pulsatilla Nigricans", "Puls", "", "", "", nullptr},
        {"CABIN MEDICINE", "Rhus Toxicodendron", "Rhus T", "", "", "Stiff joints", nullptr},
        {"CABIN MEDICINE", "Sulphur", "Sulph", "", "", "", nullptr},
        {"CABIN MEDICINE", "Arsenicum Album", "Ars", "", "", "Anxiety, burning pains", nullptr},
        {"CABIN POSOLOGY", "4 Pills TDS", "4-TDS", "4 गोली दिन में 3 बार", "4 ਗੋਲੀਆਂ ਦਿਨ ਵਿੱਚ 3 ਵਾਰ", "4 pills thrice a day", nullptr},
        {"CABIN POSOLOGY", "4 Pills BD", "4-BD", "4 गोली दिन में 2 बार", "4 ਗੋਲੀਆਂ ਦਿਨ ਵਿੱਚ 2 ਵਾਰ", "4 pills twice a day", nullptr},
        {"CABIN POSOLOGY", "3 Doses, 1 Daily", "3D", "रोज़ 1 खुराक", "ਰੋਜ਼ 1 ਖੁਰਾਕ", "one dose daily for 3 days", nullptr},
        {"SACHIT POSOLOGY", "1 Sachet Morning", "1-M", "सुबह 1 पुड़िया", "ਸਵੇਰੇ 1 ਪੁੜੀ", "one sachet in the morning", nullptr},
        {"SACHIT POSOLOGY", "1 Sachet BD", "1-BD", "दिन में 2 पुड़िया", "ਦਿਨ ਵਿੱਚ 2 ਪੁੜੀਆਂ", "one sachet twice a day", nullptr},
        {"VIAL REPETITION", "Repeat After 7 Days", "R7", "7 दिन बाद दोहराएँ", "7 ਦਿਨਾਂ ਬਾਅਦ ਦੁਹਰਾਓ", "repeat after a week", nullptr},
        {"VIAL REPETITION", "Repeat After 15 Days", "R15", "15 दिन बाद दोहराएँ", "15 ਦਿਨਾਂ ਬਾਅਦ ਦੁਹਰਾਓ", "repeat after a fortnight", nullptr},
    };
    for (const Medicine& m : medicines) {
        Json doc{{"valueType", m.type}, {"valueName", m.name}, {"cabinDataAbbreviation", m.abbreviation},
            {"cabinDataHindi", m.hindi}, {"cabinDataPunjabi", m.punjabi}, {"cabinDataEnglish", m.english}};
        // A null marks a medicine without remarks, and its key is left out entirely. Storing the
        // null would make "absent" and "present but null" look different to a filter and to a
        // reader.
        if (!m.remarks.is_null())
            doc["materiaRemarks"] = m.remarks;
        m_docs["MedicineInfo"].push_back(stamp(std::move(doc)));
    }

    // One series for each stage of use. The ranges join without overlapping: N ends at 999 and is
    // used up, A runs from 1000 to 4999 and stands at 1192, and B waits from 5000. New series
    // enter through insert() as "PENDING".
    m_docs["ChronicSeries"] = {
        stamp(Json{{"useSeries", "N"}, {"limitFrom", 1}, {"limitTill", 999}, {"currentlyAt", 999}, {"seriesStatus", "COMPLETED"}}),
        stamp(Json{{"useSeries", "A"}, {"limitFrom", 1000}, {"limitTill", 4999}, {"currentlyAt", 1192}, {"seriesStatus", "CURRENT"}}),
        stamp(Json{{"useSeries", "B"}, {"limitFrom", 5000}, {"limitTill", 9999}, {"currentlyAt", 0}, {"seriesStatus", "NEXT"}}),
    };

    // Each of the three marks is held by exactly one template and the fourth template has none.
    // This is the state that markClipboard() maintains. The bracketed placeholders are stored as
    // they stand and are not filled in here.
    m_docs["Clipboard"] = {
        stamp(Json{{"clipTitle", "Welcome Message"},
            {"clipBody", "Namaste [PATIENT_FULL_NAME], welcome to Shanti Homoeo Clinic. Your file number is "
                         "[REGISTRATION_NUMBER]. Please keep it for your next visit."},
            {"isUseOnRegister", true}, {"isUseOnPrescription", false}, {"isUseOnPrescriptionExists", false}}),
        stamp(Json{{"clipTitle", "First Prescription Advice"},
            {"clipBody", "Dear [PATIENT_FULL_NAME_WITH_FAVOUR_NAME], avoid coffee, raw onion and strong smells "
                         "while on homoeopathic medicine. Take the pills 30 minutes before or after food."},
            {"isUseOnRegister", false}, {"isUseOnPrescription", true}, {"isUseOnPrescriptionExists", false}}),
        stamp(Json{{"clipTitle", "Follow-up Reminder"},
            {"clipBody", "Dear [PATIENT_FULL_NAME], your follow-up at Shanti Homoeo Clinic is due. Call us on "
                         "0161-2401234 to book. Date: [TODAY_DATE]"},
            {"isUseOnRegister", false}, {"isUseOnPrescription", false}, {"isUseOnPrescriptionExists", true}}),
        stamp(Json{{"clipTitle", "Address And Timings"},
            {"clipBody", "Shanti Homoeo Clinic, 12 Model Town Extension, Ludhiana. Open 9 am to 8 pm, Sunday closed."},
            {"isUseOnRegister", false}, {"isUseOnPrescription", false}, {"isUseOnPrescriptionExists", false}}),
    };

    // Two bodies are operation lists written as text and the last is plain text, so both forms of
    // a note can be read back.
    m_docs["GeneralNote"] = {
        stamp(Json{{"noteTitle", "Diwali Week Timings"},
            {"noteBody", delta("Clinic closes at 2 pm on Choti Diwali and stays closed on Diwali.\n"
                               "Tell the patients booked for those days.\n")}}),
        stamp(Json{{"noteTitle", "Medicine Suppliers"},
            {"noteBody", delta("SBL dilutions: Gupta Homoeo Store, Ghumar Mandi - 98140 22334\n"
                               "Globules and vials: Bharat Pharmacy, Chaura Bazar\n")}}),
        stamp(Json{{"noteTitle", "Old Reception Note"},
            {"noteBody", "Collect the previous reports before the first consultation."}}),
    };

    // This year and the next by the weekly pattern (Sundays off, Saturdays
    // half days): a clinic that keeps its calendar ahead of the bookings.
    for (const int year : {today.year(), today.year() + 1})
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
            // entryDate is a bare "yyyy-MM-dd" text, the form that openDay() compares with.
            // entryYear is a number kept beside it so that saveCalendar() can drop a whole year
            // without parsing dates.
            const char* kind = d.dayOfWeek() == Qt::Sunday ? "OFF" : d.dayOfWeek() == Qt::Saturday ? "HALF" : "FULL";
            Json doc{{"entryDate", d.toString(Qt::ISODate).toStdString()}, {"entryYear", year}, {"entryStatus", kind}};
            m_docs["ClinicCalendar"].push_back(stamp(std::move(doc)));
        }
}

QString SampleV1Masters::newId()
{
    // Twenty fixed characters and a four-digit counter make 24, for example the prefix followed by
    // 0007. The counter is not hexadecimal, and from 10000 on the id grows longer instead of
    // repeating.
    return QStringLiteral("66b2a0d1e5f4a3b2c1d0") + QString::number(m_nextId++).rightJustified(4, u'0');
}

// Finds the day by its date text and overwrites whatever kind it had. A date in a year that the
// calendar does not hold changes nothing, and a later saveCalendar() for that year discards the
// opening.
void SampleV1Masters::openDay(QDate day)
{
    const std::string date = day.toString(Qt::ISODate).toStdString();
    for (Json& doc : m_docs["ClinicCalendar"])
        if (doc.value("entryDate", std::string()) == date)
            doc["entryStatus"] = "FULL";
}

const std::vector<Json>& SampleV1Masters::documents(const QString& model) const
{
    // The method returns a reference, so an unknown kind needs an empty list that outlives the
    // call. Looking up with constFind also keeps such a question from adding the kind to m_docs.
    static const std::vector<Json> none;
    const auto it = m_docs.constFind(model);
    return it == m_docs.constEnd() ? none : *it;
}

// The pointer leads into the stored vector, so changes through it are lasting. Adding to or
// erasing from the same kind can invalidate it, so use it before the list changes size. An unknown
// kind or id gives null.
Json* SampleV1Masters::find(const QString& model, const std::string& id)
{
    auto it = m_docs.find(model);
    if (it == m_docs.end())
        return nullptr;
    for (Json& doc : *it)
        if (doc.value("_id", std::string()) == id)
            return &doc;
    return nullptr;
}

// Works on copies in a fixed sequence: filter, sort, remove the password field, then cut out the
// page. Sorting has to come before cutting, or each page would be ordered only within itself.
Json SampleV1Masters::page(const Json& query) const
{
    const QString model = textOf(query, "useModel");
    const Json where = query.value("useWhere", Json::object());
    std::vector<Json> docs;
    for (const Json& doc : documents(model))
        if (matches(doc, where))
            docs.push_back(doc);
    // "useSort": a field, or fields to 1 or -1.
    std::vector<std::pair<std::string, int>> keys;
    // Without "useSort" the key list stays empty, the comparison below finds no difference, and
    // the stable sort leaves the documents in the order in which they were stored.
    if (const Json* sort = json::member(query, "useSort")) {
        if (sort->is_string())
            keys.emplace_back(sort->get<std::string>(), 1);
        else if (sort->is_object())
            for (auto it = sort->begin(); it != sort->end(); ++it)
                keys.emplace_back(it.key(), it.value().is_number() && it.value().get<int>() < 0 ? -1 : 1);
    }
    // The first key whose texts differ decides, and later keys matter just for ties. Documents
    // equal in all keys keep their stored order, so the pages of one query do not overlap while
    // the data is unchanged.
    std::stable_sort(docs.begin(), docs.end(), [&](const Json& a, const Json& b) {
        for (const auto& [key, order] : keys) {
            const QString x = sortText(a, key), y = sortText(b, key);
            if (x != y)
                return order > 0 ? x < y : x > y;
        }
        return false;
    });
    for (Json& doc : docs)
        doc.erase("staffPassword"); // never sent back
    // Both numbers are raised to at least 1, so a limit or page of zero or less cannot produce a
    // negative index below. The defaults are 50 records and the first page.
    const qint64 limit = std::max<qint64>(1, query.value("useLimit", 50));
    const qint64 pageNo = std::max<qint64>(1, query.value("usePage", 1));
    Json out = Json::array();
    // With 5 documents, limit 2 and page 2 this copies indexes 2 and 3. As 4 is less than 5 there
    // is a next page, 3, which holds index 4 alone. A page past the end is an empty list, not an
    // error.
    for (qint64 i = (pageNo - 1) * limit; i < qint64(docs.size()) && i < pageNo * limit; ++i)
        out.push_back(docs[size_t(i)]);
    const bool more = pageNo * limit < qint64(docs.size());
    return Json{{"docs", out}, {"totalDocs", docs.size()}, {"limit", limit}, {"page", pageNo},
        {"hasNextPage", more}, {"nextPage", more ? Json(pageNo + 1) : Json(nullptr)}};
}

// The checks run from requests that need no top-level "useModel" to those that do. An empty result
// means "not mine" and differs from a refusal, which is an answer in its own right.
std::optional<Answer> SampleV1Masters::answer(const QString& path, const Json& body)
{
    const QString model = textOf(body, "useModel");
    const std::string message = textOf(body, "useMessage").isEmpty() ? model.toStdString()
                                                                      : textOf(body, "useMessage").toStdString();
    if (path == QLatin1String("common/getMultipleAll")) {
        Json lists = Json::array();
        // Each entry is a complete query with its own kind, filter, sort and page. The kinds are
        // not checked against masterModels; one without stored documents simply gives an empty
        // page, so the answers keep the positions of the queries.
        for (const Json& q : body.value("useData", Json::array()))
            lists.push_back(Json{{"message", q.value("useModel", std::string())}, {"data", page(q)}});
        return Answer::json(Json{{"message", "Records"}, {"data", std::move(lists)}});
    }
    if (path == QLatin1String("custom/markClipboard"))
        return markClipboard(body);
    if (path == QLatin1String("custom/saveCalendar"))
        return saveCalendar(body);
    if (!masterModels.contains(model))
        return std::nullopt;
    if (path == QLatin1String("common/getAll"))
        return Answer::json(Json{{"message", message}, {"data", page(body)}});
    if (path == QLatin1String("common/getOne")) {
        // The staff member and business record of the start-up are the
        // clinic's own answers.
        if (model == QLatin1String("AdminStaff"))
            return std::nullopt;
        // Reuses page() with the limit forced to 1, so the same filter and sort rules choose the
        // record. The request is copied because `body` is constant.
        Json query = body;
        query["useLimit"] = 1;
        const Json docs = page(query).at("docs");
        // Finding no record is a normal answer with null data, not a refusal.
        return Answer::json(Json{{"message", message}, {"data", docs.empty() ? Json(nullptr) : docs.at(0)}});
    }
    if (path == QLatin1String("common/insertOne"))
        return insert(model, body);
    if (path == QLatin1String("common/updateOne"))
        return update(model, body);
    return std::nullopt;
}

// Builds the record from a copy of the sent data, adjusts it for its kind, and sets the shared
// fields last. Every refusal comes before the record is stored.
Answer SampleV1Masters::insert(const QString& model, const Json& body)
{
    const Json* data = json::member(body, "useData");
    if (!data || !data->is_object())
        return refuse(QStringLiteral("Nothing to save"));
    Json doc = *data;
    if (model == QLatin1String("AdminStaff")) {
        const std::string level = doc.value("accessLevel", std::string());
        // The client sends the id of a level, but the staff record stores the level itself. An
        // empty or unknown id is refused, since update() later expects an embedded record in this
        // field.
        Json* found = find(QStringLiteral("AccessLevel"), level);
        if (!found)
            return refuse(QStringLiteral("Choose an access level"));
        const std::string contact = doc.value("staffContact", std::string());
        // Only staff with status 1 block a contact, so the number of a staff member whose status
        // has been changed can be used again.
        for (const Json& s : documents(model))
            if (s.value("status", 0) == 1 && s.value("staffContact", std::string()) == contact)
                return refuse(QStringLiteral("This contact is already a staff login"));
        doc["accessLevel"] = *found;
        // The password would be stored hashed; this sample keeps none.
        doc.erase("staffPassword");
        doc.erase("enablePassword");
        doc.erase("removeLogin");
        doc["otp"] = nullptr;
    }
    if (model == QLatin1String("ChronicSeries")) {
        // A new series starts unused and pending whatever the client sent for these two fields.
        doc["currentlyAt"] = 0;
        doc["seriesStatus"] = "PENDING";
        // Form fields may arrive as text, and the limits are stored as numbers like the seeded
        // ones: "1000" becomes 1000. Text that is not a whole number becomes 0.
        for (const char* key : {"limitFrom", "limitTill"})
            if (doc.contains(key) && doc[key].is_string())
                doc[key] = json::toQString(doc[key].get<std::string>()).toLongLong();
    }
    if (model == QLatin1String("PatientCategory"))
        for (const char* key : {"fullDayLimit", "halfDayLimit"})
            if (doc.contains(key) && doc[key].is_string())
                doc[key] = json::toQString(doc[key].get<std::string>()).toLongLong();
    // Marks that were not sent are stored as false, so a template has all three flags and a filter
    // on false finds it; an absent field would not match.
    if (model == QLatin1String("Clipboard"))
        for (const char* mark : {"isUseOnRegister", "isUseOnPrescription", "isUseOnPrescriptionExists"})
            if (!doc.contains(mark))
                doc[mark] = false;
    if (model == QLatin1String("AccessLevel") && !doc.contains("pageControls"))
        doc["pageControls"] = Json::object();
    // Set after the client's fields were copied, so an id, status or time in the sent data cannot
    // replace these.
    doc["_id"] = newId().toStdString();
    doc["status"] = 1;
    doc["createdAt"] = nowText();
    doc["updatedAt"] = nowText();
    m_docs[model].push_back(doc);
    doc.erase("staffPassword");
    const std::string what = textOf(body, "useMessage").isEmpty() ? model.toStdString() : textOf(body, "useMessage").toStdString();
    return Answer::json(Json{{"message", what + " added successfully"}, {"data", doc}});
}

// "useUpdateWhere" is the id itself here, not a filter. Sent fields overwrite the stored ones and
// the others stay. When an access level changes, the new version is also copied into the staff
// records that embed it, which would otherwise keep the old rights.
Answer SampleV1Masters::update(const QString& model, const Json& body)
{
    const QString id = textOf(body, "useUpdateWhere");
    const Json* data = json::member(body, "useData");
    if (id.isEmpty())
        return refuse(QStringLiteral("No record chosen"));
    Json* doc = find(model, id.toStdString());
    if (!doc)
        return refuse(QStringLiteral("No such record"));
    if (!data || !data->is_object())
        return refuse(QStringLiteral("Nothing to save"));
    // Status 2 marks the built-in level. Staff are not affected by this test, whatever their
    // status.
    if (doc->value("status", 0) == 2 && model == QLatin1String("AccessLevel"))
        return refuse(QStringLiteral("The administrator level cannot be changed"));
    for (auto it = data->begin(); it != data->end(); ++it) {
        // Login fields are skipped, so they never enter the record, and the rest of the same
        // request is still saved.
        if (it.key() == "staffPassword" || it.key() == "enablePassword" || it.key() == "removeLogin"
            || it.key() == "loginToken")
            continue;
        if (model == QLatin1String("AdminStaff") && it.key() == "accessLevel") {
            // The sent id is exchanged for a copy of the level it names. If no level has that id,
            // the staff member keeps the present one and the update goes on.
            if (Json* level = find(QStringLiteral("AccessLevel"), it.value().get<std::string>()))
                (*doc)["accessLevel"] = *level;
            continue;
        }
        Json value = it.value();
        if ((it.key() == "limitFrom" || it.key() == "limitTill" || it.key() == "fullDayLimit"
                || it.key() == "halfDayLimit")
            && value.is_string())
            value = json::toQString(value.get<std::string>()).toLongLong();
        (*doc)[it.key()] = std::move(value);
    }
    (*doc)["updatedAt"] = nowText();
    // Staff logins carry a copy of their level.
    if (model == QLatin1String("AccessLevel"))
        for (Json& s : m_docs["AdminStaff"])
            if (s.at("accessLevel").value("_id", std::string()) == id.toStdString())
                s["accessLevel"] = *doc;
    const std::string what = textOf(body, "useMessage").isEmpty() ? model.toStdString() : textOf(body, "useMessage").toStdString();
    // This flag affects the wording of the message alone. The record stays in its list, and hiding
    // it depends on the status sent in the data and on the filters of later queries.
    const bool deleted = body.value("isDelete", false);
    Json shown = *doc;
    shown.erase("staffPassword");
    return Answer::json(Json{{"message", what + (deleted ? " deleted successfully" : " updated successfully")}, {"data", shown}});
}

// Each mark works like a switch shared by all templates: setting it on one takes it from the
// previous holder. The other two marks are left alone.
Answer SampleV1Masters::markClipboard(const Json& body)
{
    const std::string id = textOf(body, "clipId").toStdString();
    const std::string mark = textOf(body, "markType").toStdString();
    // The text is used as a field name below, so just the three known marks are accepted; another
    // name would add a stray field to each template.
    if (mark != "isUseOnRegister" && mark != "isUseOnPrescription" && mark != "isUseOnPrescriptionExists")
        return refuse(QStringLiteral("Unknown mark"));
    Json* chosen = find(QStringLiteral("Clipboard"), id);
    if (!chosen)
        return refuse(QStringLiteral("No such template"));
    // A mark belongs to one template; choosing it again clears it.
    const bool set = !chosen->value(mark, false);
    // The loop clears the chosen template too, which is why its new value was worked out
    // beforehand. Choosing the seeded "Welcome Message" for isUseOnRegister leaves no holder,
    // while choosing "Address And Timings" moves the mark there.
    for (Json& doc : m_docs["Clipboard"])
        doc[mark] = false;
    (*chosen)[mark] = set;
    return Answer::json(Json{{"message", set ? "Template marked" : "Template mark removed"}});
}

// Replaces one whole year by a weekly pattern. The year and all seven weekdays are checked before
// anything is erased, so a refused request keeps the old calendar.
Answer SampleV1Masters::saveCalendar(const Json& body)
{
    const QString yearText = textOf(body, "entryYear");
    bool ok = false;
    const int year = yearText.toInt(&ok);
    // The range includes both 2000 and 2100. The year must arrive as text, since textOf() reads a
    // number as empty and the conversion then fails.
    if (!ok || year < 2000 || year > 2100)
        return refuse(QStringLiteral("Choose the calendar year"));
    // Monday comes first because Qt numbers weekdays from 1 for Monday to 7 for Sunday. The lookup
    // below subtracts 1, so a Sunday reads index 6; another order here would shift the pattern.
    static const char* days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    QStringList kinds;
    for (const char* day : days) {
        const QString kind = textOf(body, day);
        if (kind != QLatin1String("FULL") && kind != QLatin1String("HALF") && kind != QLatin1String("OFF"))
            return refuse(QStringLiteral("Choose the kind of every weekday"));
        kinds.append(kind);
    }
    auto& entries = m_docs["ClinicCalendar"];
    // Entries of other years stay. Days opened singly through openDay() in this year are lost,
    // because the year is built again from the pattern.
    std::erase_if(entries, [&](const Json& e) { return e.value("entryYear", 0) == year; });
    // Stepping until the year changes covers 365 or 366 days without a leap-year test. Each day
    // receives a new id, so ids from the former calendar no longer lead anywhere.
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
        Json doc{{"_id", newId().toStdString()}, {"entryDate", d.toString(Qt::ISODate).toStdString()},
            {"entryYear", year}, {"entryStatus", kinds.at(d.dayOfWeek() - 1).toStdString()}, {"status", 1},
            {"createdAt", nowText()}, {"updatedAt", nowText()}};
        entries.push_back(std::move(doc));
    }
    return Answer::json(Json{{"message", "Calendar of " + yearText.toStdString() + " saved"}});
}
