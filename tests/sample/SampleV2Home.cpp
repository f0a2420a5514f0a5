// The sample professional clinic's home and share screen: the day's totals,
// the patients visited over the last eight days, the shared board's save
// (kept in memory, so the next business load shows it) and the rendered
// medicine slips, payment slips and account transactions of its visits and
// ledger.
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
        // The document of the visit or ledger entry asked for, as the clinic holds it now.
        const QString entity = textOf(body, "entity");
        const std::optional<SampleSlip> slip = v2Slip(entity, textOf(body, "entityId"));
        return slip ? slip->answer(body) : SampleSlip::notFound(entity == QLatin1String("TRANSACTION") ? "transaction" : "visit");
    }
    return std::nullopt;
}
