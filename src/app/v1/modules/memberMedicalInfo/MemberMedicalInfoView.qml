pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The "Before" or "After" pictures of one member: one collapsed row per day,
// opening to the day's pictures (tap: large; pencil: edit); "Add New" adds one.
MemberPageFrame {
    id: view
    required property MemberMedicalInfoController controller
    objectName: "memberMedicalInfoView"
    pageController: view.controller
    showAdd: true

    readonly property GlobalStateController appState: AppStates.v2
    readonly property bool offline: view.appState.connectionStatus === 0
    readonly property int dayCount: view.controller.mediaDays.length

    EmptyFailureNoInternetView {
        anchors.fill: parent
        visible: view.offline
        title: "Network Error"
        message: "Internet not found !!"
        animation: "assets/lottie/no_internet_lottie.json"
    }

    SkeletonLoader {
        anchors.fill: parent
        visible: !view.offline && view.controller.tab1UsePage === 1 && view.controller.isLoadingTab1
    }

    EmptyFailureNoInternetView {
        objectName: "emptyTab0"
        anchors.fill: parent
        visible: !view.offline && !view.controller.isLoadingTab1 && view.dayCount === 0
        title: view.controller.tab1Failed ? "Failed to fetch data" : "Content unavailable"
        message: view.controller.tab1Failed ? "" : "Content not found"
        animation: "assets/lottie/empty_lottie.json"
        actionText: view.controller.tab1Failed ? "Retry" : ""
        onActionTriggered: view.controller.resetThenFetchNewData(0)
    }

    // One row per day, and the loading row after the last while more pages
    // exist; near the end the next page is asked for.
    Flickable {
        id: days
        objectName: "mediaDays"
        anchors.fill: parent
        anchors.bottomMargin: 8
        visible: !view.offline && !(view.controller.tab1UsePage === 1 && view.controller.isLoadingTab1) && view.dayCount > 0
        // Room after the last day for the "Add New" button.
        contentHeight: dayColumn.implicitHeight + view.floatingButton.room
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onContentYChanged: {
            if (!view.controller.isLoadingTab1 && view.controller.tab1MoreData
                    && days.contentHeight - (days.contentY + days.height) <= 100)
                view.controller.loadMore(0)
        }
        Column {
            id: dayColumn
            width: days.width
        Repeater {
        model: view.controller.mediaDays
        delegate: Pane {
            id: dayRow
            required property int index
            required property var modelData
            property bool expanded: false
            objectName: "mediaDay" + dayRow.index
            width: days.width - 24
            x: 12
            padding: 0
            topInset: 6
            bottomInset: 6
            topPadding: 6
            bottomPadding: 6
            background: Rectangle {
                y: 6
                height: parent.height - 12
                radius: 10
                color: view.Material.background
                border.width: 1
                border.color: view.roles.outlineVariant || view.Material.dividerColor
            }
            ColumnLayout {
                width: parent.width
                spacing: 0
                ItemDelegate {
                    objectName: "mediaDayHeader" + dayRow.index
                    Layout.fillWidth: true
                    onClicked: dayRow.expanded = !dayRow.expanded
                    contentItem: RowLayout {
                        Icon { name: "photo_library"; size: 22; color: view.roles.primary || view.Material.accent }
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(dayRow.modelData.day)
                            font.bold: true
                            font.pixelSize: 15
                            elide: Text.ElideRight
                        }
                        Label {
                            text: ShownText.cut(dayRow.modelData.items.length + (dayRow.modelData.items.length === 1 ? " picture" : " pictures"))
                            color: view.Material.secondaryTextColor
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
                        readonly property string address: CommonMedia.prepareMediaPath("documents", picture.modelData.profileImage)
                        objectName: "mediaItem" + dayRow.index + "_" + picture.index
                        Layout.fillWidth: true
                        leftPadding: 20
                        onClicked: {
                            zoom.source = picture.address
                            zoom.open()
                        }
                        contentItem: RowLayout {
                            spacing: 14
                            MyThumbnail { source: picture.address; size: 48 }
                            Label {
                                Layout.fillWidth: true
                                text: ShownText.cut(picture.modelData.remarks)
                                textFormat: Text.PlainText
                                font.bold: true
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                            IconButton {
                                objectName: "editMedia" + dayRow.index + "_" + picture.index
                                iconName: "edit"
                                iconColor: view.roles.primary || view.Material.accent
                                toolTip: "Edit Data"
                                onClicked: view.controller.prepareInputForm("EDIT", 0, picture.modelData.id)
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
            visible: view.controller.tab1MoreData
            BusyIndicator {
                objectName: "mediaLoadingRow"
                anchors.centerIn: parent
                visible: !view.controller.tab1Failed
                running: parent.visible && visible
            }
        }
        }
    }

    MemberMediaDialog { id: zoom }
}
