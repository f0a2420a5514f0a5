import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// The line over a stored note that is too long to edit here: it is shown
// cut and read-only, and saved back exactly as stored.
Label {
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    color: Material.color(Material.Orange, Material.Shade900)
    text: "This note is too long to edit here. It is shown cut and kept as it is."
}
