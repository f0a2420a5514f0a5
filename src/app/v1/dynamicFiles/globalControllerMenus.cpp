// Menus, access rights and the notification sound of the v1 app-wide state.
#include "v1/dynamicFiles/globalController.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/storageHelper.h"

#include <QCoro/QCoroSignal>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace v1 {

namespace {

// Stands in for the icon of a top menu entry that is shown but disabled.
const MenuIcon noAccessIcon{QStringLiteral("material"), 0xF03F, QStringLiteral("no_encryption_gmailerrorred")};

// The sound of the pharmacy desk.
const QUrl notifySound(QStringLiteral("qrc:/assets/tunes/notify.wav"));

const json::Json& pageControls(const SingleStaffInfo& staff) { return staff.accessLevel.pageControls; }
const json::Json& activityControls(const SingleStaffInfo& staff) { return staff.accessLevel.activityControls; }

} // namespace

// Keeps three cases apart: no value when the key is missing, so the caller applies its own
// default; the stored boolean; and an exception for a value of another kind or when no staff
// member is loaded.
std::optional<bool> GlobalController::_pageRight(const QString& key) const
{
    if (!m_currentStaff)
        throw std::runtime_error("menus asked for before the staff member was loaded");
    const json::Json* value = json::member(pageControls(*m_currentStaff), key.toStdString());
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        throw json::ReadError("\"pageControls\".\"" + key.toStdString() + "\": expected a bool, got "
            + json::kindName(*value));
    return value->get<bool>();
}

// Rebuilds the menus from m_menuDefinition and the staff member's page rights. Top entries always
// stay and are merely disabled without a right, while side entries without one are left out.
void GlobalController::prepareMenu()
{
    m_topMenu.clear();
    m_sideMenu.clear();
    m_topMenuIcons.clear();
    // Readers hear of the new menus (or of the empty ones, after a bad right).
    struct Notify {
        GlobalController* c;
        // The destructor runs on every way out, including an exception from _pageRight, so readers
        // are told in each case.
        ~Notify()
        {
            emit c->topMenuChanged();
            emit c->sideMenuChanged();
            emit c->topMenuIconsChanged();
        }
    } notify{this};

    for (const ConnectedScreen& definition : m_menuDefinition) {
        QList<ConnectedScreen> children;
        for (const ConnectedScreen& child : definition.children) {
            const std::optional<bool> right = _pageRight(child.key);
            // A child with no stored right is kept; only an explicit false removes it. Its own
            // children are dropped, so menus are two levels deep.
            if (!right || *right)
                children.append(ConnectedScreen{child.position, child.enabled, child.key, child.title, child.route, child.icon, {}});
        }
        const std::optional<bool> right = _pageRight(definition.key);
        ConnectedScreen copy = definition;
        copy.children = children;
        if (definition.position == QLatin1String("Top")) {
            // A stored right overrides the definition's default. For a top entry enabled by
            // default, a stored false gives a disabled entry with the no-access icon.
            copy.enabled = right ? *right : definition.enabled;
            m_topMenu.append(copy);
        } else if ((!right && definition.enabled) || (right && *right)) {
            copy.enabled = true;
            m_sideMenu.append(copy);
        }
    }

    const std::optional<bool> stored =
        StorageHelper::readBool(QStringLiteral("showDesktopSideBar"), StorageHelper::styleStoreName);
    // The side bar is shown until a choice has been stored.
    setShowDesktopSideBar(stored.value_or(true));

    // Adds one icon per top entry in the same order, so both lists can be read with the same
    // index.
    for (const ConnectedScreen& e : m_topMenu)
        m_topMenuIcons.append(e.enabled ? e.icon : noAccessIcon);
}

// A missing key permits the action, so only a stored value other than true refuses it. Without a
// staff member it is refused too. A refusal also shows the banner, so call this when the user
// acts, not merely to test a right.
bool GlobalController::_activityAllowed(const char* key)
{
    const json::Json* value = m_currentStaff ? json::member(activityControls(*m_currentStaff), key) : nullptr;
    if (m_currentStaff && (!value || (value->is_boolean() && value->get<bool>())))
        return true;
    commonWidgets::myMaterialBanner(json::Json{{"message", "Limited Access!"}}, QStringLiteral("warning"));
    return false;
}

bool GlobalController::isAddAllowed() { return _activityAllowed("add_data"); }
bool GlobalController::isEditAllowed() { return _activityAllowed("edit_data"); }
bool GlobalController::isDeleteAllowed() { return _activityAllowed("delete_data"); }

QCoro::Task<> GlobalController::playBeepSound()
{
    try {
        if (!m_businessInfo)
            throw std::runtime_error("no business record loaded");
        // Muting is a setting of the business, so the record must be loaded first; without it the
        // sound counts as failed, not as muted.
        if (m_businessInfo->mutePharmacyNotify)
            co_return;
        NotifySound* player = audioPlayer();
        if (!player)
            throw std::runtime_error("the sound player was released");
        // Played now, or as soon as it has loaded; a later load failure is
        // reported where the player is made.
        if (!player->playSource(notifySound))
            throw std::runtime_error("the notification sound cannot be played");
    } catch (const std::exception& error) {
        reportSoundFailure(error);
    }
    co_return;
}

// Takes the exception as an argument so that it can also be called outside a catch block. The hint
// marks the report as a sound failure.
void GlobalController::reportSoundFailure(const std::exception& error)
{
    crash::Capture extra;
    extra.hint = json::Json{{"error_context", "Error playing notification sound v1"}};
    crash::reporter().captureException(error, extra);
}

} // namespace v1
