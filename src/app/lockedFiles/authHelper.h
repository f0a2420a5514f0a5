#pragma once
// The session token, as stored under "token" in the main container, and the
// claims the client reads from it (`_id`, `newDbName`, `isV2`, `iat`). The
// signature is not checked: the client only reads what the service issued.
#include "json/Json.h"

#include <QString>
#include <stdexcept>

// Reading claims of a stored text that is not a token.
class TokenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AuthHelper {
public:
    AuthHelper() = delete;

    // Sessions older than this many whole days end.
    static constexpr qint64 maxSessionDays = 30;

    // True when a token is stored and is not empty.
    static bool isLoggedIn();
    // The stored token. Without one the session ends locally ("Login Session
    // Expired") and the text is empty.
    static QString getAuthToken();
    // The claims of the stored token. Throws TokenError when no token is
    // stored or the text is not a token.
    static json::Json decodeToken();
    // Ends the session locally when signed in with a token older than 30
    // whole days.
    static void tokenAge();
    // Whole days since the token's `iat` (truncated). Throws TokenError.
    static qint64 tokenAgeDays();
    // The claim `iat`, seconds since 1970. Throws TokenError.
    static qint64 tokenCreation();

    // Text claims of the stored token; empty when absent.
    static QString staffId();   // `_id`
    static QString newDbName(); // `newDbName`
    // `isV2`; absent counts as false.
    static bool isV2();
};
