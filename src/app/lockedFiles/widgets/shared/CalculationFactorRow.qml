import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One row of the "Calculation Details" dialog for a stored bill line: the
// title in bold, the signed amount, the remarks in small text when there are
// any, and a divider below.
ColumnLayout {
    id: row
    objectName: "calculationFactorRow"

    // {title, amount, symbol, remarks}
    required property var line

    spacing: 2
    Label {
        objectName: "calculationFactorTitle"
        Layout.fillWidth: true
        text: ShownText.cut(row.line.title || "", ShownText.blockLimit)
        font.bold: true
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "calculationFactorAmount"
        text: SharedActions.calculationFactorAmount(row.line.symbol || "", Number(row.line.amount) || 0)
    }
    Label {
        objectName: "calculationFactorRemarks"
        Layout.fillWidth: true
        visible: (row.line.remarks || "") !== ""
        text: ShownText.cut(row.line.remarks || "", ShownText.blockLimit)
        font.pixelSize: 12
        wrapMode: Text.Wrap
        opacity: 0.8
    }
    MenuSeparator { Layout.fillWidth: true }
}
