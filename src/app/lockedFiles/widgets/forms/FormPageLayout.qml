pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The generic form page of either workspace: a bar with the back arrow, the
// centred title and (for an existing record) the delete button; the fields of
// a FormModel in the twelve-column cells their `cell` names; a floating save
// button that turns into a progress indicator while `busy`. The page decides
// nothing itself: it emits what was pressed.
Page {
    id: page
    objectName: "formPageLayout"

    // `title` (of Page) is the centred title.
    property FormModel form
    property bool loading: false
    property bool busy: false
    property bool showDelete: false
    readonly property var roles: Theme.colors

    signal backClicked()
    signal deleteClicked()
    signal saveClicked()

    // While shown, this page's form is the one that leaving asks about.
    onFormChanged: if (page.form) page.form.holdPage(true)
    Component.onCompleted: if (page.form) page.form.holdPage(true)
    Component.onDestruction: if (page.form) page.form.holdPage(false)

    function spans(cell: string): var {
        switch (cell) {
        case "OnePart": return [12, 12]
        case "ThreePart": return [6, 4]
        case "FourPart": return [6, 3]
        case "SixPart": return [4, 2]
        default: return [6, 6]
        }
    }

    header: ToolBar {
        objectName: "formPageBar"
        visible: !page.loading
        Material.background: page.roles.primary || Material.primary
        Material.foreground: page.roles.onPrimary || "white"
        RowLayout {
            anchors.fill: parent
            spacing: 0
            IconButton {
                objectName: "formBackButton"
                visible: !page.busy
                iconName: "arrow_back"
                iconColor: page.roles.onPrimary || "white"
                onClicked: CommonWidgets.leaveFormThen(() => page.backClicked())
            }
            Label {
                objectName: "formPageTitle"
                Layout.fillWidth: true
                text: ShownText.cut(page.title)
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 20
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "formDeleteButton"
                visible: page.showDelete && !page.busy
                iconName: "delete"
                iconColor: page.roles.onPrimary || "white"
                toolTip: "Delete Data"
                onClicked: page.deleteClicked()
            }
            Item {
                // keeps the title centred when the side buttons differ
                implicitWidth: 48
                visible: !(page.showDelete && !page.busy)
            }
        }
    }

    SkeletonLoader {
        anchors.fill: parent
        visible: page.loading
    }

    Flickable {
        id: scroller
        objectName: "formScroller"
        anchors.fill: parent
        visible: !page.loading
        contentHeight: cells.implicitHeight + 16 + saveButton.room
        clip: true
        Flow {
            id: cells
            x: 8
            y: 8
            // The floating save button keeps a column of its own on wider
            // pages, so that it never covers a field; narrow pages scroll the
            // last row above it.
            width: scroller.width - 16 - (scroller.width >= 596 ? saveButton.width + saveButton.anchors.margins : 0)
            Repeater {
                model: page.form
                delegate: FormCell {
                    id: cell
                    required property string name
                    required property string cell
                    // An "Embedded" field is drawn inside another cell of the form.
                    visible: cell.cell !== "Embedded"
                    mediumSpan: page.spans(cell.cell)[0]
                    largeSpan: page.spans(cell.cell)[1]
                    FormFieldView {
                        form: page.form
                        name: cell.name
                    }
                }
            }
        }
    }

    FloatingButton {
        id: saveButton
        objectName: "formSaveButton"
        visible: !page.loading
        enabled: !page.busy
        busy: page.busy
        iconName: "save"
        toolTipText: "Save"
        onClicked: {
            forceActiveFocus()
            page.saveClicked()
        }
    }
}
