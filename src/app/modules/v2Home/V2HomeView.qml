pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The v2 home: the clinic's shared board, the day's totals as cards and the
// patients visited on the recent days. A failed first load offers a retry.
Page {
    id: page
    required property V2HomeController controller
    objectName: "v2HomeView"

    readonly property GlobalStateController appState: Locator.findByName("GlobalStateController") as GlobalStateController
    readonly property var roles: Theme.colors
    readonly property color primaryColor: page.roles.primary || Material.primary
    readonly property color inkOnPrimary: page.roles.onPrimary || "white"
    readonly property bool isDesktop: page.AppResponsiveWidget.isDesktop
    readonly property bool boardShown: page.appState !== null && page.appState.isSharedBoardEnabled

    // One card: the value and its icon above the title.
    component AnalyticInfoCard: Rectangle {
        id: card
        objectName: "analyticInfoCard"
        property string title
        property string value
        property var icon
        implicitHeight: cardColumn.implicitHeight + 24
        radius: 10
        color: page.roles.secondaryContainer || Material.background
        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 12
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                Label {
                    objectName: "analyticValue"
                    Layout.fillWidth: true
                    text: ShownText.cut(card.value)
                    font.pixelSize: 18
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                    color: page.roles.onSecondaryContainer || Material.foreground
                }
                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: page.primaryColor
                    FrameIcon {
                        anchors.centerIn: parent
                        menuIcon: card.icon
                        size: 22
                        color: page.roles.onPrimary || "white"
                    }
                }
            }
            Label {
                objectName: "analyticTitle"
                Layout.fillWidth: true
                text: ShownText.cut(card.title)
                font.pixelSize: 15
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
                color: page.roles.onSecondaryContainer || Material.foreground
            }
        }
    }

    // The chart box: "Patients Visited" above the bars; an empty box when
    // there is nothing to draw.
    component Users: Rectangle {
        id: box
        objectName: "usersChartBox"
        property var entries: []
        implicitHeight: 400
        radius: 10
        // The bars are drawn in the on-primary colour, over the primary.
        color: page.primaryColor
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8
            Label {
                text: "Patients Visited"
                font.pixelSize: 15
                font.bold: true
                color: page.inkOnPrimary
            }
            BarChart {
                objectName: "barChartUsers"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: box.entries.length > 0
                labels: box.entries.map(e => page.isDesktop ? e.day + "-" + e.month : e.day)
                values: box.entries.map(e => e.count)
                barColor: page.inkOnPrimary
                labelColor: page.inkOnPrimary
            }
        }
    }

    background: Rectangle { color: page.roles.background || page.Material.background }

    SkeletonLoader {
        objectName: "homeSkeleton"
        anchors.fill: parent
        anchors.margins: 15
        visible: page.controller.isLoading || (!page.controller.hasData && !page.controller.loadFailed)
    }

    EmptyFailureNoInternetView {
        objectName: "homeLoadFailed"
        anchors.fill: parent
        visible: !page.controller.isLoading && page.controller.loadFailed
        title: "Failed to load the clinic's totals"
        message: "Check the connection and try again."
        actionText: "Retry"
        onActionTriggered: page.controller.fetchDataTab1()
    }

    Flickable {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        visible: !page.controller.isLoading && page.controller.hasData
        contentHeight: content.implicitHeight + 30 + 72
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            x: 15
            y: 15
            width: scroller.width - 30
            spacing: 0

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
                radius: 10
                color: "transparent"
                border.color: page.primaryColor
                border.width: 1
                RichTextEditor {
                    id: board
                    anchors.fill: parent
                    anchors.margins: 15
                    anchors.rightMargin: boardButton.width + 24
                    // The linter of Qt 6.4 has no type for a text document.
                    // qmllint disable
                    document: page.appState ? page.appState.sharedBoardController : null
                    // qmllint enable
                    editing: page.controller.isEditingBoard
                    placeholderText: "Shared Board"
                }
                Button {
                    id: boardButton
                    objectName: "boardButton"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.topMargin: 6
                    anchors.rightMargin: 16
                    flat: true
                    enabled: !page.controller.isSavingBoard
                    focusPolicy: Qt.StrongFocus
                    contentItem: RowLayout {
                        spacing: 6
                        FrameIcon {
                            menuIcon: page.controller.isEditingBoard ? ({"set": "material", "codePoint": 0xE161})
                                                                     : ({"set": "fontAwesome", "codePoint": 0xF044})
                            size: page.isDesktop ? 24 : 20
                            color: page.primaryColor
                        }
                        Label {
                            objectName: "boardButtonText"
                            text: page.controller.isEditingBoard ? "Save" : "Edit"
                            font.pixelSize: page.isDesktop ? 16 : 14
                            color: page.primaryColor
                            // As wide as the wider word: "Save" takes the place
                            // and size of "Edit", and the board beside it keeps
                            // its lines.
                            Layout.preferredWidth: Math.ceil(Math.max(editWords.advanceWidth, saveWords.advanceWidth))
                        }
                    }
                    // Outside the content item, whose deferral ids would undo.
                    TextMetrics { id: editWords; font.pixelSize: page.isDesktop ? 16 : 14; text: "Edit" }
                    TextMetrics { id: saveWords; font.pixelSize: page.isDesktop ? 16 : 14; text: "Save" }
                    onClicked: {
                        // The board gives up the keyboard focus before a save.
                        boardButton.forceActiveFocus()
                        page.controller.boardButtonClicked()
                    }
                }
            }
            Item { implicitHeight: 5 }

            Flow {
                objectName: "homeCards"
                Layout.fillWidth: true
                spacing: 0
                ThreePart {
                    AnalyticInfoCard {
                        title: "Total Patients"
                        value: page.controller.allPatients
                        icon: ({"set": "fontAwesome", "codePoint": 0xF2B9})
                    }
                }
                ThreePart {
                    AnalyticInfoCard {
                        title: "Today's Collection"
                        value: page.controller.allPayments
                        icon: ({"set": "materialDesignIcons", "codePoint": 0xF01C1})
                    }
                }
                ThreePart {
                    AnalyticInfoCard {
                        title: "Pending"
                        value: page.controller.allWaiting
                        icon: ({"set": "fontAwesome", "codePoint": 0xF0C0})
                    }
                }
                ThreePart {
                    AnalyticInfoCard {
                        title: "Whatsapp Balance"
                        // qmllint disable
                        value: page.appState ? String(page.appState.whatsAppBalance) : ""
                        // qmllint enable
                        icon: ({"set": "fontAwesome", "codePoint": 0xF232})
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
        contentItem: FrameIcon {
            menuIcon: ({"set": "fontAwesome", "codePoint": 0xF232})
            size: 34
            color: page.roles.onPrimary || "white"
        }
        onClicked: page.controller.openSupportChat()
    }
}
