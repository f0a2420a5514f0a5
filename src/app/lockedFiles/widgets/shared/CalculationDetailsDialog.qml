import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The "Calculation Details" dialog of a payment: its bill lines whose amount
// is not 0, in the stored order, in a scrollable column, and "Close".
Dialog {
    id: dialog
    objectName: "calculationDetailsDialog"

    // [{title, amount, symbol, remarks}]
    property var lines: []

    parent: Overlay.overlay
    modal: true
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(10, (parent.height - height) / 3) : 0
    width: Math.min(440, parent ? parent.width - 40 : 440)

    header: Label {
        objectName: "calculationDetailsTitle"
        text: "Calculation Details"
        font.bold: true
        font.pixelSize: 20
        padding: 24
        bottomPadding: 8
    }
    // The lines scroll on low windows.
    contentItem: Flickable {
        implicitHeight: Math.min(contentHeight, dialog.parent ? dialog.parent.height * 0.6 : 400)
        contentHeight: contentItem.children.length > 0 ? contentItem.children[0].implicitHeight : 0
        clip: true
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            width: parent.width
            spacing: 8
            Repeater {
                model: dialog.lines
                delegate: CalculationFactorRow {
                    required property var modelData
                    Layout.fillWidth: true
                    line: modelData
                }
            }
        }
    }
    footer: Item {
        implicitHeight: 52
        Button {
            objectName: "calculationDetailsClose"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "Close"
            flat: true
            onClicked: SharedActions.closeCalculationDialog(dialog)
        }
    }
}
