import QtQuick
import QtQuick.Controls.Material
import Quelvo.Platform

// One Material icon by name, from the program's icon font: every icon of
// every screen comes from here.
//
//   Icon { name: "search" }                          // 24 px, text colour
//   Icon { name: "whatsapp"; size: 20; color: "#25D366" }
//
// Names are the Material icon names (lower case with underscores); an unknown
// name draws nothing and logs a warning.
Item {
    id: icon

    property string name
    property real size: 24
    property color color: icon.Material.foreground

    implicitWidth: icon.size
    implicitHeight: icon.size

    Text {
        objectName: "iconGlyph"
        anchors.centerIn: parent
        text: IconFont.glyph(icon.name)
        color: icon.color
        font.family: IconFont.family
        font.pixelSize: icon.size
        textFormat: Text.PlainText
    }
}
