pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The options button of a text template's row in both workspaces: edit the
// template, or mark it as the one copied after a registration, when no
// prescription exists or when one does. The ticks show the marks it holds.
ToolButton {
    id: optionsButton
    property int index
    property bool markedRegister
    property bool markedPrescription
    property bool markedPrescriptionExists
    property string registerText: "Copy after new registration"
    // A menu value: "Edit", "Register", "PrescriptionBefore" or "PrescriptionAfter".
    signal chosen(string value)

    readonly property var roles: Theme.colors
    readonly property color tint: optionsButton.roles.primary || Material.primary

    objectName: "templateMenu_" + optionsButton.index
    ToolTip.visible: hovered
    ToolTip.text: "Options"
    contentItem: Icon { name: "more_vert"; size: 22 }
    onClicked: menu.open()

    Menu {
        id: menu
        width: 330
        x: optionsButton.width - menu.width
        y: optionsButton.height
        Repeater {
            model: [
                { text: "Edit", value: "Edit", icon: "edit", ticked: false },
                { text: optionsButton.registerText, value: "Register", icon: "how_to_reg", ticked: optionsButton.markedRegister },
                { text: "Copy if no prescription exists", value: "PrescriptionBefore", icon: "note_add", ticked: optionsButton.markedPrescription },
                { text: "Copy if a prescription exists", value: "PrescriptionAfter", icon: "assignment_turned_in", ticked: optionsButton.markedPrescriptionExists }
            ]
            delegate: MenuItem {
                id: item
                required property var modelData
                objectName: "templateMenuItem_" + item.modelData.value
                contentItem: RowLayout {
                    spacing: 10
                    Icon { name: item.modelData.icon; size: 20; color: optionsButton.tint }
                    Label {
                        Layout.fillWidth: true
                        text: ShownText.cut(item.modelData.text)
                        color: optionsButton.tint
                    }
                    Icon {
                        objectName: "markTick"
                        visible: item.modelData.ticked
                        name: "check"
                        size: 20
                        color: optionsButton.tint
                    }
                }
                onTriggered: optionsButton.chosen(item.modelData.value)
            }
        }
    }
}
