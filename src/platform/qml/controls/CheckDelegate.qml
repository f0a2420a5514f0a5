import QtQuick
import QtQuick.Controls.Material as M

// Material's CheckDelegate showing its text as plain text, clear of the box,
// over the light row highlight.
M.CheckDelegate {
    id: control
    // Tab reaches it, as it does a row (see ItemDelegate).
    focusPolicy: Qt.TabFocus
    contentItem: ControlText {
        control: control
        leftPadding: control.mirrored && control.indicator ? control.indicator.width + control.spacing : 0
        rightPadding: !control.mirrored && control.indicator ? control.indicator.width + control.spacing : 0
        color: control.enabled ? control.M.Material.foreground : control.M.Material.hintTextColor
    }
    background: RowHighlight {
        control: control
        selected: control.highlighted
        implicitHeight: control.M.Material.delegateHeight
    }
}
