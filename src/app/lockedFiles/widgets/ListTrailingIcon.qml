import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Controls.Material

// The edit button at the end of a list row: runs `action` when pressed.
ToolButton {
    id: button

    property var action: null

    implicitWidth: 32
    implicitHeight: 32
    padding: 0
    Layout.alignment: Qt.AlignVCenter
    text: "\u270E"
    font.pixelSize: 20
    Material.foreground: Material.primary
    ToolTip.visible: hovered
    ToolTip.text: "Edit Data"
    onClicked: {
        if (typeof button.action === "function")
            button.action();
    }
}
