import QtQuick
import QtQuick.Pdf

// The pages of a PDF file, at most `maxPageWidth` wide, centred. Loaded by
// PdfPreview from the resources: the Pdf module of Qt 6.4 declares one of its
// types twice, which the QML linter of the module would report.
Item {
    id: pages

    property url source
    property real maxPageWidth: 700
    readonly property int pageCount: document.pageCount
    readonly property bool ready: document.status === PdfDocument.Ready

    function fit() {
        if (pages.ready)
            view.scaleToWidth(view.width - 24, view.height)
    }

    PdfDocument {
        id: document
        source: pages.source
        onStatusChanged: pages.fit()
    }

    PdfMultiPageView {
        id: view
        objectName: "pdfPages"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, pages.maxPageWidth + 24)
        document: document
        onWidthChanged: pages.fit()
    }
}
