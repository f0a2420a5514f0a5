#include "pdf/PdfFile.h"

#include "files/DownloadsSaver.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>

PdfFile::PdfFile(QObject* parent) : QObject(parent) {}
PdfFile::~PdfFile() = default;

void PdfFile::setData(const QByteArray& data)
{
    if (data == m_data && !m_source.isEmpty())
        return;
    m_data = data;
    m_file.reset();
    m_source.clear();
    if (!m_data.isEmpty()) {
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quelvo-XXXXXX.pdf"));
        // QTemporaryFile is readable by its owner only.
        if (file->open() && file->write(m_data) == m_data.size() && file->flush()) {
            m_source = QUrl::fromLocalFile(file->fileName());
            m_file = std::move(file);
        }
    }
    emit dataChanged();
}

void PdfFile::setPrintFormats(const QVariantList& formats)
{
    if (formats == m_printFormats)
        return;
    m_printFormats = formats;
    emit printFormatsChanged();
}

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

bool PdfFile::printDocument()
{
    if (!m_file)
        return false;
    QPdfDocument document;
    if (document.load(m_file->fileName()) != QPdfDocument::Error::None || document.pageCount() < 1)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (const auto layout = printLayout(m_printFormats, printer.pageLayout().pageSize()))
        printer.setPageLayout(*layout);
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The paper chosen picks the format; orientation and margins stay the format's.
    if (const auto layout = printLayout(m_printFormats, printer.pageLayout().pageSize()))
        printer.setPageLayout(*layout);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        const QSizeF points = document.pagePointSize(i);
        QSize size = points.scaled(page.size(), Qt::KeepAspectRatio).toSize();
        const QImage image = document.render(i, size);
        painter.drawImage(QRect(page.topLeft(), size), image);
    }
    painter.end();
    return true;
}

QString PdfFile::saveCopy(const QString& fileName)
{
    if (m_data.isEmpty())
        return {};
    QString base = fileName;
    if (base.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    try {
        return files::saveToDownloads(base, QStringLiteral("pdf"), m_data);
    } catch (const files::SaveError&) {
        return {};
    }
}
