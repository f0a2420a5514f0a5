import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// One visit of the "Prescribed" tab: the patient's photo (or a square
// initials avatar), name, favour line, district and file number.
Pane {
    id: card
    objectName: "notifyRow"

    required property var row
    readonly property var roles: Theme.colors
    readonly property color primaryColor: card.roles.primary || Material.primary

    padding: 8
    topInset: 2
    bottomInset: 2
    leftInset: 2
    rightInset: 2
    Material.elevation: 1
    background: CardBackground { elevation: card.Material.elevation; color: card.Material.backgroundColor }

    RowLayout {
        anchors.fill: parent
        spacing: 10

        Item {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 40
            implicitHeight: 40
            MyTextAvatar {
                visible: !card.row.profileImage
                size: 40
                text: card.row.memberName
            }
            ZoomProfileImageOld {
                visible: !!card.row.profileImage
                folder: "profilePicture"
                fileName: card.row.profileImage || ""
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: "notifyName"
                Layout.fillWidth: true
                text: ShownText.cut(card.row.memberName)
                font.pixelSize: 16
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                Layout.fillWidth: true
                text: ShownText.cut(card.row.memberFavourOf + " " + card.row.memberFavourName)
                elide: Text.ElideRight
                opacity: 0.8
            }
            Item { implicitHeight: 5 }
            Row {
                spacing: 5
                Rectangle {
                    height: 26
                    width: district.implicitWidth + 16
                    radius: 13
                    color: "transparent"
                    border.color: card.roles.outline || Material.frameColor
                    Label {
                        id: district
                        anchors.centerIn: parent
                        text: ShownText.cut(card.row.memberDistrict)
                        font.pixelSize: 12
                    }
                }
                Rectangle {
                    objectName: "notifyRegNo"
                    height: 26
                    width: regRow.implicitWidth + 16
                    radius: 13
                    color: card.roles.inversePrimary || Material.accent
                    border.width: card.row.entryType === "case" ? 2 : 0
                    border.color: card.roles.tertiary || Material.accent
                    Row {
                        id: regRow
                        anchors.centerIn: parent
                        spacing: 4
                        V1Icon { name: "receipt_long"; size: 16; color: card.primaryColor }
                        Label { text: ShownText.cut(card.row.regNo); color: card.primaryColor; font.pixelSize: 12 }
                    }
                }
                Item { width: 3; height: 1 }
                V1Icon {
                    visible: card.row.isTCheckIn === true
                    name: "verified"
                    size: 24
                    color: card.primaryColor
                }
            }
        }
    }
}
