#include "xlsx/XlsxWriter.h"

#include "framework/LazyModule.h"
#include "xlsx/XlsxTable.h"

// Workbooks are written in the spreadsheet module, loaded on first use.
namespace xlsx {

QByteArray writeOneSheet(const QList<QVariantList>& rows, const QString& sheetName)
{
    static const Table* const table = lazyModule::table<Table>(QUELVO_XLSX_MODULE, QUELVO_XLSX_ENTRY);
    if (!table)
        throw WriteError("The spreadsheet writer of this installation cannot be loaded");
    QString error;
    QByteArray bytes = table->writeOneSheet(rows, sheetName, &error);
    if (!error.isEmpty())
        throw WriteError(error.toStdString());
    return bytes;
}

} // namespace xlsx
