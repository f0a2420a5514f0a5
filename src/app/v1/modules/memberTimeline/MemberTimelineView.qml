pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The writing-pad pages of one member: a row per page with its picture, date
// and remarks; a tap shows the page large, the bin deletes it.
MemberPageFrame {
    id: view
    required property MemberTimelineController controller
    objectName: "memberTimelineView"
    pageController: view.controller

    SinglePageDisplayArea {
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: pageRow
    }

    MemberMediaDialog { id: zoom }

    Component {
        id: pageRow
        ItemDelegate {
            id: row
            required property int index
            required property string profileImage
            required property string remarks
            readonly property string address: CommonMedia.prepareMediaPath("documents", row.profileImage)
            objectName: "writingRow" + row.index
            width: ListView.view ? ListView.view.width : 400
            height: 72
            leftPadding: 16
            rightPadding: 8
            onClicked: {
                zoom.source = row.address
                zoom.open()
            }
            contentItem: RowLayout {
                spacing: 14
                MyThumbnail { source: row.address; size: 48 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: ShownText.cut(view.controller.mediaDay(row.index))
                        font.bold: true
                        font.pixelSize: 15
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: ShownText.cut(row.remarks)
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        color: view.Material.secondaryTextColor
                    }
                }
                IconButton {
                    objectName: "deleteMedia" + row.index
                    iconName: "delete"
                    iconColor: "#CD5C5C"
                    toolTip: "Delete Media"
                    onClicked: view.controller.deleteMedia(view.controller.tab1Data.value(row.index, "id"))
                }
            }
        }
    }
}
