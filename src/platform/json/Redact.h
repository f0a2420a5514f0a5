#pragma once
// Secrets never leave the process in logs, crash reports or views: values under
// password-like keys are replaced, at any depth of a JSON value.
#include "json/Json.h"

#include <QString>

namespace json {

inline constexpr const char kRedacted[] = "[Filtered]";

// True for a key whose value is a secret: any key containing "password",
// "passwd", "secret", "token" or "otp", whatever the case.
bool isSecretKey(std::string_view key);

// A copy of `value` with every secret value replaced by kRedacted. A body may
// name further secret keys in "useForPassword" (a text or a list of texts).
Json redacted(const Json& value);

// Compact text of the redacted value, for debug and log lines.
QString redactedText(const Json& value);

} // namespace json
