/*
 * Gives the stored settings their starting values through writeIfNull, which is meant to leave a
 * choice already stored as it is.
 */
#include "lockedFiles/commonUtils.h"

#include "lockedFiles/storageHelper.h"

void commonUtils::setupDefaultStyleStorage()
{
    StorageHelper::writeIfNull(QStringLiteral("selectedTheme"), 0);
    StorageHelper::writeIfNull(QStringLiteral("isDarkMode"), false);
    StorageHelper::writeIfNull(QStringLiteral("isSecondLanguage"), false);
    StorageHelper::writeIfNull(QStringLiteral("showDesktopSideBar"), true);
    StorageHelper::writeIfNull(QStringLiteral("isFirstLaunch"), false);
}
