/*
 * Builds JSON Web Tokens from plain text and checks what the jwt functions read from them. claims
 * takes a token apart and gives its payload as JSON, or nothing if the token is malformed; the
 * typed readers then pick single values and give nothing for an absent claim or one of another
 * kind. The signatures here are fixed or empty text, so the tests cover the reading of claims and
 * not their verification.
 */
#include "jwt/Jwt.h"

#include <gtest/gtest.h>

using json::Json;

namespace {
// Encodes one part as base64url without padding: "{}" becomes "e30" rather than "e30=".
QString part(const QByteArray& text)
{
    return QString::fromLatin1(text.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString token(const QByteArray& payload, const QByteArray& header = R"({"alg":"HS256","typ":"JWT"})")
{
    return part(header) + u'.' + part(payload) + QStringLiteral(".c2lnbmF0dXJl");
}
} // namespace

TEST(Jwt, ReadsTheClaimsOfAToken)
{
    // Characters that base64url writes as '-' and '_' ("?>" and "~~") and no padding.
    const QByteArray payload =
        R"({"_id":"64f0a1","newDbName":"clinic_7","isV2":true,"iat":1717000000,"note":"?>~~","score":2.5})";
    const auto c = jwt::claims(token(payload));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, Json::parse(payload.toStdString()));
    EXPECT_EQ(jwt::textClaim(*c, "_id"), QStringLiteral("64f0a1"));
    EXPECT_EQ(jwt::textClaim(*c, "note"), QStringLiteral("?>~~"));
    EXPECT_EQ(jwt::boolClaim(*c, "isV2"), true);
    EXPECT_EQ(jwt::numberClaim(*c, "score"), 2.5);
    EXPECT_EQ(jwt::issuedAt(*c), 1717000000);
    EXPECT_EQ(jwt::issueTime(*c), QDateTime::fromSecsSinceEpoch(1717000000, Qt::UTC));

    // Absent claims and claims of another kind read as nothing.
    EXPECT_EQ(jwt::boolClaim(*c, "missing"), std::nullopt);
    EXPECT_EQ(jwt::boolClaim(*c, "_id"), std::nullopt);
    // A number is not turned into text, just as text is not turned into a number.
    EXPECT_EQ(jwt::textClaim(*c, "iat"), std::nullopt);
    // 2.5 can be read as a number but not as a whole one.
    EXPECT_EQ(jwt::wholeClaim(*c, "score"), std::nullopt);
}

TEST(Jwt, IssueTimeAcceptsAWholeRealAndNothingElse)
{
    // Written as a real but whole in value, so it counts.
    EXPECT_EQ(jwt::issuedAt(Json::parse(R"({"iat":1717000000.0})")), 1717000000);
    EXPECT_EQ(jwt::issuedAt(Json::parse(R"({"iat":"1717000000"})")), std::nullopt);
    EXPECT_EQ(jwt::issuedAt(Json::parse(R"({})")), std::nullopt);
    EXPECT_EQ(jwt::issueTime(Json::parse(R"({"iat":1.5})")), std::nullopt);
    EXPECT_EQ(jwt::issuedAt(Json::array()), std::nullopt);
}

TEST(Jwt, PaddedPayloadIsAccepted)
{
    // The 7 bytes of {"a":1} encode to 10 characters and "==". The last dot leaves an empty
    // signature, which still makes three parts.
    const QString padded = part("{}") + u'.'
        + QString::fromLatin1(QByteArray(R"({"a":1})").toBase64(QByteArray::Base64UrlEncoding)) + u'.';
    EXPECT_EQ(jwt::claims(padded), Json::parse(R"({"a":1})"));
}

TEST(Jwt, MalformedTokensGiveNoClaims)
{
    // A valid header, so each case that uses it fails because of what follows.
    const QString h = part(R"({"alg":"HS256"})");
    const QString cases[] = {
        QString(),
        QStringLiteral("not a token"),
        h + QStringLiteral(".") + part(R"({"a":1})"),                                    // two parts
        h + QStringLiteral(".") + part(R"({"a":1})") + QStringLiteral(".sig.extra"),     // four parts
        h + QStringLiteral("..sig"),                                                     // empty payload
        h + QStringLiteral(".e30*.sig"),                                                 // not base64
        h + QStringLiteral(".e3+0.sig"),                                                 // standard, not url alphabet
        h + QStringLiteral(".") + part("not json") + QStringLiteral(".sig"),
        h + QStringLiteral(".") + part("[1,2]") + QStringLiteral(".sig"),                // not an object
        h + QStringLiteral(".") + part("\"text\"") + QStringLiteral(".sig"),
        h + QStringLiteral(".") + part(QByteArray("\xff\xfe\x00", 3)) + QStringLiteral(".sig"),
    };
    for (const QString& t : cases)
        EXPECT_EQ(jwt::claims(t), std::nullopt) << t.toStdString();
}
