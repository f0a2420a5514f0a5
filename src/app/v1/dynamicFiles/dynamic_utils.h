#pragma once
// Shared jobs of the v1 screens, as static members.
#include "json/Json.h"

#include <QCoro/QCoroTask>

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

class dynamic_utils {
public:
    dynamic_utils() = delete;

    // ---- Release note (dynamic_utils.cpp) ----

    // Tells the service that the clinic has read the release note of the
    // installed version ({"softVersion", "countryCode", "businessContact"}).
    // Never fails: a failed request has been shown by the REST client.
    static QCoro::Task<> releaseNoteOld(json::Json body);
};

} // namespace v1
