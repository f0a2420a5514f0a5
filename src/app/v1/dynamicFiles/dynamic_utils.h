#pragma once
// Shared jobs of the v1 screens, as static members of one class.

namespace v1 {

class dynamicUtils {
public:
    dynamicUtils() = delete;

    // ---- Start-up (dynamicUtilsStartup.cpp) ----

    // The data preferences of the main container, written at every start
    // over whatever was stored: "strokeColor" 0, "isAdditionalSearchVisible"
    // true, "additionalSearchPattern" "memberContact",
    // "additionalSearchPatternV2" "contact.number".
    static void setupDefaultStorage();
};

} // namespace v1
