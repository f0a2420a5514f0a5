import QtQuick
import QtQuick.Controls
import Quelvo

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
        smallView: Component {
            Image {
                objectName: "uploadedImage"
                source: slot.address
                fillMode: Image.PreserveAspectCrop
                cache: false
                asynchronous: true
            }
        }
    }

    RoundButton {
        objectName: "removeImageButton"
        anchors.left: parent.left
        anchors.top: parent.top
        width: 36
        height: 36
        text: "\u2715"
        onClicked: if (slot.removeAction) slot.removeAction()
    }
}
