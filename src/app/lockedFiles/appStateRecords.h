#pragma once
// The small records of the app-wide state: menu entries, chips, notices,
// drop-down items and form options, and the installed version's information.
// Views read them as maps (toVariant) by the field names below.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// An icon: its set ("fontAwesome", "fontAwesome5Solid", "fontisto",
// "material", "materialDesignIcons", "ionicons", "feather") and its code point,
// or for Material icons known by name, the name.
struct MenuIcon {
    QString set;
    uint codePoint = 0;
    QString name;

    QVariantMap toVariant() const;
    bool operator==(const MenuIcon&) const = default;
};

// A menu entry of the v2 frame: position "Top", "Side" or "Sub"; `enabled`
// is the default in the menu definition and whether the entry may be used in
// a built menu; `route` is relative to "/v2-dashboard" (empty for an entry
// that only groups its children).
struct ConnectedScreen {
    QString position;
    bool enabled = true;
    QString key;
    QString title;
    QString route;
    MenuIcon icon;
    QList<ConnectedScreen> children;

    QVariantMap toVariant() const;
    bool operator==(const ConnectedScreen& other) const;
};

// A selectable chip above a list.
struct HorizontalTopBar {
    QString identifier;
    QString label;
    MenuIcon icon;

    QVariantMap toVariant() const;
    bool operator==(const HorizontalTopBar&) const = default;
};

// A pop-up notice with one button, which runs `action`.
struct SoftwareWarning {
    QString title;
    QString message;
    QString actionText;
    std::function<void()> action;

    // Without the action: {title, message, actionText}.
    QVariantMap toVariant() const;
};

// One item of a drop-down: the value and the text shown.
struct DropdownItem {
    QVariant value;
    QString text;

    QVariantMap toVariant() const;
    bool operator==(const DropdownItem&) const = default;
};

// One option of a radio group: value and label.
struct FormOption {
    QString value;
    QString label;

    QVariantMap toVariant() const;
    bool operator==(const FormOption&) const = default;
};

// What the installed application knows of itself; `version` is compared with
// the service's software version.
struct AppVersionInfo {
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;

    QVariantMap toVariant() const;
    bool operator==(const AppVersionInfo&) const = default;
};

// Any list of the records above (or of service records) as a list of maps.
template <class T>
QVariantList toVariantList(const QList<T>& items)
{
    QVariantList out;
    out.reserve(items.size());
    for (const T& item : items)
        out.append(item.toVariant());
    return out;
}

// Builders of the menu definitions and constant lists of both app-wide states.
namespace menuParts {
inline MenuIcon fa(uint code) { return {QStringLiteral("fontAwesome"), code, {}}; }
inline MenuIcon fa5Solid(uint code) { return {QStringLiteral("fontAwesome5Solid"), code, {}}; }
inline MenuIcon fontisto(uint code) { return {QStringLiteral("fontisto"), code, {}}; }
inline MenuIcon material(uint code, const QString& name = {}) { return {QStringLiteral("material"), code, name}; }
inline MenuIcon mdi(uint code) { return {QStringLiteral("materialDesignIcons"), code, {}}; }
inline MenuIcon ionicons(uint code) { return {QStringLiteral("ionicons"), code, {}}; }
inline MenuIcon foundation(uint code) { return {QStringLiteral("foundation"), code, {}}; }

// A menu entry, enabled by default.
inline ConnectedScreen entry(const QString& position, const QString& key, const QString& title, const QString& route,
    const MenuIcon& icon, QList<ConnectedScreen> children = {})
{
    return ConnectedScreen{position, true, key, title, route, icon, std::move(children)};
}

// Drop-down items whose value is their text.
inline QList<DropdownItem> textItems(const QStringList& texts)
{
    QList<DropdownItem> out;
    for (const QString& t : texts)
        out.append(DropdownItem{t, t});
    return out;
}

// Drop-down items from (value, text) pairs.
inline QList<DropdownItem> pairItems(const QList<QPair<QString, QString>>& pairs)
{
    QList<DropdownItem> out;
    for (const auto& [value, text] : pairs)
        out.append(DropdownItem{value, text});
    return out;
}
} // namespace menuParts
