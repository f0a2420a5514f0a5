#include "PopupKeys.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The pop-up (a QML Popup or Dialog) behind an item of the window's overlay,
// or null for the overlay's other children (dimmers, the focus ring).
QObject* popupOf(QObject* item)
{
    QObject* popup = item && item->inherits("QQuickPopupItem") ? item->parent() : nullptr;
    return popup && popup->inherits("QQuickPopup") ? popup : nullptr;
}

// A visible, enabled button named by the pop-up's property, or null.
QQuickItem* namedButton(QObject* popup, const char* property)
{
    auto* button = qobject_cast<QQuickItem*>(popup->property(property).value<QObject*>());
    return button && button->isVisible() && button->isEnabled() ? button : nullptr;
}

// The pop-up's only button (a one-button notice), or null when it has none or several.
void collectButtons(QQuickItem* under, QList<QQuickItem*>& found)
{
    const auto children = under->childItems();
    for (QQuickItem* item : children) {
        if (!item->isVisible())
            continue;
        if (item->inherits("QQuickAbstractButton") && item->isEnabled() && !item->property("checkable").toBool())
            found << item;
        collectButtons(item, found);
    }
}

QQuickItem* onlyButton(QQuickItem* popupItem)
{
    QList<QQuickItem*> found;
    if (popupItem)
        collectButtons(popupItem, found);
    return found.size() == 1 ? found.first() : nullptr;
}

void press(QQuickItem* button)
{
    QMetaObject::invokeMethod(button, "clicked");
}

// Tab reads a dialog as a person does: its title, its body, then its buttons.
// The style makes the button box before the body, so Tab went to "Cancel"
// before the first field.
void readingOrder(QObject* popup)
{
    auto* content = qobject_cast<QQuickItem*>(popup->property("contentItem").value<QObject*>());
    if (!content || !content->parentItem())
        return;
    const auto siblings = content->parentItem()->childItems();
    auto* header = qobject_cast<QQuickItem*>(popup->property("header").value<QObject*>());
    if (header && siblings.contains(header) && siblings.indexOf(header) > siblings.indexOf(content))
        header->stackBefore(content);
    auto* footer = qobject_cast<QQuickItem*>(popup->property("footer").value<QObject*>());
    if (footer && siblings.contains(footer) && siblings.indexOf(footer) < siblings.indexOf(content))
        footer->stackAfter(content);
}

// How the keyboard goes back to what had it: as it came, so that a control
// reached by Tab shows its ring again; a text field keeps its caret where it was.
Qt::FocusReason returnReason(QQuickItem* item)
{
    const QVariant came = item->property("focusReason");
    const int reason = came.isValid() ? came.toInt() : Qt::PopupFocusReason;
    const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason;
    if (!byKeys || item->property("cursorPosition").isValid())
        return Qt::PopupFocusReason;
    return Qt::FocusReason(reason);
}

} // namespace

QQuickWindow* PopupKeys::targetWindow() const
{
    return m_window;
}

void PopupKeys::setTargetWindow(QQuickWindow* window)
{
    if (m_window == window)
        return;
    if (m_window)
        disconnect(m_window->contentItem(), nullptr, this, nullptr);
    m_window = window;
    if (m_window) {
        // Looked for once the new child is whole: the overlay announces itself
        // while it is still being made.
        connect(m_window->contentItem(), &QQuickItem::childrenChanged, this, &PopupKeys::findOverlay,
            Qt::QueuedConnection);
    }
    findOverlay();
    emit targetWindowChanged();
}

// The overlay is made with the first pop-up (or overlay child), as a child of
// the window's content item.
void PopupKeys::findOverlay()
{
    if (m_overlay || !m_window)
        return;
    const auto children = m_window->contentItem()->childItems();
    for (QQuickItem* child : children) {
        if (child->inherits("QQuickOverlay")) {
            m_overlay = child;
            connect(child, &QQuickItem::childrenChanged, this, &PopupKeys::hookPopups);
            hookPopups();
            return;
        }
    }
}

// An opening pop-up's item joins the overlay, then becomes visible.
void PopupKeys::hookPopups()
{
    if (!m_overlay)
        return;
    const auto children = m_overlay->childItems();
    for (QQuickItem* child : children) {
        if (!popupOf(child))
            continue;
        connect(child, &QQuickItem::visibleChanged, this, &PopupKeys::popupVisibilityChanged, Qt::UniqueConnection);
        child->installEventFilter(this);
        if (child->isVisible() && !child->hasActiveFocus()) {
            QObject* popup = popupOf(child);
            if (popup->inherits("QQuickDialog") || popup->property("modal").toBool()) {
                popup->setProperty("focus", true);
                child->forceActiveFocus(Qt::PopupFocusReason);
            }
        }
    }
}

// Asked before the pop-up sets its focus on opening, so that it takes it as a
// pop-up declared with `focus: true` does (and gives it back on closing).
void PopupKeys::popupVisibilityChanged()
{
    auto* item = qobject_cast<QQuickItem*>(sender());
    QObject* popup = popupOf(item);
    if (!popup || !m_window)
        return;
    if (!item->isVisible()) {
        // Closed: the keyboard goes back, unless something else has taken it.
        // Given back at once: right after this, Qt hands the keyboard to the
        // window's content, whose last focused item may be another page's
        // (that hand-over does nothing once the content holds the keyboard).
        const Before before = m_focusBefore.take(item);
        QQuickItem* now = m_window->activeFocusItem();
        const bool taken = now && now != item && !item->isAncestorOf(now) && now != m_window->contentItem()
            && now != m_overlay && !now->inherits("QQuickRootItem");
        if (!taken && before.item && before.item->isVisible() && before.item->isEnabled())
            before.item->forceActiveFocus(before.reason);
        return;
    }
    // A dialog or modal pop-up is given the keyboard; another pop-up keeps its
    // own choice (a platform Popup takes it, a suggestion list or toast does not).
    const bool given = popup->inherits("QQuickDialog") || popup->property("modal").toBool();
    if (!given && !popup->property("focus").toBool())
        return;
    readingOrder(popup);
    if (QQuickItem* focused = m_window->activeFocusItem(); focused && !item->isAncestorOf(focused))
        m_focusBefore.insert(item, {focused, returnReason(focused)});
    popup->setProperty("focus", true);
    // Once it has opened, in case it took the property too late for this time.
    QPointer<QQuickItem> guard(item);
    QMetaObject::invokeMethod(this, [guard] {
        if (guard && guard->isVisible() && !guard->hasActiveFocus())
            guard->forceActiveFocus(Qt::PopupFocusReason);
    }, Qt::QueuedConnection);
}

bool PopupKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QObject* popup = popupOf(watched);
    if (!popup || key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // The key came up unhandled from the focused item (or reached the
        // pop-up itself): a focused button is pressed, else the default one.
        QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
        // (A focused check box or switch is not pressed: that would not toggle it.)
        const bool focusedButton = focused && focused->inherits("QQuickAbstractButton") && focused->isEnabled()
            && !focused->property("checkable").toBool();
        QQuickItem* button = focusedButton ? focused : namedButton(popup, "defaultButton");
        if (!button)
            button = onlyButton(qobject_cast<QQuickItem*>(watched));
        if (!button)
            return false;
        key->accept();
        press(button);
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        QQuickItem* button = namedButton(popup, "cancelButton");
        if (!button)
            return false;
        key->accept();
        press(button);
        return true;
    }
    return false;
}
