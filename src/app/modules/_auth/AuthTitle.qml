import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform

// The title of a sign-in screen: bold, 25, in the theme's primary colour.
Label {
    readonly property var roles: Theme.colors
    Layout.alignment: Qt.AlignHCenter
    font.bold: true
    font.pixelSize: 25
    color: roles.primary || Material.primary
    horizontalAlignment: Text.AlignHCenter
}
