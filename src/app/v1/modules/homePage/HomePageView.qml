pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The v1 home page: the announcement, the clinic's shared board, the day's
// figures and the visits of seven days. A failed load offers a retry.
Page {
    id: page
    required property HomePageController controller
    objectName: "homePageView"

    readonly property GlobalController gc: AppStates.v1
    readonly property var roles: Theme.colors
    readonly property color primaryColor: page.roles.primary || Material.primary

    background: Rectangle { color: page.roles.background || page.Material.background }

    HomeBoardBody {
        anchors.fill: parent
        controller: page.controller
        boardShown: page.gc.isSharedBoardEnabled
        // The linter of Qt 6.4 has no type for a text document.
        // qmllint disable
        boardDocument: page.gc.sharedBoardController
        whatsAppBalance: String(page.gc.whatsAppBalance)
        // qmllint enable
        failureTitle: "Failed to load the clinic's figures"
        cardIcons: ["groups", "currency_rupee", "hourglass_empty", "chat"]
        // Announcement of the next version, above the board.
        lead: Item {
            id: lead
            Layout.fillWidth: true
            implicitHeight: box.implicitHeight + 15
            Rectangle {
                id: box
                objectName: "comingSoonBox"
                width: lead.width
                implicitHeight: announce.implicitHeight + 30
                radius: 10
                color: Qt.rgba(page.primaryColor.r, page.primaryColor.g, page.primaryColor.b, 0.1)
                ColumnLayout {
                    id: announce
                    x: 15
                    y: 15
                    width: box.width - 30
                    spacing: 8
                    RowLayout {
                        spacing: 8
                        V1Icon { name: "info"; size: 22; color: page.primaryColor }
                        Label { text: "Coming Soon!"; font.bold: true; font.pixelSize: 16; color: page.primaryColor }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Next version of the software is coming soon with multiple new features:"
                        wrapMode: Text.WordWrap
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: ["Appointment Slot Booking", "Multiple Medicine Prescription", "Patient Tags",
                                "Only Review Prescription", "And many more..."]
                            delegate: Rectangle {
                                id: chip
                                required property string modelData
                                height: chipText.implicitHeight + 10
                                width: chipText.implicitWidth + 20
                                radius: height / 2
                                color: page.roles.primaryContainer || Material.background
                                Label {
                                    id: chipText
                                    anchors.centerIn: parent
                                    text: ShownText.cut(chip.modelData)
                                    font.pixelSize: 12
                                    color: page.roles.onPrimaryContainer || Material.foreground
                                }
                            }
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "You can try DEMO LOGIN to explore new features."
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }
}
