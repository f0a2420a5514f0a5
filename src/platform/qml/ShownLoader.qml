import QtQuick

// Makes its item the first time it is shown, then keeps it: the content of a
// tab or panel the user may never open costs nothing when the screen opens.
//
//   ShownLoader { visible: tabs.currentIndex === 2; sourceComponent: Component { PadCard {} } }
Loader {
    id: loader
    active: false
    onVisibleChanged: if (loader.visible) loader.active = true
    Component.onCompleted: if (loader.visible) loader.active = true
}
