// dynamic_utils: the texts of the shared v1 widgets, and their QML face.
#include "v1/dynamicFiles/dynamic_utils.h"

#include "launch/Launch.h"
#include "lockedFiles/commonWidgets.h"
#include "theme/themeService.h"

#include <QTimer>

namespace v1 {

// For example "syrup", "Honey", "5 ml", "3 days" gives "SYRUP: Honey | 5 ml | 3 days". Empty parts
// keep their separators, so the text then ends in " | ".
QString dynamic_utils::medicinePillLabel(const QString& kind, const QString& name, const QString& second,
    const QString& third)
{
    return kind.toUpper() + QStringLiteral(": ") + name + QStringLiteral(" | ") + second + QStringLiteral(" | ")
        + third;
}

// The comparison is exact and case-sensitive, so "EN" and an empty type both end up as "Old".
QString dynamic_utils::appointmentStatusLabel(const QString& entryType)
{
    if (entryType == QLatin1String("en"))
        return QStringLiteral("App");
    if (entryType == QLatin1String("case"))
        return QStringLiteral("Case-App");
    if (entryType == QLatin1String("topd"))
        return QStringLiteral("T-OPD");
    if (entryType == QLatin1String("repeat"))
        return QStringLiteral("Repeat");
    return QStringLiteral("Old");
}

// Forwards to the static member, so QML and C++ callers get the same text.
QString DynamicUtilsQml::medicinePillLabel(const QString& kind, const QString& name, const QString& second,
    const QString& third) const
{
    return dynamic_utils::medicinePillLabel(kind, name, second, third);
}

QString DynamicUtilsQml::appointmentStatusLabel(const QString& entryType) const
{
    return dynamic_utils::appointmentStatusLabel(entryType);
}

void DynamicUtilsQml::copyWithNotice(const QString& text) const
{
    launch::copyText(text);
    // The lambda captures nothing of this object, so the toast does not depend on it still
    // existing.
    QTimer::singleShot(100, [] { commonWidgets::myMaterialBanner(json::Json{{"message", "Copied"}}, QStringLiteral("info")); });
}

void DynamicUtilsQml::reloadApplicationOld() const { dynamic_utils::reloadApplicationOld(); }
// Returns before the question is asked, as the dialog opens later from a timer; QML gets no
// result.
void DynamicUtilsQml::serverLogoutActionOld(const QString& side) const { dynamic_utils::serverLogoutActionOld(side); }
void DynamicUtilsQml::openSupportChat() const { dynamic_utils::openSupportChat(); }
// The ThemeService lives only for this call, and the index is passed on unchecked.
void DynamicUtilsQml::changeThemeMode(int index) const { ThemeService().changeThemeMode(index); }

} // namespace v1
