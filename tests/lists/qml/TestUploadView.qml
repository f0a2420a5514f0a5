import QtQuick
import Quelvo

// A form's image slot on its own.
Item {
    id: view
    objectName: "testUploadView"

    property ImageUploadState upload: null
    property string folder: "profilePicture"

    ImageUploadSlot {
        anchors.centerIn: parent
        upload: view.upload
        folder: view.folder
    }
}
