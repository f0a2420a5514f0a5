#pragma once
// What the spreadsheet module gives the program (see xlsx/XlsxWriter.h).
#include "xlsx/XlsxWriter.h"

namespace xlsx {

struct Table {
    // The workbook's bytes, or empty with `error` set.
    QByteArray (*writeOneSheet)(const QList<QVariantList>& rows, const QString& sheetName, QString* error);
};

} // namespace xlsx

#define QUELVO_XLSX_MODULE "quelvo_spreadsheets"
#define QUELVO_XLSX_ENTRY "quelvoXlsxTable"
