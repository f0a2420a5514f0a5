import QtQuick

// An image fitted in a box as wide as the window (half on windows wider than
// 1000), zoomable with pinch and drag between 0.9 and 3 times. A double tap
// zooms to 2 about the tapped point when the scale is exactly 1, and back to
// 1 otherwise; a new double tap replaces an animation still running.
Item {
    id: box
    objectName: "zoomDoubleTapImage"

    property url source
    readonly property real windowWidth: box.Window.width
    readonly property real currentScale: picture.scale

    implicitWidth: box.windowWidth > 1000 ? box.windowWidth / 2 : box.windowWidth
    implicitHeight: implicitWidth
    clip: true

    // Zooms as a double tap at `point` (in the box's coordinates) does.
    function toggleZoom(point) {
        zoomAnimation.stop()
        const from = picture.scale
        const to = from === 1 ? 2 : 1
        // Keep the tapped point of the picture where it is.
        const ux = (point.x - picture.x) / from
        const uy = (point.y - picture.y) / from
        scaleStep.from = from
        scaleStep.to = to
        xStep.from = picture.x
        xStep.to = to === 1 ? 0 : point.x - to * ux
        yStep.from = picture.y
        yStep.to = to === 1 ? 0 : point.y - to * uy
        zoomAnimation.start()
    }

    Image {
        id: picture
        objectName: "zoomPicture"
        width: box.width
        height: box.height
        source: box.source
        fillMode: Image.PreserveAspectFit
        transformOrigin: Item.TopLeft
        asynchronous: true
    }

    PinchHandler {
        target: picture
        minimumScale: 0.9
        maximumScale: 3
    }
    DragHandler {
        target: picture
    }
    TapHandler {
        onDoubleTapped: (eventPoint) => box.toggleZoom(eventPoint.position)
    }

    ParallelAnimation {
        id: zoomAnimation
        NumberAnimation { id: scaleStep; target: picture; property: "scale"; duration: 200; easing.type: Easing.InOutQuad }
        NumberAnimation { id: xStep; target: picture; property: "x"; duration: 200; easing.type: Easing.InOutQuad }
        NumberAnimation { id: yStep; target: picture; property: "y"; duration: 200; easing.type: Easing.InOutQuad }
    }
}
