/*
 * Turns the app-wide records into maps keyed by field name, so a key changed here must also change
 * wherever the map is read. Nested records are converted on the way: an icon becomes a map of its
 * own, and a menu entry's children pass through toVariantList, which calls toVariant on each of
 * them, so a whole menu tree converts in one call.
 */
#include "lockedFiles/appStateRecords.h"

QVariantMap MenuIcon::toVariant() const
{
    return {{QStringLiteral("set"), set}, {QStringLiteral("codePoint"), codePoint}, {QStringLiteral("name"), name}};
}

QVariantMap ConnectedScreen::toVariant() const
{
    return {
        {QStringLiteral("position"), position},
        {QStringLiteral("enabled"), enabled},
        {QStringLiteral("key"), key},
        {QStringLiteral("title"), title},
        {QStringLiteral("route"), route},
        {QStringLiteral("icon"), icon.toVariant()},
        {QStringLiteral("children"), toVariantList(children)},
    };
}

// Compares whole trees: the == on children comes back here for each level below, and ends at
// entries without children.
bool ConnectedScreen::operator==(const ConnectedScreen& other) const
{
    // The child counts are compared before the loop, because it indexes both lists by the length
    // of this one.
    if (position != other.position || enabled != other.enabled || key != other.key || title != other.title
        || route != other.route || !(icon == other.icon) || children.size() != other.children.size())
        return false;
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (!(children[i] == other.children[i]))
            return false;
    }
    return true;
}

QVariantMap HorizontalTopBar::toVariant() const
{
    return {
        {QStringLiteral("identifier"), identifier},
        {QStringLiteral("label"), label},
        {QStringLiteral("icon"), icon.toVariant()},
    };
}

QVariantMap SoftwareWarning::toVariant() const
{
    return {
        {QStringLiteral("title"), title},
        {QStringLiteral("message"), message},
        {QStringLiteral("actionText"), actionText},
    };
}

QVariantMap DropdownItem::toVariant() const
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("text"), text}};
}

QVariantMap FormOption::toVariant() const
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

QVariantMap AppVersionInfo::toVariant() const
{
    return {
        {QStringLiteral("appName"), appName},
        {QStringLiteral("packageName"), packageName},
        {QStringLiteral("version"), version},
        {QStringLiteral("buildNumber"), buildNumber},
    };
}
