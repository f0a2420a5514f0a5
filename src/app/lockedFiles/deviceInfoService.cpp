/*
 * Describes the machine as a JSON object and caches the first successful description.
 * getDeviceInfo asks the stored reader, which is readPlatform unless the constructor was given
 * another. A PlatformInfoError from the reader becomes an error object instead of reaching the
 * caller.
 */
#include "lockedFiles/deviceInfoService.h"

#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QSysInfo>

DeviceInfoService& DeviceInfoService::_instance()
{
    static DeviceInfoService instance;
    return instance;
}

DeviceInfoService::DeviceInfoService(Reader reader) : m_reader(reader ? std::move(reader) : Reader(&readPlatform)) {}

json::Json DeviceInfoService::getDeviceInfo()
{
    if (m_info)
        return *m_info;
    try {
        // When the reader throws, the assignment does not happen and m_info stays empty, so the
        // next call tries again.
        m_info = m_reader();
        return *m_info;
    } catch (const PlatformInfoError& e) {
        return json::Json{{"error", "Failed to get platform info"}, {"details", e.what()}};
    }
}

json::Json DeviceInfoService::readPlatform()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        throw PlatformInfoError("The device id is not available");

    // Major, minor and build number; the kernel's numbers where the system
    // version is not known to Qt.
    QString version;
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.majorVersion() >= 0) {
        // Qt reports -1 for a part it does not know; qMax turns that into 0, so 10, 0 and -1 give
        // "10.0.0".
        version = QStringLiteral("%1.%2.%3")
                      .arg(os.majorVersion())
                      .arg(qMax(0, os.minorVersion()))
                      .arg(qMax(0, os.microVersion()));
    } else {
        // Takes up to three leading numbers and ignores the rest: "5.15.0-91" gives "5.15.0", and
        // "6.1" is filled up to "6.1.0".
        static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
        const auto m = numbers.match(QSysInfo::kernelVersion());
        if (!m.hasMatch())
            throw PlatformInfoError("The system version is not available");
        version = QStringLiteral("%1.%2.%3")
                      .arg(m.captured(1))
                      .arg(m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2))
                      .arg(m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3));
    }

    return json::Json{
        {"deviceId", QString::fromUtf8(id).toStdString()},
        {"deviceName", QSysInfo::machineHostName().toStdString()},
        {"deviceOsVersion", version.toStdString()},
        {"devicePlatform", "Windows"},
    };
}
