import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.V1
import Quelvo.Platform

// The rows are made by list views of another file, so this file is not
// bound (Qt 6.4) and qmllint is told so here.
// qmllint disable unqualified

// Staff logins (filtered by access level in the end drawer) and access
// levels with their name, page-rights and activity-rights forms.
MasterListFrame {
    id: view
    objectName: "loginControlsView"
    // The frame holds the controller the route hands over; this is it, typed.
    readonly property LoginControlsController screen: view.controller as LoginControlsController

    readonly property var roles: Theme.colors
    pageLoading: view.screen.isPageLoading
    filterTabs: [true, false]
    filterAction: function(tab) { filterDrawer.open() }
    rowDelegates: [staffRow, levelRow]

    LazyPopup {
        id: filterDrawer
        FiltersDrawer {
            objectName: "staffFilterDrawer"
            page: view
            maxWidth: 320
            widthShare: 0.85
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                Label { text: "Filters"; font.bold: true; font.pixelSize: 18 }
                MenuSeparator { Layout.fillWidth: true }
                Label { text: "Access Level"; font.pixelSize: 13 }
                ComboBox {
                    id: levelBox
                    objectName: "filter1AccessLevel"
                    Layout.fillWidth: true
                    model: view.screen.levelFilterItems
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: levelBox.count > 0 ? levelBox.indexOfValue(view.screen.levelFilter) : -1
                    onActivated: {
                        view.screen.chooseLevelFilter(levelBox.currentValue || "")
                        filterDrawer.close()
                    }
                }
                Item { Layout.fillHeight: true }
            }
        }
    }

    Component {
        id: staffRow
        MasterRowCard {
            id: row
            required property int index
            required property string id
            required property string staffName
            required property string staffContact
            required property string profileImage
            required property var accessLevel
            objectName: "staffRow_" + row.index
            title: row.staffName
            subtitle: row.accessLevel ? row.accessLevel.accessName : ""
            leading: row.profileImage.length > 0 ? photo : letters
            Component { id: letters; MyTextAvatar { text: row.staffName } }
            Component { id: photo; ZoomProfileImageOld { folder: "profilePicture"; fileName: row.profileImage } }
            below: Component {
                Button {
                    objectName: "staffCall_" + row.index
                    flat: true
                    padding: 2
                    font.capitalization: Font.MixedCase
                    contentItem: RowLayout {
                        spacing: 4
                        V1Icon { name: "phone"; size: 16; color: view.roles.primary || Material.primary }
                        Label { text: ShownText.cut(row.staffContact); color: view.roles.primary || Material.primary }
                    }
                    onClicked: view.screen.callStaff(row.staffContact)
                }
            }
            trailing: Component {
                ListTrailingIcon {
                    objectName: "staffEdit_" + row.index
                    editAction: function() { view.screen.prepareInputForm("EDIT", 0, row.id) }
                }
            }
        }
    }

    Component {
        id: levelRow
        MasterRowCard {
            id: row
            required property int index
            required property string id
            required property string accessName
            required property var status
            readonly property bool admin: row.status === 2
            objectName: "levelRow_" + row.index
            title: row.accessName
            leading: Component { MyTextAvatar { text: row.accessName } }
            below: Component {
                Button {
                    focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                    flat: true
                    padding: 2
                    font.capitalization: Font.MixedCase
                    text: row.admin ? "Administrator" : "Custom"
                }
            }
            trailing: row.admin ? null : levelMenu
            Component {
                id: levelMenu
                ToolButton {
                    objectName: "levelMenu_" + row.index
                    ToolTip.visible: hovered
                    ToolTip.text: "Edit Options"
                    contentItem: V1Icon { name: "more_vert"; size: 22 }
                    // Made the first time it opens.
                    onClicked: menu.open()
                    LazyPopup {
                        id: menu
                        Menu {
                            Repeater {
                                model: [
                                    { text: "Edit", value: "Edit", icon: "edit" },
                                    { text: "Page Access", value: "PAGE_EDIT_CONTROLS", icon: "folder_open" },
                                    { text: "Activity Access", value: "EDIT_CONTROLS", icon: "visibility" }
                                ]
                                delegate: MenuItem {
                                    id: item
                                    required property var modelData
                                    objectName: "levelMenuItem_" + item.modelData.value
                                    contentItem: RowLayout {
                                        spacing: 10
                                        V1Icon { name: item.modelData.icon; size: 20 }
                                        Label { Layout.fillWidth: true; text: ShownText.cut(item.modelData.text) }
                                    }
                                    onTriggered: {
                                        if (item.modelData.value === "Edit")
                                            view.screen.prepareInputForm("EDIT", 1, row.id)
                                        else
                                            view.screen.initControlsForm(row.id, item.modelData.value)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
