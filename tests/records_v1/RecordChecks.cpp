/*
 * Runs each rule on one Shape at a time, whose std::function members hide the record type so that
 * the same test bodies serve them all. A test loads the sample object through Shape::object(),
 * usually damages a copy and hands it to read, readWrite or a text parser. An empty function
 * switches off its part of a rule. The keys to drop or mistype come from the sample itself, so a
 * key missing there is not tried.
 */
#include "RecordChecks.h"

#include <QFile>

namespace recordtest {

// Throws when the file cannot be opened, so a wrong sample name fails the test instead of yielding
// empty text.
std::string fixtureText(const std::string& file)
{
    QFile f(QStringLiteral(QUELVO_TEST_FIXTURES "/v1/") + QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing sample document " + file);
    return f.readAll().toStdString();
}

Json fixture(const std::string& file)
{
    return json::parse(fixtureText(file));
}

std::string shapeName(const ::testing::TestParamInfo<Shape>& info)
{
    return info.param.name;
}

namespace {

// Values of the wrong kind for a key, by the kind of its sample value.
std::vector<Json> wrongKinds(const Json& sample)
{
    // An integer key refuses even a whole real: a sample 12 is tried as 1.0, "1" and false. A real
    // key takes integers, so none is listed for it.
    switch (sample.type()) {
    case Json::value_t::string: return {7, true, Json::array()};
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return {1.0, "1", false};
    case Json::value_t::number_float: return {"1.5", true};
    case Json::value_t::boolean: return {1, "true"};
    case Json::value_t::object: return {Json::array(), "x", 7};
    case Json::value_t::array: return {Json::object(), "x"};
    case Json::value_t::null: return {7, Json::array()}; // optional keys
    default: return {};
    }
}

// Works because Json keeps insertion order: keys a, b, c come out as c, b, a.
Json reversed(const Json& object)
{
    Json out = Json::object();
    std::vector<std::string> keys;
    for (auto& [k, v] : object.items())
        keys.push_back(k);
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
        out[*k] = object.at(*k);
    return out;
}

} // namespace

TEST_P(SharedRules, WritesBackTheDocumentInKeyOrder)
{
    const Shape& s = GetParam();
    const Json object = s.object();
    if (!s.readWrite) {
        EXPECT_NO_THROW(s.read(object));
        return;
    }
    // Compares text, not values, so key order and number form such as 300.0 count too.
    EXPECT_EQ(json::write(s.readWrite(object)), json::write(object));
    EXPECT_TRUE(s.rereadsEqual(object));
}

TEST_P(SharedRules, InputKeyOrderAndExtraKeysDoNotMatter)
{
    const Shape& s = GetParam();
    const Json object = s.object();
    Json other = reversed(object);
    other["zzUnlisted"] = Json{{"nested", {1, 2, 3}}};
    other["aUnlistedFlag"] = 1;
    if (!s.readWrite) {
        EXPECT_NO_THROW(s.read(other));
        return;
    }
    // The expected text comes from the untouched sample, so the two added keys must be dropped and
    // the order restored.
    EXPECT_EQ(json::write(s.readWrite(other)), json::write(object));
}

TEST_P(SharedRules, MissingOrNullRequiredKeyFails)
{
    const Shape& s = GetParam();
    const Json object = s.object();
    for (auto& [key, value] : object.items()) {
        const bool empty_ok = s.optional.count(key) || s.anyKind.count(key);
        Json absent = object;
        absent.erase(key);
        Json null = object;
        null[key] = nullptr;
        if (empty_ok) {
            EXPECT_NO_THROW(s.read(absent)) << "absent " << key;
            EXPECT_NO_THROW(s.read(null)) << "null " << key;
            if (s.readWrite) {
                // An optional key left out of the input still comes back, as an explicit null.
                const Json written = s.readWrite(absent);
                ASSERT_TRUE(written.contains(key)) << key;
                EXPECT_TRUE(written.at(key).is_null()) << key;
            }
        } else {
            EXPECT_THROW(s.read(absent), json::ReadError) << "absent " << key;
            EXPECT_THROW(s.read(null), json::ReadError) << "null " << key;
        }
    }
}

TEST_P(SharedRules, WrongKindFails)
{
    const Shape& s = GetParam();
    const Json object = s.object();
    for (auto& [key, value] : object.items()) {
        // Optional keys are not skipped: they may be absent, but not of the wrong kind.
        if (s.anyKind.count(key))
            continue;
        for (const Json& wrong : wrongKinds(value)) {
            Json bad = object;
            bad[key] = wrong;
            EXPECT_THROW(s.read(bad), json::ReadError) << key << " = " << wrong.dump();
        }
    }
}

TEST_P(SharedRules, BadDateTextFails)
{
    const Shape& s = GetParam();
    const Json object = s.object();
    for (const std::string& key : s.dates) {
        // A date key that is not in the sample would otherwise be tried as an extra key.
        ASSERT_TRUE(object.contains(key)) << key;
        // Day first, month 13, a word, and empty text, which does not count as absent.
        for (const char* text : {"05-03-2024", "2024-13-05", "yesterday", ""}) {
            Json bad = object;
            bad[key] = text;
            EXPECT_THROW(s.read(bad), json::ReadError) << key << " = " << text;
        }
    }
}

TEST_P(SharedRules, ParsersTakeTextOfTheirShape)
{
    const Shape& s = GetParam();
    if (s.listParser) {
        const Json list = fixture(s.file);
        ASSERT_TRUE(list.is_array());
        EXPECT_EQ(s.listParser(fixtureText(s.file)), qsizetype(list.size()));
        EXPECT_EQ(s.listParser("[]"), 0);
        EXPECT_THROW(s.listParser(json::write(list.at(0))), json::ReadError); // an object, not a list
        EXPECT_THROW(s.listParser("[1]"), json::ReadError);
        EXPECT_THROW(s.listParser("[{\"_id\": "), json::ReadError);

        // One element lacking a required key fails the whole list.
        Json bad = list;
        Json& last = bad.back();
        // Walks the untouched list while erasing from the copy, so the erase cannot invalidate the
        // loop.
        for (auto& [key, value] : list.back().items()) {
            if (!s.optional.count(key) && !s.anyKind.count(key)) {
                last.erase(key);
                break;
            }
        }
        EXPECT_THROW(s.listParser(json::write(bad)), json::ReadError);
    }
    if (s.oneParser) {
        // The parser gets the whole file, whatever the shape's pointer selects.
        const std::string text = fixtureText(s.file);
        EXPECT_NO_THROW(s.oneParser(text));
        EXPECT_THROW(s.oneParser("[" + text + "]"), json::ReadError);
        EXPECT_THROW(s.oneParser("not json"), json::ReadError);
    }
}

TEST_P(SharedRules, ListedFieldsReadByName)
{
    const Shape& s = GetParam();
    // Compares the record's value, the model's value and the model's role data with the sample.
    if (!s.byName.isEmpty())
        s.checkByName(s.object(), s.byName);
}

} // namespace recordtest
