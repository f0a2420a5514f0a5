#pragma once
// A list taken to its end as a person takes it there, and where its last row
// then lies: the screen tests of lists under a floating button check that the
// last row comes clear of the button, by the mouse and by the keyboard.
#include <QMetaType>
#include <QRectF>
#include <QString>

class QQuickItem;
class ScreenDriver;

namespace listend {

enum class Way {
    ScrollBar, // the scroll bar's handle dragged to the bottom with the mouse
    EndKey,    // Tab from the control `from` into the list, then End
};

// Both ways, as the rows of a data-driven test (column "way").
void addWayRows();
// Takes `list` (a vertical ListView) to its end; false when it cannot.
bool scrollToEnd(ScreenDriver& d, QQuickItem* list, Way way, const QString& from = {});
// The list's last row, once it is made.
QQuickItem* lastRow(QQuickItem* list);
// An item's box in the window.
QRectF windowBox(const QQuickItem* item);
// What keeps `row` from being seen whole in `list` clear of `button`, or
// empty when nothing does.
QString hiddenPart(const QQuickItem* row, const QQuickItem* button, const QQuickItem* list);

} // namespace listend

Q_DECLARE_METATYPE(listend::Way)
