import QtQuick

// Keeps the control holding the keyboard on screen inside a scrolling view:
// Tab or Shift+Tab to a control below or above the fold scrolls it in, no
// further than it needs. For views whose every entry is a Tab stop (a menu);
// lists of rows are one stop and keep their current row in view themselves.
// Put it anywhere in the window:  RevealFocus { flickable: entries }
Item {
    id: reveal

    required property Flickable flickable
    // Room left between the control and the view's edge.
    property real margin: 4

    readonly property Item focused: reveal.Window.activeFocusItem

    visible: false

    onFocusedChanged: {
        const view = reveal.flickable
        const f = reveal.focused
        if (!view || !f || !view.contentItem)
            return
        let inside = false
        for (let p = f.parent; p && !inside; p = p.parent)
            inside = p === view.contentItem
        if (!inside)
            return
        const top = f.mapToItem(view.contentItem, 0, 0).y
        const lowest = view.originY
        const highest = Math.max(lowest, view.originY + view.contentHeight - view.height)
        if (top < view.contentY)
            view.contentY = Math.max(lowest, top - reveal.margin)
        else if (top + f.height > view.contentY + view.height)
            view.contentY = Math.min(highest, top + f.height - view.height + reveal.margin)
    }
}
