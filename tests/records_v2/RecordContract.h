#pragma once
// The key contract of a record file, checked against its fixture document:
// each record's keys are listed once with their kind (as the service sends
// them), and one run checks for every key what absence, null, wrong kinds and
// an extra key do to the read, and whether the value is kept under its name.
#include "json/Record.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace contract {

enum class Kind {
    Text,
    OptText,
    DefaultText, // optional text with a default: absent or null reads as the default
    Whole,
    Real,
    Bool,
    Date,
    Record,
    OptRecord,
    Records,
    Texts,
    Values,
    Map,
    Wholes,
};

struct Key {
    const char* key;
    Kind kind;
    bool kept = true;
};
inline Key kept(const char* key, Kind kind) { return {key, kind, true}; }
inline Key checked(const char* key, Kind kind) { return {key, kind, false}; }

// The keys of one record at a place inside a fixture element ("" is the
// element itself, "/patientId/contact" a nested record, "/medicines/0" the
// first of a list). `held` is false for a record that is checked, not kept.
struct Shape {
    std::string where;
    std::vector<Key> keys;
    bool held = true;
    const char* defaultText = nullptr; // what DefaultText keys read when absent
};

// Prefixes every shape's place with `base` (a repeated shape embedded elsewhere).
std::vector<Shape> under(const std::string& base, std::vector<Shape> shapes);
std::vector<Shape> operator+(std::vector<Shape> a, const std::vector<Shape>& b);

// A parser seen through the records' field maps; throws json::ReadError.
using Reader = std::function<QList<QVariantMap>(std::string_view)>;

template <class T>
Reader listReader(QList<T> (*parse)(rec::Source))
{
    return [parse](std::string_view text) {
        QList<QVariantMap> out;
        for (const T& r : parse(text))
            out.append(rec::toVariantMap(r));
        return out;
    };
}

template <class T>
Reader oneReader(T (*parse)(rec::Source))
{
    return [parse](std::string_view text) { return QList<QVariantMap>{rec::toVariantMap(parse(text))}; };
}

struct FileCase {
    std::string fixture; // file name under the fixtures' v2 folder
    bool isList = true;  // list parser, or one-record parser
    Reader read;
    std::vector<Shape> shapes;
};

json::Json loadFixture(const std::string& name);
std::string fixtureText(const std::string& name);

// Runs every check of the contract (as gtest expectations).
void checkKeyContract(const FileCase& file);

// The field map at a place of a read record ("_id" names the field `id`);
// an invalid QVariant when the place does not exist.
QVariant at(const QVariant& root, const std::string& where);

// The keys of a written object, in order.
std::vector<std::string> keysOf(const json::Json& object);
std::vector<std::string> keysOf(const Shape& shape); // all keys of the shape
std::vector<std::string> keptKeysOf(const Shape& shape);

} // namespace contract
