import QtQuick
import Quelvo.Platform
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// The empty image slot of a form: an outlined button that runs the upload action.
Item {
    id: slot
    objectName: "uploadImageArea"

    property var action: null

    implicitWidth: 300
    implicitHeight: 80

    Button {
        objectName: "uploadImageButton"
        anchors.centerIn: parent
        width: 300
        height: 80
        flat: true
        onClicked: {
            const run = slot.action
            if (typeof run === "function")
                run()
        }
        background: Rectangle {
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: Material.accent
        }
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                name: "add_a_photo"
                size: 32
                color: Material.accent
            }
        }
    }
}
