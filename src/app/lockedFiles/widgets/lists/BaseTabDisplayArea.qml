import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The scrolling body of one tab of a list screen: its search bar, the
// skeleton while the first page loads, the empty, failure and offline panels,
// and the rows, which ask for the next page near their end. The kinds
// (MyTab1DisplayArea, ...) bind the members of their tab below; everything
// shown follows the controller's observable members.
Item {
    id: area

    property TabbedListController controller
    property bool showSearch: true
    property bool showFilter: false
    // A Material icon name (the icon font has no other glyphs).
    property string filterIcon: "filter_list"
    property var filterAction: null
    property int tabIndex: 0
    // The row of record i (the tab's row builder): a delegate over the tab's
    // records, reading their fields by name.
    property Component rowDelegate
    // The screen's floating button when it lies over the rows: the list
    // keeps its room after the last row.
    property FloatingButton floatingButton: null

    // The tab's members.
    property bool loading: false
    property int usePage: 1
    property RecordListModel records
    property bool moreData: false
    property string searchText: ""
    property bool failed: false

    readonly property GlobalStateController appState: AppStates.v2
    readonly property bool offline: area.appState.connectionStatus === 0
    readonly property int rowCount: area.records ? area.records.count : 0
    // Only until the first rows are in: a large page handed over in slices
    // shows (and scrolls) its first rows while the rest arrive.
    readonly property bool showSkeleton: area.usePage === 1 && area.loading && area.rowCount === 0
    readonly property bool showEmpty: !area.loading && area.rowCount === 0
    // The extra last row: the loading row while further pages exist (not
    // while searching), or the way to try again after a failed page.
    readonly property bool showFooterRow: area.moreData && area.searchText.length === 0

    // The placeholder and the panels are made only while they are shown: a
    // screen's hidden tabs, and the shown tab once its rows are in, hold none.
    Loader {
        anchors.fill: parent
        active: area.visible && area.offline
        visible: active
        sourceComponent: noInternetPanel
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !area.offline
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 8
            visible: area.showSearch
            spacing: 8

            TextField {
                id: searchField
                objectName: "searchTab" + area.tabIndex
                Layout.fillWidth: true
                placeholderText: "Search..."
                leftPadding: 36
                Component.onCompleted: searchField.text = area.searchText
                onTextEdited: area.controller.searchChanged(area.tabIndex, searchField.text)
                onAccepted: area.controller.resetThenFetchNewData(area.tabIndex)
                background: Rectangle {
                    implicitHeight: 44
                    radius: 8
                    color: Material.theme === Material.Dark ? "#2f2f2f" : "#efefef"
                    border.width: searchField.activeFocus ? 2 : 0
                    border.color: Material.accent
                }
                Icon {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 20
                    color: Material.hintTextColor
                }
            }
            AbstractButton {
                objectName: "filterTab" + area.tabIndex
                visible: area.showFilter
                implicitWidth: 44
                implicitHeight: 44
                onClicked: {
                    const run = area.filterAction
                    if (typeof run === "function")
                        run()
                }
                background: Rectangle {
                    radius: 10
                    color: "transparent"
                    border.width: 1
                    border.color: "grey"
                }
                contentItem: Item {
                    Icon {
                        anchors.centerIn: parent
                        name: area.filterIcon
                        size: 22
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                anchors.fill: parent
                active: area.visible && area.showSkeleton
                visible: active
                sourceComponent: skeleton
            }

            Loader {
                anchors.fill: parent
                active: area.visible && !area.showSkeleton && area.showEmpty
                visible: active
                sourceComponent: emptyPanel
            }

            LoadMoreListView {
                id: rows
                objectName: "rowsTab" + area.tabIndex
                anchors.fill: parent
                visible: !area.showSkeleton && !area.showEmpty
                model: area.records
                delegate: area.rowDelegate
                // Rows are not selected: no current row, which the view would
                // keep made while it scrolls away as later rows come in.
                currentIndex: -1
                // Room after the last row: scrolled to its end, the list shows
                // its last row whole above the floating button.
                bottomMargin: area.floatingButton ? area.floatingButton.room : 0
                loadMoreEnabled: !area.loading && area.moreData
                onEndReached: area.controller.loadMore(area.tabIndex)
                footer: area.showFooterRow ? footerRow : null
            }
        }
    }

    // The extra last row and the panels read the area by its id. A list view
    // cannot make bound components of another file's context in Qt 6.4, so
    // this file is not bound and qmllint is told so here.
    // qmllint disable unqualified
    Component {
        id: noInternetPanel
        EmptyFailureNoInternetView {
            objectName: "noInternetView"
            title: "Network Error"
            message: "Internet not found !!"
            animation: "assets/lottie/no_internet_lottie.json"
        }
    }
    Component {
        id: skeleton
        SkeletonLoader {}
    }
    Component {
        id: emptyPanel
        EmptyFailureNoInternetView {
            objectName: "emptyTab" + area.tabIndex
            title: area.failed ? "Failed to fetch data" : "Content unavailable"
            message: area.failed ? "" : "Content not found"
            animation: "assets/lottie/empty_lottie.json"
            actionText: area.failed ? "Retry" : ""
            onActionTriggered: area.controller.resetThenFetchNewData(area.tabIndex)
        }
    }
    Component {
        id: footerRow
        Item {
            width: rows.width
            height: 64
            BusyIndicator {
                objectName: "loadingRowTab" + area.tabIndex
                anchors.centerIn: parent
                // Shown, and turning, only while scrolled into view: below the
                // rows it would have the window drawn again and again while the
                // list sits idle.
                visible: !area.failed && parent.y < rows.contentY + rows.height && parent.y + parent.height > rows.contentY
                running: visible
            }
            RowLayout {
                anchors.centerIn: parent
                visible: area.failed
                Label { text: "Failed to fetch data" }
                Button {
                    objectName: "retryTab" + area.tabIndex
                    text: "Retry"
                    onClicked: area.controller.loadMore(area.tabIndex)
                }
            }
        }
    }
    // qmllint enable unqualified
}
