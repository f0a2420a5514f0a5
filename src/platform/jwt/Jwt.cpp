/*
 * Splits a dot-separated token, decodes its middle part into a JSON object and reads single claims
 * from that object by key. Callers decode once with claims() and pass the result to the readers,
 * which share one look-up. An absent claim and one of the wrong kind end the same way, as an empty
 * optional.
 */
#include "jwt/Jwt.h"

#include <QByteArray>
#include <cmath>

namespace jwt {

std::optional<json::Json> claims(const QString& token)
{
    // split() keeps empty parts, so "a..b" still counts as three; hence the separate test for an
    // empty payload.
    const QList<QStringView> parts = QStringView(token).trimmed().split(u'.');
    if (parts.size() != 3 || parts[1].isEmpty())
        return std::nullopt;
    // The abort flag makes a stray character fail the decoding; without it such characters are
    // skipped.
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    try {
        json::Json payload = json::parse(*decoded);
        if (payload.is_object())
            return payload;
    } catch (const json::ReadError&) {
    }
    return std::nullopt;
}

namespace {
const json::Json* find(const json::Json& claims, std::string_view key)
{
    // A claims value that is not an object, such as null or an array, reads as having no claims.
    return claims.is_object() ? json::member(claims, key) : nullptr;
}
} // namespace

std::optional<QString> textClaim(const json::Json& claims, std::string_view key)
{
    const json::Json* v = find(claims, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return json::toQString(v->get<std::string>());
}

std::optional<bool> boolClaim(const json::Json& claims, std::string_view key)
{
    const json::Json* v = find(claims, key);
    if (!v || !v->is_boolean())
        return std::nullopt;
    return v->get<bool>();
}

std::optional<double> numberClaim(const json::Json& claims, std::string_view key)
{
    const json::Json* v = find(claims, key);
    if (!v || !v->is_number())
        return std::nullopt;
    return v->get<double>();
}

std::optional<qint64> wholeClaim(const json::Json& claims, std::string_view key)
{
    const json::Json* v = find(claims, key);
    if (!v || !v->is_number())
        return std::nullopt;
    // Integers skip the double path, which would lose digits past 2^53.
    if (v->is_number_integer())
        return v->get<qint64>();
    const double d = v->get<double>();
    // The bound lies just below 2^53, so an accepted real converts exactly: 1.5 fails the trunc
    // test, 1e16 the bound.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9.0e15)
        return std::nullopt;
    return qint64(d);
}

std::optional<qint64> issuedAt(const json::Json& claims)
{
    return wholeClaim(claims, "iat");
}

std::optional<QDateTime> issueTime(const json::Json& claims)
{
    const auto seconds = issuedAt(claims);
    if (!seconds)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

} // namespace jwt
