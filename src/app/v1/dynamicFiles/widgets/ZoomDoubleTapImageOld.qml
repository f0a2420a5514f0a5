import QtQuick
import Quelvo

// The zoomable picture of the v1 screens: the shared zoomable image (half the
// window wide above 1000, a double tap zooming to 2 and back in 200 ms).
ZoomDoubleTapImage {
    objectName: "zoomDoubleTapImageOld"
}
