#pragma once
// The selectable themes, in the order whose index the style container keeps
// under "selectedTheme". Made for each use; it holds nothing else.
//
//   ThemeService().changeThemeMode(StorageHelper::readWhole("selectedTheme", ...).value_or(0));
#include "theme/appThemes.h"

#include <QList>
#include <QString>

class Theme;

class ThemeService {
public:
    struct Entry {
        const AppTheme* name; // the theme itself
        QString mode;         // "LIGHT" or "DARK"
    };

    ThemeService();

    const QList<Entry>& themes() const { return m_themes; }

    // Makes theme `index` the one in force (on the running application's
    // theme, or on `target` when given) and stores "selectedTheme" and
    // "isDarkMode" in the style container. An index outside the list changes
    // nothing.
    void changeThemeMode(int index, Theme* target = nullptr) const;

private:
    QList<Entry> m_themes;
};
