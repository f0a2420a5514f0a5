import QtQuick
import QtQuick.Layouts

// A round thumbnail: the image at `source`, cut to a circle and covering it.
Item {
    id: thumb

    property url source
    property int size: 40

    width: size
    height: size
    Layout.alignment: Qt.AlignVCenter

    Image {
        id: picture
        visible: false
        source: thumb.source
        asynchronous: true
        onStatusChanged: circle.requestPaint()
    }

    Canvas {
        id: circle
        objectName: "myThumbnailCircle"
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            if (picture.status !== Image.Ready || picture.implicitWidth <= 0 || picture.implicitHeight <= 0)
                return;
            // Crop the middle of the picture to a square, then clip to a circle.
            const side = Math.min(picture.implicitWidth, picture.implicitHeight);
            const sx = (picture.implicitWidth - side) / 2;
            const sy = (picture.implicitHeight - side) / 2;
            ctx.save();
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI);
            ctx.closePath();
            ctx.clip();
            ctx.drawImage(picture, sx, sy, side, side, 0, 0, width, height);
            ctx.restore();
        }
    }
}
