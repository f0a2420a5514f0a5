import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// The frame of a page: a tap that no control takes clears the keyboard focus,
// and with `doubleBack` a first "back" only warns ("Press back again to exit",
// 4 seconds) while a second one within 2 seconds goes on to leave the page.
// A "back" that is let through travels on to the items around the page.
// Desktop windows have no system insets, so the page fills the frame.
Item {
    id: page

    property bool doubleBack: false
    default property alias content: holder.data
    readonly property bool snackBarShown: snackBar.visible

    // Takes the focus away from the field that holds it.
    function unfocus() {
        page.forceActiveFocus();
    }

    focus: true

    MouseArea {
        objectName: "unfocusArea"
        anchors.fill: parent
        onPressed: mouse => {
            page.unfocus();
            mouse.accepted = false;
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    Keys.onBackPressed: event => {
        if (!page.doubleBack || backWindow.running) {
            backWindow.stop();
            snackBar.visible = false;
            event.accepted = false;
            return;
        }
        backWindow.restart();
        snackBarTimer.restart();
        snackBar.visible = true;
        event.accepted = true;
    }

    Timer {
        id: backWindow
        interval: 2000
    }

    Timer {
        id: snackBarTimer
        interval: 4000
        onTriggered: snackBar.visible = false
    }

    Rectangle {
        id: snackBar
        objectName: "pressBackAgainSnackBar"
        visible: false
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: snackBarText.implicitHeight + 28
        color: "#323232"

        Label {
            id: snackBarText
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            text: "Press back again to exit"
            color: "white"
        }
    }
}
