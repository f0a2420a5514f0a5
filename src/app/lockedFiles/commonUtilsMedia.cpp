// commonUtils: image upload and media addresses.
#include "lockedFiles/commonUtils.h"

#include "lockedFiles/appState.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/imageUploader.h"

#include <QUrl>

// The source is fixed to the gallery. The upload is awaited, so this task ends with it and hands
// its failures on to the caller.
QCoro::Task<> commonUtils::prepareUploader(ImageUploadController* controller, QString folder)
{
    co_await ImageUploader::upload(controller, ImageUploader::Source::Gallery, folder);
}

// The arguments are taken by value because they must live in the coroutine frame while the request
// is suspended.
QCoro::Task<QString> commonUtils::serverImageUpload(QString folder, QByteArray bytes, std::optional<QString> mimeType)
{
    // Set back before the request, so a new upload does not start from the last one's figure.
    if (auto* state = SessionState::find())
        state->setUploadProgress(0);
    try {
        const QString path = QStringLiteral("general/media/") + folder;
        json::Json answer = co_await BasicApiProvider::jsonFileApi(path, std::move(bytes), mimeType);
        const json::Json* data = answer.is_object() ? json::member(answer, "data") : nullptr;
        // Thrown inside the try, so an answer without a name gets the same banner as a failed
        // request.
        if (!data || data->is_null())
            throw json::ReadError("\"data\": the stored file name is missing");
        co_return data->is_string() ? json::toQString(data->get<std::string>())
                                    : QString::fromStdString(json::write(*data));
    } catch (...) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Failed to upload image"}}, QStringLiteral("error"));
        // The banner only tells the user; the caller still has to handle the failure.
        throw;
    }
}

// Folder "a b" and file "x/y.png" end as "a%20b/x%2Fy.png". No slash is put after the base, and
// without a session the base is empty, which leaves a relative path.
QString commonUtils::prepareMediaPath(const QString& folder, const QString& fileName)
{
    auto* state = SessionState::find();
    const QString base = state ? state->mediaBaseUrl() : QString();
    // The parts come from the token and the service: each stays one path segment.
    const auto segment = [](const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); };
    return base + segment(AuthHelper::newDbName()) + QLatin1Char('/') + segment(folder) + QLatin1Char('/')
        + segment(fileName);
}
