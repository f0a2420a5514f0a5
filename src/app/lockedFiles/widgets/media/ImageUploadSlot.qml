import QtQuick
import Quelvo

// A form's image slot from its upload state: uploading, uploaded or empty.
Item {
    id: slot
    objectName: "imageUploadSlot"

    property ImageUploadState upload
    // "profilePicture" or "documents"
    property string folder: "documents"

    implicitWidth: 300
    implicitHeight: shown.implicitHeight

    readonly property bool uploading: slot.upload !== null && slot.upload.isFileUploading
    readonly property bool selected: slot.upload !== null && slot.upload.isFileSelected

    Loader {
        id: shown
        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: slot.uploading ? uploadingView : slot.selected ? uploadedView : uploadView
    }
    // The slots read the view by its id (Loader cannot make bound components
    // in Qt 6.4, so this file is not bound).
    // qmllint disable unqualified
    Component {
        id: uploadView
        UploadImageArea { action: function() { slot.upload.upload(slot.folder) } }
    }
    Component {
        id: uploadingView
        UploadingImageArea {}
    }
    Component {
        id: uploadedView
        UploadedImageArea {
            folder: slot.folder
            fileName: slot.upload ? slot.upload.firstImageName : ""
            removeAction: function() { slot.upload.removeImage() }
        }
    }
    // qmllint enable unqualified
}
