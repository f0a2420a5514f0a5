import QtQuick

// Whether a wait has gone on long enough to show that it is under way:
// `lasted` turns true `interval` ms after `waiting` does, and false with it.
// A screen that opens against a near service has its answers before then,
// and shows no placeholder or progress circle at all: one that flashed for a
// frame or two helped no one, and without a graphics card every frame of
// its animation drew the whole window again, on the processor the screen
// was being made on.
//
//   LongWait { id: wait; waiting: controller.isLoading }
//   BusyIndicator { visible: wait.lasted; running: visible }
Timer {
    id: wait

    property bool waiting: false
    property bool lasted: false

    interval: 200
    running: wait.waiting && !wait.lasted
    onTriggered: wait.lasted = true
    onWaitingChanged: if (!wait.waiting) wait.lasted = false
}
