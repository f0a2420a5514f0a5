import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The frame of the sign-in, sign-up and password screens: a tap outside a
// field takes the keyboard focus away; the body is a centred, scrolling column
// (60 % of the window on desktop widths, 90 % on tablets, the whole width
// below, at most `maxColumnWidth` when set) under the logo; a 40-pixel footer
// row sits below it with one item at each end.
Item {
    id: layout

    // The application bar's title; no bar when empty.
    property string title: ""
    property bool doubleBack: false
    property real maxColumnWidth: 800
    property bool showFooter: true
    property string footerLeftText: "Already have an account?"
    // The left item is a text button (otherwise plain text).
    property bool footerLeftIsButton: false
    property string footerRightText: "SIGN IN"
    default property alias body: column.data

    signal footerLeftClicked()
    signal footerRightClicked()
    signal backClicked()

    readonly property var roles: Theme.colors
    readonly property color primaryColor: roles.primary || Material.primary
    readonly property color secondaryColor: roles.secondary || Material.accent
    readonly property real windowWidth: AppResponsiveWidget.windowWidth
    readonly property real columnWidth: {
        const share = AppResponsiveWidget.isDesktop ? 0.6 : AppResponsiveWidget.isTablet ? 0.9 : 1.0
        const w = layout.width * share
        return layout.maxColumnWidth > 0 ? Math.min(w, layout.maxColumnWidth) : w
    }

    WrapPageWithUnfocusSafeArea {
        id: page
        anchors.fill: parent
        doubleBack: layout.doubleBack

        ToolBar {
            id: bar
            objectName: "authAppBar"
            visible: layout.title.length > 0
            height: visible ? implicitHeight : 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top

            ToolButton {
                objectName: "authBackButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "\u2190"
                font.pixelSize: 20
                onClicked: layout.backClicked()
            }
            Label {
                anchors.centerIn: parent
                text: layout.title
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
            }
        }

        Flickable {
            id: scroller
            objectName: "authScroller"
            anchors.top: bar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: footer.top
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, frame.implicitHeight + 50)
            boundsBehavior: Flickable.OvershootBounds
            ScrollBar.vertical: ScrollBar {}

            Item {
                id: frame
                width: scroller.width
                height: scroller.contentHeight
                implicitHeight: column.implicitHeight

                ColumnLayout {
                    id: column
                    objectName: "authColumn"
                    anchors.centerIn: parent
                    width: layout.columnWidth - 50
                    spacing: 15

                    SplashImage {
                        objectName: "authLogo"
                        sourceSize.width: 240
                        Layout.alignment: Qt.AlignHCenter
                        Layout.bottomMargin: 10
                    }
                }
            }
        }

        Rectangle {
            id: footer
            objectName: "authFooter"
            visible: layout.showFooter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: visible ? 40 : 0
            color: "transparent"

            Label {
                objectName: "authFooterLeft"
                visible: !layout.footerLeftIsButton
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: layout.footerLeftText
                font.bold: true
                font.pixelSize: 14
                color: layout.secondaryColor
            }
            Button {
                objectName: "authFooterLeftButton"
                visible: layout.footerLeftIsButton
                flat: true
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: layout.footerLeftText
                font.bold: true
                font.pixelSize: 14
                Material.foreground: layout.secondaryColor
                onClicked: layout.footerLeftClicked()
            }
            Button {
                objectName: "authFooterRight"
                flat: true
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: layout.footerRightText
                font.bold: true
                font.pixelSize: 14
                Material.foreground: layout.primaryColor
                onClicked: layout.footerRightClicked()
            }
        }
    }
}
