#pragma once
// The description of this machine sent with every sign-in: "deviceId",
// "deviceName", "deviceOsVersion" (major.minor.build) and "devicePlatform".
// Made once at the first successful call and kept for the run; when the
// platform cannot describe the machine the answer is
// {"error": "Failed to get platform info", "details": ...} and nothing is kept.
#include "json/Json.h"

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

// The platform could not describe the machine.
class PlatformInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DeviceInfoService {
public:
    // Reads the platform's description; throws PlatformInfoError.
    using Reader = std::function<json::Json()>;

    static DeviceInfoService& _instance();
    explicit DeviceInfoService(Reader reader = {});

    json::Json getDeviceInfo();

    // The platform's own description of this machine.
    static json::Json readPlatform();

private:
    Reader m_reader;
    std::optional<json::Json> m_info;
};
