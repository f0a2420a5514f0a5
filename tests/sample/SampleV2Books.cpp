// The professional sample clinic as one clinic: the payment desk writes its
// bills and payments to the one ledger, a visit the consultation finishes is
// billed at the desk and joins the patient's history, and a visit a desk
// changes is changed wherever else it is listed.
#include "SampleClinic.h"

#include <QDate>

using json::Json;

// Hands out addresses of this clinic's own members and a callback that captures this, so the
// clinic must stay where it is once linked: a copied or moved clinic would leave the desk and
// ledger pointing at the old one. From here on a change made at the desk comes back through
// followV2Visit.
void SampleClinic::linkV2Books()
{
    m_patientLedger.attach(&m_v2Patients, &m_v2.records, &m_v2.finishedVisits);
    m_v2Desk.useLedger(&m_patientLedger);
    m_v2Desk.onVisitChanged = [this](const Json& visit) { followV2Visit(visit); };
}

// Spreads one changed visit to the day's list, the consultation's lists, the desk and the ledger,
// matching by _id. The first two are edited in place; the desk and the ledger give read-only
// lists, so they get a changed copy through addVisit.
void SampleClinic::followV2Visit(const Json& visit)
{
    const std::string id = visit.value("_id", std::string());
    const auto follow = [&](Json& held) {
        // Only these keys travel, and only when the incoming visit has them, so a partial visit
        // leaves the other fields of each held copy as they were. A new field that a desk may
        // change has to be added here.
        for (const char* key : {"isPaymentDone", "isPharmacyDone", "medicineDays", "medicines", "medicineNote", "visitDetails",
                 "rubrics", "vitals", "prescriptionMode", "isReviewOnly", "updatedAt"})
            if (visit.contains(key))
                held[key] = visit.at(key);
    };
    if (m_v2Visits.is_array())
        for (Json& v : m_v2Visits)
            if (v.value("_id", std::string()) == id)
                follow(v);
    // The consultation's lists are built when the first patient is opened, so there may be nothing
    // to follow yet.
    if (m_consult.contains("visits"))
        for (auto& [patient, visits] : m_consult["visits"].items())
            for (Json& v : visits)
                if (v.value("_id", std::string()) == id)
                    follow(v);
    if (m_v2Desk.visits().is_array())
        for (const Json& v : m_v2Desk.visits())
            if (v.value("_id", std::string()) == id) {
                // The copy is complete before addVisit touches the list being walked, and the
                // break leaves the loop at once, because its iterators may no longer hold after
                // that call.
                Json changed = v;
                follow(changed);
                m_v2Desk.addVisit(changed);
                break;
            }
    for (const Json& v : m_patientLedger.visits())
        if (v.value("_id", std::string()) == id) {
            Json changed = v;
            follow(changed);
            m_patientLedger.addVisit(changed);
            break;
        }
}

// Called when a prescription is saved, after the consultation has put the visit in its own list.
// The desk and the ledger both need it: v2Visit searches both, and a payment slip reads its lines
// from the ledger.
void SampleClinic::finishV2Visit(const Json& visit)
{
    m_v2Desk.addVisit(visit);
    m_patientLedger.addVisit(visit);
}

namespace {

// A missing amount, or one held as text, counts as 0.0, so callers can compare and print without
// checking the type.
double amountOf(const Json& t)
{
    const Json& a = t.value("amount", Json(0));
    return a.is_number() ? a.get<double>() : 0.0;
}

std::string textIn(const Json& object, const char* key)
{
    const Json* v = json::member(object, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

QString qtext(const Json& object, const char* key)
{
    return QString::fromStdString(textIn(object, key));
}

// Takes the day as written, with no time zone shift: "2024-05-01T00:00:00.000Z" is cut to
// "2024-05-01". Text that is no date gives an invalid QDate.
QDate dayIn(const Json& object, const char* key)
{
    return QDate::fromString(qtext(object, key).left(10), Qt::ISODate);
}

} // namespace

// The result points into one of the clinic's lists, so use it before anything adds to or changes
// them. Null means that no list holds the id.
const Json* SampleClinic::v2Visit(const std::string& id) const
{
    const auto in = [&id](const Json& visits) -> const Json* {
        if (visits.is_array())
            for (const Json& v : visits)
                if (textIn(v, "_id") == id)
                    return &v;
        return nullptr;
    };
    if (id.empty())
        return nullptr;
    // The desks' copy first: it carries what the desks changed.
    for (const Json* visits : {&m_v2Desk.visits(), &m_patientLedger.visits(), &m_v2Visits})
        if (const Json* v = in(*visits))
            return v;
    // Last come the visits known only to the consultation, grouped by patient. json::member is
    // used because this method is const and must not create the key.
    if (const Json* byPatient = json::member(m_consult, "visits"); byPatient && byPatient->is_object())
        for (const auto& [patient, visits] : byPatient->items())
            if (const Json* v = in(visits))
                return v;
    return nullptr;
}

// Builds a slip from current data on each call. An unknown entity or an id that isn't found gives
// nullopt rather than an empty slip.
std::optional<SampleSlip> SampleClinic::v2Slip(const QString& entity, const QString& entityId)
{
    const Json* business = json::member(m_v2.business, "data");
    // A named object, because record may refer to it until the end of the method.
    const Json noRecord = Json::object();
    const Json& record = business ? *business : noRecord;
    const Json address = record.value("address", Json::object());
    SampleSlip slip;
    slip.clinic = qtext(record, "businessName");
    // The four-argument arg fills the places in one pass, so a street that happens to contain "%2"
    // is printed as it stands.
    slip.address = QStringLiteral("%1, %2, %3 %4")
                       .arg(qtext(address, "street"), qtext(address, "city"), qtext(address, "state"), qtext(address, "pinCode"));
    const auto setPatient = [&slip](const Json* patient) {
        slip.patient = patient ? qtext(*patient, "name") : QString();
        slip.regNo = patient ? qtext(*patient, "regNo") : QString();
    };
    // A staff member's name as the clinic's staff list holds it.
    const auto staffName = [this](const std::string& id) {
        const Json* data = json::member(m_v2.records, "data");
        const Json* staff = data ? json::member(*data, "bizStaff") : nullptr;
        if (staff && staff->is_array() && !id.empty())
            for (const Json& s : *staff)
                if (textIn(s, "_id") == id)
                    return qtext(s, "staffName");
        return QString();
    };
    const auto paidBy = [](const Json& t) {
        const Json* method = json::member(t, "paymentMethod");
        return SampleSlip::paid(method && method->is_object() ? qtext(*method, "valueName") : QString(), amountOf(t));
    };
    const std::string id = entityId.toStdString();

    if (entity == QLatin1String("TRANSACTION")) {
        const Json* t = m_patientLedger.findTransaction(id);
        if (!t)
            return std::nullopt;
        slip.title = QStringLiteral("Account Transaction");
        slip.date = dayIn(*t, "transactionDate");
        setPatient(m_v2Desk.knownPatient(textIn(*t, "patientId")));
        slip.prescriber = staffName(textIn(*t, "prescriber"));
        // A CREDIT is money received and is shown with its payment method; other types are shown
        // as a charge. The balance line is worked out now, not as of the transaction's date.
        slip.lines << qtext(*t, "remarks")
                   << (textIn(*t, "type") == "CREDIT" ? paidBy(*t) : QStringLiteral("Charged: ") + SampleSlip::money(amountOf(*t)))
                   << QStringLiteral("Balance now: ") + SampleSlip::money(m_patientLedger.balance(textIn(*t, "patientId")));
        return slip;
    }
    const bool medicine = entity == QLatin1String("MEDICINE_SLIP");
    // For any other entity the visit stays null, and the check below turns it away.
    const Json* visit = medicine || entity == QLatin1String("PAYMENT_SLIP") ? v2Visit(id) : nullptr;
    if (!visit)
        return std::nullopt;
    // A visit may hold its patient as a whole record or just as an id; with an id, the desk is
    // asked for the record.
    const Json* patient = json::member(*visit, "patientId");
    setPatient(patient && patient->is_object() ? patient : m_v2Desk.knownPatient(textIn(*visit, "patientId")));
    slip.date = dayIn(*visit, "appDate");
    // The first key that yields a name wins, not the first that is filled: if prescribedBy holds
    // an id missing from the staff list, bookedFor is tried next.
    for (const char* key : {"prescribedBy", "bookedFor", "prescriber"})
        if (slip.prescriber.isEmpty())
            slip.prescriber = staffName(textIn(*visit, key));
    if (medicine) {
        slip.title = QStringLiteral("Medicine Slip");
        QStringList medicines;
        // A review-only visit prints no medicines, even if some are still stored in it. A visit
        // without the flag counts as a normal one.
        if (visit->value("isReviewOnly", Json(false)) != true)
            for (const Json& m : visit->value("medicines", Json::array()))
                if (!qtext(m, "medicine").trimmed().isEmpty())
                    medicines << SampleSlip::medicine(qtext(m, "medicine"),
                        {qtext(m, "dosage") + u' ' + qtext(m, "dosageDisplay"), qtext(m, "posology")});
        // The days may be stored as the number 15 or the text "15"; text that is no number gives
        // 0.
        const Json& days = visit->value("medicineDays", Json(0));
        slip.lines = SampleSlip::prescription(medicines,
            days.is_number() ? days.get<qint64>() : qtext(*visit, "medicineDays").toLongLong(), qtext(*visit, "medicineNote"));
        return slip;
    }
    // The visit's bill and payments, as the ledger holds them.
    slip.title = QStringLiteral("Payment Slip");
    for (const Json& t : m_patientLedger.transactions()) {
        // Only entries of this visit with status 1 count, and an entry without a status is taken
        // as 1.
        if (textIn(t, "appointId") != id || t.value("status", Json(1)) != 1)
            continue;
        if (textIn(t, "type") == "CREDIT") {
            slip.lines << paidBy(t);
            continue;
        }
        // A bill is split into its factors, and those of amount 0 are left out. A factor
        // "Discount" of 50 with symbol MINUS starts "- Discount: "; any other symbol gives a plus.
        for (const Json& line : t.value("calculationFactors", Json::array()))
            if (amountOf(line) != 0)
                slip.lines << QStringLiteral("%1 %2: %3").arg(textIn(line, "symbol") == "MINUS" ? QStringLiteral("-") : QStringLiteral("+"),
                    qtext(line, "title"), SampleSlip::money(amountOf(line)));
        // A bill without factors is shown as one line with its whole amount. One whose factors are
        // all 0 adds no line.
        if (t.value("calculationFactors", Json::array()).empty())
            slip.lines << qtext(t, "remarks") + QStringLiteral(": ") + SampleSlip::money(amountOf(t));
    }
    if (slip.lines.isEmpty())
        slip.lines << QStringLiteral("Not paid yet");
    return slip;
}
