/*
 * Loads a JSON file into an object in memory and writes it back whole after changes. Opening
 * checks the name, then the directory, then reads the file; a failure of the first two gives no
 * container, while a bad file still gives an empty one. A change marks the data dirty and starts a
 * timer whose timeout calls flush, and the destructor flushes what is still dirty. A failed flush
 * leaves the data dirty for the next attempt.
 */
#include "storage/Container.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

Q_LOGGING_CATEGORY(lcStorage, "quelvo.storage")

namespace storage {

namespace {
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kOwnerOnlyDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// A container name becomes a file name: it must not reach outside the directory.
bool validName(const QString& name)
{
    // Refusing a leading dot also rules out "..", and both separators are refused on every
    // platform, so "a/b" and "a\b" fail alike.
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(u'\\');
}

QString prepareDirectory(const QString& directory)
{
    if (directory.isEmpty())
        return QStringLiteral("no data directory is available");
    QDir dir(directory);
    if (!dir.exists()) {
        if (!QDir().mkpath(directory))
            return QStringLiteral("cannot create the data directory %1").arg(directory);
        // Only a directory made here is narrowed to its owner; one that already existed keeps its
        // permissions.
        QFile::setPermissions(directory, kOwnerOnlyDir);
    }
    // Writability is what matters; permission bits alone do not show a
    // read-only file system, so probe with a real file.
    QTemporaryFile probe(dir.filePath(QStringLiteral(".probe-XXXXXX")));
    // The probe deletes itself when it goes out of scope, so a successful check leaves no file
    // behind.
    if (!probe.open())
        return QStringLiteral("cannot write in the data directory %1: %2").arg(directory, probe.errorString());
    return {};
}

// Reads the stored object; on trouble returns an empty object and says why.
json::Json load(const QString& path, QString& problem)
{
    QFile file(path);
    // A missing file means a new container, so problem stays empty and nothing is set aside.
    if (!file.exists())
        return json::Json::object();
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return json::Json::object();
    }
    const QByteArray bytes = file.readAll();
    file.close();
    try {
        json::Json data = json::parse(bytes);
        if (data.is_object())
            return data;
        problem = QStringLiteral("%1 holds a JSON %2, not an object").arg(path, QString::fromUtf8(json::kindName(data)));
    } catch (const json::ReadError& e) {
        problem = QStringLiteral("%1 is not valid JSON (%2)").arg(path, QString::fromUtf8(e.what()));
    }
    return json::Json::object();
}
} // namespace

OpenResult Container::open(const QString& name, const QString& directory)
{
    OpenResult result;
    if (!validName(name)) {
        result.error = QStringLiteral("invalid container name \"%1\"").arg(name);
        qCWarning(lcStorage).noquote() << result.error;
        return result;
    }
    const QString dir = directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : directory;
    result.error = prepareDirectory(dir);
    if (!result.error.isEmpty()) {
        qCWarning(lcStorage).noquote() << "cannot open container" << name << ":" << result.error;
        return result;
    }
    const QString path = QDir(dir).filePath(name + QStringLiteral(".json"));
    json::Json data = load(path, result.problem);
    if (!result.problem.isEmpty()) {
        // Keep the bad file for inspection rather than overwrite it.
        const QString aside = path + QStringLiteral(".bad");
        // QFile::rename does not replace an existing file, so an older ".bad" copy has to go
        // first. Only the latest bad file is kept.
        QFile::remove(aside);
        if (QFile::rename(path, aside))
            result.problem += QStringLiteral("; kept as %1").arg(aside);
        result.problem += QStringLiteral("; the container starts empty");
        qCWarning(lcStorage).noquote() << "container" << name << ":" << result.problem;
    }
    result.container.reset(new Container(name, path, std::move(data)));
    return result;
}

Container::Container(QString name, QString path, json::Json data)
    : _name(std::move(name)), _path(std::move(path)), _data(std::move(data))
{
    // Zero interval: every write made in one turn of the event loop lands in
    // a single file write.
    _writeTimer.setSingleShot(true);
    _writeTimer.setInterval(0);
    connect(&_writeTimer, &QTimer::timeout, this, [this] { flush(); });
}

Container::~Container()
{
    // The timer dies with this object and its timeout would never come, so a pending change has to
    // be written here.
    if (_dirty)
        flush();
}

bool Container::contains(const QString& key) const
{
    return _data.contains(json::toStd(key));
}

QStringList Container::keys() const
{
    QStringList out;
    for (auto it = _data.begin(); it != _data.end(); ++it)
        out << json::toQString(it.key());
    return out;
}

std::optional<json::Json> Container::read(const QString& key) const
{
    auto it = _data.find(json::toStd(key));
    if (it == _data.end())
        return std::nullopt;
    // The caller gets a copy; changing it does not touch the container until it is passed to
    // write.
    return *it;
}

std::optional<QString> Container::readText(const QString& key) const
{
    auto it = _data.find(json::toStd(key));
    if (it == _data.end() || !it->is_string())
        return std::nullopt;
    return json::toQString(it->get<std::string>());
}

std::optional<bool> Container::readBool(const QString& key) const
{
    auto it = _data.find(json::toStd(key));
    if (it == _data.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

std::optional<qint64> Container::readWhole(const QString& key) const
{
    auto it = _data.find(json::toStd(key));
    if (it == _data.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

std::optional<double> Container::readReal(const QString& key) const
{
    auto it = _data.find(json::toStd(key));
    if (it == _data.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

void Container::write(const QString& key, json::Json value)
{
    _data[json::toStd(key)] = std::move(value);
    scheduleWrite();
}

bool Container::writeIfAbsent(const QString& key, json::Json value)
{
    if (contains(key))
        return false;
    write(key, std::move(value));
    return true;
}

void Container::erase(const QString& key)
{
    // Erasing an absent key changes nothing, so it schedules no file write.
    if (_data.erase(json::toStd(key)) > 0)
        scheduleWrite();
}

void Container::eraseAll()
{
    // An empty object, not null, because lookups and keys() rely on the data being an object.
    _data = json::Json::object();
    scheduleWrite();
}

void Container::scheduleWrite()
{
    _dirty = true;
    // A running timer already covers this change, since flush writes the data as it stands when
    // the timer fires.
    if (!_writeTimer.isActive())
        _writeTimer.start();
}

bool Container::flush()
{
    // A direct call does the scheduled write's work, so the timer must not fire for it again.
    _writeTimer.stop();
    if (!_dirty)
        return true;
    QSaveFile file(_path);
    QString error;
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
    } else {
        // Restrict the temporary file before any content reaches it; the
        // rename carries these permissions over to the container file.
        file.setPermissions(kOwnerOnly);
        const QByteArray bytes = json::writeBytes(_data);
        if (file.write(bytes) != bytes.size())
            error = file.errorString();
        // Commit comes only after every byte was accepted; a short write would otherwise replace a
        // good file with a cut one.
        if (error.isEmpty() && !file.commit())
            error = file.errorString();
        if (!error.isEmpty())
            file.cancelWriting();
    }
    // Returning before _dirty is cleared keeps the change pending. The timer is not started again
    // here, so a full disk does not cause a retry on every turn of the event loop.
    if (!error.isEmpty()) {
        _lastWriteError = QStringLiteral("cannot write %1: %2").arg(_path, error);
        qCWarning(lcStorage).noquote() << _lastWriteError;
        emit writeFailed(_lastWriteError);
        return false;
    }
    _dirty = false;
    _lastWriteError.clear();
    return true;
}

} // namespace storage
