pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// A one-time-code field: `length` boxes that fill as digits are typed or
// pasted (anything but digits is dropped). `edited` follows every change;
// `completed` fires when the last box is filled. shake() jolts the boxes to
// show a wrong code.
FocusScope {
    id: root

    property int length: 6
    property int boxWidth: 40
    property int boxHeight: 50
    property int boxRadius: 5
    property int fadeMs: 300
    readonly property string text: input.text
    readonly property var roles: Theme.colors
    readonly property color activeColor: roles.primary || Material.accent

    signal edited(string text)
    signal completed(string text)

    function clear() {
        input.text = ""
    }
    function shake() {
        shaker.restart()
    }

    implicitWidth: boxes.implicitWidth
    implicitHeight: root.boxHeight

    TextInput {
        id: input
        objectName: root.objectName + "Input"
        focus: true
        width: 1
        height: 1
        opacity: 0
        cursorVisible: false
        inputMethodHints: Qt.ImhDigitsOnly
        onTextChanged: {
            const digits = input.text.replace(/[^0-9]/g, "").slice(0, root.length)
            if (digits !== input.text) {
                input.text = digits
                return
            }
            root.edited(digits)
            if (digits.length === root.length)
                root.completed(digits)
        }
    }

    Row {
        id: boxes
        spacing: 8
        anchors.horizontalCenter: parent.horizontalCenter

        Repeater {
            model: root.length
            delegate: Rectangle {
                id: box
                required property int index
                readonly property string digit: box.index < input.text.length ? input.text.charAt(box.index) : ""
                objectName: root.objectName + "Box" + box.index
                width: root.boxWidth
                height: root.boxHeight
                radius: root.boxRadius
                color: "transparent"
                border.width: root.activeFocus && box.index === Math.min(input.text.length, root.length - 1) ? 2 : 1
                border.color: root.activeFocus && box.index === Math.min(input.text.length, root.length - 1)
                              ? root.activeColor : "#9E9E9E"

                Label {
                    id: glyph
                    anchors.centerIn: parent
                    text: box.digit
                    font.pixelSize: 22
                    opacity: 0
                    onTextChanged: {
                        if (glyph.text.length > 0) {
                            glyph.opacity = 0
                            fade.restart()
                        }
                    }
                    NumberAnimation {
                        id: fade
                        target: glyph
                        property: "opacity"
                        to: 1
                        duration: root.fadeMs
                    }
                }
            }
        }
    }

    MouseArea {
        anchors.fill: boxes
        onClicked: root.forceActiveFocus()
    }

    SequentialAnimation {
        id: shaker
        loops: 2
        NumberAnimation { target: boxes; property: "anchors.horizontalCenterOffset"; to: -8; duration: 50 }
        NumberAnimation { target: boxes; property: "anchors.horizontalCenterOffset"; to: 8; duration: 100 }
        NumberAnimation { target: boxes; property: "anchors.horizontalCenterOffset"; to: 0; duration: 50 }
    }
}
