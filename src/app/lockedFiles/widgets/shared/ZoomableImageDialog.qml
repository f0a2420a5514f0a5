import QtQuick
import Quelvo

// The content of the media views' picture dialog: a patient's media entry
// (folder "documents"), zoomable.
ZoomDoubleTapImage {
    id: picture
    objectName: "zoomableImageDialog"
    // The media entry's stored file name.
    property string profileImage
    source: SharedActions.zoomableImageAddress(picture.profileImage)
}
