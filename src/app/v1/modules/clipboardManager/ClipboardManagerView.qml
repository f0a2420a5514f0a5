import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.V1
import Quelvo.Platform

// The rows are made by list views of another file, so this file is not
// bound (Qt 6.4) and qmllint is told so here.
// qmllint disable unqualified

// The text templates: dated rows with a menu to edit a template or mark it
// for the register or the prescription screen.
MasterListFrame {
    id: view
    objectName: "clipboardManagerView"
    // The frame holds the controller the route hands over; this is it, typed.
    readonly property ClipboardManagerController screen: view.controller as ClipboardManagerController

    readonly property var roles: Theme.colors
    rowDelegates: [templateRow]

    Component {
        id: templateRow
        MasterRowCard {
            id: row
            required property int index
            required property string id
            required property string clipTitle
            required property bool isUseOnRegister
            required property bool isUseOnPrescription
            required property bool isUseOnPrescriptionExists
            required property var updatedAt
            objectName: "templateRow_" + row.index
            title: row.clipTitle
            subtitle: "-"
            leading: Component { MasterDateBox { date: row.updatedAt } }
            trailing: Component {
                ToolButton {
                    objectName: "templateMenu_" + row.index
                    ToolTip.visible: hovered
                    ToolTip.text: "Options"
                    contentItem: V1Icon { name: "more_vert"; size: 22 }
                    onClicked: menu.open()
                    Menu {
                        id: menu
                        Repeater {
                            model: [
                                { text: "Edit", value: "Edit", icon: "edit", ticked: false },
                                { text: "Copy after register", value: "Register", icon: "how_to_reg", ticked: row.isUseOnRegister },
                                { text: "Copy if no prescription exists", value: "PrescriptionBefore", icon: "note_add", ticked: row.isUseOnPrescription },
                                { text: "Copy if a prescription exists", value: "PrescriptionAfter", icon: "assignment_turned_in", ticked: row.isUseOnPrescriptionExists }
                            ]
                            delegate: MenuItem {
                                id: item
                                required property var modelData
                                objectName: "templateMenuItem_" + item.modelData.value
                                contentItem: RowLayout {
                                    spacing: 10
                                    V1Icon { name: item.modelData.icon; size: 20; color: view.roles.primary || Material.primary }
                                    Label {
                                        Layout.fillWidth: true
                                        text: ShownText.cut(item.modelData.text)
                                        color: view.roles.primary || Material.primary
                                    }
                                    V1Icon {
                                        visible: item.modelData.ticked
                                        name: "check"
                                        size: 20
                                        color: view.roles.primary || Material.primary
                                    }
                                }
                                onTriggered: view.screen.rowMenuChosen(row.id, item.modelData.value)
                            }
                        }
                    }
                }
            }
        }
    }
}
