#include "json/Redact.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace json {

namespace {
bool containsNoCase(std::string_view hay, std::string_view needle)
{
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != hay.end();
}

void collectNamed(const Json& value, std::set<std::string>& names)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == "useForPassword") {
                if (it.value().is_string())
                    names.insert(it.value().get<std::string>());
                else if (it.value().is_array())
                    for (const Json& e : it.value())
                        if (e.is_string())
                            names.insert(e.get<std::string>());
            }
            collectNamed(it.value(), names);
        }
    } else if (value.is_array()) {
        for (const Json& e : value)
            collectNamed(e, names);
    }
}

void scrub(Json& value, const std::set<std::string>& named)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (isSecretKey(it.key()) || named.count(it.key()))
                it.value() = kRedacted;
            else
                scrub(it.value(), named);
        }
    } else if (value.is_array()) {
        for (Json& e : value)
            scrub(e, named);
    }
}
} // namespace

bool isSecretKey(std::string_view key)
{
    for (std::string_view word : {"password", "passwd", "secret", "token", "otp"}) {
        if (containsNoCase(key, word))
            return true;
    }
    return false;
}

Json redacted(const Json& value)
{
    std::set<std::string> named;
    collectNamed(value, named);
    Json copy = value;
    scrub(copy, named);
    return copy;
}

QString redactedText(const Json& value)
{
    return toQString(write(redacted(value)));
}

} // namespace json
