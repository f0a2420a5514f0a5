import QtQuick
import QtQuick.Controls.Material as M
import Quelvo.Platform

// Material's Dialog with a plain-text title and this module's button box.
M.Dialog {
    id: control
    header: Label {
        text: ShownText.cut(control.title)
        visible: control.title.length > 0
        elide: Text.ElideRight
        padding: 24
        bottomPadding: 0
        font.bold: true
        font.pixelSize: 16
    }
    footer: DialogButtonBox {
        visible: count > 0
    }
}
