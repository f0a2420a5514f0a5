#pragma once
// Secrets never leave the process in logs, crash reports or views: values under
// password-like keys are replaced, at any depth of a JSON value. The copies
// made here never recurse, and what they give back nests at most kMaxDepth
// levels, so that writing or walking them is safe too.
#include "json/Json.h"

#include <QString>
#include <functional>

namespace json {

inline constexpr const char kRedacted[] = "[Filtered]";
// What stands in for a value nested deeper than a copy keeps.
inline constexpr const char kTooDeep[] = "[Too deep]";
// What stands in for the members past a copy's size budget.
inline constexpr const char kCut[] = "[Cut]";

// The deepest nesting of arrays and objects the client takes from outside
// (answers, JSON held in a text field, stored files; json::parse refuses
// deeper text) and keeps in a redacted copy.
inline constexpr int kMaxDepth = 100;

// True for a key whose value is a secret: any key containing "password",
// "passwd", "secret", "token" or "otp", whatever the case.
bool isSecretKey(std::string_view key);

// What a redacted copy may keep beyond the secret rule.
struct RedactLimits {
    int maxDepth = kMaxDepth;      // arrays and objects deeper than this become kTooDeep
    size_t maxText = 0;            // texts longer than this many bytes are cut (0: no limit)
    size_t maxTotal = 0;           // rough size budget in bytes; members past it give way to kCut (0: no limit)
    bool dropAuthorization = false; // leave out every key named "authorization" (any case)
    std::function<void(std::string&)> cleanText; // applied to every text and key before any cut
};

// A copy of `value` with every secret value replaced by kRedacted. A body may
// name further secret keys in "useForPassword" (a text or a list of texts).
Json redacted(const Json& value);
Json redacted(const Json& value, const RedactLimits& limits);

// `text` cut to at most `limit` bytes on a character boundary, with a note of
// the full length; unchanged when short enough.
std::string cutText(std::string text, size_t limit);

// Compact text of the redacted value, for debug and log lines.
QString redactedText(const Json& value);

} // namespace json
