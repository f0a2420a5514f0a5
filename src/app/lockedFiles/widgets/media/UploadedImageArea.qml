import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// The image slot holding an uploaded picture: the stored image (read anew
// every time, so a replaced file shows at once), large on a tap, with a
// cancel button in its top left corner that runs the remove action.
Item {
    id: slot
    objectName: "uploadedImageArea"

    property var removeAction: null
    property string folder
    property string fileName
    readonly property string address: CommonMedia.prepareMediaPath(slot.folder, slot.fileName)

    implicitWidth: 200
    implicitHeight: 200

    ZoomImage {
        anchors.centerIn: parent
        width: 200
        height: 200
        // The picture reads the slot by its id (the zoom view's Loader cannot
        // make bound components in Qt 6.4, so this file is not bound).
        // qmllint disable unqualified
        smallView: Component {
            Image {
                objectName: "uploadedImage"
                source: slot.fileName.length > 0 ? slot.address : ""
                fillMode: Image.PreserveAspectCrop
                cache: false
                asynchronous: true
            }
        }
        // qmllint enable unqualified
    }

    RoundButton {
        objectName: "removeImageButton"
        anchors.left: parent.left
        anchors.top: parent.top
        width: 36
        height: 36
        contentItem: Icon { name: "close"; size: 20 }
        onClicked: {
            const run = slot.removeAction
            if (typeof run === "function")
                run()
        }
    }
}
