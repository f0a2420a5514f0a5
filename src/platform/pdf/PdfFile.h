#pragma once
// PDF bytes held for a preview: their pages shown through the page-image
// provider (pdf/PdfPageImages.h), printed through the desktop's print
// dialog, or saved as a copy in the Downloads folder.
//
//   PdfFile { id: file; data: controller.pdfBytes }
//   Image { source: file.pageSource + "0" }   // page 1
//   Button { onClicked: file.printDocument("medicineSlip.pdf") }
//   Button { onClicked: file.saveCopy("medicineSlip.pdf") }
#include <QByteArray>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QPrinter;

class PdfFile : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QByteArray data READ data WRITE setData NOTIFY dataChanged)
    // "image://…/<key>/": a page's image is this followed by its index
    // (empty while the bytes are no readable document).
    Q_PROPERTY(QString pageSource READ pageSource NOTIFY dataChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY dataChanged)
    // Each page's size in points (QSizeF), in page order.
    Q_PROPERTY(QVariantList pageSizes READ pageSizes NOTIFY dataChanged)
    // The page formats a print may use, each {"name", "width", "height",
    // "margin"} in points; empty: the printer's own page. With formats the
    // print is portrait, on the format matching the printer's paper (the
    // first one when none matches), inside the format's margins.
    Q_PROPERTY(QVariantList printFormats READ printFormats WRITE setPrintFormats NOTIFY printFormatsChanged)
public:
    explicit PdfFile(QObject* parent = nullptr);
    ~PdfFile() override;

    QByteArray data() const { return m_data; }
    void setData(const QByteArray& data);
    QString pageSource() const;
    int pageCount() const { return int(m_pageSizes.size()); }
    QVariantList pageSizes() const { return m_pageSizes; }
    QVariantList printFormats() const { return m_printFormats; }
    void setPrintFormats(const QVariantList& formats);
    // The page layout of a print on paper of `paper` (see printFormats);
    // nothing without formats.
    static std::optional<QPageLayout> printLayout(const QVariantList& formats, const QPageSize& paper);

    // Opens the print dialog, proposing `fileName` for a print to a file,
    // and prints every page; false when cancelled or nothing was printed.
    Q_INVOKABLE bool printDocument(const QString& fileName = QString());
    // Prints on a printer set up by the dialog: a PDF file gets the
    // document's own bytes (its pages as they are, text and lines kept);
    // a printer gets each page rendered at its resolution.
    bool printTo(QPrinter& printer) const;
    // Saves the bytes in the Downloads folder under `fileName` (".pdf" is
    // added when missing); the saved path, or "" on failure.
    Q_INVOKABLE QString saveCopy(const QString& fileName);

    void classBegin() override;
    void componentComplete() override {}

signals:
    void dataChanged();
    void printFormatsChanged();

private:
    QByteArray m_data;
    QString m_key;
    QVariantList m_pageSizes;
    QVariantList m_printFormats;
};
