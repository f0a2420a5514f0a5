/*
 * Pairs each selectable theme with its mode, and on a change applies the chosen one and stores the
 * choice.
 */
#include "theme/themeService.h"

#include "framework/AppHost.h"
#include "lockedFiles/storageHelper.h"

#include <QDebug>

// The entries point at the static objects of AppThemes, so copying the list copies no theme.
// Stored indexes refer to this order; append new themes at the end.
ThemeService::ThemeService()
    : m_themes{
          {&AppThemes::lightTheme(), QStringLiteral("LIGHT")},
          {&AppThemes::darkTheme(), QStringLiteral("DARK")},
          {&AppThemes::anotherLightTheme(), QStringLiteral("LIGHT")},
          {&AppThemes::anotherDarkTheme(), QStringLiteral("DARK")},
      }
{
}

void ThemeService::changeThemeMode(int index, Theme* target) const
{
    if (index < 0 || index >= m_themes.size()) {
        // A stored index from elsewhere must not take the program down.
        qWarning().noquote() << "ThemeService: no theme" << index;
        return;
    }
    // Without a target or a running application nothing is applied, but the choice is still
    // stored.
    if (!target && AppHost::current())
        target = &AppHost::current()->theme();
    const Entry& entry = m_themes.at(index);
    const bool dark = entry.mode != QLatin1String("LIGHT");
    if (target) {
        entry.name->applyTo(*target);
        target->setDark(dark);
    }
    // Index 3, for example, stores 3 and true.
    StorageHelper::write(QStringLiteral("selectedTheme"), index, StorageHelper::styleStoreName);
    StorageHelper::write(QStringLiteral("isDarkMode"), dark, StorageHelper::styleStoreName);
}
