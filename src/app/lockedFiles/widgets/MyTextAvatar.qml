import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// A letter avatar: up to two letters of the text, upper case, with "X" in
// front of a text that does not begin with a letter.
Rectangle {
    id: avatar

    property string text
    property bool circle: false
    property int size: 40
    readonly property string initials: CommonUtils.avatarInitials(avatar.text)

    width: size
    height: size
    radius: circle ? size / 2 : 4
    color: Material.accent

    Label {
        objectName: "myTextAvatarLetters"
        anchors.centerIn: parent
        text: avatar.initials
        textFormat: Text.PlainText
        font.pixelSize: 16
        font.bold: true
        color: "white"
        verticalAlignment: Text.AlignVCenter
    }
}
