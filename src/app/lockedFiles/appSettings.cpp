/*
 * Holds the build's settings and an optional in-process override, and derives the service
 * addresses from them. current() picks the override when one is set and otherwise the compiled-in
 * values, which are converted once on first use. The address methods read their own object's
 * fields, so a modified copy yields its own addresses.
 */
#include "lockedFiles/appSettings.h"

#include "buildSettings.h"

#include <optional>

namespace {

std::optional<AppSettings>& overridden()
{
    static std::optional<AppSettings> value;
    return value;
}

QString withSlash(QString host)
{
    if (!host.isEmpty() && !host.endsWith(QLatin1Char('/')))
        host.append(QLatin1Char('/'));
    return host;
}

} // namespace

AppSettings AppSettings::fromBuild()
{
    AppSettings s;
    s.serviceHost = QString::fromUtf8(buildsettings::serviceHost);
    s.v1Segment = QString::fromUtf8(buildsettings::v1Segment);
    s.v2Segment = QString::fromUtf8(buildsettings::v2Segment);
    s.crashEndpoint = QString::fromUtf8(buildsettings::crashEndpoint);
    s.downloadHost = QString::fromUtf8(buildsettings::downloadHost);
    s.supportChatNumber = QString::fromUtf8(buildsettings::supportChatNumber);
    s.whatsAppHost = QString::fromUtf8(buildsettings::whatsAppHost);
    s.documentServiceUrl = QString::fromUtf8(buildsettings::documentServiceUrl);
    s.demoUser = QString::fromUtf8(buildsettings::demoUser);
    s.demoPassword = QString::fromUtf8(buildsettings::demoPassword);
    s.appVersion = QString::fromUtf8(buildsettings::appVersion);
    // Blanks around an id and blank entries are dropped: "12, ,34" gives "12" and "34".
    for (const QString& id : QString::fromUtf8(buildsettings::basicPanelClinicIds).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!id.trimmed().isEmpty())
            s.basicPanelClinicIds.append(id.trimmed());
    s.receiveTimeout = std::chrono::seconds(buildsettings::receiveTimeoutSeconds);
    return s;
}

// Callers that need the values beyond a later override() or reset() take a copy, because the
// reference may point into the override, which reset() destroys.
const AppSettings& AppSettings::current()
{
    static const AppSettings build = fromBuild();
    const auto& o = overridden();
    return o ? *o : build;
}

void AppSettings::override(const AppSettings& settings)
{
    overridden() = settings;
}

void AppSettings::reset()
{
    overridden().reset();
}

// "host" and "host/" with the segment "seg" both give "host/seg/_api/".
QString AppSettings::apiBaseUrl(bool isV2) const
{
    return withSlash(serviceHost) + (isV2 ? v2Segment : v1Segment) + QStringLiteral("/_api/");
}

QString AppSettings::mediaBaseUrl(bool isV2) const
{
    return withSlash(serviceHost) + (isV2 ? v2Segment : v1Segment) + QStringLiteral("/_media/");
}
