#pragma once
// A named key-value container kept as one JSON file. Reads and writes act on
// memory at once; the file follows in the background (coalesced on the event
// loop, written whole to a temporary file and renamed over the old one, and
// readable by its owner only), so a caller never waits for the disk.
#include "json/Json.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

namespace storage {

class Container;

// What opening a container gave: the container, or why there is none.
// `problem` may also be set beside a container: its file could not be read
// and the container started empty.
struct OpenResult {
    std::unique_ptr<Container> container;
    QString error;   // set when no container could be opened
    QString problem; // set when the stored file was unreadable or corrupt
    explicit operator bool() const { return container != nullptr; }
};

class Container : public QObject {
    Q_OBJECT
public:
    // Opens (or creates) container `name` in `directory`; an empty directory
    // means the application's data location. The directory is made when
    // missing (owner-only) and must be writable. A file that cannot be read or
    // is not a JSON object is set aside as "<name>.json.bad", reported, and
    // the container starts empty.
    static OpenResult open(const QString& name, const QString& directory = {});

    ~Container() override; // writes anything pending

    QString name() const { return _name; }
    QString filePath() const { return _path; }

    bool contains(const QString& key) const;
    QStringList keys() const;

    // The stored value, or nothing when the key is absent.
    std::optional<json::Json> read(const QString& key) const;

    // Typed reads: nothing when absent or of another JSON kind.
    std::optional<QString> readText(const QString& key) const;
    std::optional<bool> readBool(const QString& key) const;
    std::optional<qint64> readWhole(const QString& key) const; // 3.0 is not whole
    std::optional<double> readReal(const QString& key) const;  // 3 reads as 3.0

    void write(const QString& key, json::Json value);
    // Writes only when the key is absent; true when it wrote.
    bool writeIfAbsent(const QString& key, json::Json value);
    void erase(const QString& key);
    void eraseAll();

    // Writes pending changes now. False (and lastWriteError set) when the
    // file could not be written; the changes stay pending for the next try.
    bool flush();
    bool hasPendingWrite() const { return _dirty; }
    QString lastWriteError() const { return _lastWriteError; }

signals:
    void writeFailed(const QString& message);

private:
    Container(QString name, QString path, json::Json data);
    void scheduleWrite();

    QString _name;
    QString _path;
    json::Json _data; // always an object
    bool _dirty = false;
    QString _lastWriteError;
    QTimer _writeTimer;
};

} // namespace storage
