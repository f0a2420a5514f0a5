import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// The relation avatar: a male figure for exactly "S/O", a female one otherwise.
Item {
    id: avatar

    property string relation
    property int size: 32
    readonly property bool male: relation === "S/O"

    width: size
    height: size

    Label {
        objectName: "myGenderAvatarIcon"
        anchors.centerIn: parent
        text: avatar.male ? "\u2642" : "\u2640"
        font.pixelSize: avatar.size * 0.8
        color: avatar.Material.primaryHighlightedTextColor
    }
}
