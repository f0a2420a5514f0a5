import QtQuick

// Keeps the control holding the keyboard on screen: Tab or Shift+Tab to a
// control below, above or beside the fold of any scrolling view scrolls it in,
// no further than it needs, in every view around it (a form's page, a dialog's
// body, a wide table). A control taller or wider than its view shows its
// start. A click is left alone: what was clicked is already in sight, and
// scrolling under the pointer would move it away. One for the whole window,
// in Main.qml.
Item {
    id: reveal

    // Room left between the control and the view's edge.
    property real margin: 4

    // Read by property name: any item may hold the focus.
    readonly property var focused: reveal.Window.activeFocusItem

    visible: false

    // Where a view's content should start so that [lo, lo + size) shows in
    // it: the content spans `extent` from `first` (its margins included, the
    // room a list keeps clear of a floating button). The current start when
    // it already shows, or when the view does not scroll this way.
    function shown(current, viewSize, lo, size, first, extent) {
        let want = current
        if (size > viewSize || lo < current)
            want = lo - reveal.margin
        else if (lo + size > current + viewSize)
            want = lo + size - viewSize + reveal.margin
        if (want === current || extent <= viewSize)
            return current
        return Math.max(first, Math.min(first + extent - viewSize, want))
    }

    onFocusedChanged: {
        const f = reveal.focused
        if (!f || !f.visible || f.focusReason === Qt.MouseFocusReason)
            return
        // The part of the control still to be shown, in its own coordinates:
        // an outer view shows what the inner one shows of it.
        let r = Qt.rect(0, 0, f.width, f.height)
        for (let child = f, view = f.parent; view; child = view, view = view.parent) {
            // A Flickable holds its content through its contentItem.
            if (view.contentItem !== child || view.contentY === undefined
                    || view.originY === undefined)
                continue
            // Set only when it moves: a view's own binding of its start stays.
            const at = f.mapToItem(child, r.x, r.y)
            const y = reveal.shown(view.contentY, view.height, at.y, r.height, view.originY - view.topMargin,
                                   view.contentHeight + view.topMargin + view.bottomMargin)
            if (y !== view.contentY)
                view.contentY = y
            const x = reveal.shown(view.contentX, view.width, at.x, r.width, view.originX - view.leftMargin,
                                   view.contentWidth + view.leftMargin + view.rightMargin)
            if (x !== view.contentX)
                view.contentX = x
            const seen = view.mapToItem(f, 0, 0)
            const x0 = Math.max(r.x, seen.x), y0 = Math.max(r.y, seen.y)
            const x1 = Math.min(r.x + r.width, seen.x + view.width)
            const y1 = Math.min(r.y + r.height, seen.y + view.height)
            if (x1 <= x0 || y1 <= y0)
                return
            r = Qt.rect(x0, y0, x1 - x0, y1 - y0)
        }
    }
}
