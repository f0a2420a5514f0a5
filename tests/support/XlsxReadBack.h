#pragma once
// Reads an .xlsx written by the program back for assertions: the sheet
// names and the cells of the first sheet, with texts looked up in the shared
// strings. The archive is opened with the `unzip` tool
// (scripts/install-deps.sh installs it).
#include <QMap>
#include <QString>
#include <QStringList>

namespace xlsxReadBack {

struct Cell {
    QString kind; // "n" number, "s" text, "b" boolean
    QString value;
    bool formula = false;
};

struct Book {
    QStringList sheetNames;
    QMap<QString, Cell> cells; // of the first sheet, by reference ("B2")
    QString error; // set when a part could not be read
};

// One member of the archive; empty when it cannot be read.
QByteArray member(const QString& archive, const QString& name);
Book read(const QString& archive);
// "A1" style reference of a zero-based row and column.
QString reference(int row, int column);

} // namespace xlsxReadBack
