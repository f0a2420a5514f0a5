#pragma once
// Reads the claims of a JSON web token. The signature is not checked: the
// client only reads what the service put in its own token.
#include "json/Json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace jwt {

// The payload of `token` as a JSON object; nothing when the text is not a
// token (not three dot-separated parts, a payload that is not base64url, not
// JSON, or not an object).
std::optional<json::Json> claims(const QString& token);

// One claim of a claims object; nothing when absent or of another JSON kind.
std::optional<QString> textClaim(const json::Json& claims, std::string_view key);
std::optional<bool> boolClaim(const json::Json& claims, std::string_view key);
std::optional<double> numberClaim(const json::Json& claims, std::string_view key);
// A whole number; a real with a fraction gives nothing, 5.0 gives 5.
std::optional<qint64> wholeClaim(const json::Json& claims, std::string_view key);

// The issue time "iat", in seconds since 1970, and as a UTC time.
std::optional<qint64> issuedAt(const json::Json& claims);
std::optional<QDateTime> issueTime(const json::Json& claims);

} // namespace jwt
