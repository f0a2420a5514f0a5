import QtQuick
import QtQuick.Controls.Material as M

// Material's TextArea that lets the keyboard move on: Tab goes to the next
// control and Shift+Tab to the one before, as from every other field. A
// clinic's notes hold no tab characters, and a box that kept Tab trapped the
// keyboard in every form and note that has one.
M.TextArea {
    id: control

    function moveOn(forward) {
        const next = control.nextItemInFocusChain(forward)
        if (next && next !== control)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    // Some platforms send Shift+Tab as Tab with Shift held.
    Keys.onTabPressed: (event) => control.moveOn(!(event.modifiers & Qt.ShiftModifier))
    Keys.onBacktabPressed: control.moveOn(false)
}
