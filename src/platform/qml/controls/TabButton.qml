import QtQuick
import QtQuick.Controls.Material as M

// Material's TabButton showing its text as plain text, as written (mixed
// case), over the light row highlight.
M.TabButton {
    id: control
    font.capitalization: Font.MixedCase
    contentItem: ControlText {
        control: control
        horizontalAlignment: Text.AlignHCenter
        color: !control.enabled ? control.M.Material.hintTextColor
            : control.checked ? control.M.Material.accentColor
            : control.M.Material.foreground
    }
    background: RowHighlight {
        control: control
        implicitHeight: control.M.Material.touchTarget
    }
}
