#pragma once
// Strict JSON reading and the ordered writer. Key order matters to the service
// (request bodies, written records), and 3 must stay apart from 3.0, so every
// JSON value in the client is an ordered_json; Qt's JSON is used only where a
// value crosses into QML.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "json/JsonCore.h"
#include <stdexcept>
#include <string>
#include <string_view>

namespace json {

using Json = nlohmann::ordered_json;

// Every failed strict read raises this; what() names the key and what was wrong.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes JSON text; text that is not JSON, or that nests arrays and objects
// deeper than kMaxDepth (Redact.h), raises ReadError.
Json parse(std::string_view text);
Json parse(const QByteArray& text);
// True when arrays and objects in the text nest more than `limit` levels
// deep (strings are skipped; the text need not be valid JSON). A cheap scan
// to run before decoding text from outside, since copying, writing and
// walking a decoded value recurse once per level.
bool nestsDeeperThan(std::string_view text, int limit);

// Compact text, keys in their held order, reals keep their fraction (250.0).
// Invalid UTF-8 inside strings is replaced rather than thrown on.
std::string write(const Json& value);
QByteArray writeBytes(const Json& value);

// The JSON kind of a value, as a message word ("string", "object", ...).
const char* kindName(const Json& value);

// Strict typed reads of one value. `key` only names the value in the message.
QString readText(const Json& value, std::string_view key);
qint64 readWhole(const Json& value, std::string_view key); // 3.0 fails
double readReal(const Json& value, std::string_view key);   // 3 gives 3.0
bool readBool(const Json& value, std::string_view key);     // 1 fails
QStringList readTexts(const Json& value, std::string_view key);
const Json& readObject(const Json& value, std::string_view key);
const Json& readArray(const Json& value, std::string_view key);

// Members of an object: nullptr when absent (null is returned as the null value).
const Json* member(const Json& object, std::string_view key);

inline QString toQString(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string toStd(const QString& s) { return s.toStdString(); }

// The QML boundary: JSON <-> QVariant (objects become QVariantMap, arrays
// QVariantList; whole numbers stay qint64, reals double).
QVariant toVariant(const Json& value);
Json fromVariant(const QVariant& value);

} // namespace json
