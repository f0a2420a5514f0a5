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
// row sits below it with one item at each end. `initialFocus` takes the
// keyboard focus when the screen opens; `showAction(item)` scrolls the body so
// that the item (the form's button) is in view.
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
    property Item initialFocus: null
    default property alias body: column.data

    // Whether `item` lies in the scrolling body.
    function isInside(item) {
        for (let p = item; p; p = p.parent)
            if (p === column)
                return true
        return false
    }

    signal footerLeftClicked()
    signal footerRightClicked()
    signal backClicked()

    readonly property var roles: Theme.colors
    readonly property color primaryColor: roles.primary || Material.primary
    readonly property color secondaryColor: roles.secondary || Material.accent
    readonly property color textOnPrimary: roles.onPrimary || "white"
    // Short windows (under 760 high) get a smaller logo and tighter rows, so
    // that a form and its button fit without scrolling where they can.
    readonly property bool compact: layout.height < 760
    readonly property real windowWidth: AppResponsiveWidget.windowWidth
    readonly property real columnWidth: {
        const share = AppResponsiveWidget.isDesktop ? 0.6 : AppResponsiveWidget.isTablet ? 0.9 : 1.0
        const w = layout.width * share
        return layout.maxColumnWidth > 0 ? Math.min(w, layout.maxColumnWidth) : w
    }

    // Scrolls as little as needed so that `item` shows inside the body.
    function showAction(item) {
        if (!item)
            return
        const top = item.mapToItem(scroller.contentItem, 0, 0).y
        const bottom = top + item.height + 16
        if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(bottom - scroller.height, scroller.contentHeight - scroller.height)
        else if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top - 16)
    }

    // Once the screen is in the window (the turn after it is made).
    Timer {
        running: layout.initialFocus !== null
        interval: 0
        onTriggered: if (layout.initialFocus) layout.initialFocus.forceActiveFocus()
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

            // Title and back arrow in the theme's on-primary colour.
            Material.foreground: layout.textOnPrimary

            IconButton {
                objectName: "authBackButton"
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                iconName: "arrow_back"
                iconColor: layout.textOnPrimary
                onClicked: layout.backClicked()
            }
            Label {
                objectName: "authAppBarTitle"
                anchors.centerIn: parent
                text: ShownText.cut(layout.title)
                color: layout.textOnPrimary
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
            contentHeight: Math.max(height, frame.implicitHeight + (layout.compact ? 24 : 50))
            // The keyboard focus moving to a control out of view brings it in.
            readonly property Item focused: layout.Window.activeFocusItem
            onFocusedChanged: {
                const f = scroller.focused
                if (f && layout.isInside(f))
                    layout.showAction(f)
            }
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
                    anchors.horizontalCenter: parent.horizontalCenter
                    // Centred while it fits; from the top when it scrolls.
                    y: Math.max(layout.compact ? 12 : 25, (parent.height - height) / 2)
                    width: layout.columnWidth - 50
                    spacing: layout.compact ? 6 : 15

                    SplashImage {
                        objectName: "authLogo"
                        sourceSize.width: layout.compact ? 150 : 200
                        Layout.alignment: Qt.AlignHCenter
                        Layout.bottomMargin: layout.compact ? 0 : 10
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
                visible: !layout.footerLeftIsButton && layout.footerLeftText.length > 0
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: ShownText.cut(layout.footerLeftText)
                font.bold: true
                font.pixelSize: 14
                color: layout.secondaryColor
            }
            Button {
                objectName: "authFooterLeftButton"
                visible: layout.footerLeftIsButton && layout.footerLeftText.length > 0
                flat: true
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: layout.footerLeftText
                font.bold: true
                font.pixelSize: 14
                font.capitalization: Font.MixedCase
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
                font.capitalization: Font.MixedCase
                Material.foreground: layout.primaryColor
                onClicked: layout.footerRightClicked()
            }
        }
    }
}
