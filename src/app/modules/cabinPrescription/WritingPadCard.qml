pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The "Writing Pad" card: the pen swatches, the pad, its save, undo, redo
// and clear, and the pages written before.
Pane {
    id: card

    required property CabinPrescriptionController controller
    readonly property var roles: Theme.colors
    readonly property bool desktop: card.Window.width >= 960
    // The height of the page the card is shown in: on a short window the pad
    // takes what is left of it beside the card's title, pen colours and
    // buttons, so that all of them stay in view together.
    property real viewHeight: 600
    // The page's scroller: the written pages are made as it nears them.
    property Flickable flickable: null
    readonly property real padRoom: card.viewHeight - title.height - 2 * title.Layout.margins - divider.height
        - swatches.height - 2 * swatches.Layout.margins - padButtons.Layout.preferredHeight
    // The strip under the pad is black: a light theme's dark primary would
    // vanish on it, so its buttons take the primary tone made for dark ground.
    readonly property color buttonColour: (Theme.dark ? card.roles.primary : card.roles.inversePrimary) || Material.primary

    objectName: "writingPadCard"
    padding: 0
    Material.elevation: 2
    background: CardBackground { elevation: card.Material.elevation; color: card.Material.backgroundColor }

    ColumnLayout {
        width: card.availableWidth
        spacing: 0

        // Made on the first zoom; hidden, so the layout gives it no room.
        LazyPopup {
            id: zoom
            ConsultImageDialog {}
        }

        Label {
            id: title
            Layout.margins: 10
            text: "Writing Pad"
            font.pixelSize: 15
            font.bold: true
        }
        Rectangle { id: divider; Layout.fillWidth: true; implicitHeight: 1; color: Material.dividerColor }

        Row {
            id: swatches
            Layout.alignment: Qt.AlignRight
            Layout.margins: 8
            Layout.preferredWidth: 124
            spacing: 8
            Repeater {
                model: CommonConstants.strokeColors
                delegate: Rectangle {
                    id: swatch
                    required property int index
                    required property color modelData
                    objectName: "penSwatch" + swatch.index
                    width: 25
                    height: 25
                    radius: 12.5
                    color: swatch.modelData
                    Icon {
                        anchors.centerIn: parent
                        visible: card.controller.penColorIndex === swatch.index
                        name: "check"
                        size: 16
                        color: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: card.controller.choosePenColor(swatch.index)
                    }
                }
            }
        }

        HandwritingPad {
            id: pad
            objectName: "writingPad"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(card.Window.width - 50, card.availableWidth - 16)
            Layout.preferredHeight: Math.max(240, Math.min(card.desktop ? 400 : 500, card.padRoom))
            controller: card.controller.signatureController
            Rectangle {
                anchors.fill: parent
                color: "transparent"
                border.width: 1
                border.color: card.Material.hintTextColor
            }
        }

        BusyIndicator {
            objectName: "padSaving"
            Layout.alignment: Qt.AlignHCenter
            visible: card.controller.isSavingSignature
            running: visible
        }
        Rectangle {
            id: padButtons
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: pad.width
            Layout.preferredHeight: 48
            visible: !card.controller.isSavingSignature
            color: "black"
            RowLayout {
                anchors.centerIn: parent
                spacing: 24
                IconButton {
                    objectName: "padSave"
                    iconName: "check"
                    iconColor: card.buttonColour
                    toolTip: "Save"
                    onClicked: card.controller.saveWritingPad(Math.floor(card.Window.width), card.desktop ? 450 : 550)
                }
                IconButton {
                    objectName: "padUndo"
                    iconName: "undo"
                    iconColor: card.buttonColour
                    toolTip: "Undo"
                    onClicked: if (card.controller.signatureController) card.controller.signatureController.undo()
                }
                IconButton {
                    objectName: "padRedo"
                    iconName: "redo"
                    iconColor: card.buttonColour
                    toolTip: "Redo"
                    onClicked: if (card.controller.signatureController) card.controller.signatureController.redo()
                }
                IconButton {
                    objectName: "padClear"
                    iconName: "clear"
                    iconColor: card.buttonColour
                    toolTip: "Clear"
                    onClicked: if (card.controller.signatureController) card.controller.signatureController.clear()
                }
            }
        }
        Item { implicitHeight: 5 }

        GrowingColumn {
            id: pages
            Layout.fillWidth: true
            model: card.controller.tab2Data
            flickable: card.flickable
            delegate: Item {
                id: page
                required property int index
                readonly property var row: card.controller.writingRow(page.index)
                objectName: "writingPage" + page.index
                width: pages.width
                height: picture.status === Image.Ready
                    ? Math.min(picture.implicitHeight * width / Math.max(1, picture.implicitWidth), 600) : 200
                Image {
                    id: picture
                    anchors.fill: parent
                    anchors.margins: 4
                    source: page.row.address || ""
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            const shown = zoom.make() as ConsultImageDialog
                            shown.source = picture.source
                            shown.open()
                        }
                    }
                }
                Rectangle {
                    x: 8
                    y: 8
                    width: dateText.implicitWidth + 14
                    height: 22
                    radius: 6
                    color: card.roles.primaryContainer || "#e0e0e0"
                    Label { id: dateText; anchors.centerIn: parent; text: ShownText.cut(page.row.date || ""); font.pixelSize: 12; font.bold: true }
                }
                IconButton {
                    objectName: "deleteWriting" + page.index
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 4
                    iconName: "delete"
                    iconColor: "#CD5C5C"
                    toolTip: "Delete"
                    onClicked: card.controller.deleteMedia(1, page.row.id)
                }
            }
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: card.controller.tab2MoreData
            running: visible
        }
    }
}
