// The spreadsheet module: workbooks written by the xlsx library, behind
// xlsx/XlsxWriter.h. Loaded on first use, so start-up does not load the
// library (nor the compression and crypto libraries it brings).
#include "xlsx/XlsxTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <xlsxwriter.h>

namespace xlsx {
namespace {

// Closes (and so frees) a workbook on every path.
struct WorkbookCloser {
    lxw_workbook* book = nullptr;
    // workbook_close frees the workbook even when it reports an error, so the pointer is cleared
    // either way and a second call does nothing.
    lxw_error close()
    {
        lxw_error result = LXW_NO_ERROR;
        if (book)
            result = workbook_close(book);
        book = nullptr;
        return result;
    }
    // Serves the paths left by an exception; the error is lost here, which is why write() calls
    // close() itself on success.
    ~WorkbookCloser() { close(); }
};

// Indexes count from 0 but the text counts from 1: (0, 2) reads "row 1, column 3".
QString cellName(qsizetype row, qsizetype column)
{
    return QStringLiteral("row %1, column %2").arg(row + 1).arg(column + 1);
}

[[noreturn]] void fail(const QString& what, lxw_error error)
{
    throw WriteError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(error))).toStdString());
}

// Picks the cell type from the variant's type. Invalid and null values write nothing and leave the
// cell empty, booleans and finite numbers keep their type, and everything else becomes text.
lxw_error writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return LXW_NO_ERROR;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return worksheet_write_boolean(sheet, row, column, value.toBool(), nullptr);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double: {
        // A cell's number is a double, so integers beyond 2^53 may be rounded.
        const double number = value.toDouble();
        // A sheet cannot hold NaN or infinity as a number; keep their text.
        if (std::isfinite(number))
            return worksheet_write_number(sheet, row, column, number, nullptr);
        break;
    }
    default:
        break;
    }
    QString text = value.toString();
    // A NUL would cut the text short on the way into the library.
    text.remove(QChar(0));
    const QByteArray utf8 = text.toUtf8();
    return worksheet_write_string(sheet, row, column, utf8.constData(), nullptr);
}

// Builds the workbook in a temporary directory and returns the file's bytes; every failure is
// thrown as WriteError. The declaration order matters: closer is destroyed before tmp and dir, so
// the workbook is closed while its directory and the tmpdir text still exist.
QByteArray write(const QList<QVariantList>& rows, const QString& sheetName)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw WriteError("No room for the workbook's temporary file: " + dir.errorString().toStdString());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("book.xlsx")));
    const QByteArray tmp = QFile::encodeName(dir.path());

    lxw_workbook_options options{};
    options.constant_memory = 0;
    // The options hold a bare pointer into tmp, which therefore has to stay alive and unchanged
    // until the workbook is closed.
    options.tmpdir = const_cast<char*>(tmp.constData());
    WorkbookCloser closer;
    closer.book = workbook_new_opt(path.constData(), &options);
    if (!closer.book)
        throw WriteError("The workbook could not be created");

    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(closer.book, name.constData());
    if (!sheet)
        throw WriteError("The sheet name is not allowed: " + sheetName.toStdString());

    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows.at(r);
        // r is an index and row.size() a count, hence >= here and > below: with a limit of 1048576
        // rows the last allowed index is 1048575.
        if (r >= LXW_ROW_MAX)
            throw WriteError("Too many rows for one sheet: " + std::to_string(rows.size()));
        if (row.size() > LXW_COL_MAX)
            throw WriteError("Too many cells in " + cellName(r, 0).toStdString());
        for (qsizetype c = 0; c < row.size(); ++c) {
            const lxw_error error = writeCell(sheet, lxw_row_t(r), lxw_col_t(c), row.at(c));
            if (error != LXW_NO_ERROR)
                fail(cellName(r, c), error);
        }
    }

    // The library writes the file only on closing, so this has to come before the read, and its
    // error is the one that tells whether the file is complete.
    const lxw_error closed = closer.close();
    if (closed != LXW_NO_ERROR)
        fail(QStringLiteral("The workbook could not be written"), closed);

    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        throw WriteError("The written workbook could not be read back: " + file.errorString().toStdString());
    // The bytes are in memory before the temporary directory is removed on return.
    return file.readAll();
}

// Errors stay inside the module: the program gets the message.
QByteArray writeOrSay(const QList<QVariantList>& rows, const QString& sheetName, QString* error)
{
    // A failure gives an empty array and its message in *error, which may be null. On success
    // *error is left untouched, so the caller should pass it in empty.
    try {
        return write(rows, sheetName);
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return {};
    }
}

} // namespace
} // namespace xlsx

extern "C" Q_DECL_EXPORT const xlsx::Table* quelvoXlsxTable()
{
    static const xlsx::Table table{&xlsx::writeOrSay};
    return &table;
}
