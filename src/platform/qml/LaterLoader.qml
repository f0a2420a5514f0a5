import QtQuick
import Quelvo.Platform

// Makes its item from `sourceComponent` once the screen has drawn its first
// frame with `ready` true: the part of a long screen below its first view
// (the end of a form, the history under it) no longer holds that frame back,
// and comes one frame later. Until then the holder is empty and takes no
// room. Otherwise a ShownLoader: made once shown, then kept, as wide as the
// holder.
//
//   LaterLoader { width: parent.width; ready: !controller.isLoading; sourceComponent: HistoryRows {} }
ShownLoader {
    id: holder

    property bool ready: true

    held: !gate.open

    FrameGate {
        id: gate
        item: holder
        when: holder.ready
    }
}
