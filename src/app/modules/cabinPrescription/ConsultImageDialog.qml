import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// A written page or report image, large; a double tap zooms.
Dialog {
    id: dialog
    objectName: "consultImageDialog"
    property url source
    modal: true
    anchors.centerIn: Overlay.overlay
    padding: 8
    standardButtons: Dialog.Close
    contentItem: ZoomDoubleTapImage {
        source: dialog.source
    }
}
