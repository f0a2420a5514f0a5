import QtQuick
import Quelvo

// A patient's or staff member's profile picture as a round thumbnail of 40;
// a tap opens it large, zoomable.
ZoomImage {
    id: profile
    objectName: "zoomProfileImage"

    property string fileName
    // No address (and no request) without a file name.
    readonly property string address: profile.fileName !== "" ? CommonMedia.prepareMediaPath("profilePicture", profile.fileName) : ""

    width: 40
    height: 40

    // The views read the picture's address by id (the zoom view's Loader cannot
    // make bound components in Qt 6.4, so this file is not bound).
    // qmllint disable unqualified
    smallView: Component {
        MyThumbnail {
            source: profile.address
            size: 40
        }
    }
    largeView: Component {
        ZoomDoubleTapImage {
            source: profile.address
        }
    }
    // qmllint enable unqualified
}
