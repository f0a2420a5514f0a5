// The sample professional clinic's home and share screen: the day's totals,
// the patients visited over the last eight days, the shared board's save
// (kept in memory, so the next business load shows it) and the rendered
// medicine slips, payment slips and account transactions.
#include "SampleClinic.h"

#include <QDate>

namespace {

using Answer = StandInService::Answer;

// Patients visited per day over the last eight days, today last.
const int visitCounts[] = {27, 36, 42, 18, 0, 39, 44, 23};

QString textOf(const json::Json& body, const char* key)
{
    const json::Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

} // namespace

std::optional<StandInService::Answer> SampleClinic::v2HomeAnswer(const QString& path, const json::Json& body)
{
    if (path == QLatin1String("customize/dashboardData")) {
        json::Json graph = json::Json::array();
        const QDate today = QDate::currentDate();
        const int days = int(std::size(visitCounts));
        for (int i = 0; i < days; ++i)
            graph.push_back(json::Json{{"date", today.addDays(i - days + 1).toString(Qt::ISODate).toStdString()},
                {"count", visitCounts[i]}});
        json::Json data = json::Json::object();
        data["allPatients"] = 2317;
        data["allPayments"] = 24650.0;
        data["allWaiting"] = 9;
        data["visitGraph"] = std::move(graph);
        return Answer::json(json::Json{{"message", "Dashboard Data fetched"}, {"data", std::move(data)}});
    }
    if (path == QLatin1String("general/updateOne") && textOf(body, "useModel") == QLatin1String("BizInfo")) {
        json::Json& record = m_v2.business["data"];
        if (textOf(body, "useUpdateWhere") != json::toQString(record.value("_id", std::string())))
            return Answer::json(json::Json{{"message", "NotAcceptableError: No such business record"}}, 406);
        const json::Json* data = json::member(body, "useData");
        if (data && data->is_object())
            for (auto it = data->begin(); it != data->end(); ++it)
                record[it.key()] = it.value();
        return Answer::json(json::Json{{"message", "Info updated successfully"}, {"data", record}});
    }
    if (path == QLatin1String("share/getPdf")) {
        const QString entity = textOf(body, "entity");
        const QString title = entity == QLatin1String("PAYMENT_SLIP") ? QStringLiteral("Payment Slip")
            : entity == QLatin1String("TRANSACTION")                  ? QStringLiteral("Account Transaction")
                                                                      : QStringLiteral("Medicine Slip");
        const QStringList detail = entity == QLatin1String("PAYMENT_SLIP")
            ? QStringList{QStringLiteral("Consultation: Rs 500"), QStringLiteral("Medicine (15 days): Rs 750"),
                  QStringLiteral("Paid by UPI: Rs 1,250")}
            : entity == QLatin1String("TRANSACTION")
            ? QStringList{QStringLiteral("Advance received: Rs 2,000"), QStringLiteral("Balance after: Rs 1,250")}
            : QStringList{QStringLiteral("Bryonia 30 - 4 pills, thrice a day, 7 days"),
                  QStringLiteral("Arnica Montana 200 - 1 dose weekly, 4 weeks")};
        QStringList lines{QStringLiteral("Sanjeevani Homoeo Clinic - ") + title,
            QStringLiteral("SCO 45, Phase 7, Mohali, Punjab 160062"),
            QStringLiteral("Date: ") + QDate::currentDate().toString(QStringLiteral("dd-MMM-yyyy"))};
        // A slip of the clinic's own books shows what they hold; others the sample text.
        if (const std::optional<QStringList> held = v2SlipLines(entity, textOf(body, "entityId")))
            lines += *held;
        else
            lines += QStringList{QStringLiteral("Patient: Harpreet Kaur Gill (Reg. No. 2024/118)")} + detail;
        lines << QStringLiteral("Wishing you good health");
        const json::Json* send = json::member(body, "sendEmail");
        const std::string message = send && send->is_boolean() && send->get<bool>()
            ? "Email sent to " + textOf(body, "useThisEmail").toStdString()
            : std::string("PDF Generated");
        return Answer::json(pdfAnswer(samplePdf(lines), message));
    }
    return std::nullopt;
}
