pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The page of a two-tab master screen of the v2 workspace: the tab bar, the
// two list areas (not swipeable) and the floating "Add New" button, drawn as
// a placeholder while the selected tab loads.
Page {
    id: page

    property TabbedListController listController
    property Component firstRow
    property Component secondRow
    property bool firstSearch: true
    property bool firstFilter: false
    property var filterAction: null
    readonly property var roles: Theme.colors
    readonly property bool selectedLoading: page.listController !== null
        && (page.listController.selectedTab === 0 ? page.listController.isLoadingTab1 : page.listController.isLoadingTab2)

    header: MyTabBar { controller: page.listController }

    StackLayout {
        anchors.fill: parent
        currentIndex: page.listController ? page.listController.selectedTab : 0
        MyTab1DisplayArea {
            controller: page.listController
            rowDelegate: page.firstRow
            showSearch: page.firstSearch
            showFilter: page.firstFilter
            filterAction: page.filterAction
            floatingButton: addButton
        }
        MyTab2DisplayArea {
            controller: page.listController
            rowDelegate: page.secondRow
            floatingButton: addButton
        }
    }

    FloatingButton {
        id: addButton
        objectName: "addNewButton"
        placeholder: page.selectedLoading
        iconName: "add"
        toolTipText: "Add New"
        onClicked: SharedActions.openNewRecordForm(page.listController)
    }
}
