import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The foot of the payment form's prescription: the visit's medicine note and,
// for staff allowed to, the switch that lets the medicines be edited.
RowLayout {
    id: foot
    objectName: "paymentRxFooter"

    property FormModel form
    property string name
    property var context
    readonly property PaymentDeskController desk: foot.context as PaymentDeskController

    spacing: 8

    Label {
        objectName: "paymentMedicineNote"
        Layout.fillWidth: true
        visible: foot.desk !== null && foot.desk.medicineNote.length > 0
        text: foot.desk ? foot.desk.medicineNote : ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 14
        color: Material.secondaryTextColor
    }
    Item {
        Layout.fillWidth: true
        visible: !(foot.desk !== null && foot.desk.medicineNote.length > 0)
    }
    IconButton {
        objectName: "medicineEditSwitch"
        visible: foot.desk !== null && foot.desk.canEditMedicine
        iconName: foot.desk !== null && foot.desk.isMedicineEditing ? "close" : "edit"
        toolTip: foot.desk !== null && foot.desk.isMedicineEditing ? "Cancel Edit" : "Edit Medicine"
        onClicked: foot.desk.toggleMedicineEditing()
    }
}
