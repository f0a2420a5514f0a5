pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The body of both workspaces' homes (HomeBoardController): what the edition
// puts first, the clinic's shared board, the day's totals as cards, the
// patients visited on the recent days and the support chat button. A failed
// first load offers a retry. The workspace's view passes its state's values,
// its card icons and its chart colours.
Item {
    id: page

    // A home controller (HomeBoardController).
    required property var controller
    // The shared board: shown, and its text document.
    property bool boardShown: false
    property var boardDocument: null
    property string whatsAppBalance
    property string failureTitle: "Failed to load the clinic's totals"
    // The four cards' Material icon names, in order.
    property var cardIcons: ["groups", "currency_rupee", "hourglass_empty", "chat"]
    // What stands above the board (nothing by default).
    property alias lead: leadColumn.data
    // The chart box and its bars.
    property color chartColor: page.roles.secondaryContainer || Material.background
    property color chartInk: page.roles.onSecondaryContainer || Material.foreground
    property color barColor: page.primaryColor
    property real chatIconSize: 26

    readonly property var roles: Theme.colors
    readonly property color primaryColor: page.roles.primary || Material.primary
    readonly property bool isDesktop: page.AppResponsiveWidget.isDesktop

    // One card: the value and its icon above the title.
    component AnalyticInfoCard: Rectangle {
        id: card
        objectName: "analyticInfoCard"
        property string title
        property string value
        property string iconName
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
                    Icon {
                        anchors.centerIn: parent
                        name: card.iconName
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
        color: page.chartColor
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8
            Label {
                text: "Patients Visited"
                font.pixelSize: 15
                font.bold: true
                color: page.chartInk
            }
            BarChart {
                id: bars
                objectName: "barChartUsers"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !bars.isEmpty
                labels: box.entries.map(e => page.isDesktop ? e.day + "-" + e.month : e.day)
                values: box.entries.map(e => e.count)
                barColor: page.barColor
                labelColor: page.chartInk
            }
        }
    }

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
        title: page.failureTitle
        message: "Check the connection and try again."
        actionText: "Retry"
        onActionTriggered: page.controller.fetchDataTab1()
    }

    Flickable {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        visible: !page.controller.isLoading && page.controller.hasData
        // Room below for the chat button, so that it never covers the chart.
        contentHeight: content.implicitHeight + 30 + chatButton.room
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            x: 15
            y: 15
            width: scroller.width - 30
            spacing: 0

            ColumnLayout {
                id: leadColumn
                Layout.fillWidth: true
                spacing: 0
            }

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
                    document: page.boardDocument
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
                        Icon {
                            name: page.controller.isEditingBoard ? "save" : "edit"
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
                    AnalyticInfoCard { title: "Total Patients"; value: page.controller.allPatients; iconName: page.cardIcons[0] }
                }
                ThreePart {
                    AnalyticInfoCard { title: "Today's Collection"; value: page.controller.allPayments; iconName: page.cardIcons[1] }
                }
                ThreePart {
                    AnalyticInfoCard { title: "Pending"; value: page.controller.allWaiting; iconName: page.cardIcons[2] }
                }
                ThreePart {
                    AnalyticInfoCard { title: "Whatsapp Balance"; value: page.whatsAppBalance; iconName: page.cardIcons[3] }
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

    FloatingButton {
        id: chatButton
        objectName: "supportChatFab"
        iconName: "chat"
        iconSize: page.chatIconSize
        toolTipText: "Connect with us on WhatsApp"
        onClicked: page.controller.openSupportChat()
    }
}
