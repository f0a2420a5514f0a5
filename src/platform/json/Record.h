#pragma once
// The generic record reader and writer. A record is a plain struct that
// declares its JSON keys once, in order, in a field table (rec::Schema); the
// table drives reading (strict, first failing key stops), writing (keys in
// table order), reads by field name, and the list and one-record parsers.
//
//   struct Contact {
//       QString countryCode;
//       QString number;
//       bool operator==(const Contact&) const = default;
//       static const rec::Schema<Contact>& schema();
//   };
//   const rec::Schema<Contact>& Contact::schema() {
//       static const rec::Schema<Contact> s{
//           rec::field("countryCode", &Contact::countryCode),
//           rec::field("number", &Contact::number),
//       };
//       return s;
//   }
//
// The kind of a key follows from the member's type:
//   QString text              std::optional<QString> optional text
//   qint64 whole number       double real           bool boolean
//   DateTime date-time        std::optional<DateTime> optional date-time
//   R (a record) record       std::optional<R> optional record
//   QList<R> list of records  QStringList list of texts
//   QList<qint64> list of whole numbers
// JSON-valued members (json::Json) name their kind: rec::values (list of
// values), rec::map (object), rec::any (any value; absent is held as null).
#include "datetime/DateTime.h"
#include "json/Json.h"
#include "json/Redact.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <vector>
#include <string_view>

namespace rec {

using json::Json;
using json::ReadError;

template <class T>
class Schema;

template <class T>
concept Record = requires {
    { T::schema() } -> std::same_as<const Schema<T>&>;
};

// ---- value codecs -----------------------------------------------------------

template <class V>
struct Codec; // read(value, key), write(value), variant(value)

template <>
struct Codec<QString> {
    static QString read(const Json& v, std::string_view key) { return json::readText(v, key); }
    static Json write(const QString& v) { return v.toStdString(); }
    static QVariant variant(const QString& v) { return v; }
};
template <>
struct Codec<qint64> {
    static qint64 read(const Json& v, std::string_view key) { return json::readWhole(v, key); }
    static Json write(qint64 v) { return v; }
    static QVariant variant(qint64 v) { return QVariant::fromValue(v); }
};
template <>
struct Codec<double> {
    static double read(const Json& v, std::string_view key) { return json::readReal(v, key); }
    static Json write(double v) { return v; }
    static QVariant variant(double v) { return v; }
};
template <>
struct Codec<bool> {
    static bool read(const Json& v, std::string_view key) { return json::readBool(v, key); }
    static Json write(bool v) { return v; }
    static QVariant variant(bool v) { return v; }
};
template <>
struct Codec<DateTime> {
    static DateTime read(const Json& v, std::string_view key)
    {
        if (!v.is_string())
            throw ReadError("\"" + std::string(key) + "\": expected date-time text, got " + json::kindName(v));
        const auto& s = v.get_ref<const std::string&>();
        if (auto d = DateTime::tryParseIso(s))
            return *d;
        throw ReadError("\"" + std::string(key) + "\": not a date-time: \"" + s.substr(0, 40) + "\"");
    }
    static Json write(const DateTime& v) { return v.toIsoString(); }
    // QML sees the local time of the value.
    static QVariant variant(const DateTime& v) { return v.toLocalQDateTime(); }
};
template <>
struct Codec<QStringList> {
    static QStringList read(const Json& v, std::string_view key) { return json::readTexts(v, key); }
    static Json write(const QStringList& v)
    {
        Json a = Json::array();
        for (const QString& s : v)
            a.push_back(s.toStdString());
        return a;
    }
    static QVariant variant(const QStringList& v) { return v; }
};

template <>
struct Codec<QList<qint64>> {
    static QList<qint64> read(const Json& v, std::string_view key)
    {
        const Json& arr = json::readArray(v, key);
        QList<qint64> out;
        out.reserve(qsizetype(arr.size()));
        for (const Json& e : arr)
            out.append(json::readWhole(e, key));
        return out;
    }
    static Json write(const QList<qint64>& v)
    {
        Json a = Json::array();
        for (qint64 n : v)
            a.push_back(n);
        return a;
    }
    static QVariant variant(const QList<qint64>& v)
    {
        QVariantList l;
        l.reserve(v.size());
        for (qint64 n : v)
            l.append(QVariant::fromValue(n));
        return l;
    }
};

std::string nestedKey(std::string_view outer, const char* inner);
std::string indexedKey(std::string_view outer, size_t index);

template <Record R>
struct Codec<R> {
    static R read(const Json& v, std::string_view key)
    {
        json::readObject(v, key);
        try {
            return R::schema().read(v);
        } catch (const ReadError& e) {
            throw ReadError(nestedKey(key, e.what()));
        }
    }
    static Json write(const R& v) { return R::schema().write(v); }
    static QVariant variant(const R& v) { return R::schema().toVariantMap(v); }
};

template <Record R>
struct Codec<QList<R>> {
    static QList<R> read(const Json& v, std::string_view key)
    {
        const Json& arr = json::readArray(v, key);
        QList<R> out;
        out.reserve(qsizetype(arr.size()));
        size_t i = 0;
        for (const Json& e : arr) {
            out.append(Codec<R>::read(e, indexedKey(key, i)));
            ++i;
        }
        return out;
    }
    static Json write(const QList<R>& v)
    {
        Json a = Json::array();
        for (const R& r : v)
            a.push_back(Codec<R>::write(r));
        return a;
    }
    static QVariant variant(const QList<R>& v)
    {
        QVariantList l;
        l.reserve(v.size());
        for (const R& r : v)
            l.append(Codec<R>::variant(r));
        return l;
    }
};

// Optional kinds: absent or null give no value, written back as null.
template <class V>
struct Codec<std::optional<V>> {
    static std::optional<V> read(const Json& v, std::string_view key)
    {
        if (v.is_null())
            return std::nullopt;
        return Codec<V>::read(v, key);
    }
    static Json write(const std::optional<V>& v) { return v ? Codec<V>::write(*v) : Json(nullptr); }
    static QVariant variant(const std::optional<V>& v)
    {
        return v ? Codec<V>::variant(*v) : QVariant::fromValue(nullptr);
    }
};

template <class V>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};

// Kinds whose QML value is built on each read (records, lists of records,
// lists of numbers) rather than shared: list models keep that value once made.
template <class V>
struct IsComposite : std::false_type {};
template <Record R>
struct IsComposite<R> : std::true_type {};
template <Record R>
struct IsComposite<QList<R>> : std::true_type {};
template <>
struct IsComposite<QList<qint64>> : std::true_type {};
template <class V>
struct IsComposite<std::optional<V>> : IsComposite<V> {};

enum class JsonKind { Values, Map, Any };

// ---- field definitions ------------------------------------------------------

// One row of a field table, type-erased over the member's type.
template <class T>
struct FieldDef {
    const char* key = nullptr; // JSON key
    QString name;              // field name: the key, "_id" held as "id"
    bool kept = true;          // false: checked, not kept
    bool readable = true;      // false: a secret, never read by name (so never shown)
    bool written = true;       // false: not part of the written map
    bool composite = false;    // its value as QML sees it is built (a map or a list of maps)
    // `value` is nullptr when the key is absent.
    std::function<void(T&, const Json* value)> read;
    std::function<Json(const T&)> write;
    std::function<QVariant(const T&)> get;
};

inline QString fieldNameFor(const char* key)
{
    return qstrcmp(key, "_id") == 0 ? QStringLiteral("id") : QString::fromLatin1(key);
}

[[noreturn]] void throwMissing(const char* key);

// A typed row under construction; converts to FieldDef<T>.
template <class T, class V>
class Field {
public:
    Field(const char* key, V T::*member) : m_key(key), m_member(member) {}

    // An absent or null key reads as `value` (optional kinds only).
    Field& withDefault(V value)
    {
        m_default = std::move(value);
        return *this;
    }
    // The key is written by `fn` instead of by its kind.
    Field& writtenAs(Json (*fn)(const V&))
    {
        m_writer = fn;
        return *this;
    }
    // Read and held, but not part of the written map.
    Field& notWritten()
    {
        m_written = false;
        return *this;
    }

    operator FieldDef<T>() const
    {
        FieldDef<T> d;
        d.key = m_key;
        d.name = fieldNameFor(m_key);
        d.readable = !json::isSecretKey(m_key);
        d.written = m_written;
        d.composite = IsComposite<V>::value;
        const char* key = m_key;
        V T::*member = m_member;
        auto def = m_default;
        d.read = [key, member, def](T& rec, const Json* value) {
            if (def && (!value || value->is_null())) {
                rec.*member = *def;
                return;
            }
            if (!value) {
                if constexpr (IsOptional<V>::value) {
                    rec.*member = std::nullopt;
                    return;
                } else {
                    throwMissing(key);
                }
            }
            if constexpr (IsOptional<V>::value) {
                rec.*member = Codec<V>::read(*value, key);
            } else {
                if (value->is_null())
                    throw ReadError("\"" + std::string(key) + "\": required, got null");
                rec.*member = Codec<V>::read(*value, key);
            }
        };
        auto writer = m_writer;
        d.write = [member, writer](const T& rec) { return writer ? writer(rec.*member) : Codec<V>::write(rec.*member); };
        d.get = [member](const T& rec) { return Codec<V>::variant(rec.*member); };
        return d;
    }

private:
    const char* m_key;
    V T::*m_member;
    std::optional<V> m_default;
    Json (*m_writer)(const V&) = nullptr;
    bool m_written = true;
};

template <class T, class V>
Field<T, V> field(const char* key, V T::*member)
{
    static_assert(!std::is_same_v<V, Json>, "JSON-valued fields name their kind: rec::values, rec::map or rec::any");
    return Field<T, V>(key, member);
}

// A field whose absent or null value reads as `value`.
template <class T, class V>
Field<T, V> withDefault(const char* key, V T::*member, V value)
{
    Field<T, V> f(key, member);
    f.withDefault(std::move(value));
    return f;
}

template <class T>
FieldDef<T> jsonField(const char* key, Json T::*member, JsonKind kind)
{
    FieldDef<T> d;
    d.key = key;
    d.name = fieldNameFor(key);
    d.readable = !json::isSecretKey(key);
    d.composite = true;
    d.read = [key, member, kind](T& rec, const Json* value) {
        if (kind == JsonKind::Any) {
            rec.*member = value ? *value : Json(nullptr);
            return;
        }
        if (!value)
            throwMissing(key);
        if (kind == JsonKind::Values)
            json::readArray(*value, key);
        else
            json::readObject(*value, key);
        rec.*member = *value;
    };
    d.write = [member](const T& rec) { return rec.*member; };
    d.get = [member](const T& rec) { return json::toVariant(rec.*member); };
    return d;
}

// A list of any JSON values, held and written back unchanged.
template <class T>
FieldDef<T> values(const char* key, Json T::*member) { return jsonField(key, member, JsonKind::Values); }
// An object, held and written back unchanged.
template <class T>
FieldDef<T> map(const char* key, Json T::*member) { return jsonField(key, member, JsonKind::Map); }
// Any JSON value (absent held as null), held and written back unchanged.
template <class T>
FieldDef<T> any(const char* key, Json T::*member) { return jsonField(key, member, JsonKind::Any); }

// A key that is checked like any other (an optional kind may be absent or
// null, any other must be present), but whose value is not kept.
template <class V>
struct Checked {
    const char* key;
    template <class T>
    operator FieldDef<T>() const
    {
        FieldDef<T> d;
        d.key = key;
        d.name = fieldNameFor(key);
        d.kept = false;
        d.written = false;
        const char* k = key;
        d.read = [k](T&, const Json* value) {
            if (!value) {
                if constexpr (IsOptional<V>::value)
                    return;
                throwMissing(k);
            }
            if constexpr (!IsOptional<V>::value) {
                if (value->is_null())
                    throw ReadError("\"" + std::string(k) + "\": required, got null");
            }
            (void)Codec<V>::read(*value, k);
        };
        return d;
    }
};
template <class V>
Checked<V> checked(const char* key) { return Checked<V>{key}; }

// ---- the table ---------------------------------------------------------------

template <class T>
class Schema {
public:
    Schema(std::initializer_list<FieldDef<T>> fields) : m_fields(fields) {}

    // Strict read: the first failing key stops; keys not in the table are ignored.
    T read(const Json& object) const
    {
        if (!object.is_object())
            throw ReadError(std::string("expected an object, got ") + json::kindName(object));
        T rec{};
        // Documents mostly hold their keys in the table's order: each key is
        // looked for from where the one before was found, wrapping round, so
        // a record in table order is read without scanning.
        const auto& object_ = object.template get_ref<const Json::object_t&>();
        const auto* members = object_.data();
        const size_t n = object_.size();
        size_t cursor = 0;
        for (const FieldDef<T>& f : m_fields) {
            const std::string_view key(f.key);
            const Json* value = nullptr;
            for (size_t step = 0; step < n; ++step) {
                size_t i = cursor + step;
                if (i >= n)
                    i -= n;
                if (std::string_view(members[i].first) == key) {
                    value = &members[i].second;
                    cursor = i + 1 < n ? i + 1 : 0;
                    break;
                }
            }
            f.read(rec, value);
        }
        return rec;
    }

    // A new object with the written keys in table order.
    Json write(const T& rec) const
    {
        Json out = Json::object();
        for (const FieldDef<T>& f : m_fields) {
            if (f.written)
                out[f.key] = f.write(rec);
        }
        return out;
    }

    // Read of one field by its name; an invalid QVariant for an unknown name.
    // Secret fields (passwords and the like) are not readable by name, so no
    // view or generic log can show them.
    QVariant get(const T& rec, QStringView name) const
    {
        for (const FieldDef<T>& f : m_fields) {
            if (f.kept && f.readable && f.name == name)
                return f.get(rec);
        }
        return {};
    }

    QVariantMap toVariantMap(const T& rec) const
    {
        QVariantMap m;
        for (const FieldDef<T>& f : m_fields) {
            if (f.kept && f.readable)
                m.insert(f.name, f.get(rec));
        }
        return m;
    }

    // The fields read by name, as indices into fields(), in table order
    // (fieldNames() gives their names in the same order).
    std::vector<int> readableFields() const
    {
        std::vector<int> out;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].kept && m_fields[i].readable)
                out.push_back(int(i));
        }
        return out;
    }

    QStringList fieldNames() const
    {
        QStringList names;
        for (const FieldDef<T>& f : m_fields) {
            if (f.kept && f.readable)
                names.append(f.name);
        }
        return names;
    }

    const std::vector<FieldDef<T>>& fields() const { return m_fields; }

private:
    std::vector<FieldDef<T>> m_fields;
};

// ---- readers, writers and parsers -------------------------------------------

template <Record T>
T read(const Json& object) { return T::schema().read(object); }

template <Record T>
Json write(const T& rec) { return T::schema().write(rec); }

template <Record T>
QVariant get(const T& rec, QStringView name) { return T::schema().get(rec, name); }

template <Record T>
QVariantMap toVariantMap(const T& rec) { return T::schema().toVariantMap(rec); }

// What the list and one-record parsers read: JSON text, or a value already
// decoded (an answer's "docs"), which is read where it is, neither copied nor
// written back to text. It only refers to its input: pass it, don't keep it.
class Source {
public:
    Source(std::string_view text) : m_text(text) {}
    Source(const char* text) : m_text(text) {}
    Source(const std::string& text) : m_text(text) {}
    Source(const QByteArray& text) : m_text(text.constData(), size_t(text.size())) {}
    Source(const Json& value) : m_value(&value) {}

    // The decoded value: the one given, or the text decoded into `holder`.
    const Json& decoded(Json& holder) const
    {
        if (m_value)
            return *m_value;
        holder = json::parse(m_text);
        return holder;
    }

private:
    std::string_view m_text;
    const Json* m_value = nullptr;
};

// List reader: the value must be an array of objects; one failing element
// fails the whole list.
template <Record T>
QList<T> readList(const Json& array)
{
    return Codec<QList<T>>::read(array, "list");
}

// One-record reader: the value must be an object.
template <Record T>
T readOne(const Json& object)
{
    if (!object.is_object())
        throw ReadError(std::string("expected an object, got ") + json::kindName(object));
    return T::schema().read(object);
}

// List parser: a JSON array of objects (text or decoded).
template <Record T>
QList<T> parseList(Source source)
{
    Json holder;
    return readList<T>(source.decoded(holder));
}

// One-record parser: a JSON object (text or decoded).
template <Record T>
T parseOne(Source source)
{
    Json holder;
    return readOne<T>(source.decoded(holder));
}

} // namespace rec

// Declares the members of a v2 record: the field table and fromMap.
#define QUELVO_RECORD(Type)                                                                                            \
    static const rec::Schema<Type>& schema();                                                                          \
    static Type fromMap(const json::Json& map) { return rec::read<Type>(map); }                                       \
    QVariant value(QStringView name) const { return rec::get(*this, name); }                                          \
    bool operator==(const Type&) const = default;

// A v2 record that is also written back with toMap.
#define QUELVO_RECORD_WRITABLE(Type)                                                                                   \
    QUELVO_RECORD(Type)                                                                                                \
    json::Json toMap() const { return rec::write(*this); }

// Declares the members of a v1 record: the field table, fromJson and toJson.
#define QUELVO_RECORD_V1(Type)                                                                                         \
    static const rec::Schema<Type>& schema();                                                                          \
    static Type fromJson(const json::Json& map) { return rec::read<Type>(map); }                                      \
    json::Json toJson() const { return rec::write(*this); }                                                            \
    QVariant value(QStringView name) const { return rec::get(*this, name); }                                          \
    bool operator==(const Type&) const = default;

namespace rec {
// The debug and log form of a record: its written map with secrets replaced.
template <Record T>
QString toLogString(const T& record) { return json::redactedText(T::schema().write(record)); }
} // namespace rec
