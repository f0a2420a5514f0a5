import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// The keyboard focus, shown: a ring in the theme's primary colour around the
// control that holds the focus after Tab, Shift+Tab or a shortcut (a control's
// `visualFocus`), above the window's content and popups. Text fields show their
// focus by their caret and underline and get no ring (read-only ones that act
// as pickers do). A custom item asks for
// the ring while it has the focus with `property bool showsFocusRing: true`.
// Main.qml holds the one instance:  FocusRing { targetWindow: window }
Rectangle {
    id: ring

    required property ApplicationWindow targetWindow
    // Read by property name: any item may hold the focus.
    readonly property var target: ring.targetWindow ? ring.targetWindow.activeFocusItem : null
    readonly property var roles: Theme.colors
    // A read-only text field (a picker's field) has no caret and no
    // `visualFocus` of its own: it gets the ring whenever it has the keyboard.
    readonly property bool wanted: ring.target !== null
        && ((ring.target.showsFocusRing === true && ring.target.activeFocus)
            || (ring.target.visualFocus === true && ring.target.cursorPosition === undefined)
            || (ring.target.cursorPosition !== undefined && ring.target.readOnly === true && ring.target.activeFocus))

    objectName: "focusRing"
    parent: ring.targetWindow ? ring.targetWindow.Overlay.overlay : null
    z: 20000
    visible: ring.wanted && ring.target.visible && ring.width > 0
    color: "transparent"
    border.width: 2
    border.color: ring.roles.primary || Theme.primary
    antialiasing: true

    // Follows the target as it moves or scrolls: placed again before each frame.
    function place() {
        if (!ring.wanted) {
            ring.width = 0
            return
        }
        const t = ring.target
        const p = t.mapToItem(null, 0, 0)
        const round = t.radius !== undefined && t.radius >= Math.min(t.width, t.height) / 2
        const gap = 3
        ring.x = p.x - gap
        ring.y = p.y - gap
        ring.width = t.width + 2 * gap
        ring.height = t.height + 2 * gap
        ring.radius = round ? ring.height / 2 : 6
    }

    onWantedChanged: ring.place()
    onTargetChanged: ring.place()
    Connections {
        target: ring.targetWindow
        function onAfterAnimating() { ring.place() }
    }
}
