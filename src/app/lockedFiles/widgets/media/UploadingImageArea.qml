import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// The image slot while an upload runs: a round gauge filled to the upload
// progress of the app-wide state, with the value in per cent.
Item {
    id: gauge
    objectName: "uploadingImageArea"

    readonly property GlobalStateController appState: AppStates.v2
    readonly property real progress: gauge.appState.uploadProgress

    implicitWidth: 120
    implicitHeight: 120

    Rectangle {
        id: ring
        anchors.centerIn: parent
        width: 120
        height: 120
        radius: 60
        color: "#e8f1fb"
        border.width: 2
        border.color: "#4a90d9"
        clip: true

        // The liquid: rises with the progress.
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: parent.height * Math.max(0, Math.min(100, gauge.progress)) / 100
            color: "#4a90d9"
            opacity: 0.6
        }
    }
    Label {
        objectName: "uploadProgressText"
        anchors.centerIn: parent
        text: gauge.progress.toFixed(1) + "%"
        color: "#1a1a1a"
        font.pixelSize: 25
    }
}
