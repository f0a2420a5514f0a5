#include "files/DownloadsSaver.h"

#include "crash/CrashReporter.h"
#include "json/Redact.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

namespace files {

namespace {

// Bytes of a file name (UTF-8) that the file systems the client runs on take.
constexpr qsizetype kMaxNameBytes = 255;
// What stands for the part of a shortened name that was left out.
const QString kLeftOut = QStringLiteral("\u2026");
// A shortened name keeps up to this many bytes of its end, where the dates
// and numbers of an export's name are.
constexpr qsizetype kKeptEndBytes = 80;

qsizetype utf8Size(QStringView text)
{
    qsizetype n = 0;
    for (const char32_t c : text.toUcs4())
        n += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    return n;
}

// The boundaries of the characters as a reader sees them (a letter with its
// marks stays whole).
QList<qsizetype> characterBoundaries(const QString& text)
{
    QList<qsizetype> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0 && at <= text.size(); at = finder.toNextBoundary())
        out.append(at);
    if (out.isEmpty() || out.last() != text.size())
        out.append(text.size());
    return out;
}

// Error texts may quote a name or a path of any length: they are cut as a
// crash report cuts its texts.
std::string errorText(const QString& text)
{
    return json::cutText(text.toStdString(), crash::kMaxText);
}

} // namespace

QString fittedFileName(const QString& stem, const QString& ending)
{
    const qsizetype room = kMaxNameBytes - utf8Size(ending);
    if (utf8Size(stem) <= room)
        return stem + ending;
    const QList<qsizetype> bounds = characterBoundaries(stem);
    const qsizetype keep = room - utf8Size(kLeftOut);
    // The end first (up to kKeptEndBytes, never more than half), then as
    // much of the start as fits.
    const qsizetype endRoom = qMin(kKeptEndBytes, keep / 2);
    qsizetype endFrom = stem.size();
    for (qsizetype i = bounds.size() - 2; i >= 0; --i) {
        if (utf8Size(QStringView(stem).mid(bounds[i])) > endRoom)
            break;
        endFrom = bounds[i];
    }
    const qsizetype startRoom = keep - utf8Size(QStringView(stem).mid(endFrom));
    qsizetype startTo = 0;
    for (qsizetype i = 1; i < bounds.size() && bounds[i] <= endFrom; ++i) {
        if (utf8Size(QStringView(stem).left(bounds[i])) > startRoom)
            break;
        startTo = bounds[i];
    }
    return stem.left(startTo) + kLeftOut + stem.mid(endFrom) + ending;
}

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
        throw SaveError(errorText(QStringLiteral("The Downloads folder could not be created: ") + folder));
    return QDir(folder).absolutePath();
}

QString saveToDownloads(const QString& baseName, const QString& extension, const QByteArray& bytes)
{
    const QDir folder(downloadsFolder());
    const QString stem = safeFileName(baseName);
    const QString suffix = extension.isEmpty() ? QString() : QStringLiteral(".") + safeFileName(extension);

    QString path = folder.filePath(fittedFileName(stem, suffix));
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = folder.filePath(fittedFileName(stem, QStringLiteral(" (%1)%2").arg(n).arg(suffix)));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw SaveError(errorText(QStringLiteral("The file could not be saved: %1: %2").arg(path, file.errorString())));
    return path;
}

} // namespace files
