#include "files/DownloadsSaver.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace files {

QString safeFileName(const QString& baseName)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(baseName.size());
    for (const QChar c : baseName)
        name += (c.unicode() < 0x20 || refused.contains(c)) ? QChar(u'_') : c;
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("download");
    return name;
}

QString downloadsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral("Downloads"));
    if (!QDir().mkpath(folder))
        throw SaveError("The Downloads folder could not be created: " + folder.toStdString());
    return QDir(folder).absolutePath();
}

QString saveToDownloads(const QString& baseName, const QString& extension, const QByteArray& bytes)
{
    const QDir folder(downloadsFolder());
    const QString stem = safeFileName(baseName);
    const QString suffix = extension.isEmpty() ? QString() : QStringLiteral(".") + safeFileName(extension);

    QString path = folder.filePath(stem + suffix);
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw SaveError("The file could not be saved: " + path.toStdString() + ": " + file.errorString().toStdString());
    return path;
}

} // namespace files
