// The professional sample clinic's ledgers: visits of the past months billed
// and paid in cash, UPI or card, some patients owing, some in advance; the
// repeat prescription and the ledger's own payments and corrections.
#include "SamplePatientLedger.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

using json::Json;
using Answer = StandInService::Answer;

// An absent member and one that is not text both read as an empty string, so callers compare or
// test for empty without checking the type first. A number under the key therefore reads as empty
// too.
std::string textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// NAN is the one mark for a missing or unreadable number, so a caller that must tell it from 0 has
// to test with std::isnan.
double numberOf(const Json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double n = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        return ok && std::isfinite(n) ? n : NAN;
    }
    return NAN;
}

// Rounds to two decimals, halves away from zero: 45.678 becomes 45.68. Sums pass through here so
// that tiny floating-point remainders do not show up as a debt.
double cents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The yyyy-MM-dd form sorts as text in date order, which the sorting and the search for the last
// visit rely on.
std::string dayText(const QDate& d)
{
    return d.toString(Qt::ISODate).toStdString();
}

// Only the first ten characters count, so a bare day and a full timestamp give the same result and
// stamping twice changes nothing: "2024-03-05T18:30" becomes "2024-03-05T00:00:00.000Z".
std::string stamp(const std::string& day)
{
    return day.substr(0, 10) + "T00:00:00.000Z";
}

Answer refuse(const std::string& message)
{
    return Answer::json(Json{{"message", "NotAcceptableError: " + message}}, 406);
}

// One medicine as a row of literals; seed() copies the six texts into a visit's "medicines" entry.
struct Rx {
    const char* typeId;
    const char* typeName;
    const char* display;
    const char* medicine;
    const char* dosage;
    const char* posology;
};

const char* dilution = "65e0aa11bb22cc33dd44ee70";
const char* globules = "65e0aa11bb22cc33dd44ee71";

// seed() steps through these eight rows three at a time, so the up to three medicines of a visit
// are different rows: index 0 with k 2 takes rows 2, 5 and 0.
const Rx remedies[] = {
    {dilution, "Dilution", "Drops", "Rhus Tox 200", "4", "TDS"},
    {globules, "Globules", "Pills", "Sac Lac", "4", "BD"},
    {dilution, "Dilution", "Drops", "Bryonia 30", "4", "TDS"},
    {dilution, "Dilution", "Drops", "Nux Vomica 30", "4", "HS"},
    {globules, "Globules", "Pills", "Calc Carb 200", "4", "OD morning"},
    {dilution, "Dilution", "Drops", "Pulsatilla 30", "3", "BD"},
    {dilution, "Dilution", "Drops", "Arsenicum Album 30", "4", "TDS"},
    {globules, "Globules", "Pills", "Lycopodium 200", "4", "Once a week"},
};

// The empty entries are deliberate values: they yield visits without a medicine note.
const char* notes[] = {"Avoid coffee and raw onion", "", "Take 30 minutes before food", "",
    "Stop if rash increases; call the clinic"};

} // namespace

// The amount is passed as a positive number even for a deduction; the symbol "MINUS" is what makes
// recordPaidBill() subtract it.
Json SamplePatientLedger::billLine(const std::string& title, double amount, const char* symbol, const std::string& remarks)
{
    return Json{{"title", title}, {"amount", amount}, {"symbol", symbol}, {"remarks", remarks}};
}

// The result points into the given array and lasts only as long as that array is unchanged. An
// empty id is turned away first, because a record without a readable "_id" also reads as empty and
// would match.
const Json* SamplePatientLedger::patientOf(const std::string& id, const Json& patients) const
{
    if (id.empty() || !patients.is_array())
        return nullptr;
    for (const Json& p : patients)
        if (textOf(p, "_id") == id)
            return &p;
    return nullptr;
}

// Eight hex digits of seconds and sixteen of a running counter make 24 digits: 1700000000 with
// counter 1 gives 6553f1000000000000000001. The counter keeps ids apart when several are made for
// the same second.
std::string SamplePatientLedger::nextId(qint64 secs)
{
    // An object id: its first eight digits are the creation time, which the
    // ledger shows under each card.
    return QStringLiteral("%1%2").arg(quint32(secs), 8, 16, QLatin1Char('0')).arg(++m_counter, 16, 16, QLatin1Char('0')).toStdString();
}

// Returns a copy of the whole method record, or a null Json when the id is unknown. The list is
// filled by prepare(), which must have run before.
Json SamplePatientLedger::paymentMethod(const std::string& id) const
{
    for (const Json& m : m_methods)
        if (textOf(m, "_id") == id)
            return m;
    return nullptr;
}

// Builds the document but does not store it; the caller appends it to m_transactions, often after
// adding further fields.
Json SamplePatientLedger::transaction(const std::string& patientId, const std::string& day, int time, double amount,
    const std::string& remarks, const char* type, const char* source, const std::string& methodId, Json lines)
{
    // The time is a number whose digits are HHmmss: 111507 splits into 11, 15 and 7.
    const QDateTime made(QDate::fromString(QString::fromStdString(day.substr(0, 10)), Qt::ISODate),
        QTime(time / 10000, time / 100 % 100, time % 100));
    Json t = Json::object();
    // A day that does not parse gives an invalid date, and the id then takes the present moment
    // instead.
    t["_id"] = nextId(made.isValid() ? made.toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch());
    t["patientId"] = patientId;
    t["transactionDate"] = stamp(day);
    t["transactionTime"] = time;
    t["amount"] = amount;
    t["remarks"] = remarks;
    t["type"] = type;
    t["source"] = source;
    // The full method record is embedded rather than its id. With an empty or unknown id the key
    // is left out altogether.
    if (!methodId.empty()) {
        const Json method = paymentMethod(methodId);
        if (!method.is_null())
            t["paymentMethod"] = method;
    }
    t["calculationFactors"] = std::move(lines);
    t["profileImage"] = "";
    // Status 1 marks a live entry; balanceOf() and listTransactions() pass over any other value.
    t["status"] = 1;
    return t;
}

// Invents a patient's past: two to five visits, each with a bill and a payment. All variety comes
// from the patient's index in the register, with no randomness, so the same position gives the
// same pattern relative to today.
void SamplePatientLedger::seed(const Json& patient, int index, const Json& visitTemplate)
{
    const std::string id = textOf(patient, "_id");
    // prepare() looks the id up here, so the history is made once and not doubled at the next
    // request.
    m_seeded.insert(id);
    const Json* typeRecord = json::member(patient, "patientType");
    // The lower bound of 1 matters because the medicine price is divided by this number further
    // down.
    const qint64 unit = std::max<qint64>(1, typeRecord ? typeRecord->value("medicineDays", qint64(1)) : 1);
    // Index 0 gets 10 percent, 1 gets 5, 2 gets none, then the pattern repeats.
    const double discount = index % 3 == 0 ? 10.0 : index % 3 == 1 ? 5.0 : 0.0;
    const double costForUnit = 450.0; // 15 days of medicine
    Json embedded = patient;
    embedded["billing"] = Json{{"priceHead", "consultation_charges"}, {"priceValue", 500}, {"discount", discount},
        {"dayPrice", costForUnit}};

    const int count = 2 + index % 4;
    const QDate today = QDate::currentDate();
    std::vector<std::string> methods;
    for (const Json& m : m_methods)
        methods.push_back(textOf(m, "_id"));
    // Counts down so that the oldest visit is stored first. k equal to count is thus the first
    // visit, with the higher consultation charge; repeat() depends on later visits standing later
    // in the array.
    for (int k = count; k >= 1; --k) {
        // Visits lie about 30 days apart, shifted by the index: for index 1 they fall 91, 61 and
        // 31 days ago.
        const QDate day = today.addDays(-30 * k - index % 7);
        const qint64 days = k % 2 ? unit * 2 : unit;
        Json v = visitTemplate;
        // 36000 seconds put the id's creation time ten hours after the start of the visit's day.
        v["_id"] = nextId(day.startOfDay().toSecsSinceEpoch() + 36000);
        v["patientId"] = embedded;
        v["appDate"] = stamp(dayText(day));
        v["appStatus"] = "CHECKOUT";
        v["entryType"] = k == count ? "PLANNED" : "DIRECT";
        v["isReviewOnly"] = false;
        v["isPaymentDone"] = true;
        v["prescribedBy"] = v.value("prescriber", Json());
        v["medicineDays"] = days;
        v["medicineNote"] = notes[size_t(index + k) % std::size(notes)];
        Json medicines = Json::array();
        for (int m = 0; m < 1 + (index + k) % 3; ++m) {
            const Rx& r = remedies[size_t(index + k + m * 3) % std::size(remedies)];
            medicines.push_back(Json{{"typeId", r.typeId}, {"typeName", r.typeName}, {"dosageDisplay", r.display},
                {"medicine", r.medicine}, {"dosage", r.dosage}, {"posology", r.posology}});
        }
        v["medicines"] = std::move(medicines);
        v["status"] = 1;
        m_visits.push_back(v);

        // The visit's bill and the payment taken at the desk.
        const double medicine = double(days) / double(unit) * costForUnit;
        // With a unit of 15 days and k 1, 30 days cost 900; a 10 percent discount takes 90 off,
        // and with the 250 consultation the total is 1060.
        const double off = cents(medicine * discount / 100.0);
        const double consultation = k == count ? 500.0 : 250.0;
        const double total = consultation + medicine - off;
        // The titles spell out the calculation: 450 for 15 days and 30 days prescribed reads
        // "Medicine Charges [30 * 30 Day(s)]".
        Json lines = Json::array({billLine(k == count ? "Consultation Charges" : "Re-Consultation Charges", consultation, "PLUS"),
            billLine("Medicine Charges [" + QString::number(costForUnit / double(unit), 'g', 10).toStdString() + " * "
                    + std::to_string(days) + " Day(s)]",
                medicine, "PLUS"),
            billLine("Medicine Discount [" + QString::number(discount, 'f', 1).toStdString() + "%]", off, "MINUS")});
        const std::string dayString = dayText(day);
        const std::string visitId = textOf(v, "_id");
        // k is at most 5, so k * 7 stays below 60 and the digits remain a valid time. Bills start
        // at 11:15 and payments at 11:20, which lists the bill before its payment.
        m_transactions.push_back(transaction(id, dayString, 111500 + k * 7, total, "PHARMACY TOTAL", "DEBIT", "PRESCRIPTION", {}, lines));
        m_transactions.back()["appointId"] = visitId;
        // Full payment is the default, and one visit of some patients departs from it. With a unit
        // of 15 days, index 0 pays 810 of 1060 and owes 250, index 1 ends 500 in advance, and
        // index 3 pays 1000 of 1060 and owes 60.
        double paid = total;
        if (index % 4 == 0 && k == 1)
            paid = total - 250; // still owes
        else if (index % 4 == 1 && k == count)
            paid = total + 500; // paid ahead
        else if (index % 4 == 3 && k == 1)
            paid = std::floor(total / 100.0) * 100.0;
        // Rotates through the clinic's methods. Without any, the id stays empty and the payment
        // carries no method; the check also avoids a modulo by zero.
        const std::string method = methods.empty() ? std::string() : methods[size_t(index + k) % methods.size()];
        m_transactions.push_back(transaction(id, dayString, 112000 + k * 7, paid, "PAID AMOUNT FOR PHARMACY TOTAL", "CREDIT",
            "PAYMENT", method, lines));
        m_transactions.back()["appointId"] = visitId;
    }
    if (index % 3 == 0) {
        // A review visit without medicine is never offered for a repeat.
        Json v = m_visits.back();
        // The copy needs its own id and date. It has no bill, and lastVisits() skips it, yet
        // balanceAnswer() counts it, so for these patients the last visit was ten days ago.
        v["_id"] = nextId(today.addDays(-10).startOfDay().toSecsSinceEpoch() + 40000);
        v["appDate"] = stamp(dayText(today.addDays(-10)));
        v["isReviewOnly"] = true;
        v["medicines"] = Json::array();
        m_visits.push_back(std::move(v));
    }
}

// Debits add and credits subtract, so a bill of 1060 with 810 paid leaves 250 owed. It does not
// create missing history; callers run prepare() first.
double SamplePatientLedger::balanceOf(const std::string& patientId) const
{
    double balance = 0;
    for (const Json& t : m_transactions) {
        if (textOf(t, "patientId") != patientId || t.value("status", 1) != 1)
            continue;
        const double amount = numberOf(t.value("amount", Json(0)));
        balance += textOf(t, "type") == "CREDIT" ? -amount : amount;
    }
    return cents(balance);
}

// Keeps the pointers without copying, so the caller's documents must outlive this object. The
// position of a patient in the first one also decides his invented history.
void SamplePatientLedger::attach(const Json* patients, const Json* records, const Json* finishedVisits)
{
    m_patients = patients;
    m_records = records;
    m_finished = finishedVisits;
}

// The payment methods once, and a register patient's history the first time
// he is asked about.
void SamplePatientLedger::prepare(const std::string& patientId)
{
    // Must come before seeding, since seed() assigns these methods to the payments. While the list
    // is empty, loading is tried again at the next call.
    if (m_methods.empty() && m_records) {
        const Json* data = json::member(*m_records, "data");
        if (const Json* values = data ? json::member(*data, "singleValue") : nullptr; values && values->is_array())
            for (const Json& v : *values)
                if (textOf(v, "valueType") == "PAYMENT_METHOD")
                    m_methods.push_back(v);
    }
    const Json* patient = m_patients ? patientOf(patientId, *m_patients) : nullptr;
    // The index is the distance from the array's first element to the found one, so the pointer
    // must come from this same array. startEmpty() enters new patients in m_seeded, which keeps
    // them from getting a past here.
    if (patient && !m_seeded.count(patientId) && m_finished)
        seed(*patient, int(std::distance(&m_patients->front(), patient)), m_finished->at("data").at("docs").at(0));
}

double SamplePatientLedger::balance(const std::string& patientId)
{
    // Without this, a patient asked about for the first time would show 0 instead of the result of
    // his sample bills.
    prepare(patientId);
    return balanceOf(patientId);
}

// Any history is seeded before the new entry is appended, so on return the stored document is the
// last element of m_transactions; useBookingFee() relies on that.
Json SamplePatientLedger::record(const std::string& patientId, const Json& sent, const char* source, const std::string& appointId,
    const std::string& id, bool adjustableBookingFee)
{
    prepare(patientId);
    const Json& time = sent.value("transactionTime", Json(0));
    // A whole number is taken as it is and a text is parsed; anything else leaves ok false, and
    // the time is stored as 0.
    bool ok = time.is_number_integer();
    const int at = ok ? time.get<int>() : QString::fromStdString(time.is_string() ? time.get<std::string>() : std::string()).toInt(&ok);
    const double amount = numberOf(sent.value("amount", Json(0)));
    std::string day = textOf(sent, "transactionDate");
    if (day.empty())
        day = dayText(QDate::currentDate());
    // An unreadable amount is stored as 0 rather than refused, and any type other than "CREDIT"
    // becomes a debit. insert() treats an unknown type the other way round.
    Json t = transaction(patientId, day, ok ? at : 0, std::isnan(amount) ? 0.0 : cents(amount), textOf(sent, "remarks"),
        textOf(sent, "type") == "CREDIT" ? "CREDIT" : "DEBIT", source, textOf(sent, "paymentMethod"),
        sent.value("calculationFactors", Json::array()));
    // Replaces the generated id, so the caller can find the entry again under an id it already
    // knows.
    if (!id.empty())
        t["_id"] = id;
    if (!appointId.empty())
        t["appointId"] = appointId;
    if (adjustableBookingFee)
        t["isAdjustable"] = true;
    if (const Json* prescriber = json::member(sent, "prescriber"); prescriber && prescriber->is_string())
        t["prescriber"] = *prescriber;
    m_transactions.push_back(t);
    // This is a copy; later changes to the stored entry do not reach it.
    return t;
}

// Stores two entries of equal amount, a debit and a credit, so the balance ends where it began.
// Lines of 250 and 900 with a "MINUS" of 90 give 1060 in both.
void SamplePatientLedger::recordPaidBill(const std::string& patientId, const std::string& visitId, const std::string& prescriber,
    const std::string& day, int time, const Json& lines, const std::string& methodId)
{
    double total = 0;
    for (const Json& l : lines)
        total += (textOf(l, "symbol") == "MINUS" ? -1 : 1) * numberOf(l.value("amount", Json(0)));
    total = cents(total);
    const Json bill{{"type", "DEBIT"}, {"amount", total}, {"transactionDate", day}, {"transactionTime", time},
        {"remarks", "PHARMACY TOTAL"}, {"prescriber", prescriber}, {"calculationFactors", lines}};
    record(patientId, bill, "PRESCRIPTION", visitId);
    // The payment keeps the bill's day and time. The stable sort in listTransactions() then leaves
    // the bill first, because it was stored first.
    Json payment = bill;
    payment["type"] = "CREDIT";
    payment["remarks"] = "PAID AMOUNT FOR PHARMACY TOTAL";
    payment["paymentMethod"] = methodId;
    record(patientId, payment, "PAYMENT", visitId);
}

// The result may point into m_visits, so it must not be kept across a call that adds a visit.
const Json* SamplePatientLedger::patient(const std::string& patientId) const
{
    if (const Json* p = m_patients ? patientOf(patientId, *m_patients) : nullptr)
        return p;
    for (const Json& v : m_visits)
        if (const Json* p = json::member(v, "patientId"); p && p->is_object() && textOf(*p, "_id") == patientId && !patientId.empty())
            return p;
    return nullptr;
}

void SamplePatientLedger::addVisit(const Json& visit)
{
    const Json* patient = json::member(visit, "patientId");
    // Seeding goes first so that the invented past is stored ahead of this visit.
    prepare(patient && patient->is_object() ? textOf(*patient, "_id") : std::string());
    for (Json& v : m_visits)
        if (textOf(v, "_id") == textOf(visit, "_id")) {
            // A visit sent again under the same id replaces the earlier one and keeps its place,
            // so it is not counted twice.
            v = visit;
            return;
        }
    m_visits.push_back(visit);
}

// An adjustable booking fee that no bill has used yet.
static bool waitingFee(const Json& t, const Json& all)
{
    if (!t.value("isAdjustable", false) || t.value("status", 1) != 1)
        return false;
    const std::string id = textOf(t, "_id");
    // The fee itself carries no used mark; it counts as used once some entry names its id under
    // "adjusts".
    return std::none_of(all.begin(), all.end(), [&id](const Json& u) { return textOf(u, "adjusts") == id; });
}

// An unknown, deleted, used or non-adjustable fee is passed over silently. For a fee of 200, the
// credit and this debit cancel out, while the bill itself was 200 lower.
void SamplePatientLedger::useBookingFee(const std::string& patientId, const std::string& bookingId, const std::string& visitId)
{
    const Json* fee = findTransaction(bookingId);
    if (!fee || !waitingFee(*fee, m_transactions))
        return;
    const QTime now = QTime::currentTime();
    // The amount is copied out before record() appends. Appending can move the array's elements,
    // so the fee pointer must not be used after this call.
    record(patientId,
        Json{{"type", "DEBIT"}, {"amount", fee->value("amount", Json(0))}, {"transactionTime", now.hour() * 10000 + now.minute() * 100 + now.second()},
            {"remarks", "ADJUSTED BOOKING FEE"}},
        "PRESCRIPTION", visitId);
    // Marks the debit just stored, which makes waitingFee() false and a second call for the same
    // fee a no-op.
    m_transactions.back()["adjusts"] = bookingId;
}

StandInService::Answer SamplePatientLedger::balanceAnswer(const Json& body, const Json* patientType)
{
    const std::string patientId = textOf(body, "patientId");
    prepare(patientId);
    double balance = balanceOf(patientId);
    double bookingFee = 0;
    // The fee is reported only if it is a live credit of this same patient; otherwise it stays 0.
    if (const Json* fee = findTransaction(textOf(body, "bookingTransactionId"));
        fee && textOf(*fee, "patientId") == patientId && textOf(*fee, "type") == "CREDIT" && fee->value("status", 1) == 1) {
        bookingFee = numberOf(fee->value("amount", Json(0)));
        // A waiting fee of 200 alone gives a ledger balance of -200, reported as 0 beside a
        // bookingFee of 200, so it is not deducted twice. A used fee is still reported but leaves
        // the balance alone.
        if (waitingFee(*fee, m_transactions))
            balance = cents(balance + bookingFee);
    }
    // The patient's type: as the caller knows it, else the register's.
    const Json* patient = m_patients ? patientOf(patientId, *m_patients) : nullptr;
    if (!patientType && patient)
        patientType = json::member(*patient, "patientType");
    // A missing type, or a charge that is not stored as a number, counts as 0.
    const auto charge = [patientType](const char* key) {
        const Json* v = patientType && patientType->is_object() ? json::member(*patientType, key) : nullptr;
        return v && v->is_number() ? v->get<double>() : 0.0;
    };
    // The last finished visit, and how many days ago it was.
    std::string last;
    // ISO days compare correctly as text, so the greatest one is the latest visit; it stays empty
    // when there is none.
    for (const Json& v : m_visits)
        if (textOf(v.value("patientId", Json::object()), "_id") == patientId && textOf(v, "appStatus") == "CHECKOUT"
            && v.value("status", 1) == 1)
            last = std::max(last, textOf(v, "appDate").substr(0, 10));
    Json eligible;
    if (last.empty()) {
        eligible = Json{{"name", "Consultation"}, {"type", "consultation_charges"}, {"amount", charge("consultation")}};
    } else {
        const qint64 ago = QDate::fromString(QString::fromStdString(last), Qt::ISODate).daysTo(QDate::currentDate());
        // The last valid day is included: with a validity of 30, a visit 30 days ago gives the
        // general charge and one 31 days ago the re-consultation.
        eligible = ago <= qint64(charge("validity"))
            ? Json{{"name", "General Visit"}, {"type", "gen_visit_charges"}, {"amount", charge("visitCharges")}}
            : Json{{"name", "Re-consultation"}, {"type", "reactivation"}, {"amount", charge("reConsultation")}};
    }
    return Answer::json(Json{{"message", "Patient Balance fetched successfully"},
        {"data", {{"balance", balance}, {"eligibleFor", std::move(eligible)}, {"bookingFee", bookingFee}}}});
}

// Deleted entries are found too, since status is not looked at. The pointer holds only until the
// next entry is appended.
const Json* SamplePatientLedger::findTransaction(const std::string& id) const
{
    for (const Json& t : m_transactions)
        if (textOf(t, "_id") == id)
            return &t;
    return nullptr;
}

// Returning nothing means the request is not for the ledger. The patient is worked out first,
// because his history must exist before one of the handlers reads or changes it.
std::optional<StandInService::Answer> SamplePatientLedger::answer(const QString& path, const Json& body)
{
    const std::string model = textOf(body, "useModel");
    const Json where = body.value("useWhere", Json::object());
    const bool transactions = model == "Transaction"
        && (path == QLatin1String("general/getAll") || path == QLatin1String("general/insertOne")
            || path == QLatin1String("general/updateOne"));
    if (path == QLatin1String("customize/getPatientBalance")) {
        const std::string id = textOf(body, "patientId");
        // A patient outside the register still counts as known when he was registered during the
        // run or has at least one transaction.
        const bool known = (m_patients && patientOf(id, *m_patients)) || m_new.count(id)
            || std::any_of(m_transactions.begin(), m_transactions.end(), [&id](const Json& t) { return textOf(t, "patientId") == id; });
        if (!known)
            return std::nullopt;
        return balanceAnswer(body);
    }
    std::string patientId;
    if (path == QLatin1String("general/getAll") && model == "Prescription" && where.is_object()
        && textOf(where, "appStatus") == "CHECKOUT" && where.contains("isReviewOnly"))
        patientId = textOf(where, "patientId");
    else if (path == QLatin1String("customize/repeatPrescription") && body.contains("repeatPrescription"))
        patientId = textOf(body.at("repeatPrescription"), "patientId");
    else if (transactions)
        patientId = path == QLatin1String("general/getAll") ? textOf(where, "patientId")
                                                            : textOf(body.value("useData", Json::object()), "patientId");
    const Json* patient = m_patients ? patientOf(patientId, *m_patients) : nullptr;
    // Visit requests need a patient of the register, and repeat() dereferences that lookup without
    // a check. Transaction requests go on for other patients as well.
    if (!transactions && !patient)
        return std::nullopt;
    // Corrections of transactions the ledgers do not hold belong to other screens.
    if (transactions && path == QLatin1String("general/updateOne")) {
        const std::string id = textOf(body, "useUpdateWhere");
        if (!findTransaction(id))
            return std::nullopt;
    }
    // listTransactions() and lastVisits() are const and cannot seed, so it has to happen here.
    prepare(patientId);

    if (path == QLatin1String("customize/repeatPrescription"))
        return repeat(body);
    if (model == "Prescription")
        return lastVisits(body);
    if (path == QLatin1String("general/getAll"))
        return listTransactions(body);
    if (path == QLatin1String("general/insertOne"))
        return insert(body);
    return update(body);
}

StandInService::Answer SamplePatientLedger::listTransactions(const Json& body) const
{
    const std::string patientId = textOf(body.value("useWhere", Json::object()), "patientId");
    Json docs = Json::array();
    for (const Json& t : m_transactions)
        if (textOf(t, "patientId") == patientId && t.value("status", 1) == 1)
            docs.push_back(t);
    // Newest date first; within a day, in the order of the time of day.
    std::stable_sort(docs.begin(), docs.end(), [](const Json& a, const Json& b) {
        // Only the day part is compared, so the time of day decides separately and in the opposite
        // direction.
        const std::string da = textOf(a, "transactionDate").substr(0, 10);
        const std::string db = textOf(b, "transactionDate").substr(0, 10);
        if (da != db)
            return da > db;
        return a.value("transactionTime", 0) < b.value("transactionTime", 0);
    });
    // Limits and pages below 1 are raised to 1, which keeps the start index from going negative.
    const qint64 limit = std::max<qint64>(1, body.value("useLimit", qint64(20)));
    const qint64 page = std::max<qint64>(1, body.value("usePage", qint64(1)));
    Json pageDocs = Json::array();
    // With 45 entries and a limit of 20, page 2 holds entries 20 to 39 and names page 3 as next;
    // page 3 holds the last five. A page past the end is empty.
    for (qint64 i = (page - 1) * limit; i < qint64(docs.size()) && i < page * limit; ++i)
        pageDocs.push_back(docs.at(size_t(i)));
    const bool more = page * limit < qint64(docs.size());
    return Answer::json(Json{{"message", textOf(body, "useMessage") + " fetched successfully"},
        {"data", {{"docs", std::move(pageDocs)}, {"totalDocs", docs.size()}, {"hasNextPage", more},
                     {"nextPage", more ? Json(page + 1) : Json()}}}});
}

StandInService::Answer SamplePatientLedger::lastVisits(const Json& body) const
{
    const std::string patientId = textOf(body.at("useWhere"), "patientId");
    Json docs = Json::array();
    for (const Json& v : m_visits)
        if (textOf(v.at("patientId"), "_id") == patientId && textOf(v, "appStatus") == "CHECKOUT"
            && !v.value("isReviewOnly", false) && v.value("status", 1) == 1)
            docs.push_back(v);
    // Newest day first; visits of the same day keep the order in which they were stored.
    std::stable_sort(docs.begin(), docs.end(),
        [](const Json& a, const Json& b) { return textOf(a, "appDate") > textOf(b, "appDate"); });
    // There is a single page here: the list is cut to the limit and the total is counted after the
    // cut.
    const size_t limit = size_t(std::max<qint64>(1, body.value("useLimit", qint64(5))));
    if (docs.size() > limit)
        docs.erase(docs.begin() + qint64(limit), docs.end());
    return Answer::json(Json{{"message", "Prescription fetched successfully"},
        {"data", {{"docs", docs}, {"totalDocs", docs.size()}, {"hasNextPage", false}, {"nextPage", nullptr}}}});
}

// All checks come before the first change, so a refused repeat leaves neither a visit nor a bill
// behind.
StandInService::Answer SamplePatientLedger::repeat(const Json& body)
{
    const Json& rx = body.at("repeatPrescription");
    const std::string patientId = textOf(rx, "patientId");
    const Json* debit = json::member(body, "debitData");
    if (!debit || !debit->is_object() || std::isnan(numberOf(debit->value("amount", Json()))))
        return refuse("The bill is missing");
    // Payment is optional; without it the bill simply stays owed. When it is sent, it must name a
    // method.
    const Json* credit = json::member(body, "creditData");
    if (credit && textOf(*credit, "paymentMethod").empty())
        return refuse("Payment Method Required");
    bool daysOk = false;
    // The days must arrive as text: "30" passes, while "0", "2.5" and a plain number 30 are
    // refused.
    const qint64 days = QString::fromStdString(textOf(rx, "medicineDays")).toLongLong(&daysOk);
    if (!daysOk || days <= 0)
        return refuse("Medicine days must be a whole number");

    // The repeated visit carries the patient as the last visit had it.
    Json embedded = *patientOf(patientId, *m_patients);
    // There is no early exit, so the last stored visit wins; the register's record remains when
    // the patient has no visit.
    for (const Json& v : m_visits)
        if (textOf(v.at("patientId"), "_id") == patientId)
            embedded = v.at("patientId");
    const QDateTime now = QDateTime::currentDateTime();
    Json v = m_finished->at("data").at("docs").at(0);
    v["_id"] = nextId(now.toSecsSinceEpoch());
    v["patientId"] = embedded;
    // The visit starts from a copy of the template, so a field the request lacks is blanked here
    // instead of keeping the template's value.
    for (const char* key : {"prescriber", "bookedFor", "slotId", "entryType", "appStatus", "checkIn", "cabinIn", "cabinOut",
             "medicineNote"})
        v[key] = rx.value(key, Json(""));
    v["prescribedBy"] = rx.value("prescribedBy", Json());
    v["appDate"] = stamp(textOf(rx, "appDate"));
    v["isPaymentDone"] = true;
    v["isReviewOnly"] = false;
    v["medicines"] = rx.value("medicines", Json::array());
    v["medicineDays"] = days;
    v["status"] = 1;
    m_visits.push_back(v);

    const std::string visitId = textOf(v, "_id");
    const auto store = [&](const Json& t) {
        // Only a source of "PAYMENT" is kept; any other is stored as a repeat prescription.
        record(patientId, t, textOf(t, "source") == "PAYMENT" ? "PAYMENT" : "REPEAT_PRESCRIPTION", visitId);
    };
    store(*debit);
    if (credit)
        store(*credit);
    return Answer::json(Json{{"message", "Repeat prescription saved successfully"}, {"data", v}});
}

StandInService::Answer SamplePatientLedger::insert(const Json& body)
{
    const Json data = body.value("useData", Json::object());
    const std::string patientId = textOf(data, "patientId");
    const double amount = numberOf(data.value("amount", Json()));
    if (patientId.empty())
        return refuse("Patient is required");
    // Zero and negative amounts are refused, since the direction is carried by the type and not by
    // the sign.
    if (std::isnan(amount) || amount <= 0)
        return refuse("Amount must be a number above 0");
    bool ok = false;
    const int time = QString::fromStdString(textOf(data, "transactionTime")).toInt(&ok);
    // Only an explicit "DEBIT" is a debit here; anything else is a payment received. Methods were
    // loaded by prepare() in answer(), so the id can be resolved.
    Json t = transaction(patientId, textOf(data, "transactionDate"), ok ? time : 0, cents(amount), textOf(data, "remarks"),
        textOf(data, "type") == "DEBIT" ? "DEBIT" : "CREDIT", "DIRECT", textOf(data, "paymentMethod"), Json::array());
    t["profileImage"] = textOf(data, "profileImage");
    t["prescriber"] = textOf(data, "prescriber");
    m_transactions.push_back(t);
    return Answer::json(Json{{"message", textOf(body, "useMessage") + " added successfully"}, {"data", t}});
}

StandInService::Answer SamplePatientLedger::update(const Json& body)
{
    const std::string id = textOf(body, "useUpdateWhere");
    const Json data = body.value("useData", Json::object());
    for (Json& t : m_transactions) {
        if (textOf(t, "_id") != id)
            continue;
        // A sent status makes this a deletion and the other fields are ignored. The entry stays in
        // the array with its new status, and any value but 1 takes it out of the list and the
        // balance.
        if (data.contains("status")) {
            t["status"] = data.at("status");
            return Answer::json(Json{{"message", textOf(body, "useMessage") + " deleted successfully"}, {"data", t}});
        }
        // Without a new amount the present one is kept. It is checked before anything is written,
        // so a refusal leaves the entry as it was.
        const double amount = numberOf(data.value("amount", t.value("amount", Json(0))));
        if (std::isnan(amount) || amount <= 0)
            return refuse("Amount must be a number above 0");
        t["amount"] = cents(amount);
        if (data.contains("transactionDate"))
            t["transactionDate"] = stamp(textOf(data, "transactionDate"));
        // Unlike the amount and date, remarks and image are overwritten even when not sent, which
        // empties them.
        t["remarks"] = textOf(data, "remarks");
        t["profileImage"] = textOf(data, "profileImage");
        // Debits never take a method, and an unknown id leaves the payment's former method in
        // place.
        if (textOf(t, "type") == "CREDIT" && data.contains("paymentMethod")) {
            const Json method = paymentMethod(textOf(data, "paymentMethod"));
            if (!method.is_null())
                t["paymentMethod"] = method;
        }
        return Answer::json(Json{{"message", textOf(body, "useMessage") + " updated successfully"}, {"data", t}});
    }
    return refuse("Transaction not found");
}
