import QtQuick
import QtQuick.Layouts
import Quelvo

// The staff photo of the staff form: uploading, uploaded (with remove) or
// the upload button, from the screen's upload state (the context).
Item {
    id: cell
    objectName: "staffPhotoField"

    property FormModel form
    property string name
    property var context

    implicitHeight: slot.implicitHeight
    implicitWidth: slot.implicitWidth

    ImageUploadSlot {
        id: slot
        anchors.horizontalCenter: parent.horizontalCenter
        upload: cell.context as ImageUploadState
        folder: "profilePicture"
    }
}
