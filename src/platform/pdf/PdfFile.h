#pragma once
// PDF bytes held for a preview: written to a private temporary file that a
// QML PdfDocument can open (QtPdf reads files, not memory), printed through
// the desktop's print dialog, or saved as a copy in the Downloads folder.
//
//   PdfFile { id: file; data: controller.pdfBytes }
//   PdfDocument { source: file.source }
//   Button { onClicked: file.printDocument() }
//   Button { onClicked: file.saveCopy("medicineSlip.pdf") }
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QPageLayout>
#include <QPageSize>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QTemporaryFile;

class PdfFile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY dataChanged)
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
    // The temporary file holding the bytes (empty while there are none).
    QUrl source() const { return m_source; }
    QVariantList printFormats() const { return m_printFormats; }
    void setPrintFormats(const QVariantList& formats);
    // The page layout of a print on paper of `paper` (see printFormats);
    // nothing without formats.
    static std::optional<QPageLayout> printLayout(const QVariantList& formats, const QPageSize& paper);

    // Opens the print dialog and prints every page; false when cancelled or
    // the document cannot be read.
    Q_INVOKABLE bool printDocument();
    // Saves the bytes in the Downloads folder under `fileName` (".pdf" is
    // added when missing); the saved path, or "" on failure.
    Q_INVOKABLE QString saveCopy(const QString& fileName);

signals:
    void dataChanged();
    void printFormatsChanged();

private:
    QByteArray m_data;
    QUrl m_source;
    QVariantList m_printFormats;
    std::unique_ptr<QTemporaryFile> m_file;
};
