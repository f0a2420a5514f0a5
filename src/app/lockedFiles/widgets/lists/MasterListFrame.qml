pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The screen of a master list (MasterListController): the tab bar, one list
// area per tab that only the tab bar switches, and the floating "Add New"
// button, drawn as a placeholder while the shown tab loads. Drawers and
// dialogs of a screen go inside the frame as its children.
Page {
    id: frame
    objectName: "masterListFrame"

    property TabbedListController controller
    // The row of each tab (a delegate over the tab's records).
    property list<Component> rowDelegates
    // Per tab: the search bar shows; the filter button shows.
    property var searchTabs: [true, true, true, true]
    property var filterTabs: [false, false, false, false]
    // The filter button's action: a function taking the tab index.
    property var filterAction: null
    // The whole screen is one placeholder while true.
    property bool pageLoading: false
    readonly property var roles: Theme.colors
    readonly property int tabs: frame.controller ? frame.controller.totalTabs : 0
    readonly property int shown: frame.controller ? frame.controller.selectedTab : 0
    readonly property bool shownLoading: frame.controller !== null
        && (frame.shown === 0 ? frame.controller.isLoadingTab1
            : frame.shown === 1 ? frame.controller.isLoadingTab2
            : frame.shown === 2 ? frame.controller.isLoadingTab3 : frame.controller.isLoadingTab4)

    function rowOf(tab: int): Component {
        return tab < frame.rowDelegates.length ? frame.rowDelegates[tab] : null
    }
    function runFilter(tab: int) {
        const run = frame.filterAction
        if (typeof run === "function")
            run(tab)
    }

    header: MyTabBar {
        controller: frame.controller
        visible: !frame.pageLoading
    }

    SkeletonLoader {
        objectName: "masterPageSkeleton"
        anchors.fill: parent
        visible: frame.pageLoading
    }

    StackLayout {
        anchors.fill: parent
        visible: !frame.pageLoading
        currentIndex: frame.shown

        MyTab1DisplayArea {
            objectName: "masterTab1Area"
            controller: frame.controller
            rowDelegate: frame.rowOf(0)
            showSearch: frame.searchTabs[0] === true
            showFilter: frame.filterTabs[0] === true
            filterAction: function() { frame.runFilter(0) }
            floatingButton: addButton
        }
        MyTab2DisplayArea {
            objectName: "masterTab2Area"
            controller: frame.tabs > 1 ? frame.controller : null
            rowDelegate: frame.rowOf(1)
            showSearch: frame.searchTabs[1] === true
            showFilter: frame.filterTabs[1] === true
            filterAction: function() { frame.runFilter(1) }
            floatingButton: addButton
        }
    }

    // The button, or its placeholder while the shown tab loads.
    Rectangle {
        id: addSkeleton
        objectName: "addNewSkeleton"
        visible: !frame.pageLoading && frame.shownLoading
        anchors.fill: addButton
        radius: 16
        color: frame.roles.surfaceVariant || "#e0e0e0"
        SequentialAnimation on opacity {
            running: addSkeleton.visible
            loops: Animation.Infinite
            NumberAnimation { from: 1; to: 0.45; duration: 700 }
            NumberAnimation { from: 0.45; to: 1; duration: 700 }
        }
    }
    FloatingButton {
        id: addButton
        objectName: "addNewButton"
        visible: !frame.pageLoading && !frame.shownLoading
        iconName: "add"
        iconSize: 28
        toolTipText: "Add New"
        background: Rectangle {
            radius: 16
            color: frame.roles.primary || frame.Material.accent
            opacity: addButton.down ? 0.8 : 1
        }
        onClicked: frame.controller.prepareInputForm("NEW", frame.controller.selectedTab)
    }
}
