import QtQuick
import Quelvo

// A form's image slot from its upload state: uploading, uploaded or empty.
Item {
    id: slot
    objectName: "imageUploadSlot"

    // An ImageUploadState, or a controller that is its own upload state
    // (ImageUploadController: its picture goes to "profilePicture").
    property var upload: null
    // "profilePicture" or "documents"
    property string folder: "documents"

    implicitWidth: 300
    implicitHeight: shown.implicitHeight

    readonly property bool uploading: !!slot.upload && slot.upload.isFileUploading === true
    readonly property bool selected: !!slot.upload && slot.upload.isFileSelected === true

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
        UploadImageArea {
            action: function() {
                if (typeof slot.upload.upload === "function")
                    slot.upload.upload(slot.folder)
                else
                    SharedActions.uploadProfileImage(slot.upload)
            }
        }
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
            removeAction: function() {
                if (typeof slot.upload.removeImage === "function")
                    slot.upload.removeImage()
                else
                    SharedActions.removeUploadedImage(slot.upload)
            }
        }
    }
    // qmllint enable unqualified
}
