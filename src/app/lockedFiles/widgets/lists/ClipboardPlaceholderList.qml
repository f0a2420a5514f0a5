pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The placeholders a template may hold, each with what it stands for; a tap
// copies the placeholder alone.
ColumnLayout {
    id: list
    objectName: "clipboardPlaceholders"

    property FormModel form
    property string name
    property var context

    spacing: 0

    Repeater {
        model: list.context ? list.context.items : []
        delegate: ItemDelegate {
            id: line
            required property var modelData
            required property int index
            objectName: "placeholder_" + line.index
            Layout.fillWidth: true
            padding: 4
            contentItem: Label {
                text: ShownText.cut(line.modelData.placeholder + ": " + line.modelData.description)
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            onClicked: list.context.controller.copyPlaceholder(line.modelData.placeholder)
        }
    }
}
