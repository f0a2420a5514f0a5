import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The enquiry list: "New Enquiries" with its search box and the enquiry rows
// (a tap opens the registration form), and "Medicine Repeat", which lists
// nothing.
Page {
    id: view
    required property PatientEnquiryController controller
    objectName: "patientEnquiryView"

    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary

    background: Rectangle { color: view.roles.background || view.Material.background }
    header: MyTabBar { controller: view.controller }

    StackLayout {
        anchors.fill: parent
        currentIndex: view.controller.selectedTab

        MyTab1DisplayArea {
            controller: view.controller
            rowDelegate: enquiryRow
        }
        MyTab2DisplayArea {
            controller: view.controller
            showSearch: false
            rowDelegate: emptyCard
        }
    }

    // The rows are made by the list area of another file, which cannot make
    // bound components in Qt 6.4: the rows read the view by its id.
    // qmllint disable unqualified
    Component {
        id: emptyCard
        Rectangle {
            width: ListView.view ? ListView.view.width : 300
            height: 56
            radius: 8
            color: view.roles.surface || view.Material.dialogColor
            border.width: 1
            border.color: view.Material.dividerColor
        }
    }

    Component {
        id: enquiryRow
        ItemDelegate {
            id: row
            required property int index
            required property string id
            required property string memberName
            required property string memberFavourOf
            required property string memberFavourName
            required property string memberContact
            required property string enquiryFor
            required property string enquiryMsg
            required property string appTime
            required property var memberEntryDate

            readonly property string dayText: row.memberEntryDate === undefined || row.memberEntryDate === null
                ? DateTimeHandler.formatDateForDisplay(new Date())
                : DateTimeHandler.formatDateForDisplay(row.memberEntryDate)

            objectName: "enquiryRow" + row.index
            width: ListView.view ? ListView.view.width : 300
            topInset: 4
            bottomInset: 4
            leftInset: 8
            rightInset: 8
            topPadding: 14
            bottomPadding: 14
            leftPadding: 18
            rightPadding: 18
            onClicked: view.controller.prepareInputForm("EDIT", 0, row.id)
            background: Rectangle {
                radius: 8
                color: view.roles.surface || view.Material.dialogColor
                border.width: 1
                border.color: view.Material.dividerColor
            }

            contentItem: RowLayout {
                    spacing: 12
                    MyTextAvatar {
                        Layout.alignment: Qt.AlignTop
                        text: row.memberName
                        size: 44
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 5
                        Label {
                            objectName: "enquiryName" + row.index
                            Layout.fillWidth: true
                            text: ShownText.cut(row.memberName)
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: 16
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.memberFavourOf + " " + row.memberFavourName)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 5
                            Button {
                                font.capitalization: Font.MixedCase
                                objectName: "enquiryCall" + row.index
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                flat: true
                                onClicked: view.controller.callEnquiry(row.memberContact)
                                background: Rectangle {
                                    implicitHeight: 36
                                    radius: 6
                                    color: "transparent"
                                    border.width: 1
                                    border.color: view.primaryColor
                                }
                                contentItem: RowLayout {
                                    spacing: 6
                                    Item { Layout.fillWidth: true }
                                    V1Icon { name: "call"; size: 18; color: view.primaryColor }
                                    Label { text: ShownText.cut(row.memberContact); color: view.primaryColor; textFormat: Text.PlainText }
                                    Item { Layout.fillWidth: true }
                                }
                            }
                            Button {
                                focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                                font.capitalization: Font.MixedCase
                                objectName: "enquiryDate" + row.index
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                flat: true
                                text: row.dayText + " @ " + row.appTime
                                background: Rectangle {
                                    implicitHeight: 36
                                    radius: 6
                                    color: "transparent"
                                    border.width: 1
                                    border.color: view.primaryColor
                                }
                            }
                        }
                        Label {
                            objectName: "enquiryDoctor" + row.index
                            Layout.fillWidth: true
                            text: ShownText.cut("Doctor : " + row.enquiryFor + " | " + row.enquiryMsg, ShownText.blockLimit)
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                        }
                    }
            }
        }
    }
    // qmllint enable unqualified
}
