#pragma once
// The JSON library and the one value type the client uses. Its members are
// compiled once, in Json.cpp: without this, every source that touches a JSON
// value instantiates them again (the largest share of a test's compile time).
// Optimised builds still inline what they call.
#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<nlohmann::ordered_map>;
