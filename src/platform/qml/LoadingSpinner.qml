import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// The progress circle of a screen or part that waits for its data: shown,
// and turning, once the wait has lasted a moment (LongWait), not for the
// first frames of every opening.
//
//   LoadingSpinner { objectName: "cabinLoading"; anchors.centerIn: parent; waiting: controller.isLoading }
BusyIndicator {
    id: spinner

    property bool waiting: false

    visible: wait.lasted
    running: spinner.visible

    LongWait {
        id: wait
        waiting: spinner.waiting
    }
}
