#pragma once
// Table-driven checks that every v1 record shape goes through: the sample
// document reads and writes back unchanged (values and key order), reads the
// same whatever the input's key order or extra keys, and fails on each
// missing, null or wrongly kinded required key and on bad date text.
#include "json/Record.h"
#include "json/RecordListModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>

namespace recordtest {

using json::Json;

// The text and the decoded value of a sample document under tests/fixtures/v1.
std::string fixtureText(const std::string& file);
Json fixture(const std::string& file);

struct Shape {
    std::string name;    // test name suffix
    std::string file;    // sample document
    std::string pointer; // JSON pointer to the object read by this shape
    std::set<std::string> optional; // absent or null give an empty field
    std::set<std::string> anyKind;  // any JSON value is held
    std::set<std::string> dates;    // date-time keys
    QStringList byName;             // fields that screens read by name

    std::function<void(const Json&)> read;
    std::function<Json(const Json&)> readWrite; // empty: the record is never written
    std::function<bool(const Json&)> rereadsEqual;
    std::function<void(const Json&, const QStringList&)> checkByName;
    std::function<qsizetype(std::string_view)> listParser; // empty: none
    std::function<void(std::string_view)> oneParser;        // empty: none

    Json object() const { return fixture(file).at(Json::json_pointer(pointer)); }
};

// The field's JSON key ("id" is held under "_id").
inline std::string keyOf(const QString& field)
{
    return field == QLatin1String("id") ? std::string("_id") : field.toStdString();
}

template <class T>
void checkReadsByName(const T& record, const Json& object, const QStringList& names)
{
    RecordListModel model;
    model.setRecords(QList<T>{record});
    const auto roles = model.roleNames();
    for (const QString& name : names) {
        const QVariant expected = json::toVariant(object.at(keyOf(name)));
        EXPECT_EQ(record.value(name), expected) << name.toStdString();
        EXPECT_EQ(model.value(0, name), expected) << name.toStdString();
        const int role = roles.key(name.toUtf8(), -1);
        ASSERT_NE(role, -1) << "no role " << name.toStdString();
        EXPECT_EQ(model.data(model.index(0), role), expected) << name.toStdString();
    }
}

// A v1 record read with fromJson and written with toJson.
template <class T>
Shape v1Shape(std::string name, std::string file, std::string pointer, std::set<std::string> optional = {},
              std::set<std::string> dates = {"createdAt", "updatedAt"}, std::set<std::string> anyKind = {})
{
    Shape s{std::move(name), std::move(file), std::move(pointer), std::move(optional), std::move(anyKind),
            std::move(dates), {}, {}, {}, {}, {}, {}, {}};
    s.read = [](const Json& o) { (void)T::fromJson(o); };
    s.readWrite = [](const Json& o) { return T::fromJson(o).toJson(); };
    s.rereadsEqual = [](const Json& o) {
        const T first = T::fromJson(o);
        return T::fromJson(first.toJson()) == first;
    };
    s.checkByName = [](const Json& o, const QStringList& names) { checkReadsByName(T::fromJson(o), o, names); };
    return s;
}

// A record that is only read (fromMap) and never written back.
template <class T>
Shape readOnlyShape(std::string name, std::string file, std::string pointer, std::set<std::string> dates)
{
    Shape s{std::move(name), std::move(file), std::move(pointer), {}, {}, std::move(dates), {}, {}, {}, {}, {}, {}, {}};
    s.read = [](const Json& o) { (void)T::fromMap(o); };
    s.checkByName = [](const Json& o, const QStringList& names) { checkReadsByName(T::fromMap(o), o, names); };
    return s;
}

template <class Fn>
Shape withListParser(Shape s, Fn parser)
{
    s.listParser = [parser](std::string_view text) { return qsizetype(parser(text).size()); };
    return s;
}

template <class Fn>
Shape withOneParser(Shape s, Fn parser)
{
    s.oneParser = [parser](std::string_view text) { (void)parser(text); };
    return s;
}

inline Shape withByName(Shape s, QStringList names)
{
    s.byName = std::move(names);
    return s;
}

inline void PrintTo(const Shape& shape, std::ostream* os)
{
    *os << shape.name << " (" << shape.file << shape.pointer << ")";
}

class SharedRules : public ::testing::TestWithParam<Shape> {};

std::string shapeName(const ::testing::TestParamInfo<Shape>& info);

} // namespace recordtest

// Failure output of records in their log form (secrets filtered).
namespace v1 {
template <rec::Record T>
void PrintTo(const T& record, std::ostream* os)
{
    *os << rec::toLogString(record).toStdString();
}
} // namespace v1
