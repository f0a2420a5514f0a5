pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// Pending payments: the patients who owe the clinic, each with the amount,
// a call button and the ways to the visit timeline and the ledger; the
// search bar asks the service anew.
Page {
    id: view
    objectName: "allPendingPaymentView"

    required property AllPendingPaymentController controller
    readonly property var roles: Theme.colors

    header: MyTabBar {
        controller: view.controller
    }

    MyTab1DisplayArea {
        objectName: "tab1Area"
        anchors.fill: parent
        controller: view.controller
        showSearch: true
        rowDelegate: patientRow
    }

    Component {
        id: patientRow
        ItemDelegate {
            id: row
            required property int index
            readonly property var info: view.controller.rowView(row.index)
            objectName: "pendingPatient_" + row.index
            width: ListView.view ? ListView.view.width : implicitWidth
            padding: 6
            hoverEnabled: false
            down: false
            background: Rectangle {
                anchors.fill: parent
                anchors.margins: 3
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                radius: 8
                color: view.roles.surface || row.Material.background
                border.width: 1
                border.color: view.roles.outlineVariant || row.Material.dividerColor
            }
            contentItem: RowLayout {
                spacing: 12
                Item {
                    Layout.leftMargin: 14
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 6
                    implicitWidth: 40
                    implicitHeight: 40
                    ZoomProfileImage {
                        anchors.fill: parent
                        visible: (row.info.profileImage || "") !== ""
                        fileName: row.info.profileImage || ""
                    }
                    MyTextAvatar {
                        visible: (row.info.profileImage || "") === ""
                        text: row.info.name || ""
                        size: 40
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Label {
                        objectName: "pendingPatientName"
                        Layout.fillWidth: true
                        text: ShownText.cut(row.info.name || "")
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: ShownText.cut(row.info.favour || "")
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        color: Material.secondaryTextColor
                    }
                    Label {
                        objectName: "pendingPatientDetails"
                        Layout.fillWidth: true
                        text: ShownText.cut(row.info.details || "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Material.secondaryTextColor
                    }
                    Button {
                        objectName: "pendingCall_" + row.index
                        flat: true
                        padding: 2
                        leftPadding: 0
                        topInset: 0
                        bottomInset: 0
                        font.capitalization: Font.MixedCase
                        contentItem: RowLayout {
                            spacing: 4
                            Icon { name: "phone"; size: 16; color: view.roles.primary || Material.primary }
                            Label { text: ShownText.cut(row.info.contact || ""); font.pixelSize: 13; textFormat: Text.PlainText }
                        }
                        onClicked: view.controller.callPatient(row.index)
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.rightMargin: 8
                        implicitHeight: 1
                        color: Material.dividerColor
                    }
                    RowLayout {
                        spacing: 4
                        ToolButton {
                            objectName: "pendingTimeline_" + row.index
                            ToolTip.visible: hovered
                            ToolTip.text: "Timeline"
                            contentItem: Icon { name: "timeline"; size: 20; color: view.roles.primary || Material.primary }
                            onClicked: view.controller.openPatientChild(row.index, "/patient-prescriptions")
                        }
                        ToolButton {
                            objectName: "pendingAccounts_" + row.index
                            ToolTip.visible: hovered
                            ToolTip.text: "Accounts"
                            contentItem: Icon { name: "account_balance_wallet"; size: 20; color: view.roles.primary || Material.primary }
                            onClicked: view.controller.openPatientChild(row.index, "/patient-accounts")
                        }
                        // The registration number; it does nothing when pressed.
                        Button {
                            flat: true
                            focusPolicy: Qt.NoFocus
                            font.capitalization: Font.MixedCase
                            contentItem: RowLayout {
                                spacing: 4
                                Icon { name: "badge"; size: 16; color: view.roles.primary || Material.primary }
                                Label { text: ShownText.cut(row.info.regNo || ""); font.bold: true; font.pixelSize: 13; textFormat: Text.PlainText }
                            }
                        }
                    }
                }
                // The amount owed; pressing it does nothing.
                Button {
                    objectName: "pendingBalance_" + row.index
                    Layout.rightMargin: 10
                    // One width for the usual amounts, so that the rows line up.
                    Layout.preferredWidth: Math.max(implicitWidth, 112)
                    highlighted: true
                    focusPolicy: Qt.NoFocus
                    font.capitalization: Font.MixedCase
                    font.bold: true
                    text: row.info.balance || ""
                }
            }
        }
    }
}
