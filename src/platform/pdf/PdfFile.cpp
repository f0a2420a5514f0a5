/*
 * Parses PDF bytes to learn their page sizes, registers them with pdfPageImages for on-screen
 * pages, and prints or saves from the same bytes. A non-empty m_key means that the bytes loaded
 * and are registered; setData renews it together with m_pageSizes before it emits dataChanged, so
 * the properties agree when bindings run. No QPdfDocument is kept: setData and printTo each open
 * their own for the length of the call.
 */
#include "pdf/PdfFile.h"

#include "files/DownloadsSaver.h"
#include "pdf/PdfPageImages.h"

#include <QBuffer>
#include <QQmlEngine>
#include <QSaveFile>
#include <utility>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

PdfFile::PdfFile(QObject* parent) : QObject(parent) {}

PdfFile::~PdfFile()
{
    // The registry would otherwise hold the bytes after this object is gone.
    if (!m_key.isEmpty())
        pdfPageImages::remove(m_key);
}

void PdfFile::classBegin()
{
    // QML calls this before it sets any property, so the provider is there before an Image can ask
    // for pageSource.
    pdfPageImages::install(qmlEngine(this));
}

void PdfFile::setData(const QByteArray& data)
{
    // Equal bytes are skipped only while they are registered; empty or unreadable data is
    // processed and announced again.
    if (data == m_data && !m_key.isEmpty())
        return;
    m_data = data;
    // Emptying m_key while dropping the old entry means that data which fails to load leaves
    // pageSource empty, not pointing at a removed key.
    if (!m_key.isEmpty())
        pdfPageImages::remove(std::exchange(m_key, QString()));
    m_pageSizes.clear();
    if (!m_data.isEmpty()) {
        QBuffer buffer(&m_data);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        if (document.status() == QPdfDocument::Status::Ready) {
            for (int i = 0; i < document.pageCount(); ++i)
                m_pageSizes.append(document.pagePointSize(i));
            m_key = pdfPageImages::add(m_data);
        }
        document.close();
    }
    emit dataChanged();
}

QString PdfFile::pageSource() const
{
    if (m_key.isEmpty())
        return {};
    return QStringLiteral("image://%1/%2/").arg(QLatin1String(pdfPageImages::providerId), m_key);
}

void PdfFile::setPrintFormats(const QVariantList& formats)
{
    if (formats == m_printFormats)
        return;
    m_printFormats = formats;
    emit printFormatsChanged();
}

// Remembers the first usable format as the fallback while looking for one of the paper's size.
// With formats of 420x595 and 595x842 points, 595x842 paper takes the second and 612x792 paper the
// first. Formats without a width or height are skipped.
std::optional<QPageLayout> PdfFile::printLayout(const QVariantList& formats, const QPageSize& paper)
{
    std::optional<QPageLayout> chosen;
    for (const QVariant& v : formats) {
        const QVariantMap f = v.toMap();
        const QSizeF size(f.value(QStringLiteral("width")).toReal(), f.value(QStringLiteral("height")).toReal());
        if (size.isEmpty())
            continue;
        const qreal m = f.value(QStringLiteral("margin")).toReal();
        const QPageSize pageSize(size, QPageSize::Point, f.value(QStringLiteral("name")).toString());
        const QPageLayout layout(pageSize, QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Point);
        if (!chosen)
            chosen = layout;
        if (paper.isValid() && pageSize.isEquivalentTo(paper))
            return layout;
    }
    return chosen;
}

bool PdfFile::printDocument(const QString& fileName)
{
    if (m_pageSizes.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // The print dialog proposes this name for a print to a file.
    QString name = fileName.trimmed();
    if (!name.isEmpty() && !name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    if (!name.isEmpty())
        printer.setDocName(name);
    // Set before the dialog opens, so that it starts from the format's page.
    if (const auto layout = printLayout(m_printFormats, printer.pageLayout().pageSize()))
        printer.setPageLayout(*layout);
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The paper chosen picks the format; orientation and margins stay the format's.
    if (const auto layout = printLayout(m_printFormats, printer.pageLayout().pageSize()))
        printer.setPageLayout(*layout);
    return printTo(printer);
}

bool PdfFile::printTo(QPrinter& printer) const
{
    if (m_pageSizes.isEmpty())
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A PDF already: the file gets its pages unchanged, not a picture of them.
        QSaveFile file(printer.outputFileName());
        // QSaveFile replaces the target only on commit, so a failed or short write leaves an
        // earlier file as it was.
        return !printer.outputFileName().isEmpty() && file.open(QIODevice::WriteOnly)
            && file.write(m_data) == m_data.size() && file.commit();
    }
    QByteArray bytes = m_data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    for (int i = 0; i < document.pageCount(); ++i) {
        // A new page is asked for only between pages; one after the last would add a blank sheet.
        if (i > 0)
            printer.newPage();
        const QSizeF points = document.pagePointSize(i);
        // Fits the page into the painter's area: 600x800 points in 4800x4800 device pixels become
        // 3600x4800, drawn from the top left corner.
        const QSize size = points.scaled(page.size(), Qt::KeepAspectRatio).toSize();
        painter.drawImage(QRect(page.topLeft(), size), document.render(i, size));
    }
    painter.end();
    document.close();
    return true;
}

QString PdfFile::saveCopy(const QString& fileName)
{
    if (m_data.isEmpty())
        return {};
    QString base = fileName;
    // The extension is passed separately, so "slip.PDF" goes on as "slip".
    if (base.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    try {
        return files::saveToDownloads(base, QStringLiteral("pdf"), m_data);
    } catch (const files::SaveError&) {
        return {};
    }
}
