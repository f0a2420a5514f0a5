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
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QTemporaryFile;

class PdfFile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY dataChanged)
public:
    explicit PdfFile(QObject* parent = nullptr);
    ~PdfFile() override;

    QByteArray data() const { return m_data; }
    void setData(const QByteArray& data);
    // The temporary file holding the bytes (empty while there are none).
    QUrl source() const { return m_source; }

    // Opens the print dialog and prints every page; false when cancelled or
    // the document cannot be read.
    Q_INVOKABLE bool printDocument();
    // Saves the bytes in the Downloads folder under `fileName` (".pdf" is
    // added when missing); the saved path, or "" on failure.
    Q_INVOKABLE QString saveCopy(const QString& fileName);

signals:
    void dataChanged();

private:
    QByteArray m_data;
    QUrl m_source;
    std::unique_ptr<QTemporaryFile> m_file;
};
