import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// The edit button at the end of a list row: runs `editAction` (a function
// without arguments) when pressed. ("action" is taken by the button itself.)
ToolButton {
    id: button

    property var editAction: null

    implicitWidth: 32
    implicitHeight: 32
    padding: 0
    Layout.alignment: Qt.AlignVCenter
    readonly property var roles: Theme.colors
    contentItem: Icon {
        name: "edit"
        size: 20
        color: button.roles.primary || button.Material.primary
    }
    ToolTip.visible: hovered
    ToolTip.text: "Edit Data"
    onClicked: {
        const run = button.editAction;
        if (typeof run === "function")
            run();
    }
}
