import QtQuick
import Quelvo

// A 40-pixel thumbnail of a media file (folder and file name); a tap opens it
// large and zoomable in a dialog.
ZoomImage {
    id: profile
    objectName: "zoomProfileImageOld"

    property string folder: "profilePicture"
    property string fileName
    readonly property string address: profile.fileName.length > 0 ? CommonMedia.prepareMediaPath(profile.folder, profile.fileName) : ""

    width: 40
    height: 40

    // The views read the address by id (the zoom view's Loader cannot make
    // bound components in Qt 6.4).
    // qmllint disable unqualified
    smallView: Component {
        MyThumbnail {
            source: profile.address
            size: 40
        }
    }
    largeView: Component {
        ZoomDoubleTapImageOld {
            source: profile.address
        }
    }
    // qmllint enable unqualified
}
