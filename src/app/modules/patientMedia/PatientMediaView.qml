import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// One patient's pictures by category and day; "Add New" adds one.
PatientPageFrame {
    id: view
    required property PatientMediaController controller
    objectName: "patientMediaView"
    pageController: view.controller
    showAdd: true

    CustomSinglePageDisplayArea {
        anchors.fill: parent
        controller: view.controller
        floatingButton: view.floatingButton
        onPictureWanted: profileImage => {
            zoom.profileImage = profileImage
            zoom.open()
        }
    }

    Dialog {
        id: zoom
        objectName: "mediaZoomDialog"
        property string profileImage
        modal: true
        anchors.centerIn: Overlay.overlay
        padding: 8
        standardButtons: Dialog.Close
        enter: Transition {
            NumberAnimation { property: "scale"; from: 0.6; to: 1; duration: 220; easing.type: Easing.OutBack }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160 }
        }
        contentItem: ZoomableImageDialog {
            objectName: "mediaZoomImage"
            profileImage: zoom.profileImage
        }
    }
}
