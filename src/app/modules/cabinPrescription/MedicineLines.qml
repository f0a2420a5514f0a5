pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The medicine lines of a consultation screen: per active line the medicine
// (type-ahead of its type's medicines), the dosage and the posology
// (type-ahead of its type's times) with a close icon that removes the line.
// The texts live in the line (MedicineSlot), not in a form. The lines that
// fit the first view of the smallest window come with the page, the others
// once it is drawn with `ready` true.
GrowingColumn {
    id: lines

    required property MedicineSlotList slots

    objectName: "medicineLines"
    model: lines.slots
    step: 6
    delegate: Flow {
        id: line
        required property MedicineSlot slot
        required property int slotId
        required property bool isActive
        // Taken when the row is built, as part of the field names.
        readonly property string stamp: String(Date.now())

        objectName: "medicineLine_" + line.slotId
        width: lines.width
        visible: line.isActive
        height: line.isActive ? implicitHeight : 0

        ThreePart {
            ConsultTypeAheadField {
                name: "Medicine_" + line.slotId + "_" + line.stamp
                label: line.slot.typeName
                kind: line.slot.typeId + "_MEDICINE"
                text: line.slot.medicine
                onEdited: typed => line.slot.medicine = typed
            }
        }
        ThreePart {
            Column {
                id: dosageCell
                spacing: 2
                Label {
                    width: dosageCell.width
                    text: ShownText.cut(line.slot.dosageDisplay)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
                TextField {
                    id: dosage
                    objectName: "Dosage_" + line.slotId + "_" + line.stamp
                    width: dosageCell.width
                    text: line.slot.dosage
                    placeholderText: "-"
                    inputMethodHints: Qt.ImhNoPredictiveText
                    onTextEdited: line.slot.dosage = dosage.text
                    onAccepted: {
                        const next = dosage.nextItemInFocusChain(true)
                        if (next)
                            next.forceActiveFocus()
                    }
                }
            }
        }
        ThreePart {
            ConsultTypeAheadField {
                id: posology
                name: "Posology_" + line.slotId + "_" + line.stamp
                label: "Times/Posology"
                kind: line.slot.typeId + "_TIMES"
                text: line.slot.posology
                onEdited: typed => line.slot.posology = typed
                IconButton {
                    objectName: posology.name + "Icon"
                    anchors.fill: parent
                    iconName: "close"
                    iconSize: 20
                    toolTip: "Remove"
                    focusPolicy: Qt.NoFocus
                    onClicked: line.slot.isActive = false
                }
            }
        }
    }
}
