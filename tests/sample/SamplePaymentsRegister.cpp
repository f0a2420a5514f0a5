// The sample professional clinic's payments register: the payments received
// over the last week (cash and UPI, both prescribers, mornings and evenings,
// with their bill lines), listed by range, prescriber and shift, corrected
// and deleted, kept in memory; with them every payment of the clinic's
// ledger.
#include "SamplePaymentsRegister.h"

#include <QDate>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// A number counts as missing here, so a corrected amount has to arrive as text such as "850".
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

Answer refused(const std::string& message)
{
    return Answer::json(Json{{"message", "NotAcceptableError: " + message}}, 406);
}

const char* const meera = "65e0aa11bb22cc33dd44ef10"; // Dr. Meera Kapoor
const char* const arjun = "65e0aa11bb22cc33dd44ef30"; // Dr. Arjun Sethi

// Turns an id into the object that a payment carries. An id that is neither of the two, the empty
// one included, is kept and named "Other", so a payment always has a method to show.
Json method(const QString& id)
{
    if (id == QLatin1String("65e0aa11bb22cc33dd44ee81"))
        return Json{{"_id", id.toStdString()}, {"valueName", "UPI"}};
    if (id == QLatin1String("65e0aa11bb22cc33dd44ee80"))
        return Json{{"_id", id.toStdString()}, {"valueName", "Cash"}};
    return Json{{"_id", id.toStdString()}, {"valueName", "Other"}};
}

// Payments keep only the day here, at midnight; the time of day is held apart in transactionTime.
// The day must be valid, which the correction checks before calling this.
std::string dayStamp(const QDate& day)
{
    return day.toString(Qt::ISODate).toStdString() + "T00:00:00.000Z";
}

struct Patient {
    const char* id;
    const char* regNo;
    const char* name;
    const char* favourOf;
    const char* favourName;
    const char* dob;
    const char* address;
};

// The seed rows refer to these patients by position, 0 to 5, so a new patient belongs at the end.
const Patient patients[] = {
    {"65f1a2b3c4d5e6f708192c01", "BC-1024", "Asha Verma", "W/O", "Rakesh Verma", "1986-04-12T00:00:00.000Z",
        "House 12, Sector 4, Kharar"},
    {"65f1a2b3c4d5e6f708192c02", "A-77", "Gurpreet Singh", "S/O", "Harbans Singh", "2001-11-30T00:00:00.000Z",
        "Village Jansla, Rajpura"},
    {"65f1a2b3c4d5e6f708192c03", "1042", "Harpreet Kaur", "W/O", "Gurdeep Singh", "1979-08-02T00:00:00.000Z",
        "Tripuri Town, Patiala"},
    {"65f1a2b3c4d5e6f708192c04", "AC-311", "Sunita Devi", "W/O", "Mahesh Chand", "1968-01-25T00:00:00.000Z",
        "Ward 7, Samana"},
    {"65f1a2b3c4d5e6f708192c05", "N-12", "Vikram Malhotra", "S/O", "Rajiv Malhotra", "1992-06-20T00:00:00.000Z",
        "Model Town, Ludhiana"},
    {"65f1a2b3c4d5e6f708192c06", "1107", "Neha Bansal", "D/O", "Sanjay Bansal", "2010-09-14T00:00:00.000Z",
        "Urban Estate Phase 2, Patiala"},
};

} // namespace

// Answers the payments list and the correction or deletion of one payment, and returns nothing for
// other requests. The method parameter hides the function of that name above, which is why the
// correction calls it with a leading "::".
std::optional<StandInService::Answer> SamplePaymentsRegister::answer(const QString& path, const QByteArray& method,
    const json::Json& body, const SampleV2Desk& desk)
{
    const bool list = path == QLatin1String("customize/getPayments");
    const bool update = path == QLatin1String("general/updateOne") && method == "PUT"
        && textOf(body, "useModel") == QLatin1String("Transaction");
    if (!list && !update)
        return std::nullopt;
    // The payments are made on the first request that belongs here and then kept, so corrections
    // and deletions last and the sample days count back from the day of that request.
    if (!m_payments.is_array())
        seed();

    if (update) {
        const std::string id = textOf(body, "useUpdateWhere").toStdString();
        Json* found = nullptr;
        // Searches the register's own payments that are still active. Ledger payments are copied
        // in for each list and are not found here, and neither is a deleted payment. The pointer
        // stays valid because nothing is added to the array before it is used.
        for (Json& p : m_payments)
            if (p.value("_id", std::string()) == id && p.value("status", 1) == 1)
                found = &p;
        if (!found)
            return refused("Payment Info not found");
        // Without useData the status defaults to 1, so the request is treated as a correction and
        // refused below for lack of a date.
        const Json data = body.value("useData", Json::object());
        if (data.value("status", 1) == 0) {
            (*found)["status"] = 0;
            return Answer::json(Json{{"message", "Payment Info deleted successfully"}});
        }
        // The first ten characters are enough, so both a plain day and a full stamp are accepted.
        const QDate day = QDate::fromString(textOf(data, "transactionDate").left(10), Qt::ISODate);
        bool numeric = false;
        const double amount = textOf(data, "amount").toDouble(&numeric);
        // Both checks come before the first write, so a refused correction leaves the payment as
        // it was. "420.25" passes; an empty amount or "1,290" does not.
        if (!day.isValid() || !numeric)
            return refused("A valid date and amount are required");
        (*found)["transactionDate"] = dayStamp(day);
        (*found)["amount"] = amount;
        (*found)["prescriber"] = textOf(data, "prescriber").toStdString();
        (*found)["paymentMethod"] = ::method(textOf(data, "paymentMethod"));
        (*found)["remarks"] = textOf(data, "remarks").toStdString();
        // The reply is the whole corrected payment. Its patient, time and bill lines are
        // untouched, while a prescriber or remark that was not sent has become empty.
        return Answer::json(Json{{"message", "Payment Info updated successfully"}, {"data", *found}});
    }

    const QString from = textOf(body, "fromDate");
    const QString to = textOf(body, "toDate");
    const QString prescriber = textOf(body, "prescriber");
    const QString shift = textOf(body, "shift");
    // The two days are parsed only to check them; the filter below compares the text itself.
    if (QDate::fromString(from, Qt::ISODate).isNull() || QDate::fromString(to, Qt::ISODate).isNull())
        return refused("fromDate and toDate are required");
    Json docs = Json::array();
    // The ledger's payments are added to a copy. Adding them to the stored array would repeat them
    // with each list and make them open to correction.
    Json all = m_payments;
    for (Json& p : ledgerPayments(desk))
        all.push_back(std::move(p));
    for (const Json& p : all) {
        // Days in year-month-day form compare correctly as text. Both ends are included, so equal
        // dates list that one day, and a payment without a date is left out.
        const QString day = QString::fromStdString(p.value("transactionDate", std::string())).left(10);
        const qint64 time = p.value("transactionTime", qint64(0));
        if (p.value("status", 1) != 1 || day < from || day > to)
            continue;
        // An empty prescriber means all of them. A ledger payment that names no prescriber drops
        // out as soon as one is chosen.
        if (!prescriber.isEmpty() && QString::fromStdString(p.value("prescriber", std::string())) != prescriber)
            continue;
        // The shift is named by its closing time and 160000 itself belongs to the first: 152000 is
        // listed under "160000" and 164500 under "235959". Another value, or none, leaves both
        // shifts in.
        if (shift == QLatin1String("160000") && time > 160000)
            continue;
        if (shift == QLatin1String("235959") && time <= 160000)
            continue;
        docs.push_back(p);
    }
    // Oldest first. On an equal day and time the register's own payments stay ahead of the
    // ledger's, because those were appended after them.
    std::stable_sort(docs.begin(), docs.end(), [](const Json& a, const Json& b) {
        const auto key = [](const Json& p) {
            // Adding 1000000 gives each time seven digits, so text order is time order: 95000
            // becomes 1095000 and comes before 1101500. Without it "95000" would sort after
            // "101500".
            return p.value("transactionDate", std::string()).substr(0, 10) + std::to_string(1000000 + p.value("transactionTime", qint64(0)));
        };
        return key(a) < key(b);
    });
    Json data = Json::object();
    // The count is taken before the list is moved away on the next line; afterwards it would be
    // lost.
    data["totalDocs"] = docs.size();
    data["docs"] = std::move(docs);
    // The whole range is returned at once, so there is never a next page.
    data["hasNextPage"] = false;
    data["nextPage"] = nullptr;
    return Answer::json(Json{{"message", "Payment Info fetched"}, {"data", std::move(data)}});
}

void SamplePaymentsRegister::seed()
{
    m_payments = Json::array();
    const QDate today = QDate::currentDate();
    // The patient is a position in the table above, and the time is a whole number with the hour
    // first, so 181000 falls in the later shift.
    struct Seed {
        int daysAgo;
        int patient;
        qint64 time;
        double amount;
        const char* method;
        const char* prescriber;
        const char* source;
        const char* remarks;
        Json lines;
    };
    // These two ids must match the ones tested in method(), or the payments would be listed as
    // "Other".
    const char* cash = "65e0aa11bb22cc33dd44ee80";
    const char* upi = "65e0aa11bb22cc33dd44ee81";
    // Payments without a bill, such as a booking fee or an advance, carry an empty array, so the
    // member is still present and still a list.
    const Json noLines = Json::array();
    // Where a payment has bill lines, the PLUS lines less the MINUS lines equal its amount, and
    // edits should keep it so: 500 + 600 - 60 + 250 = 1290. One payment has a prescriber who is
    // neither of the two named above, which gives the list an id outside that pair.
    const std::vector<Seed> seeds{
        {0, 0, 101500, 850.0, cash, meera, "PAYMENT", "PAID AMOUNT FOR PHARMACY TOTAL",
            Json::array({SamplePatientLedger::billLine("Consultation", 300.0, "PLUS"), SamplePatientLedger::billLine("Medicine Charges [20 * 30 Day(s)]", 600.0, "PLUS"),
                SamplePatientLedger::billLine("Additional Charges", 50.0, "PLUS", "Courier to Kharar"), SamplePatientLedger::billLine("Discount [10 %]", 100.0, "MINUS"),
                SamplePatientLedger::billLine("Previous Balance", 0.0, "PLUS")})},
        {0, 1, 113000, 420.25, upi, arjun, "PAYMENT", "UPI ref 4155",
            Json::array({SamplePatientLedger::billLine("Re-consultation", 150.0, "PLUS"), SamplePatientLedger::billLine("Medicine Charges [9 * 30 Day(s)]", 270.25, "PLUS")})},
        {0, 2, 124500, 1290.0, cash, meera, "PAYMENT", "PAID AMOUNT FOR PHARMACY TOTAL",
            Json::array({SamplePatientLedger::billLine("Consultation", 500.0, "PLUS"), SamplePatientLedger::billLine("Medicine Charges [20 * 30 Day(s)]", 600.0, "PLUS"),
                SamplePatientLedger::billLine("Discount [10 %]", 60.0, "MINUS"), SamplePatientLedger::billLine("Previous Balance", 250.0, "PLUS")})},
        {0, 4, 171500, 200.0, upi, arjun, "BOOKING", "Booking fee for next visit", noLines},
        {1, 3, 103000, 640.0, cash, meera, "PAYMENT", "", 
            Json::array({SamplePatientLedger::billLine("Consultation", 300.0, "PLUS"), SamplePatientLedger::billLine("Medicine Charges [12 * 30 Day(s)]", 340.0, "PLUS")})},
        {1, 5, 164500, 300.0, upi, arjun, "PAYMENT", "Paid by father",
            Json::array({SamplePatientLedger::billLine("Consultation", 300.0, "PLUS"), SamplePatientLedger::billLine("Additional Charges", 0.0, "PLUS")})},
        {1, 0, 181000, 1500.0, cash, meera, "ADVANCE", "Advance for three months", noLines},
        {3, 1, 95000, 380.0, cash, arjun, "PAYMENT", "",
            Json::array({SamplePatientLedger::billLine("Re-consultation", 150.0, "PLUS"), SamplePatientLedger::billLine("Medicine Charges [8 * 30 Day(s)]", 230.0, "PLUS")})},
        {3, 4, 152000, 975.5, upi, meera, "PAYMENT", "UPI ref 9021",
            Json::array({SamplePatientLedger::billLine("Consultation", 500.0, "PLUS"), SamplePatientLedger::billLine("Medicine Charges [16 * 30 Day(s)]", 475.5, "PLUS")})},
        {3, 2, 190500, 250.0, cash, "65e0aa11bb22cc33dd44ef99", "PAYMENT", "Old balance cleared", noLines},
        {6, 3, 111000, 560.0, upi, arjun, "PAYMENT", "",
            Json::array({SamplePatientLedger::billLine("Consultation", 300.0, "PLUS"), SamplePatientLedger::billLine("Medicine Charges [9 * 30 Day(s)]", 260.0, "PLUS")})},
        {6, 5, 173000, 700.0, cash, meera, "PAYMENT", "",
            Json::array({SamplePatientLedger::billLine("Consultation", 500.0, "PLUS"), SamplePatientLedger::billLine("Medicine Charges [10 * 30 Day(s)]", 300.0, "PLUS"),
                SamplePatientLedger::billLine("Discount", 100.0, "MINUS", "Student concession")})},
    };
    // Ids are handed out in this order, so moving a row changes the ids of those after it.
    for (const Seed& s : seeds)
        m_payments.push_back(payment(patients[s.patient].id, today.addDays(-s.daysAgo), s.time, s.amount,
            QString::fromLatin1(s.method), QString::fromLatin1(s.prescriber), s.source, s.remarks, s.lines));
}

// Builds one received payment in the shape the list returns. The member patientId holds the
// patient's details and not just the id, and the method is likewise expanded to an object.
json::Json SamplePaymentsRegister::payment(const char* patientId, const QDate& day, qint64 time, double amount, const QString& methodId,
    const QString& prescriber, const char* source, const char* remarks, const json::Json& lines)
{
    Json patient = Json::object();
    // An id that is not in the table leaves the patient an empty object.
    for (const Patient& p : patients)
        if (std::string(p.id) == patientId)
            patient = Json{{"_id", p.id}, {"regNo", p.regNo}, {"name", p.name}, {"favourOf", p.favourOf},
                {"favourName", p.favourName}, {"dob", p.dob}, {"address", p.address}};
    Json t = Json::object();
    // The counter is raised first and written as six hex digits after an 18-character prefix,
    // which makes 24 characters; a count of 10 ends in 00000a.
    t["_id"] = QStringLiteral("6671aa11bb22cc33dd%1").arg(++m_ids, 6, 16, QLatin1Char('0')).toStdString();
    t["patientId"] = std::move(patient);
    t["transactionDate"] = dayStamp(day);
    t["transactionTime"] = time;
    t["amount"] = amount;
    t["remarks"] = remarks;
    t["type"] = "CREDIT";
    t["source"] = source;
    t["paymentMethod"] = method(methodId);
    t["prescriber"] = prescriber.toStdString();
    t["calculationFactors"] = lines;
    t["profileImage"] = "";
    t["status"] = 1;
    return t;
}

// Gives a ledger patient the same members as one from the table above. If the desk does not know
// the id, the result still has that id, with the other texts empty.
Json SamplePaymentsRegister::patientOf(const std::string& id, const SampleV2Desk& desk) const
{
    const auto shown = [&id](const Json& p) {
        Json out = Json{{"_id", id}};
        for (const char* key : {"regNo", "name", "favourOf", "favourName"})
            out[key] = p.value(key, Json(""));
        // The date of birth is left out when it is missing or not text, while the other members
        // fall back to an empty string, so readers must allow for its absence.
        if (p.contains("dob") && p.at("dob").is_string())
            out["dob"] = p.at("dob");
        out["address"] = p.value("address", Json(""));
        return out;
    };
    const Json* known = desk.knownPatient(id);
    return shown(known ? *known : Json::object());
}

// Made anew for each list from the desk's ledger, so a change there shows in the next list without
// being stored here.
Json SamplePaymentsRegister::ledgerPayments(const SampleV2Desk& desk) const
{
    Json out = Json::array();
    for (const Json& t : desk.ledger().transactions()) {
        // Only money received is listed. A transaction without a type is skipped, while one
        // without a status counts as active.
        if (t.value("type", std::string()) != "CREDIT" || t.value("status", 1) != 1)
            continue;
        // The changes below are made to a copy, so the ledger keeps its plain patient id.
        Json p = t;
        p["patientId"] = patientOf(t.value("patientId", std::string()), desk);
        // The ledger may leave out prescriber and payment method. Filling them in, with "Other" as
        // the method, gives these payments the same members as the register's own.
        if (!p.contains("prescriber"))
            p["prescriber"] = "";
        if (!p.contains("paymentMethod"))
            p["paymentMethod"] = method(QString());
        out.push_back(std::move(p));
    }
    return out;
}
