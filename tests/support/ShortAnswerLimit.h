#pragma once
// For a test that waits for a save to time out: the service's silence is
// limited to three seconds until lift() or the end of the scope, so a failed
// case never leaves the short limit to the requests and cases after it.
#include "lockedFiles/basicApiProvider.h"

#include <chrono>

class ShortAnswerLimit {
public:
    ShortAnswerLimit() { set({{}, {}, std::chrono::milliseconds(3000)}); }
    ~ShortAnswerLimit() { lift(); }
    ShortAnswerLimit(const ShortAnswerLimit&) = delete;
    ShortAnswerLimit& operator=(const ShortAnswerLimit&) = delete;

    void lift() { set({}); }

private:
    static void set(net::Timeouts limits) { BasicApiProvider::_instance().httpClient().setTimeouts(limits); }
};
