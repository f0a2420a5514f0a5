import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform

// The preview of a PDF given as bytes: an action bar with the file name,
// print and save (the desktop's share), followed by any extra actions the
// page adds as children; below it the pages, at most `maxPageWidth` wide.
ColumnLayout {
    id: preview
    objectName: "pdfPreview"

    property alias data: file.data
    property string fileName: "document.pdf"
    property real maxPageWidth: 700
    // The page formats a print may use (PdfFile.printFormats).
    property alias printFormats: file.printFormats
    // The action bar's colours (the theme's by default).
    property color barColor: preview.Material.background
    property color barForeground: preview.Material.foreground
    default property alias actions: extraActions.data
    // The loaded pages view, untyped (it lives outside this module).
    readonly property var pagesView: pages.item
    readonly property int pageCount: preview.pagesView ? preview.pagesView.pageCount : 0
    readonly property bool ready: preview.pagesView ? preview.pagesView.ready : false

    signal saved(string path)
    signal saveFailed()

    spacing: 0

    PdfFile { id: file }

    Pane {
        id: bar
        Layout.fillWidth: true
        padding: 6
        Material.elevation: 1
        background: CardBackground { elevation: bar.Material.elevation; color: bar.Material.backgroundColor }
        Material.background: preview.barColor
        Material.foreground: preview.barForeground
        RowLayout {
            anchors.fill: parent
            spacing: 6
            Label {
                objectName: "pdfFileName"
                Layout.fillWidth: true
                text: preview.fileName
                elide: Text.ElideMiddle
                font.pixelSize: 15
            }
            Button {
                objectName: "pdfPrintButton"
                text: "Print"
                flat: true
                enabled: preview.ready
                onClicked: file.printDocument()
            }
            Button {
                objectName: "pdfSaveButton"
                text: "Save"
                flat: true
                enabled: preview.ready
                onClicked: {
                    const path = file.saveCopy(preview.fileName)
                    if (path.length > 0)
                        preview.saved(path)
                    else
                        preview.saveFailed()
                }
            }
            Row {
                id: extraActions
                spacing: 6
            }
        }
    }

    Loader {
        id: pages
        Layout.fillWidth: true
        Layout.fillHeight: true
        source: "qrc:/quelvo/pdf/PdfPages.qml"
        onLoaded: {
            const view = preview.pagesView
            view.maxPageWidth = Qt.binding(() => preview.maxPageWidth)
            view.source = Qt.binding(() => file.source)
        }
    }
}
