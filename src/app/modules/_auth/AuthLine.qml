import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform

// An explanatory line of a sign-in screen: 16, in the secondary text colour,
// shrinking down to `minimumSize` to fit `lines` lines, then cut short.
Label {
    property int lines: 1
    property int minimumSize: 12
    Layout.fillWidth: true
    Layout.preferredHeight: font.pixelSize * 1.4 * lines
    font.pixelSize: 16
    fontSizeMode: Text.Fit
    minimumPixelSize: minimumSize
    maximumLineCount: lines
    wrapMode: lines > 1 ? Text.WordWrap : Text.NoWrap
    elide: Text.ElideRight
    horizontalAlignment: Text.AlignHCenter
    color: Material.secondaryTextColor
}
