import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// A read-only field that opens a picker (a day, a range, a country): a click,
// Enter, Space or Down asks for it through `activated`, so that the keyboard
// opens it as the mouse does. Tab shows it with the focus ring.
TextField {
    id: field

    signal activated()

    readOnly: true
    // The keyboard caret of a read-only field would only mislead.
    cursorVisible: false

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        enabled: field.enabled
        onClicked: field.activated()
    }
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
                || event.key === Qt.Key_Down) {
            field.activated()
            event.accepted = true
        }
    }
}
