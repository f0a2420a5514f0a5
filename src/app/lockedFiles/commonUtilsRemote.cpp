// commonUtils: look-ups on the service (type-ahead suggestions, rendered PDFs).
#include "lockedFiles/commonUtils.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/basicApiProvider.h"

#include <stdexcept>

// Suggestions keep the order of the answer, duplicates included. A failure gives an empty list, so
// the caller cannot tell it from a search without matches.
QCoro::Task<QStringList> commonUtils::searchTypeaHead(json::Json filter)
{
    QStringList suggestions;
    try {
        json::Json body = json::Json::object();
        body["useWhere"] = std::move(filter);
        body["useMessage"] = "Type Data";
        const json::Json answer
            = co_await BasicApiProvider::jsonApi(QStringLiteral("general/typeData"), QStringLiteral("POST"), body, true);
        // at() throws when a key is missing, which leads to the same empty list as a failed
        // request.
        const json::Json& docs = answer.at("data").at("docs");
        if (!docs.is_array())
            throw std::runtime_error("\"docs\" is not a list");
        for (const json::Json& doc : docs) {
            // An entry without a usable value is left out and does not spoil the rest of the list.
            const json::Json* value = doc.is_object() ? json::member(doc, "value") : nullptr;
            if (!value || value->is_null())
                continue;
            // Values that are not texts are shown as their JSON text, so the number 12 is
            // suggested as "12".
            suggestions << (value->is_string() ? json::toQString(value->get<std::string>())
                                               : QString::fromUtf8(json::writeBytes(*value)));
        }
    } catch (...) {
        // The REST client has shown a failed request; a type-ahead stays quiet.
        co_return QStringList();
    }
    co_return suggestions;
}

// Unlike the type-ahead, a failure here is reported and then thrown on, so the caller must be
// ready to catch it. The arguments are values because they have to outlast the caller's own
// variables while the task is suspended.
QCoro::Task<PdfServerBuffer> commonUtils::getPdfBuffer(QString entity, QString entityId, json::Json balance,
    QString patientId, bool sendEmail, QString useThisEmail)
{
    try {
        json::Json body = json::Json::object();
        body["entity"] = json::toStd(entity);
        body["entityId"] = json::toStd(entityId);
        body["patientId"] = json::toStd(patientId);
        body["nowBalance"] = std::move(balance);
        body["sendEmail"] = sendEmail;
        body["useThisEmail"] = json::toStd(useThisEmail);
        const json::Json answer
            = co_await BasicApiProvider::jsonApi(QStringLiteral("share/getPdf"), QStringLiteral("POST"), body, true);
        std::optional<PdfBuffer> pdf = apiSingleJsonHelper(pdfBufferFromJson, answer);
        // Thrown inside the try, so an answer without a PDF is reported just like a failed
        // request.
        if (!pdf)
            throw std::runtime_error("the answer holds no PDF");
        co_return std::move(pdf->pdfServerBuffer);
    } catch (...) {
        crash::Capture extra;
        extra.hint = json::Json{{"message", "Error fetching PDF buffer"}};
        crash::reporter().captureCurrentException(extra);
        throw;
    }
}
