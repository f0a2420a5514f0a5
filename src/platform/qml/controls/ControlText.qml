import QtQuick
import Quelvo.Platform

// The content of the plain-text controls of this module: the control's text
// as written (plain, never markup), cut before layout, in the control's font.
Text {
    required property var control

    text: ShownText.cut(control.text)
    font: control.font
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
