pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// The commands of a rich-text editor: bold, italic, underline, strike-through,
// headers, bullet and numbered lists, and a link on the selected text. Each
// button shows whether the text at the cursor has its look.
//
// The buttons are made the first time the toolbar shows while `wanted` (at
// once unless the view says otherwise; a screen passes its editor's focus)
// or the pointer comes over it, then kept; until then the toolbar keeps one
// row's height. A screen that opens with an editor it may not use does not
// pay for them.
Item {
    id: toolbar
    objectName: "richTextToolbar"

    required property RichTextBridge bridge
    property bool wanted: true
    property bool made: false
    // Checked only once complete: while it is being made, `wanted` still
    // holds its default when the toolbar is first shown.
    property bool complete: false
    readonly property bool shownWanted: toolbar.complete && toolbar.wanted && toolbar.visible

    implicitHeight: commands.item ? commands.implicitHeight : 48
    onShownWantedChanged: if (toolbar.shownWanted) toolbar.made = true
    Component.onCompleted: toolbar.complete = true

    component Command: ToolButton {
        property bool on: false
        checkable: false
        highlighted: on
        focusPolicy: Qt.NoFocus
        font.pixelSize: 14
        implicitWidth: Math.max(36, implicitContentWidth + 16)
    }

    HoverHandler {
        onHoveredChanged: if (hovered) toolbar.made = true
    }

    ShownLoader {
        id: commands
        width: toolbar.width
        visible: toolbar.made
        sourceComponent: Flow {
            spacing: 2

            Command { objectName: "richTextBold"; text: "B"; font.bold: true; on: toolbar.bridge.bold; onClicked: toolbar.bridge.toggleBold() }
            Command { objectName: "richTextItalic"; text: "I"; font.italic: true; on: toolbar.bridge.italic; onClicked: toolbar.bridge.toggleItalic() }
            Command { objectName: "richTextUnderline"; text: "U"; font.underline: true; on: toolbar.bridge.underline; onClicked: toolbar.bridge.toggleUnderline() }
            Command { objectName: "richTextStrike"; text: "S"; font.strikeout: true; on: toolbar.bridge.strike; onClicked: toolbar.bridge.toggleStrike() }
            Command { objectName: "richTextHeader1"; text: "H1"; on: toolbar.bridge.header === 1; onClicked: toolbar.bridge.setHeader(on ? 0 : 1) }
            Command { objectName: "richTextHeader2"; text: "H2"; on: toolbar.bridge.header === 2; onClicked: toolbar.bridge.setHeader(on ? 0 : 2) }
            Command { objectName: "richTextHeader3"; text: "H3"; on: toolbar.bridge.header === 3; onClicked: toolbar.bridge.setHeader(on ? 0 : 3) }
            Command { objectName: "richTextBullets"; text: "\u2022 \u2261"; on: toolbar.bridge.list === "bullet"; onClicked: toolbar.bridge.toggleList("bullet") }
            Command { objectName: "richTextNumbers"; text: "1. \u2261"; on: toolbar.bridge.list === "ordered"; onClicked: toolbar.bridge.toggleList("ordered") }
            Command {
                objectName: "richTextLink"
                text: "Link"
                on: toolbar.bridge.link.length > 0
                onClicked: linkHolder.open()
            }

            // Made on the first link.
            LazyPopup {
                id: linkHolder
                Popup {
                    id: linkPopup
                    objectName: "richTextLinkPopup"
                    modal: true
                    // Not at once: the editor keeps its selection until the pop-up opens
                    // (PopupKeys then gives the pop-up the keyboard, as every modal one).
                    focus: false
                    padding: 12
                    // At the start of the opening, not its end: keys typed while the
                    // popup grows go to the address, never into the note behind it, and
                    // are not wiped when it has grown.
                    onAboutToShow: {
                        address.text = toolbar.bridge.link
                        address.forceActiveFocus()
                    }
                    Row {
                        spacing: 8
                        TextField {
                            id: address
                            objectName: "richTextLinkAddress"
                            width: 260
                            placeholderText: "https://"
                            onAccepted: apply.clicked()
                        }
                        Button {
                            id: apply
                            objectName: "richTextLinkApply"
                            text: "OK"
                            onClicked: {
                                toolbar.bridge.setLink(address.text)
                                linkPopup.close()
                            }
                        }
                    }
                }
            }
        }
    }
}
