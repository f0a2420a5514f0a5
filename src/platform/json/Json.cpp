#include "json/Json.h"
#include "json/Redact.h"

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

namespace {

// Builds the decoded value from the reader's events. nlohmann's own builder
// grows each ordered object in place, and an ordered object's members hold a
// const key, so every growth of an object copies what it already holds, deep:
// an answer whose "docs" comes before other keys copied the whole page once
// or twice. Here the members of an open object wait in a plain list (moved,
// never copied, when it grows) and go into the object once, at its end.
class Builder {
public:
    Json result;

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool v) { return add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return add(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return add(Json(v)); }
    bool string(Json::string_t& v) { return add(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return add(Json::binary(std::move(v))); }

    // Every object and array opens here: the one place to bound nesting.
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }

    bool key(Json::string_t& k)
    {
        m_frames[m_depth - 1].key = std::move(k);
        return true;
    }

    bool end_object()
    {
        Frame& f = m_frames[--m_depth];
        Json object(Json::value_t::object);
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(f.members.size());
        for (auto& [k, v] : f.members) {
            // A repeated key keeps its first place and takes the last value,
            // as the library's own reader does.
            auto it = members.begin();
            for (; it != members.end(); ++it) {
                if (it->first == k)
                    break;
            }
            if (it == members.end())
                members.emplace_back(std::move(k), std::move(v));
            else
                it->second = std::move(v);
        }
        f.members.clear(); // keeps its room for the next object at this depth
        return add(std::move(object));
    }

    bool end_array()
    {
        Frame& f = m_frames[--m_depth];
        return add(std::move(f.array));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        // The decoder quotes the text it last read, which may be a secret
        // (a stored token, a password in a body): keep only where it failed.
        std::string_view what = e.what();
        what = what.substr(0, what.find("; last read"));
        throw ReadError(std::string("not valid JSON: ").append(what));
    }

private:
    struct Frame {
        bool isObject = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        Json array;
    };

    bool open(bool isObject)
    {
        // Copying, writing and comparing a decoded value recurse once per
        // level: JSON from outside (an answer, JSON held in a text field, a
        // stored file) nests at most kMaxDepth levels, whatever reads it.
        if (m_depth >= std::size_t(kMaxDepth))
            throw ReadError("not valid JSON: nests deeper than " + std::to_string(kMaxDepth) + " levels");
        if (m_depth == m_frames.size())
            m_frames.emplace_back();
        Frame& f = m_frames[m_depth++];
        f.isObject = isObject;
        if (!isObject)
            f.array = Json(Json::value_t::array);
        return true;
    }

    bool add(Json&& value)
    {
        if (m_depth == 0) {
            result = std::move(value);
            return true;
        }
        Frame& f = m_frames[m_depth - 1];
        if (f.isObject)
            f.members.emplace_back(std::move(f.key), std::move(value));
        else
            f.array.get_ref<Json::array_t&>().push_back(std::move(value));
        return true;
    }

    std::vector<Frame> m_frames; // frames are reused, never freed, while parsing
    std::size_t m_depth = 0;
};

} // namespace

Json parse(std::string_view text)
{
    Builder builder;
    try {
        Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        std::string_view what = e.what();
        what = what.substr(0, what.find("; last read"));
        throw ReadError(std::string("not valid JSON: ").append(what));
    }
    return std::move(builder.result);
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
