/*
 * Checks the project's JSON layer on top of the JSON library: reading text, writing it, strict
 * typed reads, conversion to QVariant and the masking of secrets before a body is shown. Most
 * checks compare written text, because it reveals key order and number kinds together. Bad text, a
 * wrong kind and too deep nesting all have to surface as json::ReadError, so a caller has one
 * error type to handle.
 */
#include "json/Json.h"
#include "json/Redact.h"

#include <gtest/gtest.h>

using json::Json;

TEST(Json, ParseRejectsMalformedTextWithReadError)
{
    for (const char* bad : {"", "{", "[1,]", "{\"a\":}", "<html>oops</html>", "nul"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(json::parse(std::string_view(bad)), json::ReadError);
    }
}

TEST(Json, WriterKeepsKeyOrderAndRealFractions)
{
    // 250.0 must not shrink to 250, and the keys must stay as z, a, m, b instead of being sorted.
    const Json v = json::parse(std::string_view(R"({"z":1,"a":250.0,"m":[3,3.5],"b":null})"));
    EXPECT_EQ(json::write(v), R"({"z":1,"a":250.0,"m":[3,3.5],"b":null})");
}

TEST(Json, StrictReads)
{
    // "big" is 2 to the power of 64 minus 1, too large for a signed 64-bit number; it must be
    // refused and not wrap to -1.
    const Json v = json::parse(std::string_view(R"({"i":3,"f":3.0,"s":"3","b":true,"n":1,"big":18446744073709551615})"));
    EXPECT_EQ(json::readWhole(v["i"], "i"), 3);
    // The kind decides, not the value: 3.0 is refused as a whole number, while a whole 3 is
    // accepted as a real one further down.
    EXPECT_THROW(json::readWhole(v["f"], "f"), json::ReadError);
    EXPECT_THROW(json::readWhole(v["s"], "s"), json::ReadError);
    EXPECT_THROW(json::readWhole(v["big"], "big"), json::ReadError);
    EXPECT_DOUBLE_EQ(json::readReal(v["i"], "i"), 3.0);
    EXPECT_THROW(json::readReal(v["s"], "s"), json::ReadError);
    EXPECT_TRUE(json::readBool(v["b"], "b"));
    EXPECT_THROW(json::readBool(v["n"], "n"), json::ReadError);
    EXPECT_THROW(json::readText(v["i"], "i"), json::ReadError);
    // Catches the error by hand to compare its message, which names the field by the second
    // argument and not by the key that was read.
    try {
        json::readText(v["i"], "regNo");
        FAIL();
    } catch (const json::ReadError& e) {
        EXPECT_STREQ(e.what(), "\"regNo\": expected text, got whole number");
    }
}

TEST(Json, VariantRoundTripKeepsKinds)
{
    const Json v = json::parse(std::string_view(R"({"a":[1,2.5,"x",true,null],"o":{"k":"v"}})"));
    const QVariant q = json::toVariant(v);
    // Whole numbers must become 64-bit integers; as a double, the 1 would come back as 1.0 and the
    // round trip would differ.
    EXPECT_EQ(q.toMap().value("a").toList().at(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(json::fromVariant(q), v);
}

TEST(Redact, SecretsReplacedAtAnyDepth)
{
    // The list useForPassword names "pin" as a further secret key, in addition to the keys that
    // are recognised as secret by themselves.
    const Json body = json::parse(std::string_view(R"({
        "useForPassword": ["pin"],
        "loginId": "front-desk",
        "loginPassword": "hunter2",
        "useData": {"staffPassword": "a", "nested": [{"memberPassword": "b", "PIN": "c", "pin": "d"}]},
        "accessToken": "t", "otpCode": "1234", "clientSecret": "s", "passwd": "p",
        "name": "Asha"
    })"));
    const std::string out = json::write(json::redacted(body));
    // One-letter secrets are searched with their quotes, since a bare letter would also be found
    // inside keys and other values.
    for (const char* secret : {"hunter2", "\"a\"", "\"b\"", "\"d\"", "\"t\"", "1234", "\"s\"", "\"p\""})
        EXPECT_EQ(out.find(secret), std::string::npos) << secret << " in " << out;
    EXPECT_NE(out.find("front-desk"), std::string::npos);
    EXPECT_NE(out.find("Asha"), std::string::npos);
    // Named keys are matched exactly; "PIN" is not "pin".
    EXPECT_NE(out.find("\"c\""), std::string::npos);
}

// The reader builds the value the JSON library's own reader builds: key order,
// a repeated key (first place, last value), number kinds, wherever a large
// member sits among the others.
TEST(Json, ParseBuildsTheLibrarysValueWhateverTheKeyOrder)
{
    // The library's own parse and dump give the expected text. For the repeated key that is
    // {"a":{"c":3},"b":2}.
    for (const char* text : {
             R"({"data":{"docs":[{"a":1},{"b":[2,3.0]}],"hasNextPage":true,"nextPage":2},"message":"m"})",
             R"({"message":"m","data":{"hasNextPage":false,"nextPage":null,"docs":[{"z":{"y":{}}}]}})",
             R"({"a":1,"b":2,"a":{"c":3}})",
             R"([[[]],{},[{}],"",-0,3,3.0,1e2,18446744073709551615,-9223372036854775808,true,false,null])",
             R"("caf\u00e9 \ud83d\ude00 \"q\"")",
             R"({"":{"":[]}})",
             "  7  ",
         }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(json::write(json::parse(std::string_view(text))), Json::parse(text).dump());
    }
    // A complete value followed by more text is refused as well, not read up to its end.
    for (const char* bad : {R"({"a":1} x)", "[1] [2]", R"({"a":1,})", R"({"a" 1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(json::parse(std::string_view(bad)), json::ReadError);
    }
}

// JSON read from a text field (a rich-text document, a stored file) is
// bounded like an answer: copying or writing a decoded value recurses once
// per level, so the reader refuses what nests deeper than kMaxDepth.
TEST(Json, ParseRefusesNestingDeeperThanTheLimit)
{
    const auto lists = [](int levels) { return std::string(size_t(levels), '[') + std::string(size_t(levels), ']'); };
    // The limit itself is still accepted and one level more is refused. A million levels shows
    // that the refusal comes before deep recursion could exhaust the stack.
    EXPECT_EQ(json::write(json::parse(std::string_view(lists(json::kMaxDepth)))), lists(json::kMaxDepth));
    for (const int levels : {json::kMaxDepth + 1, 1000000})
        EXPECT_THROW(json::parse(std::string_view(lists(levels))), json::ReadError) << levels;
    // Objects count towards the depth like lists do. The text is well formed, with 60000 openings
    // and closings, so only its depth can be the reason for the refusal.
    std::string objects;
    for (int i = 0; i < 60000; ++i)
        objects += R"({"a":)";
    objects += "1" + std::string(60000, '}');
    EXPECT_THROW(json::parse(std::string_view(objects)), json::ReadError);
}
