import QtQuick
import QtQuick.Controls

Item {
    objectName: "dialogView"

    Dialog {
        objectName: "modalDialog"
        modal: true
        title: "Are you sure?"
        x: 100
        y: 100
        standardButtons: Dialog.Ok

        Label {
            objectName: "dialogLabel"
            text: "Inside"
        }
    }
}
