pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The rubric row of the consultation screens: the "Rubrics / Analysis"
// type-ahead (at most 6 rubrics; its add icon appends the typed text) and one
// chip per rubric, a click on which removes it.
Flow {
    id: row

    // A consultation controller: rubrics, rubricsHelpText, addRubric(),
    // removeRubric(text).
    required property var controller
    readonly property bool canAdd: row.controller.rubrics.length < 6

    objectName: "rubricRow"

    FormCell {
        mediumSpan: 3
        largeSpan: 3
        ConsultTypeAheadField {
            id: rubricField
            name: "rubricsHelp"
            label: "Rubrics / Analysis"
            kind: "RUBRICS"
            text: row.controller.rubricsHelpText
            editable: row.canAdd
            onEdited: typed => row.controller.rubricsHelpText = typed
            IconButton {
                objectName: "rubricsHelpIcon"
                anchors.fill: parent
                visible: row.canAdd
                iconName: "add"
                iconSize: 20
                toolTip: "Add"
                focusPolicy: Qt.NoFocus
                onClicked: {
                    if (row.controller.rubricsHelpText.length === 0)
                        return
                    row.controller.addRubric()
                    rubricField.setText("")
                }
            }
        }
    }

    FormCell {
        mediumSpan: 9
        largeSpan: 9
        Flow {
            spacing: 6
            topPadding: 16
            Repeater {
                model: row.controller.rubrics
                delegate: Button {
                    id: chip
                    required property int index
                    required property string modelData
                    objectName: "rubricChip" + chip.index
                    text: chip.modelData
                    flat: true
                    font.capitalization: Font.MixedCase
                    ToolTip.visible: hovered
                    ToolTip.text: "Click to remove"
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    icon.width: 0
                    leftPadding: 6
                    contentItem: RowLayout {
                        spacing: 6
                        Rectangle {
                            Layout.preferredWidth: 22
                            Layout.preferredHeight: 22
                            radius: 11
                            color: chip.Material.accent
                            Icon { anchors.centerIn: parent; name: "close"; size: 16; color: "white" }
                        }
                        Label { text: ShownText.cut(chip.modelData); textFormat: Text.PlainText }
                    }
                    background: Rectangle {
                        radius: 16
                        color: "transparent"
                        border.width: 1
                        border.color: chip.Material.hintTextColor
                    }
                    onClicked: row.controller.removeRubric(chip.modelData)
                }
            }
        }
    }
}
