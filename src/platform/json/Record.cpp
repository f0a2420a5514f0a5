/*
 * Builds the key paths and missing-key error for failed record reads, naming the outer key before
 * the inner.
 */
#include "json/Record.h"

namespace rec {

std::string nestedKey(std::string_view outer, const char* inner)
{
    std::string s;
    s.reserve(outer.size() + 32);
    s.append(outer).append(" > ").append(inner);
    return s;
}

std::string indexedKey(std::string_view outer, size_t index)
{
    // Zero-based: "list" with index 2 gives list[2].
    std::string s(outer);
    s.append("[").append(std::to_string(index)).append("]");
    return s;
}

void throwMissing(const char* key)
{
    throw ReadError("\"" + std::string(key) + "\": required, but missing");
}

} // namespace rec
