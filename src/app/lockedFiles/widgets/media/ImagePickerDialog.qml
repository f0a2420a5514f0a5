import QtQuick
import QtQuick.Dialogs

// The gallery: image files of the kinds the service stores, one at a time or
// several (`several`).
FileDialog {
    objectName: "imagePickerDialog"
    property bool several: false
    title: several ? "Select Images" : "Select Image"
    fileMode: several ? FileDialog.OpenFiles : FileDialog.OpenFile
    nameFilters: ["Images (*.jpg *.jpeg *.png *.gif)"]
}
