/*
 * Joins the download host of the current settings to a fixed path, adding a slash only where a
 * non-empty host lacks one.
 */
#include "lockedFiles/projectConstants.h"

#include "lockedFiles/appSettings.h"

QString projectConstants::windowsStoreInfo()
{
    QString host = AppSettings::current().downloadHost;
    if (!host.isEmpty() && !host.endsWith(QLatin1Char('/')))
        host.append(QLatin1Char('/'));
    return host + QStringLiteral("win/clinic_quelvo.zip");
}
