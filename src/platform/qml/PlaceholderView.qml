import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// A page with nothing to show yet: a progress indicator in its middle.
Item {
    objectName: "placeholderView"

    LoadingSpinner {
        anchors.centerIn: parent
        waiting: parent.visible
    }
}
