pragma ComponentBehavior: Bound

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
    readonly property int pageCount: file.pageCount
    readonly property bool ready: file.pageCount > 0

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
                text: ShownText.cut(preview.fileName)
                elide: Text.ElideMiddle
                font.pixelSize: 15
            }
            Button {
                objectName: "pdfPrintButton"
                text: "Print"
                flat: true
                enabled: preview.ready
                onClicked: file.printDocument(preview.fileName)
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

    // Pages are images rendered off the interface thread from the file's
    // own copy of the bytes: leaving the page never waits for, nor races,
    // a page still being drawn.
    ListView {
        id: pages
        objectName: "pdfPages"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 12
        topMargin: 12
        bottomMargin: 12
        model: file.pageCount
        readonly property real pageWidth: Math.max(1, Math.min(pages.width - 24, preview.maxPageWidth))
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            id: sheet
            required property int index
            readonly property size points: file.pageSizes[sheet.index]
            objectName: "pdfPage" + sheet.index
            x: (pages.width - sheet.width) / 2
            width: pages.pageWidth
            height: sheet.points.width > 0 ? width * sheet.points.height / sheet.points.width : width * 1.414
            color: "white"
            border.color: preview.Material.dividerColor
            Image {
                objectName: "pdfPageImage" + sheet.index
                anchors.fill: parent
                anchors.margins: 1
                asynchronous: true
                cache: false
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Math.ceil(sheet.width * Screen.devicePixelRatio)
                source: file.pageSource.length > 0 ? file.pageSource + sheet.index : ""
            }
        }
    }
}
