#pragma once
// One-sheet Office Open XML workbooks (.xlsx), written in memory.
//
// Cells are taken by their kind: numbers stay numbers, booleans booleans,
// null and invalid values leave the cell blank, and everything else is written
// as text (never as a formula, whatever it starts with).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <stdexcept>

namespace xlsx {

class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a workbook whose only sheet, `sheetName`, holds `rows` from the
// first row down, each row's cells from the first column on. Throws WriteError
// when the workbook cannot be made (too many rows or columns, a text longer
// than a cell can hold, no room for the temporary file).
QByteArray writeOneSheet(const QList<QVariantList>& rows, const QString& sheetName = QStringLiteral("Sheet1"));

} // namespace xlsx
