// Menus and access rights of the v2 workspace: the signed-in staff member's
// access level shapes the top bar and the side menu, and answers whether an
// activity may run.
#include "dynamicFiles/globalStateController.h"

#include "framework/AppHost.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/storageHelper.h"

#include <stdexcept>

namespace {

// The right a map grants for `key`: nothing when the key is absent, otherwise
// whether it holds exactly true (any other value refuses).
std::optional<bool> rightOf(const json::Json& rights, const QString& key)
{
    if (!rights.is_object())
        return std::nullopt;
    const auto it = rights.find(key.toStdString());
    if (it == rights.end())
        return std::nullopt;
    return it->is_boolean() && it->get<bool>();
}

// The Material icon shown on a top-bar entry the access level refuses.
MenuIcon noAccessIcon()
{
    return MenuIcon{QStringLiteral("material"), 0xF03F, QStringLiteral("no_encryption_gmailerrorred")};
}

} // namespace

void GlobalStateController::prepareMenu()
{
    if (!m_currentStaff)
        throw std::logic_error("the menus are built before the staff member is loaded");
    const json::Json& pages = m_currentStaff->accessLevel.pageControls;

    QList<ConnectedScreen> top;
    QList<ConnectedScreen> side;
    for (const ConnectedScreen& entry : m_menuDefinition) {
        QList<ConnectedScreen> children;
        for (const ConnectedScreen& child : entry.children) {
            if (rightOf(pages, child.key).value_or(true))
                children.append(ConnectedScreen{child.position, child.enabled, child.key, child.title,
                    child.route, child.icon, {}});
        }
        const std::optional<bool> right = rightOf(pages, entry.key);
        if (entry.position == QLatin1String("Top")) {
            top.append(ConnectedScreen{entry.position, right.value_or(entry.enabled), entry.key, entry.title,
                entry.route, entry.icon, children});
        } else if (right.value_or(true) && entry.enabled) {
            side.append(ConnectedScreen{entry.position, true, entry.key, entry.title, entry.route, entry.icon,
                children});
        }
    }

    // The style container holds the value from the first start on.
    setShowDesktopSideBar(
        StorageHelper::readBool(QStringLiteral("showDesktopSideBar"), StorageHelper::styleStoreName).value_or(true));

    QList<MenuIcon> icons;
    for (const ConnectedScreen& entry : top)
        icons.append(entry.enabled ? entry.icon : noAccessIcon());
    setTopMenu(std::move(top));
    setSideMenu(std::move(side));
    setTopMenuIcons(std::move(icons));
}

bool GlobalStateController::isActivityAllowed(const QString& activity)
{
    // Without a loaded staff member no right is known, so nothing is granted.
    const std::optional<bool> right = m_currentStaff
        ? rightOf(m_currentStaff->accessLevel.activityControls, activity)
        : std::optional<bool>(false);
    if (right.value_or(true))
        return true;
    commonWidgets::myMaterialBanner(json::Json{{"message", "Limited Access!"}}, QStringLiteral("warning"));
    return false;
}

void GlobalStateController::topBottomSelected(int index)
{
    setSelectedSideKey(QString());
    if (index < 0 || index >= m_topMenu.size())
        return;
    const ConnectedScreen& entry = m_topMenu.at(index);
    if (!entry.enabled)
        return;
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/v2-dashboard") + entry.route);
}
