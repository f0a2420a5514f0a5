import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// Staff (tab 1, with the access-level filter in the end drawer) and access
// levels (tab 2, each with its menu of forms; the administrator's has none).
V2MasterPage {
    id: view
    required property StaffManagerController controller
    objectName: "staffManagerView"
    listController: view.controller
    firstFilter: true
    filterAction: function() { filterDrawer.open() }

    Connections {
        target: view.controller
        function onOpenEndDrawerRequested() { filterDrawer.open() }
    }

    // The row parts below are made by the row's loaders (another file), so
    // this file is not bound and qmllint is told so here.
    // qmllint disable unqualified
    firstRow: Component {
        V2MasterRow {
            id: staffRow
            required property var model
            objectName: "staffRow"
            dense: true
            title: staffRow.model.staffName
            editAction: function() { view.controller.prepareInputForm("EDIT", 0, staffRow.model.id) }
            leading: Component {
                Item {
                    implicitWidth: 40
                    implicitHeight: 40
                    ZoomProfileImage {
                        visible: staffRow.model.profileImage !== ""
                        fileName: staffRow.model.profileImage
                    }
                    MyTextAvatar {
                        visible: staffRow.model.profileImage === ""
                        text: staffRow.model.staffName
                        size: 40
                    }
                }
            }
            below: Component {
                RowLayout {
                    spacing: 8
                    Label {
                        text: ShownText.cut(staffRow.model.accessLevel ? staffRow.model.accessLevel.accessName : "")
                        textFormat: Text.PlainText
                        color: Material.secondaryTextColor
                    }
                    Button {
                        objectName: "staffCallButton"
                        flat: true
                        visible: staffRow.model.staffContact !== ""
                        font.capitalization: Font.MixedCase
                        topInset: 0
                        bottomInset: 0
                        implicitHeight: 30
                        contentItem: RowLayout {
                            spacing: 4
                            Icon { name: "phone"; size: 16; color: Material.accent }
                            Label { text: ShownText.cut(staffRow.model.staffContact); color: Material.accent }
                        }
                        onClicked: view.controller.callRowPhone(staffRow.model.staffContact)
                    }
                }
            }
        }
    }

    secondRow: Component {
        V2MasterRow {
            id: levelRow
            required property var model
            readonly property bool administrator: levelRow.model.status === 2
            objectName: "accessLevelRow"
            dense: true
            title: levelRow.model.accessName
            below: Component {
                Label {
                    objectName: "levelKind"
                    text: levelRow.administrator ? "Administrator" : "Custom"
                    color: Material.accent
                    font.bold: true
                }
            }
            trailing: Component {
                Item {
                    implicitWidth: 40
                    implicitHeight: 40
                    IconButton {
                        objectName: "levelMenuButton"
                        anchors.centerIn: parent
                        visible: !levelRow.administrator
                        iconName: "more_vert"
                        toolTip: "Edit Options"
                        // Made the first time it opens.
                        onClicked: levelMenu.open()
                        LazyPopup {
                            id: levelMenu
                            Menu {
                                objectName: "levelMenu"
                                MenuItem {
                                    objectName: "levelMenuEdit"
                                    text: "Edit"
                                    onTriggered: view.controller.prepareInputForm("EDIT", 1, levelRow.model.id)
                                }
                                MenuItem {
                                    objectName: "levelMenuPages"
                                    text: "Page Access"
                                    onTriggered: view.controller.initControlsForm(levelRow.model.id, "PAGE_EDIT_CONTROLS")
                                }
                                MenuItem {
                                    objectName: "levelMenuActivities"
                                    text: "Activity Access"
                                    onTriggered: view.controller.initControlsForm(levelRow.model.id, "EDIT_CONTROLS")
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    LazyPopup {
        id: filterDrawer
        FiltersDrawer {
            id: staffFilters
            objectName: "staffFilterDrawer"
            page: view
            widthShare: 0.85
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                Label { text: "Filters"; font.pixelSize: 20; font.bold: true }
                MenuSeparator { Layout.fillWidth: true }
                Label { text: "Access Level"; font.pixelSize: 13; color: Material.secondaryTextColor }
                // Made while the drawer shows, so reloading levels never rebuilds it unseen.
                Loader {
                    Layout.fillWidth: true
                    active: staffFilters.visible
                    sourceComponent: levelFilterBox
                }
                Item { Layout.fillHeight: true }
            }
        }
    }

    Component {
        id: levelFilterBox
            ComboBox {
                id: levelFilter
                objectName: "filter1AccessLevel"
                flat: true
                model: view.controller.levelFilterItems
                textRole: "text"
                valueRole: "value"
                readonly property GlobalStateController appState: AppStates.v2
                Component.onCompleted: levelFilter.currentIndex = levelFilter.indexOfValue(levelFilter.appState.staffAccessLevelFilter)
                onActivated: view.controller.chooseLevelFilter(levelFilter.currentValue)
            }
    }
    // qmllint enable unqualified
}
