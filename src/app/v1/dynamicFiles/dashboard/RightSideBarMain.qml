pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The right drawer: the notification panel ("notify", once opened) or the
// signed-in staff member's profile panel.
Item {
    id: panel
    objectName: "rightSideBarMain"

    required property DashboardController controller
    required property GlobalController gc
    // untyped: the version records it reads are maps
    readonly property var appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property color primaryColor: panel.roles.primary || Material.primary
    readonly property bool notify: panel.controller.drawerMode === "notify" && panel.controller.sideBarTotalTabs > 0
    readonly property var staff: panel.gc ? panel.gc.currentStaff : ({})

    signal closeRequested()

    // ---- notification panel ----
    ColumnLayout {
        anchors.fill: parent
        visible: panel.notify
        spacing: 0

        TabBar {
            id: sideTabs
            objectName: "notifyTabBar"
            Layout.fillWidth: true
            currentIndex: panel.controller.sideTabIndex
            TabButton {
                id: prescribedTab
                objectName: "notifyTab1"
                contentItem: Label {
                    text: ShownText.cut(panel.controller.sideBarTab1Title)
                    color: panel.primaryColor
                    font.bold: prescribedTab.checked
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
                onClicked: panel.controller.fetchDataSideBarTab1()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            SkeletonLoader {
                anchors.fill: parent
                anchors.margins: 4
                visible: panel.controller.isLoadingSideBarTab1
            }
            ListView {
                id: notifications
                objectName: "notifyList"
                anchors.fill: parent
                anchors.margins: 4
                visible: !panel.controller.isLoadingSideBarTab1 && count > 0
                clip: true
                spacing: 0
                model: panel.controller.sideBarTab1Data
                delegate: SideBarTab1Display {
                    required property var modelData
                    width: notifications.width
                    row: modelData
                }
            }
            EmptyFailureNoInternetView {
                anchors.fill: parent
                visible: !panel.controller.isLoadingSideBarTab1 && notifications.count === 0
                title: "Content unavailable"
                message: "Content not found"
            }
        }
    }

    // ---- profile panel ----
    Rectangle {
        anchors.fill: parent
        visible: !panel.notify
        color: panel.roles.surfaceVariant || Material.background
        radius: 10

        Flickable {
            anchors.fill: parent
            anchors.margins: 16
            contentHeight: profile.implicitHeight
            clip: true

            ColumnLayout {
                id: profile
                width: parent.width
                spacing: 0

                Item { implicitHeight: 6 }

                Pane {
                    id: profileCard
                    objectName: "profileCard"
                    Layout.fillWidth: true
                    padding: 8
                    Material.elevation: 2
                    background: CardBackground { elevation: profileCard.Material.elevation; color: profileCard.Material.backgroundColor }
                    RowLayout {
                        anchors.fill: parent
                        spacing: 10
                        Item {
                            implicitWidth: 80
                            implicitHeight: 80
                            MyTextAvatar {
                                objectName: "staffAvatar"
                                visible: !panel.staff.profileImage
                                anchors.fill: parent
                                size: 80
                                circle: true
                                text: panel.staff.staffName || ""
                            }
                            Image {
                                objectName: "staffPhoto"
                                visible: !!panel.staff.profileImage
                                anchors.fill: parent
                                fillMode: Image.PreserveAspectCrop
                                // Loaded once the panel is shown.
                                source: panel.visible && !panel.notify && panel.staff.profileImage
                                        ? CommonMedia.prepareMediaPath("profilePicture", panel.staff.profileImage) : ""
                                layer.enabled: false
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "staffName"
                                Layout.fillWidth: true
                                text: ShownText.cut(panel.staff.staffName)
                                font.pixelSize: 18
                                font.bold: true
                                color: panel.primaryColor
                                elide: Text.ElideRight
                            }
                            Label {
                                objectName: "staffContact"
                                Layout.fillWidth: true
                                text: ShownText.cut(panel.staff.staffContact)
                                font.pixelSize: 16
                                elide: Text.ElideRight
                            }
                            Label {
                                objectName: "staffAccessName"
                                Layout.fillWidth: true
                                text: ShownText.cut(panel.staff.accessLevel ? panel.staff.accessLevel.accessName : "")
                                font.pixelSize: 16
                                elide: Text.ElideRight
                            }
                        }
                    }
                }

                Item { implicitHeight: 16 }

                RightMenuOption {
                    objectName: "changePasswordOption"
                    cardColor: panel.roles.tertiary || panel.roles.secondary || Material.accent
                    inkColor: panel.roles.onTertiary || panel.roles.onSecondary || "white"
                    iconName: "key"
                    label: "Change Password"
                    onClicked: {
                        panel.closeRequested()
                        passwordSheet.open()
                    }
                }
                Item { implicitHeight: 5 }
                RightMenuOption {
                    objectName: "rightLogoutOption"
                    cardColor: panel.roles.tertiary || panel.roles.secondary || Material.accent
                    inkColor: panel.roles.onTertiary || panel.roles.onSecondary || "white"
                    iconName: "logout"
                    label: "Logout"
                    onClicked: DynamicUtils.serverLogoutActionOld("right")
                }
                Item { implicitHeight: 10 }
                Label {
                    objectName: "installedVersion"
                    Layout.alignment: Qt.AlignHCenter
                    text: ShownText.cut("v" + (panel.appState.appVersionInfo.version ? panel.appState.appVersionInfo.version : ""))
                    color: panel.primaryColor
                }
            }
        }
    }

    ChangePassword {
        id: passwordSheet
        Material.background: panel.roles.tertiary || panel.roles.secondary || Material.background
    }

    component RightMenuOption: ItemDelegate {
        id: option
        property string iconName
        property string label
        property color cardColor
        property color inkColor
        Layout.fillWidth: true
        focusPolicy: Qt.TabFocus
        leftPadding: 8
        rightPadding: 8
        topPadding: 10
        bottomPadding: 10
        background: Rectangle {
            radius: 8
            color: option.down ? Qt.darker(option.cardColor, 1.15) : option.cardColor
        }
        contentItem: RowLayout {
            spacing: 10
            V1Icon { name: option.iconName; size: 22; color: option.inkColor }
            Label {
                Layout.fillWidth: true
                text: ShownText.cut(option.label)
                font.pixelSize: 18
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                color: option.inkColor
                elide: Text.ElideRight
            }
            V1Icon { name: "chevron_right"; size: 22; color: option.inkColor }
        }
    }
}
