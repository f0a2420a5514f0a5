// The professional sample clinic's front-desk lists: a week of finished
// visits at Sanjeevani Homoeo Clinic to print and share, the patients who
// still owe money, the clinic's WhatsApp templates and the staff's own notes.
#include "SampleDeskLists.h"

#include "SampleV1Masters.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

using json::Json;
using Answer = StandInService::Answer;

// Staff ids that tie the samples together: a visit's prescriber and a note's staffId use the same
// values, so a filter on one person finds both. One of the owing patients below has a prescriber
// id outside these three.
const char* meera = "65e0aa11bb22cc33dd44ef10";
const char* pooja = "65e0aa11bb22cc33dd44ef20";
const char* arjun = "65e0aa11bb22cc33dd44ef30";

// A missing key and a value that is not a string both come back as an empty string, so callers
// test for emptiness and need no type check of their own.
std::string text(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Counts from the machine's local date, so the sample visits keep their distance from today
// whenever the program runs; -1 is yesterday.
std::string day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate).toStdString();
}

// UTC with milliseconds and a trailing Z, the same shape as the fixed stamps in seed, so stored
// times still sort correctly as text.
std::string now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// Each refusal in these lists goes through here, so they share status 406 and the same message
// prefix.
Answer refused(const std::string& message)
{
    return Answer::json(Json{{"message", "NotAcceptableError: " + message}}, 406);
}

// A Delta document of plain lines.
std::string delta(const std::string& lines)
{
    // The result is the document written out as a string, not a JSON array: "Hi\n" becomes
    // [{"insert":"Hi\n"}] with the line break escaped. The caller supplies the closing line break.
    return Json::array({Json{{"insert", lines}}}).dump();
}

// Starts from the patient inside the visit template and overwrites what differs, so fields not
// named here keep the template's values and the patient stays as complete as the template's own.
Json patientFrom(const Json& visitTemplate, const char* id, const char* name, const char* favourOf,
    const char* favourName, const char* regNo, const char* number, const char* prescriber, const char* typeName,
    const char* dob, const char* email)
{
    Json p = visitTemplate.value("patientId", Json::object());
    p["_id"] = id;
    p["name"] = name;
    p["favourOf"] = favourOf;
    p["favourName"] = favourName;
    p["regNo"] = regNo;
    p["contact"] = Json{{"countryCode", "91"}, {"number", number}};
    // The same number serves as contact and as verified WhatsApp number, so a sample patient needs
    // just one.
    p["whatsapp"] = Json{{"countryCode", "91"}, {"number", number}, {"status", "VERIFIED"}};
    p["prescriber"] = prescriber;
    p["profileImage"] = "";
    // dob comes in as a plain day such as 1968-03-12 and is stored as midnight UTC of that day.
    p["dob"] = std::string(dob) + "T00:00:00.000Z";
    // Just the name inside patientType changes; its other fields stay the template's. A template
    // without such an object gets none made up.
    if (p.contains("patientType") && p["patientType"].is_object())
        p["patientType"]["name"] = typeName;
    // Gives the email an object to go into when the template has none or holds another kind of
    // value there.
    if (!p.contains("personalInfo") || !p["personalInfo"].is_object())
        p["personalInfo"] = Json::object();
    p["personalInfo"]["email"] = email;
    return p;
}

} // namespace

// Fills the history, the owing patients, the templates and the notes, and enters the visits and
// paid bills in the ledger. answer calls it once, before the first request it handles itself.
void SampleDeskLists::seed(const Json& visitTemplate, SamplePatientLedger& ledger)
{
    // Set before the work starts, so a seed that fails part way is not run again and cannot enter
    // the same visits in the ledger twice.
    m_seeded = true;
    const auto rx = [](const char* typeId, const char* typeName, const char* display, const char* medicine,
                        const char* dosage, const char* posology) {
        return Json{{"typeId", typeId}, {"typeName", typeName}, {"dosageDisplay", display}, {"medicine", medicine},
            {"dosage", dosage}, {"posology", posology}};
    };
    // Amounts are positive and the symbol carries the sign, so a discount is passed with MINUS.
    // The first visit's lines of 250, 900 and 90 MINUS come to 1060.
    const auto charge = [](const char* title, double amount, const char* symbol = "PLUS") {
        return SamplePatientLedger::billLine(title, amount, symbol);
    };
    const char* dilution = "65e0aa11bb22cc33dd44ee70";
    const char* globules = "65e0aa11bb22cc33dd44ee71";
    const char* cash = "65e0aa11bb22cc33dd44ee80";
    const char* upi = "65e0aa11bb22cc33dd44ee81";
    // One row of the table below: just the parts in which a finished visit differs from the
    // template. The loop after the table turns each row into a full visit document.
    struct Past {
        const char* id;
        Json patient;
        int dayOffset;
        int token;
        bool medicinePrinted, paymentPrinted;
        const char* entryType;
        const char* prescriber;
        Json medicines;
        int medicineDays;
        const char* note;
        Json bill;         // empty: not paid yet
        const char* method; // of the payment
    };
    const Json& t = visitTemplate;
    // An empty bill is what marks a visit as unpaid: it leaves isPaymentDone false and keeps the
    // visit's bill out of the ledger. Both patients with such a visit also appear among the owing
    // patients, under the same ids.
    const Json unpaid = Json::array();
    // The sums in the charge titles are plain text that nothing calculates. When changing a row,
    // keep medicineDays, title and amount in step: 30 * 30 days gives 900, and 10.0% of that is
    // the 90 discount.
    const Past past[] = {
        {"6681e0a1b2c3d4e5f6a7b801", patientFrom(t, "6680a1e2f3a4b5c6d7e8f911", "Kuldeep Singh Brar", "S/O", "Harbhajan Singh",
             "1021", "9814033221", meera, "BASIC-CHRONIC", "1968-03-12", "kuldeep.brar@gmail.com"),
            -1, 3, true, true, "PLANNED", meera,
            Json::array({rx(globules, "Globules", "Pills", "Lycopodium 200", "4", "OD morning"),
                rx(globules, "Globules", "Pills", "Sac Lac", "4", "TDS")}),
            30, "Avoid tea after 6 pm",
            Json::array({charge("Re-Consultation Charges", 250.0), charge("Medicine Charges [30 * 30 Day(s)]", 900.0),
                charge("Medicine Discount [10.0%]", 90.0, "MINUS")}),
            cash},
        {"6681e0a1b2c3d4e5f6a7b802", patientFrom(t, "6680a1e2f3a4b5c6d7e8f912", "Neha Bansal", "W/O", "Ankit Bansal",
             "1029", "9876512340", arjun, "ACUTE", "1991-07-25", "neha.bansal91@yahoo.co.in"),
            -1, 5, true, false, "topd", arjun,
            Json::array({rx(dilution, "Dilution", "Drops", "Belladonna 200", "3", "Every 3 hours")}), 5,
            "Sponge with lukewarm water if the fever rises",
            Json::array({charge("Consultation Charges", 400.0), charge("Medicine Charges [40 * 5 Day(s)]", 200.0)}), upi},
        {"6681e0a1b2c3d4e5f6a7b803", patientFrom(t, "6680a1e2f3a4b5c6d7e8f913", "Mohinder Pal", "S/O", "Gian Chand",
             "0987", "9417098765", meera, "BASIC-CHRONIC", "1955-11-02", ""),
            -1, 2, true, false, "PLANNED", meera,
            Json::array({rx(dilution, "Dilution", "Drops", "Nux Vomica 30", "4", "HS"),
                rx(globules, "Globules", "Pills", "Sac Lac", "4", "BD")}),
            15, "", unpaid, ""},
        {"6681e0a1b2c3d4e5f6a7b804", patientFrom(t, "6680a1e2f3a4b5c6d7e8f914", "Simranjeet Kaur", "D/O", "Balwinder Singh",
             "1033", "9501122334", arjun, "ACUTE", "2009-01-19", ""),
            -2, 1, false, false, "PLANNED", arjun,
            Json::array({rx(dilution, "Dilution", "Drops", "Pulsatilla 30", "3", "BD")}), 7, "",
            Json::array({charge("Consultation Charges", 400.0), charge("Medicine Charges [40 * 7 Day(s)]", 280.0)}), cash},
        {"6681e0a1b2c3d4e5f6a7b805", patientFrom(t, "6680a1e2f3a4b5c6d7e8f915", "Rajesh Goyal", "S/O", "Om Parkash Goyal",
             "NRI-4", "9988776655", meera, "NRI", "1975-09-30", "rajesh.goyal@outlook.com"),
            -3, 4, true, true, "case", meera,
            Json::array({rx(dilution, "Dilution", "Drops", "Sulphur 1M", "2", "Once a week"),
                rx(globules, "Globules", "Pills", "Calc Carb 200", "4", "OD morning")}),
            60, "Courier to the Delhi address",
            Json::array({charge("Consultation Charges", 1500.0), charge("Medicine Charges [30 * 60 Day(s)]", 1800.0),
                charge("Courier Charges", 150.0)}),
            upi},
        {"6681e0a1b2c3d4e5f6a7b806", patientFrom(t, "6680a1e2f3a4b5c6d7e8f916", "Sukhwinder Kaur", "W/O", "Jagtar Singh",
             "1012", "9463012345", meera, "BASIC-CHRONIC", "1980-04-14", ""),
            -6, 2, false, false, "PLANNED", meera,
            Json::array({rx(dilution, "Dilution", "Drops", "Rhus Tox 200", "4", "TDS")}), 15,
            "Warm fomentation on the knee at night", unpaid, ""},
    };
    for (const Past& p : past) {
        // A full copy of the template, so fields not set below, whatever they are, look the same
        // in each sample visit.
        Json v = visitTemplate;
        v["_id"] = p.id;
        v["patientId"] = p.patient;
        // Midnight of the chosen day. prints compares just the first ten characters, the day
        // itself.
        v["appDate"] = day(p.dayOffset) + "T00:00:00.000Z";
        // CHECKOUT here and status 1 below are what prints looks for by default; a visit without
        // them would drop out of the list.
        v["appStatus"] = "CHECKOUT";
        v["checkInNumber"] = p.token;
        v["isPaymentDone"] = !p.bill.empty();
        v["isPharmacyDone"] = true;
        v["isMedicinePrinted"] = p.medicinePrinted;
        v["isPaymentPrinted"] = p.paymentPrinted;
        v["entryType"] = p.entryType;
        // The same staff id goes into all three fields, so the visit was booked for, and
        // prescribed by, one person.
        v["prescriber"] = p.prescriber;
        v["bookedFor"] = p.prescriber;
        v["prescribedBy"] = p.prescriber;
        v["medicines"] = p.medicines;
        v["medicineDays"] = p.medicineDays;
        v["medicineNote"] = p.note;
        v["status"] = 1;
        // The clinic's books hold the visit, and the bill and payment of a paid one.
        const std::string patientId = p.patient.value("_id", std::string());
        // The bill is entered for paid visits only, under the visit's id and day, so the ledger
        // and the visit agree. The number passed after the day follows the token: token 3 gives
        // 113000.
        if (!p.bill.empty())
            ledger.recordPaidBill(patientId, p.id, p.prescriber, day(p.dayOffset), 110000 + p.token * 1000, p.bill, p.method);
        // The ledger must get the visit before the next line moves it into the history, because
        // the move leaves v without its content.
        ledger.addVisit(v);
        m_history.push_back(std::move(v));
    }

    // Patients who owe the clinic, as the service computes them.
    const std::pair<Json, double> owing[] = {
        {patientFrom(t, "6680a1e2f3a4b5c6d7e8f901", "Harpreet Kaur", "W/O", "Gurdeep Singh", "1042", "9815012345", meera,
             "BASIC-CHRONIC", "1984-06-08", ""),
            250.0},
        {patientFrom(t, "6680a1e2f3a4b5c6d7e8f913", "Mohinder Pal", "S/O", "Gian Chand", "0987", "9417098765", meera,
             "BASIC-CHRONIC", "1955-11-02", ""),
            1240.5},
        {patientFrom(t, "6680a1e2f3a4b5c6d7e8f916", "Sukhwinder Kaur", "W/O", "Jagtar Singh", "1012", "9463012345", meera,
             "BASIC-CHRONIC", "1980-04-14", ""),
            600.0},
        {patientFrom(t, "6680a1e2f3a4b5c6d7e8f917", "Amarjit Singh Sandhu", "S/O", "Late Bachittar Singh", "0954",
             "9872211009", arjun, "ACUTE", "1949-12-01", ""),
            3500.0},
        {patientFrom(t, "6680a1e2f3a4b5c6d7e8f918", "Priya Malhotra", "D/O", "Sunil Malhotra", "1047", "9779001122",
             "65e0aa11bb22cc33dd44ef99", "ACUTE", "1998-02-17", ""),
            180.0},
    };
    // The ledger totals the balance comes from: what was billed and what was paid.
    for (const auto& [patient, balance] : owing) {
        // Works back from the balance, so totalDebit minus totalCredit gives it exactly. With 250
        // owed, 1750 was billed and 1500 paid; the paid part is 1500 for each patient.
        const double billed = balance + 1500.0;
        m_pending.push_back(Json{{"totalDebit", billed}, {"totalCredit", billed - balance}, {"balance", balance},
            {"patientId", patient}});
    }

    // Adds what insert would give a new record: an id, status 1 and equal created and updated
    // times. The times are fixed, so the seeded records keep the same stamps on each run.
    const auto stamped = [](Json doc, const char* id, const char* at) {
        doc["_id"] = id;
        doc["status"] = 1;
        doc["createdAt"] = at;
        doc["updatedAt"] = at;
        return doc;
    };
    // The first three templates hold one mark each, all different, and the fourth holds none. This
    // keeps the rule of mark that a mark sits on one template at most.
    m_clipboards = {
        stamped(Json{{"clipTitle", "Welcome To Sanjeevani"},
                    {"clipBody", "Dear [PATIENT_FULL_NAME], welcome to Sanjeevani Homoeo Clinic. Your file number is "
                                 "[REGISTRATION_NUMBER]. Please keep it for every visit."},
                    {"isUseOnRegister", true}, {"isUseOnPrescription", false}, {"isUseOnPrescriptionExists", false}},
            "6650aa11bb22cc33dd44bb01", "2024-05-01T10:00:00.000Z"),
        stamped(Json{{"clipTitle", "Diet During Treatment"},
                    {"clipBody", "[PATIENT_FULL_NAME], please avoid coffee, mint, camphor and raw onion while taking "
                                 "the medicines. Keep half an hour gap from food."},
                    {"isUseOnRegister", false}, {"isUseOnPrescription", true}, {"isUseOnPrescriptionExists", false}},
            "6650aa11bb22cc33dd44bb02", "2024-05-02T16:20:00.000Z"),
        stamped(Json{{"clipTitle", "Follow Up Reminder"},
                    {"clipBody", "Dear [PATIENT_FULL_NAME_WITH_FAVOUR_NAME], your medicines finish soon. Call "
                                 "0172-4012345 to book the next visit. Date: [TODAY_DATE]"},
                    {"isUseOnRegister", false}, {"isUseOnPrescription", false}, {"isUseOnPrescriptionExists", true}},
            "6650aa11bb22cc33dd44bb03", "2024-08-19T05:45:00.000Z"),
        stamped(Json{{"clipTitle", "Clinic Timings"},
                    {"clipBody", "Sanjeevani Homoeo Clinic, SCO 45, Phase 7, Mohali. Open 9:30 am to 7 pm, "
                                 "Sunday closed."},
                    {"isUseOnRegister", false}, {"isUseOnPrescription", false}, {"isUseOnPrescriptionExists", false}},
            "6650aa11bb22cc33dd44bb04", "2024-11-03T08:10:00.000Z"),
    };
    // Notes belong to three staff members through staffId. One body is plain text while the others
    // are Delta strings, so a reader of the list meets both forms.
    m_notes = {
        stamped(Json{{"noteTitle", "Courier Patients This Week"}, {"staffId", meera},
                    {"noteBody", delta("Simran Arora (NRI-7): send by DTDC, call before dispatch.\n"
                                       "Rajesh Goyal: medicines with his brother on Friday.\n")}},
            "6690bb11cc22dd33ee44ff01", "2024-12-02T06:15:00.000Z"),
        stamped(Json{{"noteTitle", "Order From Supplier"}, {"staffId", meera},
                    {"noteBody", delta("Bryonia 30 (4 bottles), Sulphur 1M, Sac Lac globules 2 kg.\n")}},
            "6690bb11cc22dd33ee44ff02", "2024-12-05T11:40:00.000Z"),
        stamped(Json{{"noteTitle", "Seminar At Chandigarh"}, {"staffId", meera},
                    {"noteBody", "Sunday 10 am, PGI auditorium. Book the cab on Saturday."}},
            "6690bb11cc22dd33ee44ff03", "2024-12-07T09:00:00.000Z"),
        stamped(Json{{"noteTitle", "Cash Handover"}, {"staffId", pooja},
                    {"noteBody", delta("Hand over the day's cash to Dr. Meera at 7 pm.\n")}},
            "6690bb11cc22dd33ee44ff04", "2024-12-06T13:30:00.000Z"),
        stamped(Json{{"noteTitle", "Acute Cases To Review"}, {"staffId", arjun},
                    {"noteBody", delta("Rakesh Kumar Sharma: fever chart on the next visit.\n")}},
            "6690bb11cc22dd33ee44ff05", "2024-12-08T07:05:00.000Z"),
    };
}

// Decides whether a request belongs to these lists, seeds them on first use, then hands the
// request to the method for its path. An empty result tells the caller that someone else has to
// answer.
std::optional<StandInService::Answer> SampleDeskLists::answer(const QString& path, const Json& body, SampleV2Desk& desk,
    const Json& visitTemplate)
{
    const std::string model = text(body, "useModel");
    const Json* where = json::member(body, "useWhere");
    const Json* appDate = where && where->is_object() ? json::member(*where, "appDate") : nullptr;
    // A Prescription list counts as the prints list only when appDate is an object with a lower
    // bound. Other visit lists are left to be answered elsewhere.
    const bool printsList = path == QLatin1String("general/getAll") && model == "Prescription" && appDate
        && appDate->is_object() && appDate->contains("$gte");
    const bool generic = path == QLatin1String("general/getAll") || path == QLatin1String("general/insertOne")
        || path == QLatin1String("general/updateOne");
    // The general paths serve many models, so they are taken only for Clipboard and QuickNote; the
    // other paths are enough by themselves.
    const bool mine = printsList || path == QLatin1String("customize/pendingPayments")
        || path == QLatin1String("customize/markClipboard") || path == QLatin1String("share/getPdf")
        || (generic && (model == "Clipboard" || model == "QuickNote"));
    // Must come before seeding, so that unrelated requests leave the ledger as it is.
    if (!mine)
        return std::nullopt;
    // Seeding waits for a request because the template and the ledger arrive only with the call.
    if (!m_seeded)
        seed(visitTemplate, desk.ledger());

    if (path == QLatin1String("share/getPdf")) {
        // A rendered slip counts as printed; the document itself is another
        // part's answer.
        const QString id = QString::fromStdString(text(body, "entityId"));
        // Remembers the visit id only; prints applies it when the list is next read. Other
        // entities pass through without a trace.
        if (text(body, "entity") == "MEDICINE_SLIP")
            m_medicinePrinted.insert(id);
        else if (text(body, "entity") == "PAYMENT_SLIP")
            m_paymentPrinted.insert(id);
        return std::nullopt;
    }
    // Has to be tested before the general paths, since it is a general/getAll too and would
    // otherwise be answered from the notes.
    if (printsList)
        return prints(body, desk, visitTemplate);
    if (path == QLatin1String("customize/pendingPayments"))
        return pending(body);
    if (path == QLatin1String("customize/markClipboard"))
        return mark(body);
    // Only the general paths reach this point, and with one of two models, so anything but
    // Clipboard is QuickNote. The reference lets insert and update change the stored list.
    std::vector<Json>& docs = model == "Clipboard" ? m_clipboards : m_notes;
    if (path == QLatin1String("general/getAll"))
        return page(docs, body);
    if (path == QLatin1String("general/insertOne"))
        return insert(docs, body);
    // The one path left is general/updateOne.
    return update(docs, body);
}

// Joins the stored history with today's visits, filters by day and state, sorts, and leaves the
// paging to page. It works on copies, so neither the history nor the desks' visits change.
StandInService::Answer SampleDeskLists::prints(const Json& body, SampleV2Desk& desk, const Json& visitTemplate) const
{
    // Today's visits are the desks' own (asked for once so that they exist).
    if (!desk.visits().is_array()) {
        // The upper bound lies before any real day, so the question should match no visit. Its
        // answer is dropped; it is asked for its effect on the desk.
        const Json probe{{"useModel", "Prescription"}, {"useWhere", {{"appDate", {{"$lte", "0000-00-00"}}}}}};
        desk.answer(QStringLiteral("general/getAll"), probe, visitTemplate);
    }
    std::vector<Json> visits = m_history;
    if (desk.visits().is_array()) {
        int token = 0;
        for (Json v : desk.visits()) {
            // Today's visits are renumbered 21, 22 and so on in the desk's order, clear of the
            // history's tokens 1 to 5.
            v["checkInNumber"] = 20 + ++token;
            visits.push_back(std::move(v));
        }
    }
    const Json where = body.value("useWhere", Json::object());
    const Json range = where.value("appDate", Json::object());
    // Days compare correctly as text because they are year first. Both bounds are included and
    // have to be plain days: 2024-12-01 to 2024-12-03 covers three days.
    const std::string from = range.value("$gte", std::string()), to = range.value("$lte", std::string());
    std::vector<Json> docs;
    for (Json v : visits) {
        const std::string on = v.value("appDate", std::string()).substr(0, 10);
        // A missing status counts as 1, and a request without appStatus asks for CHECKOUT.
        if (v.value("status", 1) != 1 || v.value("appStatus", std::string()) != where.value("appStatus", std::string("CHECKOUT"))
            || on < from || on > to)
            continue;
        const QString id = QString::fromStdString(v.value("_id", std::string()));
        // A print made during the run only turns a flag on; a visit already seeded as printed
        // stays so.
        if (m_medicinePrinted.contains(id))
            v["isMedicinePrinted"] = true;
        if (m_paymentPrinted.contains(id))
            v["isPaymentPrinted"] = true;
        docs.push_back(std::move(v));
    }
    // Newest day first, then the highest token first.
    std::stable_sort(docs.begin(), docs.end(), [](const Json& a, const Json& b) {
        // The day is cut out first so that the time of day cannot outrank the token. Yesterday's
        // visits come out as 5, 3, 2.
        const std::string x = a.value("appDate", std::string()).substr(0, 10), y = b.value("appDate", std::string()).substr(0, 10);
        if (x != y)
            return x > y;
        return a.value("checkInNumber", 0) > b.value("checkInNumber", 0);
    });
    // The filter has already been applied and the order is final, so both are taken out of the
    // request. A useSort left in would make page sort again and lose the order by day and token.
    Json page = body;
    page.erase("useSort");
    page["useWhere"] = Json::object();
    // The local variable hides the method of the same name, hence this->.
    return this->page(docs, page);
}

StandInService::Answer SampleDeskLists::pending(const Json& body) const
{
    // The service reads the search text as a pattern over the patient's
    // name, file number, favour name and contact.
    const Json* wherePatient = json::member(body, "useWherePatient");
    // Stays empty when the request has no useWherePatient, and an empty pattern keeps every
    // patient.
    QRegularExpression pattern;
    if (wherePatient && wherePatient->is_object()) {
        pattern = QRegularExpression(QString::fromStdString(text(*wherePatient, "searchText")),
            QRegularExpression::CaseInsensitiveOption);
        // The text is a pattern, so a lone "(" is refused with 406 and does not pass as a search
        // without hits.
        if (!pattern.isValid())
            return refused("Invalid search text");
    }
    Json docs = Json::array();
    for (const Json& r : m_pending) {
        const Json& p = r.at("patientId");
        // One hit in any field is enough, and the match may start anywhere: "98" keeps three of
        // the five patients, through their phone numbers or a file number.
        bool keep = pattern.pattern().isEmpty();
        for (const char* key : {"name", "regNo", "favourName"})
            keep = keep || pattern.match(QString::fromStdString(p.value(key, std::string()))).hasMatch();
        keep = keep || pattern.match(QString::fromStdString(p.at("contact").value("number", std::string()))).hasMatch();
        if (keep)
            docs.push_back(r);
    }
    // All hits go out in one answer, so there is no next page and totalDocs counts the hits, not
    // all who owe.
    Json data{{"docs", docs}, {"totalDocs", docs.size()}, {"hasNextPage", false}, {"nextPage", nullptr}};
    return Answer::json(Json{{"message", "Pending payments fetched"}, {"data", std::move(data)}});
}

// Shared by templates, notes and prints: filters, sorts if asked, then cuts out one page.
StandInService::Answer SampleDeskLists::page(const std::vector<Json>& all, const Json& body) const
{
    const Json where = body.value("useWhere", Json::object());
    std::vector<Json> docs;
    for (const Json& d : all)
        if (SampleV1Masters::matches(d, where))
            docs.push_back(d);
    // useSort has to name a text field. Case is ignored, records without the field come first, and
    // equal ones keep their stored order.
    if (const Json* sort = json::member(body, "useSort"); sort && sort->is_string()) {
        const std::string key = sort->get<std::string>();
        std::stable_sort(docs.begin(), docs.end(), [&](const Json& a, const Json& b) {
            return QString::fromStdString(a.value(key, std::string())).toLower()
                < QString::fromStdString(b.value(key, std::string())).toLower();
        });
    }
    // Limit and page number are raised to at least 1, so the start index below cannot be negative
    // and a page holds at least one record if there are any left.
    const qint64 limit = std::max<qint64>(1, body.value("useLimit", 50));
    const qint64 pageNo = std::max<qint64>(1, body.value("usePage", 1));
    Json out = Json::array();
    // With 120 records and a limit of 50, page 2 runs from index 50 to 99 and names page 3 as
    // next; page 3 gives the last 20 and a null nextPage. A page past the end is empty.
    for (qint64 i = (pageNo - 1) * limit; i < qint64(docs.size()) && i < pageNo * limit; ++i)
        out.push_back(docs[size_t(i)]);
    const bool more = pageNo * limit < qint64(docs.size());
    Json data{{"docs", out}, {"totalDocs", docs.size()}, {"limit", limit}, {"page", pageNo}, {"hasNextPage", more},
        {"nextPage", more ? Json(pageNo + 1) : Json(nullptr)}};
    return Answer::json(Json{{"message", body.value("useMessage", std::string("Records")) + " fetched"}, {"data", std::move(data)}});
}

StandInService::Answer SampleDeskLists::insert(std::vector<Json>& docs, const Json& body)
{
    const Json* data = json::member(body, "useData");
    if (!data || !data->is_object())
        return refused("Nothing to save");
    Json doc = *data;
    // A new template starts without marks even if the request sends some, so adding one cannot put
    // the same mark on two templates.
    if (text(body, "useModel") == "Clipboard")
        for (const char* mark : {"isUseOnRegister", "isUseOnPrescription", "isUseOnPrescriptionExists"})
            doc[mark] = false;
    // Twenty fixed characters plus a counter padded to four digits make a 24-character id: counter
    // 12 ends in 0012. Templates and notes share the counter, so their new ids differ.
    doc["_id"] = "66c3b0e1f2a3b4c5d6e7" + QString::number(m_nextId++).rightJustified(4, u'0').toStdString();
    doc["status"] = 1;
    doc["createdAt"] = now();
    doc["updatedAt"] = now();
    docs.push_back(doc);
    // The stored record goes back whole, so the caller learns the new id.
    return Answer::json(Json{{"message", body.value("useMessage", std::string("Record")) + " added successfully"}, {"data", doc}});
}

StandInService::Answer SampleDeskLists::update(std::vector<Json>& docs, const Json& body)
{
    // useUpdateWhere must be the id itself as a string; a filter object reads as empty and is
    // refused.
    const std::string id = text(body, "useUpdateWhere");
    const Json* data = json::member(body, "useData");
    if (id.empty())
        return refused("No record chosen");
    if (!data || !data->is_object())
        return refused("Nothing to save");
    for (Json& doc : docs) {
        if (doc.value("_id", std::string()) != id)
            continue;
        // Fields sent replace the stored ones whole, nested objects included; fields not sent stay
        // as they were.
        for (auto it = data->begin(); it != data->end(); ++it)
            doc[it.key()] = it.value();
        doc["updatedAt"] = now();
        // isDelete changes the wording only. The record stays in the list, so a deletion has to
        // show in the fields sent and be filtered out by useWhere when reading.
        const bool deleted = body.value("isDelete", false);
        return Answer::json(Json{{"message", body.value("useMessage", std::string("Record"))
                                     + (deleted ? " deleted successfully" : " updated successfully")},
            {"data", doc}});
    }
    return refused("No such record");
}

StandInService::Answer SampleDeskLists::mark(const Json& body)
{
    const std::string id = text(body, "clipId");
    const std::string markType = text(body, "markType");
    // markType becomes a key written into each template, so only the three known names may pass.
    if (markType != "isUseOnRegister" && markType != "isUseOnPrescription" && markType != "isUseOnPrescriptionExists")
        return refused("Unknown mark");
    Json* chosen = nullptr;
    for (Json& doc : m_clipboards)
        if (doc.value("_id", std::string()) == id)
            chosen = &doc;
    if (!chosen)
        return refused("No such template");
    // A mark belongs to one template; choosing it again clears it.
    const bool set = !chosen->value(markType, false);
    // The new value was read before this loop clears the mark everywhere; read afterwards, it
    // would come out true each time and a mark could not be removed. The other two kinds of mark
    // are not touched.
    for (Json& doc : m_clipboards)
        doc[markType] = false;
    (*chosen)[markType] = set;
    return Answer::json(Json{{"message", set ? "Template marked" : "Template mark removed"}});
}
