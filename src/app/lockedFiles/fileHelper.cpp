/*
 * Builds upload names from the clock and a fixed table of MIME types: "image/png" at millisecond
 * 1700000000000 gives "1700000000000.png".
 */
#include "lockedFiles/fileHelper.h"

#include <QDateTime>
#include <QHash>

QString FileHelper::createFileName(const QString& mimeType)
{
    return QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('.') + getExtensionFromMimeType(mimeType);
}

QString FileHelper::getExtensionFromMimeType(const QString& mimeType)
{
    static const QHash<QString, QString> extensions{
        {QStringLiteral("image/jpeg"), QStringLiteral("jpg")},
        {QStringLiteral("image/png"), QStringLiteral("png")},
        {QStringLiteral("image/gif"), QStringLiteral("gif")},
        {QStringLiteral("application/pdf"), QStringLiteral("pdf")},
        {QStringLiteral("application/zip"), QStringLiteral("zip")},
        {QStringLiteral("text/plain"), QStringLiteral("txt")},
        {QStringLiteral("application/json"), QStringLiteral("json")},
    };
    // The lookup is an exact, case-sensitive match, so "IMAGE/PNG" or "text/plain; charset=utf-8"
    // falls back to "bin".
    return extensions.value(mimeType, QStringLiteral("bin"));
}
