// The professional sample clinic as one clinic: the payment desk writes its
// bills and payments to the one ledger, a visit the consultation finishes is
// billed at the desk and joins the patient's history, and a visit a desk
// changes is changed wherever else it is listed.
#include "SampleClinic.h"

#include <QLocale>

using json::Json;

void SampleClinic::linkV2Books()
{
    m_patientLedger.attach(&m_v2Patients, &m_v2.records, &m_v2.finishedVisits);
    m_v2Desk.useLedger(&m_patientLedger);
    m_v2Desk.onVisitChanged = [this](const Json& visit) { followV2Visit(visit); };
    m_v2Payments.usePatients(&m_v2Patients);
}

void SampleClinic::followV2Visit(const Json& visit)
{
    const std::string id = visit.value("_id", std::string());
    const auto follow = [&](Json& held) {
        for (const char* key : {"isPaymentDone", "isPharmacyDone", "medicineDays", "medicines", "medicineNote", "visitDetails",
                 "rubrics", "vitals", "prescriptionMode", "isReviewOnly", "updatedAt"})
            if (visit.contains(key))
                held[key] = visit.at(key);
    };
    if (m_v2Visits.is_array())
        for (Json& v : m_v2Visits)
            if (v.value("_id", std::string()) == id)
                follow(v);
    if (m_consult.contains("visits"))
        for (auto& [patient, visits] : m_consult["visits"].items())
            for (Json& v : visits)
                if (v.value("_id", std::string()) == id)
                    follow(v);
    if (m_v2Desk.visits().is_array())
        for (const Json& v : m_v2Desk.visits())
            if (v.value("_id", std::string()) == id) {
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

void SampleClinic::finishV2Visit(const Json& visit)
{
    m_v2Desk.addVisit(visit);
    m_patientLedger.addVisit(visit);
}

namespace {

QString money(double amount)
{
    static const QLocale india(QLocale::English, QLocale::India);
    return QStringLiteral("Rs ") + india.toString(amount, 'f', 2);
}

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

} // namespace

std::optional<QStringList> SampleClinic::v2SlipLines(const QString& entity, const QString& entityId)
{
    const std::string id = entityId.toStdString();
    // The patient of the slip: the register's, else the one a visit carries.
    const auto patientLine = [this](const std::string& patientId) {
        Json patient;
        if (m_v2Patients.is_array())
            for (const Json& p : m_v2Patients)
                if (textIn(p, "_id") == patientId)
                    patient = p;
        if (patient.is_null() && m_v2Desk.visits().is_array())
            for (const Json& v : m_v2Desk.visits())
                if (const Json* p = json::member(v, "patientId"); p && p->is_object() && textIn(*p, "_id") == patientId)
                    patient = *p;
        if (patient.is_null())
            return QString();
        return QStringLiteral("Patient: %1 (Reg. No. %2)")
            .arg(QString::fromStdString(textIn(patient, "name")), QString::fromStdString(textIn(patient, "regNo")));
    };
    const auto paidLine = [](const Json& t) {
        const Json* method = json::member(t, "paymentMethod");
        const std::string name = method && method->is_object() ? textIn(*method, "valueName") : std::string();
        return QStringLiteral("Paid by %1: %2").arg(name.empty() ? QStringLiteral("Cash") : QString::fromStdString(name),
            money(amountOf(t)));
    };
    QStringList lines;
    if (entity == QLatin1String("TRANSACTION")) {
        const Json* t = m_patientLedger.findTransaction(id);
        if (!t)
            return std::nullopt;
        lines << patientLine(textIn(*t, "patientId"));
        lines << QString::fromStdString(textIn(*t, "remarks"));
        lines << (textIn(*t, "type") == "CREDIT" ? paidLine(*t) : QStringLiteral("Charged: ") + money(amountOf(*t)));
        lines << QStringLiteral("Balance now: ") + money(m_patientLedger.balance(textIn(*t, "patientId")));
        return lines;
    }
    if (entity != QLatin1String("PAYMENT_SLIP"))
        return std::nullopt;
    std::string patientId;
    for (const Json& t : m_patientLedger.transactions()) {
        if (textIn(t, "appointId") != id || t.value("status", 1) != 1)
            continue;
        patientId = textIn(t, "patientId");
        if (textIn(t, "type") == "CREDIT") {
            lines << paidLine(t);
            continue;
        }
        for (const Json& line : t.value("calculationFactors", Json::array()))
            if (amountOf(line) != 0)
                lines << QStringLiteral("%1 %2: %3").arg(textIn(line, "symbol") == "MINUS" ? QStringLiteral("-") : QStringLiteral("+"),
                    QString::fromStdString(textIn(line, "title")), money(amountOf(line)));
        if (!t.contains("calculationFactors") || t.at("calculationFactors").empty())
            lines << QString::fromStdString(textIn(t, "remarks")) + QStringLiteral(": ") + money(amountOf(t));
    }
    if (patientId.empty())
        return std::nullopt;
    lines.prepend(patientLine(patientId));
    return lines;
}
