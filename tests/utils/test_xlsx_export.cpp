// The spreadsheet export: rows into "Sheet1" of a real .xlsx in the Downloads
// folder (redirected to a temporary home), read back with unzip (XlsxReadBack).
#include "XlsxReadBack.h"

#include "files/DownloadsSaver.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "xlsx/XlsxWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using xlsxReadBack::Cell;

// Writes workbooks and plain files through commonUtils and files, then reads them back from disk
// and compares cells, names and bytes. initTestCase() has to succeed first, since it moves HOME to
// a temporary folder that the later saves land in. unzipMember() gives one raw part of the
// archive, readSheet() the parsed cells with an error text. The tests share one Downloads folder
// that is not emptied between them, so files of an earlier test are still there for the next.
QByteArray unzipMember(const QString& archive, const QString& member)
{
    return xlsxReadBack::member(archive, member);
}

// The cells of the workbook's first sheet by reference ("B2"); empty, with
// the error, on malformed XML.
QMap<QString, Cell> readSheet(const QString& path, QString* error)
{
    xlsxReadBack::Book book = xlsxReadBack::read(path);
    *error = book.error;
    return book.error.isEmpty() ? book.cells : QMap<QString, Cell>();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class XlsxExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_downloads;

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(),
                 "unzip is needed to read the exported workbooks back (scripts/install-deps.sh installs it)");
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOWNLOAD_DIR");
        m_downloads = QDir(m_home.path()).filePath(QStringLiteral("Downloads"));
        // If the redirect failed, this ends the run before a test can write into the user's own
        // Downloads folder, because QtTest skips the tests once initTestCase() fails.
        QCOMPARE(QDir::cleanPath(files::downloadsFolder()), QDir::cleanPath(m_downloads));
    }

    void exportsRowsIntoSheet1OfTheDownloadsFolder()
    {
        // Row by row: plain headings; characters that XML has to escape, with a double and a bool;
        // a missing first cell; text that looks like a formula, Devanagari and a negative number;
        // a control character, NaN and an integer too large for 32 bits.
        const QList<QVariantList> rows{
            {"Date", "Patient", "Amount", "Paid"},
            {"15-Jan-2025", "Asha <Verma> & \"Co\"", 1250.5, true},
            {QVariant(), "Total", 1250, false},
            {"=SUM(C2:C3)", QString::fromUtf8("\u0928\u092E\u0938\u094D\u0924\u0947"), -3, QVariant()},
            {"tab\tand\x01control", std::numeric_limits<double>::quiet_NaN(), QVariant(qint64(9007199254740))},
        };
        const QString name = "OPD_Register__All_15-Jan-2025_to_15-Jan-2025";
        const QString path = commonUtils::writeXlsxToDownloads(rows, name);

        QCOMPARE(QFileInfo(path).absolutePath(), QDir(m_downloads).absolutePath());
        const QRegularExpression pattern("^" + QRegularExpression::escape(name) + "_(\\d+)_"
                                         + QRegularExpression::escape(DateTimeHandler::todayDate()) + "\\.xlsx$");
        const QRegularExpressionMatch m = pattern.match(QFileInfo(path).fileName());
        QVERIFY2(m.hasMatch(), qPrintable(path));
        const int number = m.captured(1).toInt();
        QVERIFY(number >= 1000 && number < 101000);

        QVERIFY(unzipMember(path, "xl/workbook.xml").contains("name=\"Sheet1\""));
        QString error;
        const QMap<QString, Cell> cells = readSheet(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // Joins kind and value, so one comparison checks both: 1250.5 must read "n:1250.5", and
        // the same digits stored as text would give "s:1250.5" and fail.
        const auto text = [&](const char* ref) {
            const Cell c = cells.value(ref);
            return c.kind + ":" + c.value;
        };
        QCOMPARE(text("A1"), "s:Date");
        QCOMPARE(text("D1"), "s:Paid");
        QCOMPARE(text("A2"), "s:15-Jan-2025");
        QCOMPARE(text("B2"), "s:Asha <Verma> & \"Co\"");
        QCOMPARE(text("C2"), "n:1250.5");
        QCOMPARE(text("D2"), "b:1");
        // A null QVariant leaves its cell out of the sheet. The test asks contains(), because
        // value() would return a default Cell and hide the difference between no cell and an empty
        // one.
        QVERIFY(!cells.contains("A3"));
        QCOMPARE(text("C3"), "n:1250");
        QCOMPARE(text("D3"), "b:0");
        // Text that starts with "=" stays text; nothing is written as a formula.
        QCOMPARE(text("A4"), "s:=SUM(C2:C3)");
        QCOMPARE(text("B4"), QString::fromUtf8("s:\u0928\u092E\u0938\u094D\u0924\u0947"));
        QCOMPARE(text("C4"), "n:-3");
        QVERIFY(!cells.contains("D4"));
        // XML 1.0 cannot hold this control character, so just the part before it is compared; the
        // tab is allowed and must survive.
        QVERIFY(text("A5").startsWith("s:tab\tand"));
        // A number cell has no form for NaN, which therefore arrives as the text nan.
        QCOMPARE(text("B5"), "s:nan");
        QCOMPARE(text("C5"), "n:9007199254740");
        for (const Cell& c : cells)
            QVERIFY(!c.formula);
    }

    void twoExportsOfOneNameAreTwoFiles()
    {
        const QString a = commonUtils::writeXlsxToDownloads({{"one"}}, "Payments");
        const QString b = commonUtils::writeXlsxToDownloads({{"two"}}, "Payments");
        QVERIFY(a != b);
        QString error;
        // Both files are read after the second export, so an overwritten first file would show up
        // as "two" instead of "one".
        QCOMPARE(readSheet(a, &error).value("A1").value, "one");
        QCOMPARE(readSheet(b, &error).value("A1").value, "two");
    }

    void anExistingFileIsNeverReplaced()
    {
        // saveToDownloads() adds no number or date to the name, so the second call meets the first
        // file and must move on to the counter.
        const QString first = files::saveToDownloads("report", "xlsx", "first");
        const QString second = files::saveToDownloads("report", "xlsx", "second");
        QCOMPARE(QFileInfo(first).fileName(), "report.xlsx");
        QCOMPARE(QFileInfo(second).fileName(), "report (1).xlsx");
        QFile f(first);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("first"));
    }

    // Export names carry data (a staff member's name): they cannot leave the
    // Downloads folder.
    void namesStayInsideTheDownloadsFolder()
    {
        // The slashes turn into underscores, so "A/B ../../escape" ends up as "A_B .._.._escape".
        // Without a separator the dots are just characters of one file name.
        const QString path = commonUtils::writeXlsxToDownloads({{"x"}}, "OPD Register @ Dr. A/B ../../escape");
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(m_downloads).absolutePath());
        QVERIFY(QFileInfo(path).fileName().startsWith("OPD Register @ Dr. A_B .._.._escape_"));

        QCOMPARE(files::safeFileName(".."), "download");
        QCOMPARE(files::safeFileName(""), "download");
        QCOMPARE(files::safeFileName("a\\b:c*d?e\"f<g>h|i\nj"), "a_b_c_d_e_f_g_h_i_j");
        const QString dotted = files::saveToDownloads("..", "", "x");
        QCOMPARE(QFileInfo(dotted).absolutePath(), QDir(m_downloads).absolutePath());
    }

    // A staff member's name in an export's name can be long (75 Devanagari
    // letters are 225 bytes): the name is shortened to what the file system
    // takes, in its middle, so that its start, its dates and its extension
    // stay; a second export of the same name still fits with its counter.
    void longExportNamesAreShortenedKeepingTheirDates_data()
    {
        QTest::addColumn<QString>("staff");
        const QString letters = QString::fromUtf8("\u0915\u094D\u0937\u093F"); // a conjunct with its vowel sign
        // The letters alone are 225 bytes, but the 11 bytes before them and the 27 bytes of dates
        // after them make 263, past 255 even before the number, today's date and the extension are
        // added.
        QTest::newRow("75 Devanagari letters") << QString::fromUtf8("\u0905").repeated(75);
        QTest::newRow("conjuncts past the limit") << letters.repeated(60);
        QTest::newRow("1 MB of letters") << QString(1 << 20, u'a');
        QTest::newRow("1 MB of Devanagari") << QString::fromUtf8("\u0905").repeated(350000);
    }

    void longExportNamesAreShortenedKeepingTheirDates()
    {
        QFETCH(QString, staff);
        const QString name = QStringLiteral("Payments_@_") + staff + QStringLiteral("_15-Jan-2025_to_16-Jan-2025");
        const QString first = commonUtils::writeXlsxToDownloads({{"one"}}, name);
        const QString second = commonUtils::writeXlsxToDownloads({{"two"}}, name);
        QVERIFY(first != second);
        for (const QString& path : {first, second}) {
            const QString fileName = QFileInfo(path).fileName();
            // Counted in UTF-8 bytes, not in QChars: the usual limit of a file name is 255 bytes,
            // and a Devanagari letter takes three.
            QVERIFY2(fileName.toUtf8().size() <= 255, qPrintable(fileName));
            QVERIFY2(fileName.startsWith(QStringLiteral("Payments_@_")), qPrintable(fileName));
            QVERIFY(fileName.contains(QChar(0x2026)));
            const QRegularExpression end("_15-Jan-2025_to_16-Jan-2025_\\d+_" + QRegularExpression::escape(DateTimeHandler::todayDate())
                                         + "( \\(\\d+\\))?\\.xlsx$");
            QVERIFY2(end.match(fileName).hasMatch(), qPrintable(fileName));
            // The cut leaves no vowel sign without its letter.
            QVERIFY(!fileName.at(fileName.indexOf(QChar(0x2026)) + 1).isMark());
        }
        QString error;
        QCOMPARE(readSheet(second, &error).value("A1").value, "two");
        QCOMPARE(files::fittedFileName(QStringLiteral("short"), QStringLiteral(".xlsx")), QStringLiteral("short.xlsx"));
    }

    // A failure quotes the path it could not write, cut as a crash report
    // cuts its texts.
    void aFailedSaveQuotesAShortPath()
    {
        // HOME is shared by the whole process, so both ways out restore it; otherwise later tests
        // would try to save below the 8000-character folder. QFAIL returns at once, hence the
        // restore before it.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path() + QLatin1Char('/') + QString(8000, u'h')));
        try {
            files::saveToDownloads(QStringLiteral("report"), QStringLiteral("xlsx"), "x");
            qputenv("HOME", home);
            QFAIL("a folder path longer than the system takes cannot be written");
        } catch (const files::SaveError& e) {
            qputenv("HOME", home);
            QVERIFY(std::strlen(e.what()) < 4200);
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("bytes in all]")), e.what());
        }
    }

    void anEmptyExportIsAValidWorkbook()
    {
        const QString path = commonUtils::writeXlsxToDownloads({}, "Empty");
        QVERIFY(unzipMember(path, "xl/workbook.xml").contains("name=\"Sheet1\""));
        QString error;
        QVERIFY(readSheet(path, &error).isEmpty());
        // readSheet() also returns an empty map for a sheet it could not read, so the error must
        // be checked to tell the two apart.
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void aFailedExportSavesNothing()
    {
        const QStringList before = filesIn(m_downloads);
        // The first row is valid and the second holds 40,000 characters, above the 32,767 a cell
        // can hold. The message counts from one, so row index 1 and column index 0 are reported as
        // row 2, column 1.
        const QList<QVariantList> rows{{"ok"}, {QString(40000, u'a')}};
        try {
            commonUtils::writeXlsxToDownloads(rows, "TooLong");
            QFAIL("a text longer than a cell holds must fail the export");
        } catch (const xlsx::WriteError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("row 2, column 1"), e.what());
        }
        QCOMPARE(filesIn(m_downloads), before);
    }
};

#include "TestMain.h"
// The .moc include below is needed because the Q_OBJECT class lives in a .cpp file; without it the
// class has no meta-object code to link.
QUELVO_TEST_GUILESS_MAIN(XlsxExportTest)
#include "test_xlsx_export.moc"
