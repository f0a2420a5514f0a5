#include "json/Json.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>

namespace json {

namespace {
[[noreturn]] void fail(std::string_view key, const char* expected, const Json& got)
{
    std::string msg;
    msg.reserve(64);
    msg.append("\"").append(key).append("\": expected ").append(expected).append(", got ").append(kindName(got));
    throw ReadError(msg);
}
} // namespace

Json parse(std::string_view text)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // The decoder quotes the text it last read, which may be a secret
        // (a stored token, a password in a body): keep only where it failed.
        std::string_view what = e.what();
        what = what.substr(0, what.find("; last read"));
        throw ReadError(std::string("not valid JSON: ").append(what));
    }
}

bool nestsDeeperThan(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

Json parse(const QByteArray& text)
{
    return parse(std::string_view(text.constData(), size_t(text.size())));
}

std::string write(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QByteArray writeBytes(const Json& value)
{
    const std::string s = write(value);
    return QByteArray(s.data(), qsizetype(s.size()));
}

const char* kindName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "object";
    case Json::value_t::array: return "array";
    case Json::value_t::string: return "string";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "whole number";
    case Json::value_t::number_float: return "real number";
    case Json::value_t::binary: return "binary";
    case Json::value_t::discarded: return "nothing";
    }
    return "unknown";
}

QString readText(const Json& value, std::string_view key)
{
    if (!value.is_string())
        fail(key, "text", value);
    return toQString(value.get_ref<const std::string&>());
}

qint64 readWhole(const Json& value, std::string_view key)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
                fail(key, "a whole number in range", value);
            return qint64(u);
        }
        return value.get<std::int64_t>();
    }
    fail(key, "a whole number", value);
}

double readReal(const Json& value, std::string_view key)
{
    if (!value.is_number())
        fail(key, "a number", value);
    return value.get<double>();
}

bool readBool(const Json& value, std::string_view key)
{
    if (!value.is_boolean())
        fail(key, "true or false", value);
    return value.get<bool>();
}

QStringList readTexts(const Json& value, std::string_view key)
{
    const Json& arr = readArray(value, key);
    QStringList out;
    out.reserve(qsizetype(arr.size()));
    for (const Json& e : arr) {
        if (!e.is_string())
            fail(key, "a list of texts", e);
        out.append(toQString(e.get_ref<const std::string&>()));
    }
    return out;
}

const Json& readObject(const Json& value, std::string_view key)
{
    if (!value.is_object())
        fail(key, "an object", value);
    return value;
}

const Json& readArray(const Json& value, std::string_view key)
{
    if (!value.is_array())
        fail(key, "a list", value);
    return value;
}

const Json* member(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    // ordered_json keeps a vector of pairs: a linear scan without allocating.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == key)
            return &it.value();
    }
    return nullptr;
}

QVariant toVariant(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary: return QVariant::fromValue(nullptr);
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer: return QVariant::fromValue<qint64>(value.get<std::int64_t>());
    case Json::value_t::number_unsigned: return QVariant::fromValue<qint64>(qint64(value.get<std::uint64_t>()));
    case Json::value_t::number_float: return value.get<double>();
    case Json::value_t::string: return toQString(value.get_ref<const std::string&>());
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(qsizetype(value.size()));
        for (const Json& e : value)
            list.append(toVariant(e));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(toQString(it.key()), toVariant(it.value()));
        return map;
    }
    }
    return {};
}

Json fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QString: return value.toString().toStdString();
    case QMetaType::QByteArray: return value.toByteArray().toStdString();
    case QMetaType::QDateTime: return value.toDateTime().toString(Qt::ISODateWithMs).toStdString();
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate).toStdString();
    case QMetaType::QStringList: {
        Json arr = Json::array();
        for (const QString& s : value.toStringList())
            arr.push_back(s.toStdString());
        return arr;
    }
    case QMetaType::QVariantList: {
        Json arr = Json::array();
        for (const QVariant& e : value.toList())
            arr.push_back(fromVariant(e));
        return arr;
    }
    case QMetaType::QVariantMap: {
        Json obj = Json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            obj[it.key().toStdString()] = fromVariant(it.value());
        return obj;
    }
    default: break;
    }
    // QJSValue and other wrappers from QML: go through Qt's JSON.
    if (value.canConvert<QVariantMap>())
        return fromVariant(QVariant(value.toMap()));
    if (value.canConvert<QVariantList>())
        return fromVariant(QVariant(value.toList()));
    return value.toString().toStdString();
}

} // namespace json
