import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The v1 application bar: menu button, logo, the top-menu tabs (from 768),
// the cabin mark of prescribers, today's date (from 768), and the bell and
// gear buttons of the right drawer.
Pane {
    id: bar
    objectName: "customAppBar"

    required property DashboardController controller
    required property GlobalController gc
    readonly property real windowWidth: AppResponsiveWidget.windowWidth
    readonly property var roles: Theme.colors
    readonly property color barColor: bar.roles.secondaryContainer || Material.background
    readonly property color onBar: bar.roles.onSecondaryContainer || Material.foreground
    readonly property color primaryColor: bar.roles.primary || Material.primary
    readonly property color onPrimaryColor: bar.roles.onPrimary || "white"

    padding: 0
    leftPadding: 20
    rightPadding: 20
    Material.elevation: 2
    background: Rectangle {
        color: bar.barColor
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.bottom
            height: 2
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.18) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }

    component RoundButton: ToolButton {
        id: round
        property string iconName
        property color fill
        property color ink
        implicitWidth: 40
        implicitHeight: 40
        focusPolicy: Qt.TabFocus
        background: Rectangle {
            radius: width / 2
            color: round.down ? Qt.darker(round.fill, 1.2) : round.fill
        }
        contentItem: V1Icon {
            name: round.iconName
            size: 22
            color: round.ink
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            objectName: "menuButton"
            focusPolicy: Qt.TabFocus
            contentItem: V1Icon { name: "menu"; color: bar.onBar }
            onClicked: bar.controller.menuButtonClicked()
        }

        Item { implicitWidth: 20; visible: logo.visible }

        Image {
            id: logo
            objectName: "appBarLogo"
            visible: bar.windowWidth >= 340
            source: "qrc:/assets/images/logo.png"
            fillMode: Image.PreserveAspectFit
            Layout.preferredWidth: bar.windowWidth < 768 ? bar.windowWidth / 4 : (bar.windowWidth >= 960 ? 150 : 120)
            Layout.preferredHeight: 40
            smooth: true
        }

        Item { Layout.fillWidth: true }

        CustomTabBar {
            objectName: "appBarTabBar"
            visible: bar.windowWidth >= 768
            Layout.preferredWidth: bar.windowWidth * 0.47
            Layout.alignment: Qt.AlignBottom
            controller: bar.controller
            gc: bar.gc
            inAppBar: true
        }

        Item { Layout.fillWidth: true }

        Row {
            spacing: 8
            Layout.alignment: Qt.AlignVCenter

            ToolButton {
                objectName: "cabinButton"
                visible: bar.gc !== null && bar.gc.isPrescriber
                focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                contentItem: V1Icon { name: "medical_services"; color: bar.primaryColor }
            }

            Rectangle {
                id: dateBox
                objectName: "appBarDate"
                visible: bar.windowWidth >= 768
                width: 75
                height: 42
                radius: 8
                color: "transparent"
                anchors.verticalCenter: parent.verticalCenter
                readonly property date today: new Date()
                Column {
                    anchors.centerIn: parent
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Qt.formatDate(dateBox.today, "dd")
                        font.pixelSize: 18
                        font.bold: true
                        color: bar.primaryColor
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: dateBox.today.toLocaleDateString(Qt.locale("en_US"), "MMM") + " - "
                              + Qt.formatDate(dateBox.today, "yyyy")
                        font.pixelSize: 11
                        color: bar.primaryColor
                    }
                }
            }

            RoundButton {
                objectName: "bellButton"
                iconName: "notifications"
                fill: bar.primaryColor
                ink: bar.onPrimaryColor
                anchors.verticalCenter: parent.verticalCenter
                onClicked: bar.controller.openMainEndDrawer("notify")
            }
            RoundButton {
                objectName: "gearButton"
                iconName: "settings"
                fill: bar.primaryColor
                ink: bar.onPrimaryColor
                anchors.verticalCenter: parent.verticalCenter
                onClicked: bar.controller.openMainEndDrawer("setting")
            }
        }
    }
}
