// The sample standard clinic's desks: today's prescribed visits wait to be
// billed and to have their medicines handed out (one of yesterday too), a
// case visit on the patient's chronic date carries its case advance, and an
// acute patient may be given a case appointment. Payments go into the
// patient's ledger and the OPD register, case and next appointments into the
// check-in desk's queue, a cleared visit leaves the pharmacy and a re-opened
// slip or receipt is marked as printed. A prescription saved in the cabin
// arrives at both desks. Everything is kept in memory.
#include "SampleClinic.h"

#include "TestData.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <iterator>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// A value sent as a number reads as empty here too, and the conversions to numbers further down
// turn that into 0. Amounts and days read through this function must be sent as text.
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// A day is stored as midnight in UTC, so cutting the text to ten characters gives the same day
// back, whatever the local time zone.
std::string isoDay(const QDate& day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

// The width is fixed and the zone is UTC, so comparing two of these as text compares their times.
// The sort by "updatedAt" relies on this.
std::string nowIso()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

// A stored value against a wanted one: -1, 0 or 1; a stored date-time
// compares by its day with a day text.
int compare(const Json& stored, const Json& wanted)
{
    if (stored.is_string() && wanted.is_string()) {
        std::string a = stored.get<std::string>();
        const std::string b = wanted.get<std::string>();
        // The length alone marks a day text here. "2024-03-05T00:00:00.000Z" against "2024-03-05"
        // gives 0, so a range that ends on a day includes it.
        if (b.size() == 10 && a.size() > 10)
            a = a.substr(0, 10);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (stored.is_number() && wanted.is_number()) {
        const double a = stored.get<double>();
        const double b = wanted.get<double>();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // Values of other or mixed types are only equal or not; 1 does not mean greater here.
    return stored == wanted ? 0 : 1;
}

// The "useWhere" conditions the desks send: "$and" lists, equality, "$gte"
// and "$lte".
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
        // The key is looked up as it stands, at the top level of the document; dots in it are not
        // followed.
        const Json* stored = json::member(doc, it.key().c_str());
        const Json& want = it.value();
        if (want.is_object() && !want.empty() && want.begin().key().front() == '$') {
            // A field that is absent fails the condition, whichever operator is used.
            if (!stored)
                return false;
            for (auto op = want.begin(); op != want.end(); ++op) {
                const int c = compare(*stored, op.value());
                // All the operators of one object must hold, which makes a "$gte" and "$lte" pair
                // a range including both ends.
                if ((op.key() == "$gte" && c < 0) || (op.key() == "$lte" && c > 0))
                    return false;
            }
            continue;
        }
        if (!stored || compare(*stored, want) != 0)
            return false;
    }
    return true;
}

// What each of today's prescribed visits (in the frame's order) owes the
// desks, and its patient's billing.
struct DeskState {
    bool paid;
    bool dispensed;
    const char* patientType;
    // priceHead names what the price is charged for, and priceValue is that price before the
    // discount.
    const char* priceHead;
    double priceValue;
    // In percent, and taken off priceValue alone.
    double discount;
    // Price of the medicine for one day, multiplied by the visit's "vialDays" when it is billed.
    double dayPrice;
};

// Rows belong to the visits by position. loadV1Desks also treats positions 0, 2 and 4 in a special
// way, so moving a row means moving its case there too.
const DeskState deskStates[] = {
    {false, false, "BASIC CHRONIC", "consultation_charges", 500, 10, 30}, // a case visit on the chronic date
    {false, false, "ACUTE", "reactivation", 300, 0, 40},
    {false, false, "BASIC CHRONIC", "visit_charges", 200, 0, 30},
    {true, false, "BASIC CHRONIC", "consultation_charges", 500, 5, 30},
    {false, false, "ACUTE", "consultation_charges", 400, 0, 35},
    {true, true, "BASIC CHRONIC", "consultation_charges", 500, 10, 30},
};

// The advance paid with a case appointment, by its transaction.
const double caseAdvance = 300;
// Ties the first visit to the advance: loadV1Desks stores this id on the visit, and the balance
// request that sends it back gets caseAdvance.
const char* const caseTransaction = "65f0a1b2c3d4e5f60720c001";

} // namespace

// Turns the visits already loaded into work for the two desks. The masters and m_v1Visits must be
// filled before this runs. The entries it adds to the ledger go through v1DeskEntry, the same way
// as payments made later.
void SampleClinic::loadV1Desks()
{
    const QDate today = QDate::currentDate();
    // The clinic's default payment method is one of its own methods.
    const std::vector<Json>& methods = m_v1Masters.documents(QStringLiteral("PaymentMethod"));
    if (!methods.empty() && m_v1.business.contains("data"))
        m_v1.business["data"]["defaultPaymentMethod"] = methods.front().value("_id", std::string());
    // Stops at the shorter of the two lists, so further visits keep the state they were loaded
    // with.
    for (size_t i = 0; i < m_v1Visits.size() && i < std::size(deskStates); ++i) {
        Json& v = m_v1Visits[i];
        const DeskState& s = deskStates[i];
        v["isPaymentDone"] = s.paid;
        v["isPharmacyDone"] = s.dispensed;
        v["isMedicinePrinted"] = s.dispensed;
        v["isPaymentPrinted"] = false;
        // Saved in the cabin over the last hour, the latest first.
        v["updatedAt"] = QDateTime::currentDateTimeUtc()
                             .addSecs(-600 * qint64(i + 1))
                             .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))
                             .toStdString();
        v["patient"]["patientType"] = s.patientType;
        v["patient"]["priceHead"] = s.priceHead;
        v["patient"]["priceValue"] = s.priceValue;
        v["patient"]["discount"] = s.discount;
        v["patient"]["dayPrice"] = s.dayPrice;
        v["patient"]["memberEmail"] = json::toQString(v["patient"].value("memberName", std::string()))
                                          .toLower()
                                          .replace(u' ', u'.')
                                          .toStdString()
            + "@example.in";
        if (i == 0) {
            // The case visit is held on the patient's chronic date.
            v["patient"]["chronicDate"] = v["appointDate"];
            v["caseAppTransaction"] = caseTransaction;
        }
        if (i == 4) {
            v["sachitMedicine"] = "";
            v.erase("sachitPosology");
            v["appNote"] = "";
        }
        // These two cases let the desks show visits that lack a part of the medicine: one here
        // without the cabin's, one above without the sachit's and without a note.
        if (i == 2)
            v.erase("cabinMedicine");
        if (s.paid) {
            // Billed and paid in full at the desk: the consultation less the
            // discount, and the medicine for its days.
            const qint64 days = v.value("vialDays", Json(0)).is_number() ? v.value("vialDays", Json(0)).get<qint64>() : 0;
            const std::string what = "Consultation and medicine, " + std::to_string(days) + " days";
            // With a price of 500, a discount of 5 percent, a day price of 30 and 15 days, the
            // bill is 475 + 450 = 925. The time is written as text because v1DeskEntry reads it as
            // text.
            Json bill{{"memberId", v["patient"].value("_id", Json(""))},
                {"transAmount", s.priceValue * (100 - s.discount) / 100 + s.dayPrice * double(days)},
                {"transTime", std::to_string(101500 + i * 1000)}, {"transDescription", what}, {"transType", "Debit"},
                {"transSource", "Payment"}, {"entryType", "Service"}};
            m_v1Ledger.push_back(v1DeskEntry(bill, v));
            // The same bill is used again as the credit. Both entries have the same amount, so a
            // paid visit adds nothing to the patient's balance.
            bill["transDescription"] = "PAID AMOUNT FOR " + what;
            bill["transType"] = "Credit";
            // Just the method's id; v1DeskEntry puts in what v1Master gives for it.
            bill["transPaymentMethod"] = methods.empty() ? Json("") : methods.front().value("_id", Json(""));
            m_v1Ledger.push_back(v1DeskEntry(bill, v));
        }
    }
    // One of yesterday, still unpaid.
    if (!m_v1Visits.empty()) {
        // A copy of the first visit, made after the loop, so it takes over that visit's billing
        // and its unpaid and undispensed state.
        Json y = m_v1Visits[0];
        // The visit and its patient need ids of their own; otherwise a look-up by id would find
        // the first visit, and the two patients would share a balance.
        y["_id"] = "65f0a1b2c3d4e5f60718a099";
        y["patient"]["_id"] = "65f0a1b2c3d4e5f60719b099";
        y["patient"]["memberName"] = "Manpreet Kaur Dhillon";
        y["patient"]["memberFavourOf"] = "W/O";
        y["patient"]["memberFavourName"] = "Jaspal Singh Dhillon";
        y["patient"]["memberDistrict"] = "Ludhiana";
        y["patient"]["memberTehsil"] = "Khanna";
        y["patient"]["regNo"] = "B-476";
        y["patient"]["patientType"] = "BASIC CHRONIC";
        y["patient"]["chronicDate"] = isoDay(today.addDays(-200));
        y["patient"]["memberEmail"] = "manpreet.dhillon@example.in";
        y["entryType"] = "en";
        // Cleared along with the case type above, as the copied visit would otherwise claim the
        // first patient's advance.
        y["caseAppTransaction"] = "";
        y["appointDate"] = isoDay(today.addDays(-1));
        y["cabinOut"] = "17:40";
        y["checkInNumber"] = 22;
        // Midnight of yesterday sorts behind the visits saved today when the latest are listed
        // first.
        y["updatedAt"] = isoDay(today.addDays(-1));
        m_v1Visits.push_back(std::move(y));
    }
}

// Builds a stored transaction from the one sent: a copy of it, with the fields the service sets
// itself written over it. It does not store anything; the caller decides whether the entry goes
// into the ledger, the register or both. Each call makes a new id, so calling it twice for one
// payment gives two independent entries.
json::Json SampleClinic::v1DeskEntry(const json::Json& sent, const json::Json& visit)
{
    Json e = sent;
    e["_id"] = v1NewId().toStdString();
    e["transDate"] = isoDay(QDate::currentDate());
    // The text "101500" becomes the number 101500. A time sent as a number would read as empty and
    // be stored as 0.
    e["transTime"] = textOf(sent, "transTime").toLongLong();
    // A debit has no method, so null is passed to v1Master in that case.
    e["transPaymentMethod"] = v1Master(QStringLiteral("PaymentMethod"), sent.value("transPaymentMethod", Json()));
    e["paySortId"] = visit.value("paySortId", Json(""));
    e["appId"] = visit.value("_id", Json("")); // the visit whose payment slip shows it
    e["profileImage"] = "";
    e["status"] = 1;
    e["createdAt"] = nowIso();
    e["updatedAt"] = nowIso();
    return e;
}

// Answers the payment and pharmacy desks' requests. An empty result leaves the request to another
// handler, and that may happen after a change was made: a slip is marked as printed first and
// rendered elsewhere. For the balance and the cabin's save it calls the other handlers itself and
// adds to their answers.
std::optional<StandInService::Answer> SampleClinic::v1DeskAnswer(const QString& path, const json::Json& body)
{
    const QString kind = textOf(body, "useModel");
    const std::string where = json::write(body.value("useWhere", Json::object()));
    const Json* sort = json::member(body, "useSort");
    // Only the presence of the key is looked at, not its direction.
    const bool newestFirst = sort && sort->is_object() && sort->contains("updatedAt");

    // Three lists are recognised by the filter's text: checked-out visits not yet paid, those not
    // yet dispensed, and the latest ones from a given day on. Other lists of appointments pass
    // through.
    if (path == QLatin1String("common/getAll") && kind == QLatin1String("Appointment")
        && where.find("CHECKOUT") != std::string::npos
        && (where.find("\"isPaymentDone\":false") != std::string::npos
            || where.find("\"isPharmacyDone\":false") != std::string::npos
            || (newestFirst && where.find("$gte") != std::string::npos))) {
        std::vector<Json> found;
        for (const Json& v : m_v1Visits)
            if (matches(v, body.value("useWhere", Json::object())))
                found.push_back(v);
        const auto text = [](const Json& v, const char* key) { return v.value(key, std::string()); };
        if (newestFirst)
            std::stable_sort(found.begin(), found.end(), [&](const Json& a, const Json& b) {
                if (text(a, "updatedAt") != text(b, "updatedAt"))
                    return text(a, "updatedAt") > text(b, "updatedAt");
                // Visits saved at the same moment are listed with the higher token first.
                return a.value("checkInNumber", 0) > b.value("checkInNumber", 0);
            });
        else
            std::stable_sort(found.begin(), found.end(), [&](const Json& a, const Json& b) {
                // The waiting lists run from the oldest day on, and within a day by the time the
                // patient left the cabin. Times such as "09:05" and "17:40" sort correctly as text
                // because of the leading zero.
                if (text(a, "appointDate").substr(0, 10) != text(b, "appointDate").substr(0, 10))
                    return text(a, "appointDate") < text(b, "appointDate");
                return text(a, "cabinOut") < text(b, "cabinOut");
            });
        // Applied after sorting, so the limit keeps the first ones in that order. Zero, a negative
        // number or no limit gives the whole list.
        const qint64 limit = body.value("useLimit", qint64(0));
        Json docs = Json::array();
        for (Json& v : found)
            if (limit <= 0 || qint64(docs.size()) < limit)
                docs.push_back(std::move(v));
        return Answer::json(Json{{"message", textOf(body, "useMessage").toStdString() + " fetched"},
            {"data", Json{{"docs", std::move(docs)}, {"hasNextPage", false}}}});
    }

    if (path == QLatin1String("custom/getPatientBalance") && !textOf(body, "transactionId").isEmpty()) {
        // The ledger's balance, with the case appointment's advance in front.
        std::optional<Answer> ledger = v1CheckInAnswer(path, body);
        if (!ledger)
            return std::nullopt;
        // The other handler's answer is already written out as text, so it is parsed to change it.
        // A ledger balance of 200 arrives as [0, 200] and leaves as [300, 200] for the known
        // transaction; other transactions have no advance.
        Json answer = json::parse(ledger->body);
        answer["data"][0] = textOf(body, "transactionId") == QLatin1String(caseTransaction) ? caseAdvance : 0.0;
        return Answer::json(answer);
    }

    if (path == QLatin1String("custom/savePrescription")) {
        // The cabin's save, then the visit waits at both desks.
        std::optional<Answer> saved = v1RxAnswer(path, body);
        // The last visit is taken to be the one just saved, so this depends on v1RxAnswer adding
        // it at the end of m_v1Visits. After a refused save nothing is touched.
        if (saved && saved->status == 200 && !m_v1Visits.empty()) {
            Json& v = m_v1Visits.back();
            v["isPaymentDone"] = false;
            v["isPharmacyDone"] = false;
            v["isMedicinePrinted"] = false;
            v["isPaymentPrinted"] = false;
            v["updatedAt"] = nowIso();
        }
        return saved;
    }

    Json* visit = nullptr;
    // An empty id finds nothing, even if a visit has no "_id". The pointer leads into m_v1Visits,
    // so changes reach the stored visit, but it does not hold once the list grows.
    const auto findVisit = [this](const QString& id) -> Json* {
        for (Json& v : m_v1Visits)
            if (!id.isEmpty() && json::toQString(v.value("_id", std::string())) == id)
                return &v;
        return nullptr;
    };

    // The look-up comes last, so it runs only for this kind of request. An id not found here falls
    // through, since the appointment may be in the check-in queue.
    if (path == QLatin1String("common/updateOne") && kind == QLatin1String("Appointment")
        && (visit = findVisit(textOf(body, "useUpdateWhere")))) {
        if (const Json* data = json::member(body, "useData"); data && data->is_object())
            for (auto it = data->begin(); it != data->end(); ++it)
                (*visit)[it.key()] = it.value();
        (*visit)["updatedAt"] = nowIso();
        return Answer::json(Json{{"message", "Appointment Info updated successfully"}, {"data", *visit}});
    }

    if (path == QLatin1String("custom/clearPharmacy")) {
        int cleared = 0;
        // A request without a filter clears each visit held. With a filter on "isPharmacyDone"
        // being false, repeating the request finds nothing more and reports 0.
        for (Json& v : m_v1Visits)
            if (matches(v, body.value("useWhere", Json::object()))) {
                v["isPharmacyDone"] = true;
                v["updatedAt"] = nowIso();
                ++cleared;
            }
        return Answer::json(Json{{"message", QStringLiteral("%1 Pharmacy Records Cleared").arg(cleared).toStdString()},
            {"data", Json::object()}});
    }

    // Document types other than "paymentSlip" count as the medicine slip.
    if (path == QLatin1String("share/getPdf") && (visit = findVisit(textOf(body, "appId")))) {
        // The frame renders the document; the visit remembers it was printed.
        (*visit)[textOf(body, "selectedType") == QLatin1String("paymentSlip") ? "isPaymentPrinted" : "isMedicinePrinted"] = true;
        return std::nullopt;
    }

    if (path == QLatin1String("custom/prescriptionPayment")) {
        visit = findVisit(textOf(body, "appointId"));
        const Json* debit = json::member(body, "debitData");
        if (!visit || !debit)
            return Answer::json(Json{{"message", "NotAcceptableError: No such appointment"}}, 406);
        // Refused before anything is changed, so sending the payment twice does not bill the visit
        // twice.
        if (visit->value("isPaymentDone", false))
            return Answer::json(Json{{"message", "NotAcceptableError: Payment already done"}}, 406);
        const QDate today = QDate::currentDate();
        const std::string memberId = textOf(body, "patient").toStdString();
        ensureV1Member(json::toQString(memberId));
        // The payment may correct the days and the doctor. This has to come before the ledger
        // entries are made, because v1DeskEntry copies "paySortId" from the visit.
        if (const Json* app = json::member(body, "appData"); app && app->is_object()) {
            (*visit)["vialDays"] = textOf(*app, "vialDays").toLongLong();
            (*visit)["paySortId"] = app->value("paySortId", Json(""));
        }
        (*visit)["isPaymentDone"] = true;
        (*visit)["updatedAt"] = nowIso();
        if (const Json* info = json::member(body, "memberInfo"); info && info->is_object()) {
            const double price = textOf(*info, "dayPrice").toDouble();
            (*visit)["patient"]["dayPrice"] = price;
            // The visit holds its own copy of the patient, so the new price is written to the
            // register's member as well. Otherwise later visits made from the member would have
            // the old price.
            for (Json& m : m_v1Members)
                if (m.value("_id", std::string()) == memberId)
                    m["dayPrice"] = price;
        }
        const auto ledger = [&](const Json& t) { return v1DeskEntry(t, *visit); };
        m_v1Ledger.push_back(ledger(*debit));
        // Without a credit only the debit is stored, and the amount stays open in the patient's
        // balance.
        if (const Json* credit = json::member(body, "creditData1")) {
            m_v1Ledger.push_back(ledger(*credit));
            // The OPD register gets its own entry with its own id, holding the whole patient and
            // the visit's type, as the payments loaded by loadV1CheckIn do.
            Json c = ledger(*credit);
            c["memberId"] = (*visit)["patient"];
            c["entryType"] = visit->value("entryType", std::string("en"));
            m_v1Collections.push_back(std::move(c));
        }
        // The case and next appointments wait at the check-in desk.
        const auto appointment = [&](const Json& app) {
            // Adds a new entry each time; unlike "custom/giveCaseApp", it does not look for a
            // pending appointment to move. The patient is copied from the visit, so a day price
            // changed above is already in it.
            Json a = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
            a["_id"] = v1NewId().toStdString();
            a["patient"] = (*visit)["patient"];
            a["patientCategory"] = app.value("patientCategory", Json(""));
            a["cabin"] = app.value("cabin", Json(""));
            a["entryType"] = app.value("entryType", Json("en"));
            a["appointDate"] = isoDay(QDate::fromString(textOf(app, "appointDate"), Qt::ISODate));
            a["appointTime"] = app.value("appointTime", Json(""));
            for (const char* key : {"checkIn", "cabinIn", "cabinOut"})
                a[key] = "";
            a["appStatus"] = "PENDING";
            a["isTCheckIn"] = false;
            a["isPaymentDone"] = false;
            a["isPharmacyDone"] = false;
            // No token yet: the appointment is pending, and numbers are given out at check-in.
            a["checkInNumber"] = 0;
            a["status"] = 1;
            a["createdAt"] = nowIso();
            a["updatedAt"] = nowIso();
            m_v1Queue.push_back(std::move(a));
        };
        // The two are independent, so a payment may book both, one or neither.
        if (const Json* c = json::member(body, "caseApp"); c && c->is_object())
            appointment(*c);
        if (const Json* f = json::member(body, "futureApp"); f && f->is_object())
            appointment(*f);
        return Answer::json(Json{{"message", "Payment Saved Successfully"}, {"data", *visit}});
    }
    return std::nullopt;
}
