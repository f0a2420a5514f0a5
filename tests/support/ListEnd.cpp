/*
 * Takes a list to its end by mouse or keyboard and measures where its last row comes to lie.
 * scrollToEnd() makes the chosen movement and then waits until the list rests and its last row
 * exists. Only after that do lastRow() and hiddenPart() give a lasting answer. All boxes are
 * compared in scene coordinates, so row, button and list may have different parents.
 */
#include "ListEnd.h"

#include "ScreenDriver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

namespace listend {

namespace {

QQuickItem* scrollBarOf(QQuickItem* list)
{
    // Only direct children are searched, and a horizontal bar is passed over.
    for (QQuickItem* child : list->childItems())
        if (child->inherits("QQuickScrollBar") && child->property("orientation").toInt() == Qt::Vertical)
            return child;
    return nullptr;
}

bool dragScrollBar(ScreenDriver& d, QQuickItem* list)
{
    QQuickItem* bar = scrollBarOf(list);
    if (!bar)
        return false;
    QQuickWindow* w = d.window();
    // The handle, pressed near its top, is pulled to the window's bottom.
    const qreal handleTop = bar->property("position").toReal() * bar->height();
    // The position is a fraction of the bar: at 0.25 on a bar 400 high the handle begins at 100
    // and is pressed at 104.
    const QPoint from = bar->mapToScene(QPointF(bar->width() / 2, handleTop + 4)).toPoint();
    const QPoint to(from.x(), w->height() - 1);
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int y = from.y(); y < to.y(); y += 16)
        QTest::mouseMove(w, QPoint(from.x(), y));
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    return true;
}

bool endKey(ScreenDriver& d, QQuickItem* list, const QString& from)
{
    if (!d.click(from))
        return false;
    const auto inList = [&] {
        QQuickItem* focused = d.window()->activeFocusItem();
        return focused && list->isAncestorOf(focused);
    };
    // At most 30 Tabs, so a list that never takes the focus ends in false and not in an endless
    // loop.
    for (int i = 0; i < 30 && !inList(); ++i)
        d.key(Qt::Key_Tab);
    if (!inList())
        return false;
    d.key(Qt::Key_End);
    return true;
}

} // namespace

void addWayRows()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("scroll bar") << Way::ScrollBar;
    QTest::newRow("End key") << Way::EndKey;
}

bool scrollToEnd(ScreenDriver& d, QQuickItem* list, Way way, const QString& from)
{
    if (!list || !d.window())
        return false;
    const bool moved = way == Way::ScrollBar ? dragScrollBar(d, list) : endKey(d, list, from);
    if (!moved)
        return false;
    // Until the list stands still and its last row is made.
    return d.waitFor([&] {
        // An empty list has no last row, so the wait runs out and gives false.
        d.settle();
        return !list->property("moving").toBool() && lastRow(list) != nullptr;
    });
}

QQuickItem* lastRow(QQuickItem* list)
{
    QQuickItem* row = nullptr;
    const int count = list->property("count").toInt();
    // Asking for index -1 is avoided; an empty list gives null.
    if (count > 0)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, count - 1));
    return row;
}

QRectF windowBox(const QQuickItem* item)
{
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

QString hiddenPart(const QQuickItem* row, const QQuickItem* button, const QQuickItem* list)
{
    if (!row || !button || !list)
        return QStringLiteral("no row, button or list");
    const QRectF box = windowBox(row);
    const QRectF over = windowBox(button);
    if (box.intersects(over))
        return QStringLiteral("the row (%1 to %2) runs under the button (from %3)").arg(box.top()).arg(box.bottom()).arg(over.top());
    if (box.bottom() > windowBox(list).bottom())
        return QStringLiteral("the row ends below the list");
    return {};
}

} // namespace listend
