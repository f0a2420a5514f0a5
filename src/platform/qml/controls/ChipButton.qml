import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl as MI
import Quelvo.Platform

// A flat button of a list row (a text template, "Open Whatsapp"): its text
// with an optional icon before it or after it, sized and drawn as a flat
// Button (the same insets, paddings, hover and press ripple). A row
// shows several of them and a list many rows, so it is made of a text, an
// icon and the ripple only: a Button also makes its raised background and
// the style's own parts for each.
//
//   ChipButton { text: "Welcome Message"; iconName: "content_copy"; iconAfterText: true
//                textColor: theme.primary; onClicked: ... }
T.Button {
    id: control

    property string iconName
    property real iconSize: 16
    property bool iconAfterText: false
    property color textColor: control.M.Material.foreground
    property color iconColor: control.textColor

    implicitWidth: Math.max(control.implicitBackgroundWidth + control.leftInset + control.rightInset,
                            control.implicitContentWidth + control.leftPadding + control.rightPadding)
    implicitHeight: Math.max(control.implicitBackgroundHeight + control.topInset + control.bottomInset,
                             control.implicitContentHeight + control.topPadding + control.bottomPadding)
    topInset: 6
    bottomInset: 6
    padding: 12
    horizontalPadding: 8
    spacing: 6
    flat: true
    font.capitalization: Font.MixedCase
    // Enter presses a focused button as Space does.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    // The icon and the text side by side, centred as a Button centres its text.
    component ChipContent: Item {
        id: content
        required property T.Button control
        readonly property ChipButton chip: content.control as ChipButton
        // On whole pixels, as a row layout places its items.
        readonly property real wordsWidth: Math.ceil(words.implicitWidth)
        implicitWidth: content.wordsWidth + (glyph.visible ? glyph.width + content.chip.spacing : 0)
        implicitHeight: Math.max(words.implicitHeight, glyph.visible ? glyph.height : 0)
        readonly property real start: Math.round((content.width - content.implicitWidth) / 2)
        Icon {
            id: glyph
            visible: content.chip.iconName.length > 0
            x: content.chip.iconAfterText ? content.start + content.wordsWidth + content.chip.spacing : content.start
            y: Math.round((content.height - glyph.height) / 2)
            name: content.chip.iconName
            size: content.chip.iconSize
            color: content.chip.iconColor
        }
        // A label's own type, as the lists' buttons have always shown (the
        // button's capitalisation, not its heavier weight).
        Label {
            id: words
            x: content.chip.iconAfterText || !glyph.visible ? content.start : content.start + glyph.width + content.chip.spacing
            y: Math.round((content.height - words.height) / 2)
            text: ShownText.cut(content.chip.text)
            color: content.chip.textColor
        }
    }
    contentItem: ChipContent { control: control }
    background: Item {
        implicitWidth: 64
        implicitHeight: control.M.Material.buttonHeight
        MI.Ripple {
            clipRadius: 2
            width: parent.width
            height: parent.height
            pressed: control.pressed
            anchor: control
            active: control.enabled && (control.down || control.visualFocus || control.hovered)
            color: control.M.Material.rippleColor
        }
    }
}
