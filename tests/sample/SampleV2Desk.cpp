// The professional sample clinic's payment and pharmacy desks: a morning's
// finished visits of Sanjeevani Homoeo Clinic, billed and dispensed in memory.
#include "SampleV2Desk.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace {

using json::Json;
using Answer = StandInService::Answer;

// Prescriber ids; seed writes a row's id into both "prescriber" and "prescribedBy" of the visit.
const char* meera = "65e0aa11bb22cc33dd44ef10";
const char* arjun = "65e0aa11bb22cc33dd44ef30";

// A missing key and a value that is not text both come back as an empty string, so callers can
// compare at once without a get that would throw.
std::string text(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The desk's local calendar date as "yyyy-MM-dd". Its ten characters order as text the way the
// days order, which matches and list rely on.
std::string day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate).toStdString();
}

// An hour before now, moved by whole days: a seeded visit is never newer than
// one a test finishes now, whatever the time of day.
std::string stampBefore(int offset)
{
    // UTC with milliseconds is also the format answer and pay stamp changes with, so list can
    // order stamps as plain text. Offset 0 gives one hour ago, -1 gives 25 hours ago.
    return QDateTime::currentDateTimeUtc().addDays(offset).addSecs(-3600).toString(Qt::ISODateWithMs).toStdString();
}

Json patientType(const char* id, const char* name, int days)
{
    return Json{{"_id", id}, {"name", name}, {"consultation", 500}, {"validity", 30}, {"reConsultation", 250},
        {"medicineDays", days}, {"medicineCharges", 300.5}, {"visitCharges", 100}, {"series", "NUMERIC_CONTINUOUS"},
        {"useForAlphaContinuous", ""}};
}

// Six neighbouring parameters of one type: swapped arguments still compile, so keep to the order
// type id, type name, display, medicine, dosage, posology.
Json medicine(const char* type, const char* typeName, const char* display, const char* name, const char* dosage,
    const char* posology)
{
    return Json{{"typeId", type}, {"typeName", typeName}, {"dosageDisplay", display}, {"medicine", name},
        {"dosage", dosage}, {"posology", posology}};
}

const char* dilution = "65e0aa11bb22cc33dd44ee70";
const char* globules = "65e0aa11bb22cc33dd44ee71";

// One row of the table in seed. The rows are filled by position, so a member added, removed or
// moved here means changing every row in the same way.
struct VisitSpec {
    const char* id;
    const char* patientId;
    const char* name;
    const char* favourOf;
    const char* favourName;
    const char* regNo;
    const char* address;
    const char* whatsApp;
    Json type;
    Json billing;
    int dayOffset;
    // Clock text such as "05:20 PM"; list reads it back with the pattern "hh:mm AP", so another
    // form would lose its place in the order.
    const char* cabinOut;
    const char* status;
    bool paid;
    bool dispensed;
    const char* entryType;
    const char* prescribedBy;
    int medicineDays;
    const char* note;
    Json medicines;
    bool adjustable;
};

} // namespace

// Every condition in `where` must hold. A `where` that is no object, or an empty one, matches
// every visit, while a field the visit lacks fails its condition.
bool SampleV2Desk::matches(const Json& visit, const Json& where)
{
    if (!where.is_object())
        return true;
    for (const auto& [key, wanted] : where.items()) {
        const Json* have = json::member(visit, key);
        // Only the first ten characters of the visit's value are compared, so the time of day
        // plays no part and a visit dated on the bound itself still matches.
        if (wanted.is_object() && wanted.contains("$lte")) {
            if (!have || !have->is_string() || have->get<std::string>().substr(0, 10) > wanted.at("$lte").get<std::string>())
                return false;
        } else if (!have || *have != wanted) {
            // Plain values are compared as JSON, type included: the text "true" does not equal the
            // boolean true.
            return false;
        }
    }
    return true;
}

// Replaces whatever m_visits holds and writes entries to the ledger as well, so it must run once
// only; answer guards that with m_seeded and puts back the visits added earlier.
void SampleV2Desk::seed(const Json& visitTemplate)
{
    m_visits = Json::array();
    const Json chronic = patientType("65e0aa11bb22cc33dd44ee01", "BASIC-CHRONIC", 15);
    const Json acute = patientType("65e0aa11bb22cc33dd44ee02", "ACUTE", 7);
    const Json nri = patientType("65e0aa11bb22cc33dd44ee03", "NRI", 30);
    const auto billing = [](const char* head, double price, double discount, double dayPrice) {
        return Json{{"priceHead", head}, {"priceValue", price}, {"discount", discount}, {"dayPrice", dayPrice}};
    };
    // The rows cover the cases the desks tell apart: three unpaid visits with medicines, one paid
    // but not dispensed, one dated tomorrow, which a list up to today leaves out, and one with
    // status CABIN. Each row's patient id must agree with the ledger entries recorded further
    // down.
    const VisitSpec specs[] = {
        {"6680d1e2f3a4b5c6d7e8f901", "6680a1e2f3a4b5c6d7e8f901", "Harpreet Kaur", "W/O", "Gurdeep Singh", "1042",
            "House 18, Model Town, Patiala", "9815012345", chronic, billing("consultation_charges", 500, 10, 300), 0,
            "10:42 AM", "CHECKOUT", false, false, "PLANNED", meera, 30, "Avoid coffee and raw onion",
            Json::array({medicine(dilution, "Dilution", "Drops", "Bryonia 30", "4", "TDS"),
                medicine(globules, "Globules", "Pills", "Sac Lac", "4", "BD")}),
            false},
        {"6680d1e2f3a4b5c6d7e8f902", "6680a1e2f3a4b5c6d7e8f902", "Rakesh Kumar Sharma", "S/O", "Ramesh Chand Sharma",
            "260524@3", "12, Civil Lines, Ludhiana", "9876012398", acute, billing("reactivation", 250, 0, 140), 0,
            "11:15 AM", "CHECKOUT", false, false, "PLANNED", arjun, 7, "",
            Json::array({medicine(dilution, "Dilution", "Drops", "Belladonna 200", "3", "Every 2 hours")}), true},
        {"6680d1e2f3a4b5c6d7e8f903", "6680a1e2f3a4b5c6d7e8f903", "Simran Arora", "D/O", "Vikram Arora", "NRI-7",
            "Flat 4B, Sector 17, Chandigarh", "", nri, billing("gen_visit_charges", 1500, 5, 900), -1, "05:20 PM",
            "CHECKOUT", false, false, "case", meera, 30, "Send by courier; call before dispatch",
            Json::array({medicine(dilution, "Dilution", "Drops", "Sulphur 1M", "2", "Once a week"),
                medicine(globules, "Globules", "Pills", "Calc Carb 200", "4", "OD morning"),
                medicine(globules, "Globules", "Pills", "Sac Lac", "4", "TDS")}),
            false},
        {"66b16bd44079946c496276ad", "6680a1e2f3a4b5c6d7e8f904", "Baldev Singh", "S/O", "Kartar Singh", "1038",
            "Village Bhadson, Nabha", "9888023456", chronic, billing("consultation_charges", 500, 0, 300), 0,
            "09:55 AM", "CHECKOUT", true, false, "PLANNED", arjun, 15, "",
            Json::array({medicine(dilution, "Dilution", "Drops", "Nux Vomica 30", "4", "HS")}), false},
        {"6680d1e2f3a4b5c6d7e8f905", "6680a1e2f3a4b5c6d7e8f905", "Anjali Verma", "W/O", "Sandeep Verma", "1039",
            "22, Leela Bhawan, Patiala", "9464056789", chronic, billing("consultation_charges", 500, 0, 300), 1, "",
            "CHECKOUT", false, false, "PLANNED", meera, 15, "", Json::array(), false},
        {"6680d1e2f3a4b5c6d7e8f906", "6680a1e2f3a4b5c6d7e8f906", "Gurpreet Gill", "S/O", "Jaswant Gill", "1044",
            "Urban Estate, Phase 2, Patiala", "9815098765", acute, billing("reactivation", 250, 0, 140), 0, "",
            "CABIN", false, false, "PLANNED", meera, 7, "", Json::array(), false},
    };
    for (const VisitSpec& s : specs) {
        // Starting from a copy keeps every template field not overwritten here, for the visit and
        // for the patient embedded in it.
        Json v = visitTemplate;
        Json p = v["patientId"];
        p["_id"] = s.patientId;
        p["name"] = s.name;
        p["favourOf"] = s.favourOf;
        p["favourName"] = s.favourName;
        p["regNo"] = s.regNo;
        p["address"] = s.address;
        p["whatsapp"] = Json{{"countryCode", "91"}, {"number", s.whatsApp}, {"status", "VERIFIED"}};
        p["patientType"] = s.type;
        p["billing"] = s.billing;
        p["profileImage"] = "";
        v["_id"] = s.id;
        v["patientId"] = p;
        v["appDate"] = day(s.dayOffset) + "T00:00:00.000Z";
        v["cabinOut"] = s.cabinOut;
        v["appStatus"] = s.status;
        v["isPaymentDone"] = s.paid;
        v["isPharmacyDone"] = s.dispensed;
        v["entryType"] = s.entryType;
        v["prescriber"] = s.prescribedBy;
        v["prescribedBy"] = s.prescribedBy;
        v["medicineDays"] = s.medicineDays;
        v["medicineNote"] = s.note;
        v["medicines"] = s.medicines;
        v["isBookingAdjustable"] = s.adjustable;
        // pay hands this id to the ledger to use up the fee, so it must equal the id the booking
        // entry is recorded under below.
        if (s.adjustable)
            v["bookingTransactionId"] = "6680c1e2f3a4b5c6d7e8f902";
        v["updatedAt"] = stampBefore(s.dayOffset);
        m_visits.push_back(std::move(v));
    }
    // What the three patients brought to the clinic: one owes, one paid an
    // adjustable booking fee, one is in advance.
    const std::string earlier = day(-20);
    // The entries go to whichever ledger is in use at this moment, so useLedger has to be called
    // before the first request the desks answer.
    SamplePatientLedger& book = ledger();
    book.record("6680a1e2f3a4b5c6d7e8f901",
        Json{{"type", "DEBIT"}, {"amount", 250.0}, {"transactionDate", earlier}, {"transactionTime", 110000}, {"remarks", "PREVIOUS BALANCE"}},
        "DIRECT");
    book.record("6680a1e2f3a4b5c6d7e8f902",
        Json{{"type", "CREDIT"}, {"amount", 200.0}, {"transactionDate", day(-1)}, {"transactionTime", 173000},
            {"remarks", "BOOKING FEE"}, {"paymentMethod", "65e0aa11bb22cc33dd44ee80"}},
        "BOOKING", {}, "6680c1e2f3a4b5c6d7e8f902", true);
    book.record("6680a1e2f3a4b5c6d7e8f903",
        Json{{"type", "CREDIT"}, {"amount", 300.0}, {"transactionDate", earlier}, {"transactionTime", 120000}, {"remarks", "ADVANCE"},
            {"paymentMethod", "65e0aa11bb22cc33dd44ee80"}},
        "DIRECT");
    // The visit already paid was billed at the desk after the doctor saw him.
    book.recordPaidBill("6680a1e2f3a4b5c6d7e8f904", "66b16bd44079946c496276ad", arjun, day(0), 100200,
        Json::array({SamplePatientLedger::billLine("Consultation Charges", 500.0),
            SamplePatientLedger::billLine("Medicine Charges [20 * 15 Day(s)]", 300.0)}),
        "65e0aa11bb22cc33dd44ee80");
}

// A visit with a held id replaces that one in its place; otherwise it goes to the end. It may be
// called before the sample visits exist, and it does not call onVisitChanged.
void SampleV2Desk::addVisit(Json visit)
{
    const std::string id = visit.value("_id", std::string());
    if (Json* held = m_visits.is_array() ? find(id) : nullptr) {
        *held = std::move(visit);
        return;
    }
    if (!m_visits.is_array())
        m_visits = Json::array();
    m_visits.push_back(std::move(visit));
}

// The pointer leads into m_visits and ends with the next append or reseed, so use it at once and
// do not store it. Null when no visit has the id.
Json* SampleV2Desk::find(const std::string& id)
{
    for (Json& v : m_visits)
        if (v.value("_id", std::string()) == id)
            return &v;
    return nullptr;
}

// Decides first whether the request is the desks' own, then seeds if needed, then hands over to
// list, balance or pay, or does the pharmacy changes itself. An empty result leaves the request to
// other handlers.
std::optional<StandInService::Answer> SampleV2Desk::answer(const QString& path, const Json& body, const Json& visitTemplate)
{
    const bool prescription = text(body, "useModel") == "Prescription";
    const Json* where = json::member(body, "useWhere");
    // The desks' lists ask for visits dated up to a day; other lists of
    // visits belong to other screens.
    const bool deskList = prescription && where && where->is_object() && where->contains("appDate")
        && where->at("appDate").is_object() && where->at("appDate").contains("$lte");
    // An updateOne counts only when it touches isPharmacyDone, and a balance only when a held
    // visit carries the patient; other uses of these shared paths fall through.
    const bool mine = (path == QLatin1String("general/getAll") && deskList)
        || path == QLatin1String("customize/prescriptionPayment") || path == QLatin1String("customize/clearPharmacy")
        || (path == QLatin1String("general/updateOne") && prescription && body.contains("useData")
            && body.at("useData").contains("isPharmacyDone"))
        || (path == QLatin1String("customize/getPatientBalance") && patientOf(text(body, "patientId")));
    if (!mine)
        return std::nullopt;
    // Seeding waits for the first desk request, because only then is the visit template at hand.
    // Until then visits() shows just what addVisit brought.
    if (!m_seeded) {
        m_seeded = true;
        // seed empties m_visits, so the visits added before are copied out first and appended
        // after the sample ones.
        Json added = m_visits.is_array() ? m_visits : Json::array();
        seed(visitTemplate);
        for (Json& v : added)
            m_visits.push_back(std::move(v));
    }

    if (path == QLatin1String("general/getAll"))
        return list(body);
    if (path == QLatin1String("customize/getPatientBalance"))
        return balance(body);
    if (path == QLatin1String("customize/prescriptionPayment"))
        return pay(body);
    // Only updateOne and clearPharmacy get this far. One stamp serves the whole request, so visits
    // cleared together tie in the newest-first list and keep their order.
    const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    if (path == QLatin1String("general/updateOne")) {
        // Here "useUpdateWhere" is a plain visit id, not a filter. Nothing is copied from useData;
        // just the flag and the stamp are written.
        Json* v = find(text(body, "useUpdateWhere"));
        if (!v)
            return Answer::json(Json{{"message", "NotAcceptableError: Appointment Info not found"}}, 406);
        (*v)["isPharmacyDone"] = true;
        (*v)["updatedAt"] = now;
        if (onVisitChanged)
            onVisitChanged(*v);
        return Answer::json(Json{{"message", "Appointment Info updated successfully"}, {"data", *v}});
    }
    int cleared = 0;
    // The listener runs inside this loop, so it must not append visits to the desk: that could
    // move the array while it is being walked. Both fields are set before the call, so it sees the
    // finished state.
    for (Json& v : m_visits)
        if (matches(v, body.value("useWhere", Json::object()))) {
            v["isPharmacyDone"] = true;
            v["updatedAt"] = now;
            if (onVisitChanged)
                onVisitChanged(v);
            ++cleared;
        }
    return Answer::json(Json{{"message", std::to_string(cleared) + " visits cleared from the pharmacy"}});
}

// Filters, sorts, then cuts out one page. A visit without a status counts as status 1, and any
// other status is left out.
StandInService::Answer SampleV2Desk::list(const Json& body) const
{
    const Json where = body.value("useWhere", Json::object());
    Json docs = Json::array();
    for (const Json& v : m_visits)
        if (v.value("status", 1) == 1 && matches(v, where))
            docs.push_back(v);
    // Only the kind of "useSort" matters: an object asks for the latest change first, anything
    // else for day and time out of the cabin, earliest first.
    const Json sort = body.value("useSort", Json("cabinOut"));
    if (sort.is_object()) {
        std::stable_sort(docs.begin(), docs.end(),
            [](const Json& a, const Json& b) { return a.at("updatedAt").get<std::string>() > b.at("updatedAt").get<std::string>(); });
    } else {
        // The key is the day followed by the 24-hour time. "05:20 PM" becomes "1720" and sorts
        // after "10:42 AM" as "1042", which the raw text would reverse. A cabinOut that is no
        // valid time leaves the day alone, which comes before that day's timed visits.
        std::stable_sort(docs.begin(), docs.end(), [](const Json& a, const Json& b) {
            const auto key = [](const Json& v) { return v.at("appDate").get<std::string>().substr(0, 10) + QTime::fromString(
                QString::fromStdString(v.at("cabinOut").get<std::string>()), QStringLiteral("hh:mm AP")).toString(QStringLiteral("HHmm")).toStdString(); };
            return key(a) < key(b);
        });
    }
    // With a limit of 0 the test for a further page would stay true while any visit matched, and a
    // caller following the pages would never finish.
    const qint64 limit = std::max<qint64>(1, body.value("useLimit", 1000));
    const qint64 page = std::max<qint64>(1, body.value("usePage", 1));
    Json pageDocs = Json::array();
    // Pages count from 1: with limit 2 and 5 matches, page 2 takes indexes 2 and 3, and as 4 < 5 a
    // third page is announced.
    for (qint64 i = (page - 1) * limit; i < qint64(docs.size()) && i < page * limit; ++i)
        pageDocs.push_back(docs.at(size_t(i)));
    const bool more = page * limit < qint64(docs.size());
    Json data = Json::object();
    data["docs"] = std::move(pageDocs);
    data["totalDocs"] = docs.size();
    data["hasNextPage"] = more;
    data["nextPage"] = more ? Json(page + 1) : Json();
    return Answer::json(Json{{"message", body.value("useMessage", Json("Payment Info")).get<std::string>() + " fetched"},
        {"data", std::move(data)}});
}

// Gives the patient document embedded in the first visit that carries the id; the pointer lasts
// only as long as that visit stays put. An empty id is refused, since it would match a patient
// without an "_id".
const Json* SampleV2Desk::patientOf(const std::string& patientId) const
{
    if (!m_visits.is_array() || patientId.empty())
        return nullptr;
    for (const Json& v : m_visits)
        if (const Json* p = json::member(v, "patientId"); p && p->is_object() && p->value("_id", std::string()) == patientId)
            return p;
    return nullptr;
}

const Json* SampleV2Desk::knownPatient(const std::string& patientId) const
{
    const Json* known = ledger().patient(patientId);
    return known ? known : patientOf(patientId);
}

// The ledger works out the balance; the desk only adds the patient type found on a visit, or null
// when there is none.
StandInService::Answer SampleV2Desk::balance(const Json& body)
{
    const Json* patient = patientOf(text(body, "patientId"));
    return ledger().balanceAnswer(body, patient ? json::member(*patient, "patientType") : nullptr);
}

// Marks the visit paid, takes over the values from the form, writes bill and payment to the
// ledger, uses up the booking fee and tells the listener last, when the ledger is already up to
// date.
StandInService::Answer SampleV2Desk::pay(const Json& body)
{
    Json* v = find(text(body, "appointId"));
    // An unknown visit and a paid one get the same refusal. It comes before any write, so saving
    // twice cannot bill the visit twice.
    if (!v || v->value("isPaymentDone", false))
        return Answer::json(Json{{"message", "NotAcceptableError: This visit is already paid"}}, 406);
    // Numbers from the form arrive as text: "30" days becomes 30, and text that is no number
    // becomes 0. In patientInfo, "billing.dayPrice" is one flat key with a dot in it, not a nested
    // path.
    const Json appointment = body.value("appointmentData", Json::object());
    (*v)["isPaymentDone"] = true;
    (*v)["medicineDays"] = QString::fromStdString(appointment.value("medicineDays", std::string("0"))).toLongLong();
    if (appointment.contains("medicines"))
        (*v)["medicines"] = appointment.at("medicines");
    (*v)["updatedAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    (*v)["patientId"]["billing"]["dayPrice"] =
        QString::fromStdString(body.value("patientInfo", Json::object()).value("billing.dayPrice", std::string("0"))).toDouble();
    // The bill and the payment go to the patient's ledger; a booking fee the
    // bill took off is used up.
    const std::string patientId = text(body, "patientId");
    const std::string visitId = text(body, "appointId");
    // Bill and payment are each optional, so a visit can be saved with a bill alone, which leaves
    // the amount owing. Both carry the visit's id.
    if (const Json* debit = json::member(body, "debitData"); debit && debit->is_object())
        ledger().record(patientId, *debit, "PRESCRIPTION", visitId);
    if (const Json* credit = json::member(body, "creditData"); credit && credit->is_object())
        ledger().record(patientId, *credit, "PAYMENT", visitId);
    if (v->value("isBookingAdjustable", false))
        ledger().useBookingFee(patientId, v->value("bookingTransactionId", Json()).is_string()
                ? v->at("bookingTransactionId").get<std::string>() : std::string(), visitId);
    if (onVisitChanged)
        onVisitChanged(*v);
    ++m_stamp;
    return Answer::json(Json{{"message", "Payment saved successfully"}});
}
