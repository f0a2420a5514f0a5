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

    readonly property GlobalController gc: Locator.findByName("v1::GlobalController") as GlobalController
    readonly property var roles: Theme.colors
    readonly property color primaryColor: page.roles.primary || Material.primary
    readonly property bool isDesktop: AppResponsiveWidget.isDesktop
    readonly property bool boardShown: page.gc !== null && page.gc.isSharedBoardEnabled

    background: Rectangle { color: page.roles.background || page.Material.background }

    SkeletonLoader {
        anchors.fill: parent
        anchors.margins: 15
        visible: page.controller.isLoading || (!page.controller.hasData && !page.controller.loadFailed)
    }

    EmptyFailureNoInternetView {
        objectName: "homeLoadFailed"
        anchors.fill: parent
        visible: !page.controller.isLoading && page.controller.loadFailed
        title: "Failed to load the clinic's figures"
        message: "Check the connection and try again."
        actionText: "Retry"
        onActionTriggered: page.controller.fetchDataTab1()
    }

    Flickable {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        visible: !page.controller.isLoading && page.controller.hasData
        contentHeight: content.implicitHeight + 30
        clip: true

        ColumnLayout {
            id: content
            x: 15
            y: 15
            width: scroller.width - 30
            spacing: 0

            // Announcement of the next version.
            Rectangle {
                objectName: "comingSoonBox"
                Layout.fillWidth: true
                implicitHeight: announce.implicitHeight + 30
                radius: 10
                color: Qt.rgba(page.primaryColor.r, page.primaryColor.g, page.primaryColor.b, 0.1)
                ColumnLayout {
                    id: announce
                    x: 15
                    y: 15
                    width: parent.width - 30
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
            Item { implicitHeight: 15 }

            // The toolbar's room is kept while the board shows, so that "Edit" does
            // not move the board and its "Save" button under the pointer.
            Item {
                Layout.fillWidth: true
                visible: page.boardShown
                implicitHeight: boardToolbar.implicitHeight
                RichTextToolbar {
                    id: boardToolbar
                    objectName: "boardToolbar"
                    width: parent.width
                    visible: page.controller.isEditingBoard
                    bridge: board.bridge
                }
            }

            Rectangle {
                objectName: "sharedBoard"
                Layout.fillWidth: true
                visible: page.boardShown
                implicitHeight: Math.max(120, Math.min(420, board.area.implicitHeight + 30))
                radius: 8
                color: "transparent"
                border.color: page.primaryColor
                border.width: 1
                RichTextEditor {
                    id: board
                    anchors.fill: parent
                    anchors.margins: 15
                    anchors.rightMargin: boardButton.width + 20
                    // The linter of Qt 6.4 has no type for a text document.
                    // qmllint disable
                    document: page.gc ? page.gc.sharedBoardController : null
                    // qmllint enable
                    editing: page.controller.isEditingBoard
                    placeholderText: "Shared Board"
                }
                Button {
                    id: boardButton
                    objectName: "boardButton"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 6
                    flat: true
                    enabled: !page.controller.isSavingBoard
                    focusPolicy: Qt.StrongFocus
                    font.pixelSize: page.isDesktop ? 16 : 14
                    contentItem: RowLayout {
                        spacing: 6
                        V1Icon {
                            name: page.controller.isEditingBoard ? "save" : "edit"
                            size: page.isDesktop ? 24 : 20
                            color: page.primaryColor
                        }
                        Label {
                            text: page.controller.isEditingBoard ? "Save" : "Edit"
                            font.pixelSize: page.isDesktop ? 16 : 14
                            color: page.primaryColor
                        }
                    }
                    onClicked: {
                        boardButton.forceActiveFocus()
                        page.controller.boardButtonClicked()
                    }
                }
            }
            Item { implicitHeight: 5 }

            Flow {
                id: cards
                objectName: "homeCards"
                Layout.fillWidth: true
                spacing: 0
                ThreePart {
                    AnalyticInfoCard { title: "Total Patients"; value: page.controller.allPatients; iconName: "groups" }
                }
                ThreePart {
                    AnalyticInfoCard { title: "Today's Collection"; value: page.controller.allPayments; iconName: "currency_rupee" }
                }
                ThreePart {
                    AnalyticInfoCard { title: "Pending"; value: page.controller.allWaiting; iconName: "hourglass_empty" }
                }
                ThreePart {
                    AnalyticInfoCard {
                        title: "Whatsapp Balance"
                        // qmllint disable
                        value: page.gc ? String(page.gc.whatsAppBalance) : ""
                        // qmllint enable
                        iconName: "chat"
                    }
                }
            }

            Users {
                Layout.fillWidth: true
                Layout.margins: 5
                Layout.preferredHeight: 400
                entries: page.controller.chartEntries
            }
        }
    }

    RoundButton {
        objectName: "supportChatFab"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 56
        height: 56
        highlighted: true
        ToolTip.visible: hovered
        ToolTip.text: "Connect with us on WhatsApp"
        contentItem: V1Icon { name: "chat"; size: 26; color: page.roles.onPrimary || "white" }
        onClicked: page.controller.openSupportChat()
    }
}
