/*
 * Checks a record parser against a table of its keys by changing a fixture in one place at a time
 * and reading it again. checkKeyContract loads the fixture into a Runner, whose run method reads
 * it unchanged to get a baseline, then visits each shape and hands its keys to checkKey. Changes
 * are made on copies, so the loaded document and the baseline stay valid for the whole run.
 * Results are compared as QVariant maps found by path, while failures must be json::ReadError with
 * the key's name in the text. Checks on the whole text come last.
 */
#include "RecordContract.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>
#include <variant>

namespace contract {

using json::Json;

// Moves shapes written relative to a nested record to where that record sits. With base
// "/memberId", a shape at "/patientCategory" ends up at "/memberId/patientCategory", and one at ""
// ends up at "/memberId".
std::vector<Shape> under(const std::string& base, std::vector<Shape> shapes)
{
    for (Shape& s : shapes)
        s.where = base + s.where;
    return shapes;
}

// The left list is taken by value and extended, so neither operand of the caller is altered.
std::vector<Shape> operator+(std::vector<Shape> a, const std::vector<Shape>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Throws when the file cannot be opened. Returning empty text instead would look like a parser
// fault in the test that asked for it.
std::string fixtureText(const std::string& name)
{
    QFile f(QStringLiteral(QUELVO_TEST_FIXTURES "/v2/") + QString::fromStdString(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name);
    return f.readAll().toStdString();
}

Json loadFixture(const std::string& name)
{
    return json::parse(fixtureText(name));
}

std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

std::vector<std::string> keysOf(const Shape& shape)
{
    std::vector<std::string> keys;
    for (const Key& k : shape.keys)
        keys.emplace_back(k.key);
    return keys;
}

// Leaves out keys that are validated on reading but not stored in the record; run compares this
// list with the fields actually present.
std::vector<std::string> keptKeysOf(const Shape& shape)
{
    std::vector<std::string> keys;
    for (const Key& k : shape.keys) {
        if (k.kept)
            keys.emplace_back(k.key);
    }
    return keys;
}

// Follows a JSON pointer through the record's variant form instead of the JSON. For
// "/patientCategory/_id" it takes "patientCategory", then "_id" looked up as "id". A step that
// does not exist gives an invalid variant, which differs from a field that is present but null;
// checkKey depends on that difference. where must be empty or start with a slash.
QVariant at(const QVariant& root, const std::string& where)
{
    QVariant v = root;
    size_t pos = 0;
    while (pos < where.size()) {
        const size_t start = pos + 1; // skip '/'
        size_t end = where.find('/', start);
        if (end == std::string::npos)
            end = where.size();
        std::string token = where.substr(start, end - start);
        if (token == "_id")
            token = "id";
        if (v.typeId() == QMetaType::QVariantMap) {
            const QVariantMap m = v.toMap();
            const auto it = m.constFind(QString::fromStdString(token));
            if (it == m.cend())
                return {};
            v = *it;
        } else if (v.typeId() == QMetaType::QVariantList) {
            const QVariantList l = v.toList();
            // Inside a list the token has to be an index; std::stoi throws on anything that does
            // not begin with a number.
            const int i = std::stoi(token);
            if (i < 0 || i >= l.size())
                return {};
            v = l.at(i);
        } else {
            return {};
        }
        pos = end;
    }
    return v;
}

namespace {

// Values of the wrong kind for each kind; each must fail the read.
std::vector<Json> wrongValues(Kind kind)
{
    // Null is not in this table because optional kinds accept it; checkKey tests it separately.
    switch (kind) {
    case Kind::Text:
    case Kind::OptText:
    case Kind::DefaultText: return {7, true, Json::object()};
    // 3.0 must fail here, while a real field accepts the integer 3. Widening is allowed in one
    // direction only.
    case Kind::Whole: return {3.0, "7", false};
    case Kind::Real: return {"3", true};
    case Kind::Bool: return {1, "true"};
    // Covers a day-first date, empty text and a number made of the date's digits. None of them may
    // be guessed into a date.
    case Kind::Date: return {"05-03-2024", "", 20240305};
    case Kind::Record:
    case Kind::OptRecord: return {"x", Json::array()};
    // The second value is a proper array with one element that is not an object, so elements have
    // to be checked as well as the container.
    case Kind::Records: return {Json::object(), Json::array({"x"})};
    case Kind::Texts: return {"a", Json::array({"a", 1})};
    // Elements may be of any kind, so only something other than an array is wrong.
    case Kind::Values: return {Json::object(), "a"};
    case Kind::Map: return {Json::array(), "a"};
    // One fraction among whole numbers, as in [1, 37.5], must fail the list rather than be
    // rounded.
    case Kind::Wholes: return {Json::array({1, 37.5}), Json::array({"1"}), Json::object()};
    }
    return {};
}

// Kinds for which an empty array is a valid value; checkKey tries one on each of them.
bool isList(Kind kind)
{
    return kind == Kind::Records || kind == Kind::Texts || kind == Kind::Values || kind == Kind::Wholes;
}

// Holds the state of one check. file is a reference, so the FileCase must outlive the Runner, as
// it does in checkKeyContract.
struct Runner {
    const FileCase& file;
    Json doc;
    size_t elementIndex = 0; // for a list: the last element, so that one bad element fails the list
    QVariantMap base;        // the target record as the fixture reads

    // Uses EXPECT because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor.
    explicit Runner(const FileCase& f) : file(f), doc(loadFixture(f.fixture))
    {
        if (file.isList) {
            EXPECT_TRUE(doc.is_array()) << file.fixture;
            EXPECT_GE(doc.size(), 2u) << file.fixture << ": a list fixture needs two elements";
            elementIndex = doc.size() - 1;
        }
    }

    // Gives the record under test: the last list element, or the document itself for a one-record
    // parser. Shape paths are relative to this record, not to the file.
    Json& element(Json& d) { return file.isList ? d[elementIndex] : d; }

    // Reads the mutated document; the error text, or the target record's map.
    std::variant<std::string, QVariantMap> read(const Json& d)
    {
        try {
            // The parser takes text, so the changed document is serialized first. Exceptions other
            // than ReadError are not caught and fail the test.
            const QList<QVariantMap> recs = file.read(json::write(d));
            const size_t want = file.isList ? d.size() : 1;
            EXPECT_EQ(size_t(recs.size()), want) << file.fixture;
            if (recs.isEmpty())
                return std::string("no record");
            return recs.at(qsizetype(file.isList ? elementIndex : 0));
        } catch (const json::ReadError& e) {
            return std::string(e.what());
        }
    }

    // Applies the change to a copy. Without this, an erased key would still be missing when the
    // next key is checked.
    Json mutated(const std::function<void(Json&)>& change)
    {
        Json d = doc;
        change(element(d));
        return d;
    }

    // A failed read is not enough: the message must contain the key. Otherwise a failure caused by
    // something else could pass as the expected one.
    void expectFails(const Json& d, const std::string& key, const std::string& what)
    {
        const auto r = read(d);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << file.fixture << ": " << what << " should fail the read";
        EXPECT_NE(std::get<std::string>(r).find(key), std::string::npos)
            << file.fixture << ": " << what << ": the error should name the key, got: " << std::get<std::string>(r);
    }

    // Returns nothing on failure, after recording it, so callers can skip their value checks.
    // ASSERT is not an option here because it needs a void function.
    std::optional<QVariantMap> expectReads(const Json& d, const std::string& what)
    {
        auto r = read(d);
        if (std::holds_alternative<std::string>(r)) {
            ADD_FAILURE() << file.fixture << ": " << what << " should read, got: " << std::get<std::string>(r);
            return std::nullopt;
        }
        return std::get<QVariantMap>(r);
    }

    void run()
    {
        const auto read = expectReads(doc, "the fixture");
        if (!read)
            return;
        base = *read;

        for (const Shape& shape : file.shapes) {
            const Json::json_pointer place(shape.where);
            // A missing place ends the whole run, since the later lookups through this pointer
            // would have nothing to work on.
            ASSERT_TRUE(element(doc).contains(place)) << file.fixture << ": no " << shape.where;
            if (shape.held) {
                // The kept keys, and only those, are fields of the record (the
                // document id under `id`).
                const QVariant held = at(base, shape.where);
                // A shape that is not held is validated on reading but has no counterpart in the
                // record, so its fields are not compared.
                ASSERT_EQ(held.typeId(), QMetaType::QVariantMap) << file.fixture << shape.where;
                QStringList names = held.toMap().keys();
                QStringList want;
                for (const std::string& k : keptKeysOf(shape))
                    want << (k == "_id" ? QStringLiteral("id") : QString::fromStdString(k));
                // Both lists are sorted because only the set of names matters, not the order in
                // which the table lists them.
                names.sort();
                want.sort();
                EXPECT_EQ(names, want) << file.fixture << ": fields at \"" << shape.where << "\"";
            }

            // A key the record does not list changes nothing.
            const Json extra = mutated([&](Json& e) { e[place]["unlistedKey"] = Json::array({1, "x"}); });
            if (const auto r = expectReads(extra, shape.where + " with an extra key")) {
                EXPECT_EQ(*r, base) << file.fixture << shape.where;
            }

            for (const Key& k : shape.keys)
                checkKey(shape, k);
        }
    }

    // A fatal assertion here leaves only this method, so run goes on with the next key.
    void checkKey(const Shape& shape, const Key& k)
    {
        const std::string path = shape.where + "/" + k.key;
        const Json::json_pointer ptr(path);
        const Json::json_pointer place(shape.where);
        const std::string what = "\"" + path + "\"";
        ASSERT_TRUE(element(doc).contains(ptr)) << file.fixture << ": the fixture lacks " << what;

        // Absent and null are tested separately, as a reader could easily accept one and refuse
        // the other. They must behave alike: both read for optional kinds, both fail for required
        // ones.
        const Json absent = mutated([&](Json& e) { e[place].erase(k.key); });
        const Json null = mutated([&](Json& e) { e[ptr] = nullptr; });
        const bool optional = k.kind == Kind::OptText || k.kind == Kind::OptRecord || k.kind == Kind::DefaultText;

        const auto fieldOf = [&](const QVariantMap& rec) { return at(rec, path); };
        if (optional) {
            for (const auto& [d, how] : {std::pair{absent, " absent"}, std::pair{null, " null"}}) {
                const auto r = expectReads(d, what + how);
                // The read itself is checked in every case; the value is looked up only if the
                // record stores it.
                if (!r || !k.kept || !shape.held)
                    continue;
                const QVariant v = fieldOf(*r);
                // DefaultText replaces a missing value with the shape's default. The other
                // optional kinds must keep a field that is valid but null, so that the name is
                // still found in the map.
                if (k.kind == Kind::DefaultText)
                    EXPECT_EQ(v.toString(), QString::fromUtf8(shape.defaultText)) << file.fixture << what << how;
                else
                    EXPECT_TRUE(v.isValid() && v.isNull()) << file.fixture << what << how << ": should hold no value";
            }
        } else {
            expectFails(absent, k.key, what + " absent");
            expectFails(null, k.key, what + " null");
        }

        // Applies to optional kinds too: a key may be left out, but a value of the wrong kind is
        // never read as no value.
        for (const Json& bad : wrongValues(k.kind)) {
            const Json d = mutated([&](Json& e) { e[ptr] = bad; });
            expectFails(d, k.key, what + " holding " + bad.dump());
        }

        // Kinds that convert or accept a boundary value.
        if (k.kind == Kind::Real) {
            const Json d = mutated([&](Json& e) { e[ptr] = 3; });
            if (const auto r = expectReads(d, what + " holding 3"); r && k.kept && shape.held) {
                const QVariant v = fieldOf(*r);
                // The type is checked besides the value, because an integer variant holding 3
                // would also convert to 3.0.
                EXPECT_EQ(v.typeId(), QMetaType::Double) << file.fixture << what;
                EXPECT_EQ(v.toDouble(), 3.0) << file.fixture << what;
            }
        }
        if (isList(k.kind)) {
            const Json d = mutated([&](Json& e) { e[ptr] = Json::array(); });
            if (const auto r = expectReads(d, what + " empty"); r && k.kept && shape.held) {
                const QVariant v = fieldOf(*r);
                // canConvert also accepts other list types, such as QStringList, which a
                // comparison of type ids would reject.
                EXPECT_TRUE(v.canConvert<QVariantList>() && v.toList().isEmpty()) << file.fixture << what;
            }
        }
        if (k.kind == Kind::Map) {
            const Json d = mutated([&](Json& e) { e[ptr] = Json::object(); });
            if (const auto r = expectReads(d, what + " empty"); r && k.kept && shape.held) {
                EXPECT_TRUE(fieldOf(*r).toMap().isEmpty()) << file.fixture << what;
            }
        }

        // The value is offered under its name when kept, and not at all otherwise.
        if (shape.held) {
            // Uses the unchanged baseline, where a kept field must be valid even if null. A key
            // that is only checked must give an invalid variant, so storing it by accident is
            // caught.
            EXPECT_EQ(fieldOf(base).isValid(), k.kept) << file.fixture << what << (k.kept ? ": not readable by name" : ": checked only, but kept");
        }
    }
};

} // namespace

// Entry point for one parser. The per-key checks change parts of a valid document; what follows
// tests the outermost form of the text.
void checkKeyContract(const FileCase& file)
{
    Runner runner(file);
    runner.run();

    // The whole text: lists need an array, one-record parsers an object.
    const auto fails = [&](std::string_view text) {
        try {
            file.read(text);
            return false;
        } catch (const json::ReadError&) {
            return true;
        }
    };
    if (file.isList) {
        // No records is a valid answer for a list and must not be reported as an error.
        EXPECT_TRUE(file.read("[]").isEmpty()) << file.fixture;
        // A single record is not treated as a list of one, and "[1]" shows that elements which are
        // not objects are refused.
        EXPECT_TRUE(fails(json::write(runner.doc[0]))) << file.fixture << ": an object given to a list parser";
        EXPECT_TRUE(fails("[1]")) << file.fixture;
    } else {
        // The reverse case: an array holding exactly one valid record is not unwrapped.
        EXPECT_TRUE(fails(json::write(Json::array({runner.doc})))) << file.fixture << ": an array given to a one-record parser";
    }
    // Text cut off in the middle must also end in ReadError, so callers need only one handler for
    // bad syntax and bad content.
    EXPECT_TRUE(fails("{\"broken\": ")) << file.fixture << ": text that is not JSON";
}

} // namespace contract
