/*
 * Extracts parts of the workbook with an external process and parses each as a stream. The shared
 * strings are loaded before the sheet because text cells hold only an index into them. A part that
 * fails to parse sets the book's error, and reading stops there.
 */
#include "XlsxReadBack.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace xlsxReadBack {

QByteArray member(const QString& archive, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, name});
    // A timeout or a non-zero exit gives empty bytes. The XML reader then reports a premature end,
    // which becomes an error for the workbook and the sheet.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

QString reference(int row, int column)
{
    QString letters;
    // Letters have no zero digit, hence the c - 1. Column 27 starts as c = 28: 27 % 26 gives B, c
    // becomes 1, which gives A, so the result is "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

Book read(const QString& archive)
{
    Book book;
    QXmlStreamReader workbook(member(archive, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == QLatin1String("sheet"))
            book.sheetNames << workbook.attributes().value("name").toString();
    }
    if (workbook.hasError()) {
        book.error = "workbook.xml: " + workbook.errorString();
        return book;
    }

    QStringList shared;
    QXmlStreamReader strings(member(archive, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inItem = false;
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (strings.isStartElement() && strings.name() == QLatin1String("t") && inItem) {
            // An item may split its text over several runs; they are joined into one string so
            // that indexes still count items.
            current += strings.readElementText();
        } else if (strings.isEndElement() && strings.name() == QLatin1String("si")) {
            shared << current;
            inItem = false;
        }
    }
    // A workbook without texts has no shared-strings part at all.
    if (strings.hasError() && strings.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        book.error = "sharedStrings.xml: " + strings.errorString();
        return book;
    }

    QXmlStreamReader sheet(member(archive, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    Cell cell;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value("r").toString();
            cell = Cell{sheet.attributes().value("t").toString(), QString(), false};
            // A cell without a type attribute is a number by the format's default.
            if (cell.kind.isEmpty())
                cell.kind = QStringLiteral("n");
        } else if (sheet.isStartElement() && sheet.name() == QLatin1String("f")) {
            cell.formula = true;
        } else if (sheet.isStartElement() && sheet.name() == QLatin1String("v")) {
            cell.value = sheet.readElementText();
            // An index outside the list gives an empty text instead of failing.
            if (cell.kind == QLatin1String("s"))
                cell.value = shared.value(cell.value.toInt());
        } else if (sheet.isEndElement() && sheet.name() == QLatin1String("c")) {
            // Inserted at the closing tag, once formula and value are known; a cell without a
            // value is still recorded, with an empty text.
            book.cells.insert(ref, cell);
        }
    }
    if (sheet.hasError())
        book.error = "sheet1.xml: " + sheet.errorString();
    return book;
}

} // namespace xlsxReadBack
