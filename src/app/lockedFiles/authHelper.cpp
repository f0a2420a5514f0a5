/*
 * Reads the session token from storage and answers questions about it from its claims. Nothing is
 * cached, so each call sees the token as stored at that moment. The claim readers go through
 * decodeToken and pass its TokenError on to the caller.
 */
#include "lockedFiles/authHelper.h"

#include "jwt/Jwt.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"

#include <QDateTime>

namespace {

const QString tokenKey = QStringLiteral("token");

std::optional<QString> storedToken()
{
    return StorageHelper::readText(tokenKey);
}

} // namespace

bool AuthHelper::isLoggedIn()
{
    const auto token = storedToken();
    return token && !token->isEmpty();
}

QString AuthHelper::getAuthToken()
{
    const auto token = storedToken();
    // Only a missing token ends the session here; a stored but empty one is returned as it is,
    // though isLoggedIn counts it as signed out.
    if (!token) {
        commonUtils::localLogoutAction(QStringLiteral("Login Session Expired"));
        return {};
    }
    return *token;
}

json::Json AuthHelper::decodeToken()
{
    const auto token = storedToken();
    if (!token || token->isEmpty())
        throw TokenError("No session token is stored");
    auto claims = jwt::claims(*token);
    if (!claims)
        throw TokenError("The stored session token cannot be read");
    return std::move(*claims);
}

qint64 AuthHelper::tokenCreation()
{
    const auto iat = jwt::issuedAt(decodeToken());
    if (!iat)
        throw TokenError("The session token has no issue time");
    return *iat;
}

qint64 AuthHelper::tokenAgeDays()
{
    const qint64 seconds = QDateTime::currentSecsSinceEpoch() - tokenCreation();
    // Integer division drops the part day: 30 days and 23 hours give 30, which tokenAge still
    // accepts; 31 full days end the session.
    return seconds / (24 * 60 * 60);
}

void AuthHelper::tokenAge()
{
    // The sign-in test comes first because tokenAgeDays throws without a token.
    if (isLoggedIn() && tokenAgeDays() > maxSessionDays)
        commonUtils::localLogoutAction(QStringLiteral("Login Session Expired"));
}

QString AuthHelper::staffId()
{
    return jwt::textClaim(decodeToken(), "_id").value_or(QString());
}

QString AuthHelper::newDbName()
{
    return jwt::textClaim(decodeToken(), "newDbName").value_or(QString());
}

bool AuthHelper::isV2()
{
    return jwt::boolClaim(decodeToken(), "isV2").value_or(false);
}
