/*
 * Answers HTTP requests in tests of the masters screens and reads back what was sent. Once start()
 * succeeds, a handler on v1's service answers pictures first, then queued failures, then fixed
 * replies from v1, and passes the remaining API calls to masters. bodies() and methods() read the
 * requests v1 holds, so a test can check what the client sent.
 */
#include "MastersStandIn.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace {
const QString v1Api = QStringLiteral("/zorvikHub/_api/");
const QString v2Api = QStringLiteral("/zorvikHubPro/_api/");
} // namespace

MastersStandIn::MastersStandIn() = default;

bool MastersStandIn::start()
{
    v1.ordinaryDay();
    if (!v1.start())
        return false;
    // The lambda captures this and reads v1, m_failures and masters on each request, so this
    // object must stay alive and in place while the service can call it.
    v1.service.setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
        // Tested before the API prefixes, so a media path gets a picture whatever precedes it.
        if (r.path.contains(QLatin1String("/_media/"))) {
            // A staff photo: a small plain picture.
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(QColor(0x4d, 0x80, 0x8c));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            return StandInService::Answer::text(png, 200, "image/png");
        }
        const bool isV1 = r.path.startsWith(v1Api);
        if (!isV1 && !r.path.startsWith(v2Api))
            return std::nullopt;
        // With the prefix cut, both APIs share the branches below:
        // /zorvikHubPro/_api/common/getOne and its /zorvikHub twin both become common/getOne.
        const QString path = r.path.mid(isV1 ? v1Api.size() : v2Api.size());
        if (auto failure = m_failures.constFind(path); failure != m_failures.constEnd()) {
            // Copied before the erase, which invalidates the iterator. Removing the entry means it
            // fails one request, and a retry can then succeed.
            StandInService::Answer a = *failure;
            m_failures.erase(failure);
            return a;
        }
        // An empty or unparsable body leaves this empty object, so model is empty and the
        // model-specific branches are passed over.
        json::Json body = json::Json::object();
        try {
            if (!r.body.trimmed().isEmpty())
                body = r.json();
        } catch (const std::exception&) {
        }
        const std::string model = body.is_object() ? body.value("useModel", std::string()) : std::string();
        if (path == QLatin1String("general/getSoftwareVersion"))
            return StandInService::Answer::json(v1.version);
        if (path == QLatin1String("custom/releaseNote"))
            return StandInService::Answer::json(v1.releaseNote);
        if (path == QLatin1String("common/getOne") && model == "AdminStaff")
            return StandInService::Answer::json(v1.staff);
        if (path == QLatin1String("common/getOne") && model == "BusinessInfo")
            return StandInService::Answer::json(v1.business);
        if (path == QLatin1String("common/getMultipleAll"))
            return StandInService::Answer::json(v1.lists);
        // The frame around the masters: the home page's figures and the
        // right drawer's visits.
        if (path == QLatin1String("custom/dashboardData"))
            return StandInService::Answer::json(json::Json{{"message", "Dashboard Data"},
                {"data", {{"allPatients", 0}, {"allPayments", 0}, {"allWaiting", 0}, {"visitGraph", json::Json::array()}}}});
        if (path == QLatin1String("common/getAll") && model == "Appointment")
            return StandInService::Answer::json(json::Json{{"message", "Patient Appointment Info"},
                {"data", {{"docs", json::Json::array()}, {"hasNextPage", false}}}});
        return masters.answer(path, body);
    });
    return true;
}

QList<json::Json> MastersStandIn::bodies(const QString& path, const QString& model) const
{
    QList<json::Json> out;
    for (const auto& r : v1.requests(path)) {
        json::Json b = r.json();
        // An empty model keeps every body, even one that is not an object; otherwise useModel must
        // match exactly.
        if (model.isEmpty() || (b.is_object() && b.value("useModel", std::string()) == model.toStdString()))
            out.append(std::move(b));
    }
    return out;
}

QStringList MastersStandIn::methods(const QString& path) const
{
    QStringList out;
    for (const auto& r : v1.requests(path))
        out.append(QString::fromLatin1(r.method));
    return out;
}
