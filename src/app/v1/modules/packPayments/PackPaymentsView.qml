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

// The clinic calendar from today on (a tap changes a day) and the payment
// methods.
MasterListFrame {
    id: view
    objectName: "packPaymentsView"
    // The frame holds the controller the route hands over; this is it, typed.
    readonly property PackPaymentsController screen: view.controller as PackPaymentsController

    readonly property var roles: Theme.colors
    searchTabs: [false, true]
    rowDelegates: [dayRow, methodRow]

    Component {
        id: dayRow
        MasterRowCard {
            id: row
            required property int index
            required property string id
            required property string entryDate
            required property string entryStatus
            objectName: "dayRow_" + row.index
            title: DateTimeHandler.formatDateForUser(row.entryDate)
            subtitle: DateTimeHandler.getWeekday(row.entryDate)
            onClicked: view.screen.prepareInputForm("EDIT", 0, row.id)
            leading: Component {
                Rectangle {
                    implicitWidth: 52
                    implicitHeight: 34
                    radius: 6
                    color: row.entryStatus === "HALF" ? Material.color(Material.Orange)
                        : row.entryStatus === "OFF" ? (view.roles.error || Material.color(Material.Red))
                        : (view.roles.primary || Material.primary)
                    Label {
                        anchors.centerIn: parent
                        text: ShownText.cut(row.entryStatus)
                        font.bold: true
                        font.pixelSize: 13
                        color: row.entryStatus === "HALF" ? "white"
                            : row.entryStatus === "OFF" ? (view.roles.onError || "white")
                            : (view.roles.onPrimary || "white")
                    }
                }
            }
        }
    }

    Component {
        id: methodRow
        MasterRowCard {
            id: row
            required property int index
            required property string id
            required property string methodName
            required property string remarks
            objectName: "methodRow_" + row.index
            title: row.methodName
            subtitle: row.remarks
            leading: Component { MyTextAvatar { text: row.methodName } }
            trailing: Component {
                ListTrailingIcon {
                    objectName: "methodEdit_" + row.index
                    editAction: function() { view.screen.prepareInputForm("EDIT", 1, row.id) }
                }
            }
        }
    }
}
