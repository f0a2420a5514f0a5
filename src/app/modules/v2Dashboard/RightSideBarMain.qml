pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// The right drawer of the v2 frame, with two faces chosen by the frame
// controller's end-drawer mode: the signed-in staff member's profile
// ("setting") and today's finished visits ("notify").
Item {
    id: side
    objectName: "rightSideBarMain"

    required property V2DashboardController controller
    // untyped: the version records it reads are maps
    readonly property var appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property var staff: side.appState.currentStaff || ({})
    readonly property bool showsNotifications: side.controller.endDrawerMode === "notify"
        && side.controller.sideBarTabCount > 0

    // The drawer closes before the password sheet opens.
    signal closeRequested()

    implicitWidth: 280

    // One entry row of the profile face.
    component RightMenuOption: ItemDelegate {
        id: option
        property string iconName
        property string title
        property color tint: side.roles.primary
        implicitHeight: 48
        contentItem: RowLayout {
            spacing: 10
            FrameIcon { name: option.iconName; size: 22; color: option.tint }
            Label {
                Layout.fillWidth: true
                text: ShownText.cut(option.title)
                font.pixelSize: 18
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                elide: Text.ElideRight
                color: option.tint
            }
            FrameIcon { name: "chevron_right"; size: 22; color: option.tint }
        }
    }

    // One finished visit of the notification list.
    component SideBarTab1Display: Pane {
        id: row
        required property int index
        required property var patientId
        required property string bookedVia
        required property bool isTCheckIn
        readonly property var patient: row.patientId || ({})
        objectName: "notificationRow" + row.index
        width: ListView.view ? ListView.view.width : 260
        padding: 8
        Material.elevation: 1
        background: Rectangle {
            radius: 8
            color: side.roles.surface
            border.color: side.roles.outlineVariant
        }
        RowLayout {
            width: parent.width
            spacing: 10
            Item {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 40
                implicitHeight: 40
                readonly property string imageName: row.patient.profileImage || ""
                MyTextAvatar {
                    visible: parent.imageName === ""
                    text: row.patient.name || ""
                    size: 40
                }
                ZoomProfileImage {
                    visible: parent.imageName !== ""
                    fileName: parent.imageName
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "notificationName"
                    Layout.fillWidth: true
                    text: ShownText.cut(row.patient.name)
                    font.bold: true
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: ShownText.cut((row.patient.favourOf || "") + " " + (row.patient.favourName || ""))
                    elide: Text.ElideRight
                    color: side.roles.onSurfaceVariant
                }
                AbstractButton {
                    focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                    id: regButton
                    objectName: "notificationRegNo"
                    readonly property bool framed: row.bookedVia === "APP"
                    padding: 4
                    leftPadding: 6
                    rightPadding: 6
                    background: Rectangle {
                        objectName: "notificationRegNoFrame"
                        radius: 6
                        color: "transparent"
                        border.width: regButton.framed ? 2 : 0
                        border.color: side.roles.primary
                    }
                    contentItem: RowLayout {
                        spacing: 4
                        FrameIcon { name: "badge"; size: 12; color: side.roles.primary }
                        Label { text: ShownText.cut(row.patient.regNo || ""); font.pixelSize: 12; color: side.roles.primary }
                    }
                }
                RowLayout {
                    spacing: 6
                    Label {
                        objectName: "notificationBooking"
                        text: ShownText.cut(side.controller.sideBarBookingText(row.index))
                        color: side.roles.onSurfaceVariant
                    }
                    FrameIcon {
                        objectName: "notificationTCheckIn"
                        visible: row.isTCheckIn
                        name: "how_to_reg"
                        size: 24
                        color: side.roles.primary
                    }
                }
            }
        }
    }

    // ---- profile face ----
    Flickable {
        objectName: "profileDrawer"
        visible: !side.showsNotifications
        anchors.fill: parent
        contentHeight: profile.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: profile
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 14

            RowLayout {
                spacing: 14
                Layout.fillWidth: true
                Item {
                    implicitWidth: 80
                    implicitHeight: 80
                    readonly property string imageName: side.staff.profileImage || ""
                    MyThumbnail {
                        id: staffPicture
                        objectName: "staffPicture"
                        visible: parent.imageName !== ""
                        source: parent.imageName !== "" ? CommonMedia.prepareMediaPath("profilePicture", parent.imageName) : ""
                        size: 80
                    }
                    // Without a picture: the initials.
                    MyTextAvatar {
                        objectName: "staffInitials"
                        visible: !staffPicture.visible
                        text: side.staff.staffName || ""
                        circle: true
                        size: 80
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "staffName"
                        Layout.fillWidth: true
                        text: ShownText.cut(side.staff.staffName)
                        font.bold: true
                        font.pixelSize: 18
                        elide: Text.ElideRight
                        color: side.roles.primary
                    }
                    Label {
                        objectName: "staffContact"
                        Layout.fillWidth: true
                        text: ShownText.cut(side.staff.staffContact)
                        font.pixelSize: 16
                        elide: Text.ElideRight
                        color: side.roles.primary
                    }
                    Label {
                        objectName: "staffAccessName"
                        Layout.fillWidth: true
                        text: ShownText.cut(side.staff.accessLevel ? side.staff.accessLevel.accessName : "")
                        font.pixelSize: 16
                        elide: Text.ElideRight
                        color: side.roles.primary
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 56
                radius: 10
                color: "transparent"
                border.color: side.roles.outlineVariant
                RightMenuOption {
                    objectName: "changePasswordEntry"
                    anchors.fill: parent
                    anchors.margins: 4
                    iconName: "vpn_key"
                    title: "Change Password"
                    onClicked: {
                        side.closeRequested()
                        passwordSheet.open()
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 56
                radius: 10
                color: "transparent"
                border.color: side.roles.outlineVariant
                RightMenuOption {
                    objectName: "rightLogoutEntry"
                    anchors.fill: parent
                    anchors.margins: 4
                    iconName: "logout"
                    title: "Logout"
                    tint: side.roles.error
                    onClicked: CommonSession.serverLogoutAction("right")
                }
            }
            Label {
                objectName: "versionLine"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: ShownText.cut("v" + (side.appState.appVersionInfo.version || ""))
                color: side.roles.primary
            }
        }
    }

    ChangePassword { id: passwordSheet }

    // ---- notifications face ----
    ColumnLayout {
        objectName: "notificationsDrawer"
        visible: side.showsNotifications
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: notifyTabs
            Layout.fillWidth: true
            currentIndex: side.controller.tabControllerSideBar ? side.controller.tabControllerSideBar.index : 0
            Repeater {
                model: side.controller.sideBarTabCount
                delegate: TabButton {
                    id: notifyTab
                    required property int index
                    objectName: "notificationTab" + notifyTab.index
                    text: notifyTab.index === 0 ? side.controller.sideBarTab1Title : side.controller.sideBarTab2Title
                    font.bold: notifyTabs.currentIndex === notifyTab.index
                    Material.foreground: side.roles.primary
                    onClicked: {
                        side.controller.tabControllerSideBar.animateTo(notifyTab.index)
                        if (notifyTab.index === 0)
                            side.controller.fetchDataSideBarTab1()
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            SkeletonLoader {
                anchors.fill: parent
                anchors.margins: 8
                visible: side.controller.isLoadingSideBarTab1
            }
            ListView {
                objectName: "notificationList"
                anchors.fill: parent
                anchors.margins: 8
                spacing: 6
                clip: true
                visible: !side.controller.isLoadingSideBarTab1 && count > 0
                model: side.controller.sideBarTab1Data
                delegate: SideBarTab1Display {}
            }
            EmptyFailureNoInternetView {
                objectName: "notificationsEmpty"
                anchors.fill: parent
                visible: !side.controller.isLoadingSideBarTab1 && side.controller.sideBarTab1Data.count === 0
                title: "Content unavailable"
                message: "Content not found"
                animation: "assets/lottie/empty_lottie.json"
            }
        }
    }
}
