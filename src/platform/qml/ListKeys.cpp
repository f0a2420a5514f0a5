#include "ListKeys.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

// Every list on screen: Tab across one list decides by the others too.
QList<ListKeys*>& lists()
{
    static QList<ListKeys*> all;
    return all;
}

// The view's content item, which holds the rows (and its header and footer).
QQuickItem* contentOf(QQuickItem* view)
{
    return view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
}

int intOf(QQuickItem* view, const char* name)
{
    return view ? view->property(name).toInt() : 0;
}

// The controls of a row that Tab stops on, in the order Tab visits them.
QList<QQuickItem*> stopsOf(QQuickItem* row)
{
    QList<QQuickItem*> stops;
    if (!row)
        return stops;
    if (row->activeFocusOnTab() && row->isVisible() && row->isEnabled())
        stops << row;
    QQuickItem* at = row;
    for (int i = 0; i < 500; ++i) {
        at = at->nextItemInFocusChain(true);
        if (!at || !row->isAncestorOf(at) || stops.contains(at))
            break;
        stops << at;
    }
    return stops;
}

Qt::FocusReason reasonOf(QQuickItem* item)
{
    const QVariant reason = item->property("focusReason");
    return reason.isValid() ? Qt::FocusReason(reason.toInt()) : Qt::OtherFocusReason;
}

// Gives `item` the keyboard for `reason`. A row that is its own control may
// have it already (the view focuses its current row), taken without a reason
// that shows the ring: the reason is set again.
void giveKeyboard(QQuickItem* item, Qt::FocusReason reason)
{
    item->forceActiveFocus(reason);
    if (reasonOf(item) != reason && item->property("focusReason").isValid())
        item->setProperty("focusReason", int(reason));
}

// Scrolls `view` so that `row` stands inside the view less its margins: the
// room a view keeps before its first row and after its last lies under
// something drawn over the list (a floating button), and a row moved to is
// shown clear of it, as far as the view scrolls.
void keepClearOfMargins(QQuickItem* view, QQuickItem* row)
{
    if (!view || !row)
        return;
    const bool vertical = intOf(view, "orientation") == Qt::Vertical;
    const char* at = vertical ? "contentY" : "contentX";
    const qreal before = view->property(vertical ? "topMargin" : "leftMargin").toReal();
    const qreal after = view->property(vertical ? "bottomMargin" : "rightMargin").toReal();
    if (before <= 0 && after <= 0)
        return;
    const qreal size = vertical ? view->height() : view->width();
    const qreal start = vertical ? row->y() : row->x();
    const qreal end = start + (vertical ? row->height() : row->width());
    const qreal now = view->property(at).toReal();
    qreal to = now;
    if (end > to + size - after)
        to = end - size + after;
    if (start < to + before)
        to = start - before;
    const qreal origin = view->property(vertical ? "originY" : "originX").toReal();
    const qreal content = view->property(vertical ? "contentHeight" : "contentWidth").toReal();
    const qreal lowest = origin - before;
    to = std::clamp(to, lowest, std::max(lowest, origin + content + after - size));
    if (to != now)
        view->setProperty(at, to);
}

} // namespace

ListKeys::ListKeys(QObject* parent) : QObject(parent)
{
    lists().append(this);
}

ListKeys::~ListKeys()
{
    lists().removeAll(this);
}

QQuickItem* ListKeys::view() const
{
    return m_view;
}

void ListKeys::setView(QQuickItem* view)
{
    if (m_view == view)
        return;
    if (m_view) {
        m_view->removeEventFilter(this);
        disconnect(m_view, nullptr, this, nullptr);
    }
    m_view = view;
    if (m_view) {
        m_view->installEventFilter(this);
        connect(m_view, &QQuickItem::windowChanged, this, &ListKeys::windowChanged);
        connect(m_view, SIGNAL(countChanged()), this, SLOT(rowsChanged()));
        connect(m_view, SIGNAL(currentItemChanged()), this, SLOT(rowsChanged()));
        // A list hidden while its first page loads shows its rows again.
        connect(m_view, &QQuickItem::visibleChanged, this, &ListKeys::rowsChanged);
    }
    windowChanged();
    emit viewChanged();
}

void ListKeys::windowChanged()
{
    QQuickWindow* window = m_view ? m_view->window() : nullptr;
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &ListKeys::focusMoved);
    }
}

// The row (a delegate) holding `item`, or null outside the rows (the header,
// the footer, the view itself).
QQuickItem* ListKeys::rowOf(QQuickItem* item) const
{
    QQuickItem* content = contentOf(m_view);
    if (!content || !item)
        return nullptr;
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->parentItem() == content) {
            const QVariant header = m_view->property("headerItem");
            const QVariant footer = m_view->property("footerItem");
            const QVariant highlight = m_view->property("highlightItem");
            for (const QVariant& other : {header, footer, highlight})
                if (other.value<QQuickItem*>() == at)
                    return nullptr;
            return at;
        }
        if (at == m_view)
            return nullptr;
    }
    return nullptr;
}

int ListKeys::indexOf(QQuickItem* row) const
{
    int index = -1;
    if (row)
        QMetaObject::invokeMethod(m_view, "indexAt", Q_RETURN_ARG(int, index),
            Q_ARG(qreal, row->x() + row->width() / 2), Q_ARG(qreal, row->y() + row->height() / 2));
    return index;
}

// The keyboard sits in the list but on no control of a row: on the view
// itself (its row was made again), or on a row's own item.
bool ListKeys::holdsKeyboardLoose() const
{
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focused || !m_view || !m_view->isVisible())
        return false;
    if (focused == m_view || focused == contentOf(m_view))
        return true;
    return rowOf(focused) == focused && !focused->activeFocusOnTab();
}

// The row Tab enters at: the current one, else the first on screen.
int ListKeys::entryIndex() const
{
    const int count = intOf(m_view, "count");
    int index = m_lastIndex >= 0 ? m_lastIndex : intOf(m_view, "currentIndex");
    if (index < 0) {
        QMetaObject::invokeMethod(m_view, "indexAt", Q_RETURN_ARG(int, index),
            Q_ARG(qreal, m_view->property("contentX").toReal() + 1),
            Q_ARG(qreal, m_view->property("contentY").toReal() + 1));
    }
    return std::clamp(index, 0, std::max(0, count - 1));
}

// Makes row `index` current and keeps it on screen. The view gives its new
// current row the focus of its scope, which would take the keyboard from the
// control in that row that has it (a click made the row current): it goes back.
void ListKeys::makeCurrent(int index)
{
    m_lastIndex = index;
    QPointer<QQuickItem> had = m_window ? m_window->activeFocusItem() : nullptr;
    const Qt::FocusReason reason = had ? reasonOf(had) : Qt::OtherFocusReason;
    m_moving = true;
    if (intOf(m_view, "currentIndex") != index)
        m_view->setProperty("currentIndex", index);
    // (ListView.Contain: scrolls only as far as the row needs.)
    QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 4));
    QQuickItem* current = m_view->property("currentItem").value<QQuickItem*>();
    keepClearOfMargins(m_view, current);
    m_moving = false;
    if (had && current && rowOf(had) == current && !had->hasActiveFocus() && had->isVisible())
        giveKeyboard(had, reason);
}

bool ListKeys::focusRow(int index, bool forward)
{
    const int count = intOf(m_view, "count");
    if (!m_view || count <= 0)
        return false;
    makeCurrent(std::clamp(index, 0, count - 1));
    const QList<QQuickItem*> stops = stopsOf(m_view->property("currentItem").value<QQuickItem*>());
    if (stops.isEmpty())
        return false;
    m_moving = true;
    giveKeyboard(forward ? stops.first() : stops.last(), Qt::TabFocusReason);
    m_moving = false;
    return true;
}

// A row that gets the keyboard becomes the current one; the keyboard left
// loose in the list (its row made again by a reload) goes to the current row.
void ListKeys::focusMoved()
{
    if (m_moving || !m_view || !m_window)
        return;
    QQuickItem* focused = m_window->activeFocusItem();
    if (holdsKeyboardLoose()) {
        refocusLater();
        return;
    }
    if (QQuickItem* row = rowOf(focused)) {
        const int index = indexOf(row);
        if (index >= 0 && index != intOf(m_view, "currentIndex"))
            makeCurrent(index);
        else if (index >= 0)
            m_lastIndex = index;
    }
}

// Rows came or went: the keyboard left on the view while they were away
// goes back to a row.
void ListKeys::rowsChanged()
{
    if (!m_moving && holdsKeyboardLoose())
        refocusLater();
}

// Once the view has settled (its rows made again), if the keyboard is still loose.
void ListKeys::refocusLater()
{
    QMetaObject::invokeMethod(this, [this] {
        if (holdsKeyboardLoose())
            focusRow(entryIndex());
    }, Qt::QueuedConnection);
}

// The list that holds `item` in one of its rows, the innermost one.
ListKeys* ListKeys::listOf(QQuickItem* item)
{
    ListKeys* found = nullptr;
    for (ListKeys* list : lists()) {
        if (list->m_view && list->rowOf(item)
            && (!found || found->m_view->isAncestorOf(list->m_view)))
            found = list;
    }
    return found;
}

// Tab walks the window's chain as usual, but the rows of a list other than
// the one the keyboard is in are one stop (its current row), and the other
// rows of the list being left are passed over.
bool ListKeys::tab(bool forward)
{
    QQuickItem* from = m_window ? m_window->activeFocusItem() : nullptr;
    if (!from)
        return false;
    ListKeys* fromList = listOf(from);
    QQuickItem* fromRow = fromList ? fromList->rowOf(from) : nullptr;
    QList<ListKeys*> without; // lists whose rows have no control to stop on
    QQuickItem* at = from;
    for (int i = 0; i < 5000; ++i) {
        at = at->nextItemInFocusChain(forward);
        if (!at || at == from)
            return false;
        ListKeys* list = listOf(at);
        if (list && list == fromList && list->rowOf(at) != fromRow)
            continue;
        if (list && list != fromList) {
            if (without.contains(list))
                continue;
            if (list->focusRow(list->entryIndex(), forward))
                return true;
            without << list;
            continue;
        }
        if (i == 0)
            return false; // where Tab goes anyway
        at->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

// A key that moves the current row, when the focused control did not use it.
bool ListKeys::step(int key)
{
    const bool vertical = intOf(m_view, "orientation") == Qt::Vertical;
    const int count = intOf(m_view, "count");
    if (count <= 0)
        return false;
    const int back = vertical ? Qt::Key_Up : Qt::Key_Left;
    const int on = vertical ? Qt::Key_Down : Qt::Key_Right;
    auto* current = m_view->property("currentItem").value<QQuickItem*>();
    const qreal extent = current ? (vertical ? current->height() : current->width()) : 0;
    const qreal room = vertical ? m_view->height() : m_view->width();
    const int page = extent > 0 ? std::max(1, int(room / extent) - 1) : 1;
    const int index = intOf(m_view, "currentIndex") >= 0 ? intOf(m_view, "currentIndex") : entryIndex();
    int next = index;
    if (key == back)
        next = index - 1;
    else if (key == on)
        next = index + 1;
    else if (key == Qt::Key_PageUp)
        next = index - page;
    else if (key == Qt::Key_PageDown)
        next = index + page;
    else if (key == Qt::Key_Home)
        next = 0;
    else if (key == Qt::Key_End)
        next = count - 1;
    else
        return false;
    focusRow(std::clamp(next, 0, count - 1));
    return true;
}

bool ListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_view)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (watched == m_window) {
        const bool backTab = key->key() == Qt::Key_Backtab
            || (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
        if (key->key() != Qt::Key_Tab && !backTab)
            return false;
        return tab(!backTab);
    }
    // Reaches the view only when the focused control left it unhandled.
    if (watched != m_view || key->modifiers() & Qt::ShiftModifier)
        return false;
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focused || (!rowOf(focused) && !holdsKeyboardLoose()))
        return false;
    if (!step(key->key()))
        return false;
    key->accept();
    return true;
}
