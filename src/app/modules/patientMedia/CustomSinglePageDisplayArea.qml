pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The media screen's body: the category chips over the day groups of the
// chosen category (a card per day, opening to its pictures: tap shows one
// large, the pencil edits it); the next page is asked for near the end.
Item {
    id: area

    required property PatientMediaController controller
    // The screen's floating button, which the days keep room for after the last.
    property FloatingButton floatingButton: null
    // Opens the picture of a media entry large (its stored file name).
    signal pictureWanted(string profileImage)

    readonly property var roles: Theme.colors
    readonly property GlobalStateController appState: AppStates.v2
    readonly property bool offline: area.appState.connectionStatus === 0
    readonly property int dayCount: area.controller.mediaDays.length
    readonly property bool firstPageLoading: area.controller.tab1UsePage === 1 && area.controller.isLoadingTab1
    readonly property bool desktop: area.AppResponsiveWidget.isDesktop

    EmptyFailureNoInternetView {
        anchors.fill: parent
        visible: area.offline
        title: "Network Error"
        message: "Internet not found !!"
        animation: "assets/lottie/no_internet_lottie.json"
    }

    SkeletonLoader {
        anchors.fill: parent
        anchors.margins: 5
        visible: !area.offline && area.firstPageLoading
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5
        visible: !area.offline && !area.firstPageLoading
        spacing: 4

        // The category chips, scrolled by the arrows at either end.
        RowLayout {
            Layout.fillWidth: true
            spacing: 2
            IconButton {
                objectName: "chipsBack"
                visible: area.desktop
                iconName: "arrow_back_ios"
                iconSize: 18
                toolTip: "Back"
                onClicked: chips.scrollBy(-chips.width / 2)
            }
            Flickable {
                id: chips
                objectName: "mediaCategoryChips"
                Layout.fillWidth: true
                implicitHeight: 48
                contentWidth: chipRow.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                function scrollBy(dx) {
                    const end = Math.max(0, chips.contentWidth - chips.width)
                    chipMove.to = Math.max(0, Math.min(end, chips.contentX + dx))
                    chipMove.restart()
                }
                NumberAnimation {
                    id: chipMove
                    target: chips
                    property: "contentX"
                    duration: 500
                    easing.type: Easing.InOutQuad
                }
                Row {
                    id: chipRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Repeater {
                        model: area.controller.mediaCategories
                        delegate: AbstractButton {
                            id: chip
                            required property var modelData
                            readonly property bool selected: area.controller.selectedCategory === chip.modelData.key
                            readonly property color fill: chip.selected ? (area.roles.tertiary || area.roles.secondary || Material.accent)
                                                                        : (area.roles.onSecondary || "white")
                            readonly property color ink: chip.selected ? (area.roles.onTertiary || area.roles.onSecondary || "white")
                                                                       : (area.roles.secondary || Material.foreground)
                            objectName: "mediaChip" + chip.modelData.key
                            checkable: false
                            implicitHeight: 36
                            leftPadding: 14
                            rightPadding: 16
                            onClicked: area.controller.selectMediaCategory(chip.modelData.key)
                            background: Rectangle {
                                radius: 18
                                color: chip.fill
                                border.width: chip.selected ? 0 : 1
                                border.color: area.roles.outlineVariant || Material.dividerColor
                            }
                            contentItem: RowLayout {
                                spacing: 6
                                Icon { name: chip.modelData.icon; size: 18; color: chip.ink }
                                Label {
                                    text: ShownText.cut(chip.modelData.label)
                                    font.pixelSize: 14
                                    font.bold: chip.selected
                                    color: chip.ink
                                }
                            }
                        }
                    }
                }
            }
            IconButton {
                objectName: "chipsForward"
                visible: area.controller.mediaCategories.length >= 2
                iconName: "arrow_forward_ios"
                iconSize: 18
                toolTip: "Next"
                onClicked: chips.scrollBy(chips.width / 2)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            EmptyFailureNoInternetView {
                objectName: "emptyTab0"
                anchors.fill: parent
                visible: !area.controller.isLoadingTab1 && area.dayCount === 0
                title: area.controller.tab1Failed ? "Failed to fetch data" : "Content unavailable"
                message: area.controller.tab1Failed ? "" : "Content not found"
                animation: "assets/lottie/empty_lottie.json"
                actionText: area.controller.tab1Failed ? "Retry" : ""
                onActionTriggered: area.controller.resetThenFetchNewData(0)
            }

            Flickable {
                id: days
                objectName: "mediaDays"
                anchors.fill: parent
                visible: area.dayCount > 0
                contentHeight: dayColumn.implicitHeight + (area.floatingButton ? area.floatingButton.room : 0)
                clip: true
                ScrollBar.vertical: ScrollBar {}
                onContentYChanged: {
                    if (!area.controller.isLoadingTab1 && area.controller.tab1MoreData
                            && days.contentHeight - (days.contentY + days.height) <= 100)
                        area.controller.loadMore(0)
                }
                Column {
                    id: dayColumn
                    width: days.width
                    spacing: 0
                    Repeater {
                        model: area.controller.mediaDays
                        delegate: Pane {
                            id: dayRow
                            required property int index
                            required property var modelData
                            property bool expanded: true
                            objectName: "mediaDay" + dayRow.index
                            x: 8
                            width: days.width - 16
                            padding: 0
                            topInset: 5
                            bottomInset: 5
                            topPadding: 5
                            bottomPadding: 5
                            Material.elevation: 1
                            background: Rectangle {
                                y: 5
                                height: parent.height - 10
                                radius: 10
                                color: area.roles.surface || area.Material.background
                                border.width: 1
                                border.color: area.roles.outlineVariant || area.Material.dividerColor
                            }
                            ColumnLayout {
                                width: parent.width
                                spacing: 0
                                ItemDelegate {
                                    objectName: "mediaDayHeader" + dayRow.index
                                    Layout.fillWidth: true
                                    onClicked: dayRow.expanded = !dayRow.expanded
                                    contentItem: RowLayout {
                                        spacing: 10
                                        Icon { name: "event"; size: 20; color: area.roles.primary || area.Material.accent }
                                        Label {
                                            objectName: "mediaDayTitle" + dayRow.index
                                            Layout.fillWidth: true
                                            text: ShownText.cut(dayRow.modelData.day)
                                            font.bold: true
                                            font.pixelSize: 16
                                            elide: Text.ElideRight
                                        }
                                        Label {
                                            text: ShownText.cut(dayRow.modelData.items.length + (dayRow.modelData.items.length === 1 ? " picture" : " pictures"))
                                            color: area.Material.secondaryTextColor
                                        }
                                        Icon { name: dayRow.expanded ? "expand_less" : "expand_more"; size: 22 }
                                    }
                                }
                                Repeater {
                                    model: dayRow.expanded ? dayRow.modelData.items : []
                                    delegate: ItemDelegate {
                                        id: picture
                                        required property int index
                                        required property var modelData
                                        objectName: "mediaItem" + dayRow.index + "_" + picture.index
                                        Layout.fillWidth: true
                                        Layout.leftMargin: 8
                                        Layout.rightMargin: 8
                                        onClicked: area.pictureWanted(picture.modelData.profileImage)
                                        background: Rectangle {
                                            radius: 8
                                            color: picture.hovered ? (area.roles.secondaryContainer || area.Material.listHighlightColor) : "transparent"
                                        }
                                        contentItem: RowLayout {
                                            spacing: 14
                                            MyThumbnail { source: picture.modelData.address; size: 40 }
                                            Label {
                                                Layout.fillWidth: true
                                                text: ShownText.cut(picture.modelData.remarks)
                                                textFormat: Text.PlainText
                                                font.bold: true
                                                font.pixelSize: 16
                                                maximumLineCount: 1
                                                elide: Text.ElideRight
                                            }
                                            ListTrailingIcon {
                                                objectName: "editMedia" + dayRow.index + "_" + picture.index
                                                editAction: () => area.controller.prepareInputForm("EDIT", 0, picture.modelData.id)
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Item {
                        width: days.width
                        height: 64
                        visible: area.controller.tab1MoreData
                        BusyIndicator {
                            objectName: "mediaLoadingRow"
                            anchors.centerIn: parent
                            // Shown, and turning, only while scrolled into view.
                            visible: !area.controller.tab1Failed && parent.y < days.contentY + days.height
                                && parent.y + parent.height > days.contentY
                            running: parent.visible && visible
                        }
                        RowLayout {
                            anchors.centerIn: parent
                            visible: area.controller.tab1Failed
                            Label { text: "Failed to fetch data" }
                            Button {
                                objectName: "retryTab0"
                                text: "Retry"
                                onClicked: area.controller.loadMore(0)
                            }
                        }
                    }
                }
            }
        }
    }
}
