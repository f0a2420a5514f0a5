import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The foot of the prescription in the payment and repeat forms: the visit's
// medicine note and, for staff allowed to, the switch that lets the
// medicines be edited. `context` is the form's controller (`medicineNote`,
// `canEditMedicine`, `isMedicineEditing`, `toggleMedicineEditing()`).
RowLayout {
    id: foot
    objectName: "paymentRxFooter"

    property FormModel form
    property string name
    property var context
    readonly property var desk: foot.context

    spacing: 8

    Label {
        objectName: "paymentMedicineNote"
        Layout.fillWidth: true
        visible: !!foot.desk && foot.desk.medicineNote.length > 0
        text: ShownText.cut(foot.desk ? foot.desk.medicineNote : "", ShownText.blockLimit)
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 14
        color: Material.secondaryTextColor
    }
    Item {
        Layout.fillWidth: true
        visible: !(!!foot.desk && foot.desk.medicineNote.length > 0)
    }
    IconButton {
        objectName: "medicineEditSwitch"
        visible: !!foot.desk && foot.desk.canEditMedicine
        iconName: !!foot.desk && foot.desk.isMedicineEditing ? "close" : "edit"
        toolTip: !!foot.desk && foot.desk.isMedicineEditing ? "Cancel Edit" : "Edit Medicine"
        onClicked: foot.desk.toggleMedicineEditing()
    }
}
