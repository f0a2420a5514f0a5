import QtQuick
import QtQuick.Dialogs

// The gallery: one image file of the kinds the service stores.
FileDialog {
    objectName: "imagePickerDialog"
    title: "Select Image"
    fileMode: FileDialog.OpenFile
    nameFilters: ["Images (*.jpg *.jpeg *.png *.gif)"]
}
