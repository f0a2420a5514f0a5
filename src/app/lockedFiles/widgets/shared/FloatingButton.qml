import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform

// The floating button of a screen: round, raised, at the bottom-right corner
// of its parent, with a Material icon (or a progress ring while `busy`) and a
// tool tip, which is also the name a screen reader gives it; with a `text`
// it is an extended button, the text beside the icon.
//
//   FloatingButton {
//       id: addButton
//       objectName: "addNewButton"
//       iconName: "add"
//       toolTipText: "Add New"
//       onClicked: ...
//   }
//   MyTab1DisplayArea { floatingButton: addButton }   // the list under it
//
// What scrolls under the button keeps `room` free after its end, so that its
// last row or field can be scrolled clear of the button: a list area given
// the button as its `floatingButton` keeps it as the list's bottom margin; a
// page adds it to its content height.
RoundButton {
    id: button

    property string iconName
    property real iconSize: 26
    property string toolTipText
    // A progress ring in place of the icon.
    property bool busy: false
    // Drawn faded as a placeholder, and not reacting, while what it acts on
    // loads.
    property bool placeholder: false
    property color iconColor: button.placeholder ? button.Material.hintTextColor : (button.roles.onPrimary || "white")
    // The button with its margins above and below.
    readonly property real room: button.height + 2 * button.anchors.bottomMargin
    readonly property var roles: Theme.colors

    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: 16
    // A text beside the icon widens it into an extended button.
    width: button.text.length > 0 ? button.implicitWidth : 56
    height: 56
    highlighted: !button.placeholder
    enabled: !button.placeholder
    opacity: button.placeholder ? 0.4 : 1
    focusPolicy: Qt.StrongFocus
    ToolTip.visible: (button.hovered || button.visualFocus) && button.toolTipText.length > 0
    ToolTip.text: button.toolTipText
    Accessible.name: button.toolTipText.length > 0 ? button.toolTipText : button.text
    // Centred alone; the icon before its text on an extended button.
    contentItem: RowLayout {
        spacing: 0
        Item { Layout.fillWidth: true }
        Icon {
            visible: !button.busy
            name: button.iconName
            size: button.iconSize
            color: button.iconColor
        }
        // Made only while wanted: most screens never show it.
        Loader {
            active: button.busy
            visible: active
            Material.accent: button.iconColor
            sourceComponent: BusyIndicator {
                implicitWidth: 32
                implicitHeight: 32
            }
        }
        Label {
            visible: button.text.length > 0
            leftPadding: 8
            text: button.text
            font.pixelSize: 15
            font.bold: true
            color: button.iconColor
        }
        Item { Layout.fillWidth: true }
    }
}
