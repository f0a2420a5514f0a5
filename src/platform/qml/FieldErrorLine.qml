import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// The error line under a field. While `reserved`, it keeps the height of one
// line when there is no message, so that a message coming or going does not
// move the fields below (a click aimed at the next field lands there). A
// message stays on its line: in a narrow cell its type shrinks a little, and
// what still does not fit ends in "…", the whole message shows on hover. The
// message is the Label named `name`, shown only while there is one.
//
//   FieldErrorLine { Layout.fillWidth: true; name: "pinError"; text: field.error }
Item {
    id: line

    property string text
    property string name
    property bool reserved: true

    visible: line.reserved || line.text.length > 0
    implicitWidth: message.implicitWidth
    implicitHeight: Math.ceil(metrics.height)

    FontMetrics {
        id: metrics
        font.pixelSize: 12
    }

    // The message's label is made while there is a message: most fields of
    // a form never show one (this file is not bound: Loader cannot make
    // bound components in Qt 6.4).
    // qmllint disable unqualified
    Loader {
        id: message
        anchors.fill: parent
        active: line.text.length > 0
        sourceComponent: Label {
            id: messageLabel
            objectName: line.name
            text: ShownText.cut(line.text)
            textFormat: Text.PlainText
            color: Material.color(Material.Red)
            font.pixelSize: 12
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            HoverHandler { id: hover }
            ToolTip.visible: hover.hovered && messageLabel.truncated
            ToolTip.text: line.text
        }
    }
    // qmllint enable unqualified
}
