import QtQuick
import Quelvo

// A profile picture that opens large.
Item {
    objectName: "testZoomView"

    ZoomProfileImage {
        objectName: "profileThumb"
        x: 10
        y: 10
        fileName: "p.png"
    }
}
