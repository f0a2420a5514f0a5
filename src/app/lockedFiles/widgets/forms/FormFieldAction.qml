import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The action at the end of a FormFieldView's line (the form's extras
// "actionIcon", "actionTip" and "actionColor").
ToolButton {
    id: action

    required property FormFieldView field

    objectName: action.field.name + "Action"
    // As wide as its icon, not the touch target: beside a narrow form cell's
    // input every pixel of the line counts.
    implicitWidth: action.implicitContentWidth + action.leftPadding + action.rightPadding
    focusPolicy: Qt.NoFocus
    ToolTip.visible: hovered && action.field.actionTip.length > 0
    ToolTip.text: action.field.actionTip
    contentItem: Icon {
        name: action.field.actionIcon
        size: 22
        color: action.field.actionColor === "green" ? Material.color(Material.Green)
             : action.field.actionColor === "red" ? Material.color(Material.Red)
             : Material.foreground
    }
    onClicked: action.field.form.trigger(action.field.name, "action")
}
