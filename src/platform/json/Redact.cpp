/*
 * Copies a JSON value with its secrets replaced by markers, optionally within limits on depth,
 * text length and total size. A first walk over the whole input gathers the key names that the
 * data itself marks as passwords; only then does a second walk build the copy, so such a key is
 * hidden even where it comes before the place that names it. The second walk decides on each
 * object key and passes kept strings and keys through shared helpers that clean, cut and count
 * them. The input is not changed.
 */
#include "json/Redact.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace json {

namespace {
// Only the haystack is lowered, so the needle must already be in lower case.
bool containsNoCase(std::string_view hay, std::string_view needle)
{
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != hay.end();
}

// The walks here keep their own stack rather than recursing, so that no
// depth of a value can exhaust the call stack.
void collectNamed(const Json& root, std::set<std::string>& names)
{
    std::vector<const Json*> pending{&root};
    while (!pending.empty()) {
        const Json* value = pending.back();
        pending.pop_back();
        if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it) {
                // The value may be one name or an array of names; array entries that are not
                // strings are skipped.
                if (it.key() == "useForPassword") {
                    if (it.value().is_string())
                        names.insert(it.value().get<std::string>());
                    else if (it.value().is_array())
                        for (const Json& e : it.value())
                            if (e.is_string())
                                names.insert(e.get<std::string>());
                }
                if (it.value().is_structured())
                    pending.push_back(&it.value());
            }
        } else if (value->is_array()) {
            for (const Json& e : *value)
                if (e.is_structured())
                    pending.push_back(&e);
        }
    }
}

bool isAuthorization(std::string_view key)
{
    constexpr std::string_view word = "authorization";
    if (key.size() != word.size())
        return false;
    // With the lengths equal, a match can only be the whole key: "Authorization" matches,
    // "authorizationId" does not.
    return containsNoCase(key, word);
}
} // namespace

bool isSecretKey(std::string_view key)
{
    // Matches anywhere in the key, so "accessToken" counts as secret through "token".
    for (std::string_view word : {"password", "passwd", "secret", "token", "otp"}) {
        if (containsNoCase(key, word))
            return true;
    }
    return false;
}

Json redacted(const Json& value)
{
    return redacted(value, RedactLimits{});
}

std::string cutText(std::string text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    const size_t full = text.size();
    // text[end] is the first byte dropped. With a limit of 5 and "abcd" followed by a two-byte
    // character and "f", byte 5 is a continuation byte, so end goes back to 4 and "abcd" is kept.
    // The note is added after the cut, so the result can be longer than the limit.
    size_t end = limit;
    // Step back over UTF-8 continuation bytes, so no character is split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    text.append("... [cut, ").append(std::to_string(full)).append(" bytes in all]");
    return text;
}

Json redacted(const Json& root, const RedactLimits& limits)
{
    std::set<std::string> named;
    collectNamed(root, named);

    size_t used = 0;
    // A maxTotal of 0 means no budget. The test runs before each entry, so the entry that crosses
    // the limit is still kept whole.
    const auto overBudget = [&] { return limits.maxTotal > 0 && used > limits.maxTotal; };
    const auto text = [&](std::string s) {
        // Cleaning comes before cutting, so the cleaner sees the whole text and the byte count in
        // the note is that of the cleaned text.
        if (limits.cleanText)
            limits.cleanText(s);
        if (limits.maxText > 0)
            s = cutText(std::move(s), limits.maxText);
        used += s.size() + 2;
        return s;
    };
    const auto leaf = [&](const Json& v) -> Json {
        if (v.is_string())
            return text(v.get<std::string>());
        used += 8;
        return v;
    };

    // Each step copies one array or object one level down; its structured
    // members get placeholders first and are filled by later steps, once
    // their parent no longer grows (so the addresses taken stay valid).
    struct Step {
        const Json* from;
        Json* to;
        int depth;
    };
    Json out;
    std::vector<Step> pending;
    if (root.is_structured())
        pending.push_back({&root, &out, 0});
    else
        out = leaf(root);
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        // The root has depth 0: with maxDepth 2, the root and the containers directly in it are
        // copied, and containers below those become the marker.
        if (step.depth >= limits.maxDepth) {
            *step.to = kTooDeep;
            continue;
        }
        if (step.from->is_object()) {
            *step.to = Json::object();
            auto& members = step.to->get_ref<Json::object_t&>();
            std::vector<std::pair<const Json*, size_t>> children;
            for (auto it = step.from->begin(); it != step.from->end(); ++it) {
                if (limits.dropAuthorization && isAuthorization(it.key()))
                    continue;
                if (overBudget()) {
                    members.emplace(kCut, kCut);
                    break;
                }
                // Tested on the original key, before text() can change it. Names gathered from the
                // data must match exactly, case included.
                const bool secret = isSecretKey(it.key()) || named.count(it.key());
                const Json& v = it.value();
                // A secret's value, even a whole object, is replaced here without being read or
                // queued.
                Json copy = secret ? Json(kRedacted) : v.is_structured() ? Json() : leaf(v);
                auto placed = members.emplace(text(it.key()), std::move(copy));
                // Cleaning or cutting can make two keys equal. The first then stays, and the later
                // one must not be queued, or its children would overwrite the first one's value.
                if (placed.second && !secret && v.is_structured())
                    children.emplace_back(&v, size_t(placed.first - members.begin()));
            }
            // Last in, first out: pushed in reverse, members are copied in
            // their order, so a size budget keeps the first ones.
            for (auto c = children.rbegin(); c != children.rend(); ++c)
                pending.push_back({c->first, &(members.begin() + c->second)->second, step.depth + 1});
        } else {
            *step.to = Json::array();
            auto& elements = step.to->get_ref<Json::array_t&>();
            std::vector<std::pair<const Json*, size_t>> children;
            for (const Json& v : *step.from) {
                if (overBudget()) {
                    elements.emplace_back(kCut);
                    break;
                }
                // The size before the push is the index the placeholder is about to get.
                if (v.is_structured())
                    children.emplace_back(&v, elements.size());
                elements.push_back(v.is_structured() ? Json() : leaf(v));
            }
            for (auto c = children.rbegin(); c != children.rend(); ++c)
                pending.push_back({c->first, &elements[c->second], step.depth + 1});
        }
    }
    return out;
}

QString redactedText(const Json& value)
{
    return toQString(write(redacted(value)));
}

} // namespace json
