import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo

// A list screen as the screens build theirs: the tab bar, one list area per
// tab in a view that only the tab bar switches, and a floating button over
// the lists.
Page {
    id: view
    objectName: "testListView"

    required property TabbedListController controller
    property int filterTaps: 0

    header: MyTabBar {
        controller: view.controller
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: view.controller.selectedTab

        MyTab1DisplayArea {
            objectName: "tab1Area"
            controller: view.controller
            rowDelegate: row
            floatingButton: addButton
        }
        MyTab2DisplayArea {
            objectName: "tab2Area"
            controller: view.controller
            rowDelegate: row
            showFilter: true
            filterAction: function() { view.filterTaps += 1 }
            floatingButton: addButton
        }
    }

    FloatingButton {
        id: addButton
        objectName: "testAddButton"
        iconName: "add"
        toolTipText: "Add New"
    }

    Component {
        id: row
        ItemDelegate {
            required property int index
            required property string valueName
            required property var model
            objectName: "row_" + valueName
            width: ListView.view ? ListView.view.width : 0
            height: 48
            text: valueName
            onClicked: view.controller.prepareInputForm("EDIT", view.controller.selectedTab, model.id)
        }
    }
}
