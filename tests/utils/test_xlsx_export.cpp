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
#include <limits>

namespace {

using xlsxReadBack::Cell;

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
        QCOMPARE(QDir::cleanPath(files::downloadsFolder()), QDir::cleanPath(m_downloads));
    }

    void exportsRowsIntoSheet1OfTheDownloadsFolder()
    {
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
        QVERIFY(!cells.contains("A3"));
        QCOMPARE(text("C3"), "n:1250");
        QCOMPARE(text("D3"), "b:0");
        // Text that starts with "=" stays text; nothing is written as a formula.
        QCOMPARE(text("A4"), "s:=SUM(C2:C3)");
        QCOMPARE(text("B4"), QString::fromUtf8("s:\u0928\u092E\u0938\u094D\u0924\u0947"));
        QCOMPARE(text("C4"), "n:-3");
        QVERIFY(!cells.contains("D4"));
        QVERIFY(text("A5").startsWith("s:tab\tand"));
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
        QCOMPARE(readSheet(a, &error).value("A1").value, "one");
        QCOMPARE(readSheet(b, &error).value("A1").value, "two");
    }

    void anExistingFileIsNeverReplaced()
    {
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
        const QString path = commonUtils::writeXlsxToDownloads({{"x"}}, "OPD Register @ Dr. A/B ../../escape");
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(m_downloads).absolutePath());
        QVERIFY(QFileInfo(path).fileName().startsWith("OPD Register @ Dr. A_B .._.._escape_"));

        QCOMPARE(files::safeFileName(".."), "download");
        QCOMPARE(files::safeFileName(""), "download");
        QCOMPARE(files::safeFileName("a\\b:c*d?e\"f<g>h|i\nj"), "a_b_c_d_e_f_g_h_i_j");
        const QString dotted = files::saveToDownloads("..", "", "x");
        QCOMPARE(QFileInfo(dotted).absolutePath(), QDir(m_downloads).absolutePath());
    }

    void anEmptyExportIsAValidWorkbook()
    {
        const QString path = commonUtils::writeXlsxToDownloads({}, "Empty");
        QVERIFY(unzipMember(path, "xl/workbook.xml").contains("name=\"Sheet1\""));
        QString error;
        QVERIFY(readSheet(path, &error).isEmpty());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void aFailedExportSavesNothing()
    {
        const QStringList before = filesIn(m_downloads);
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
QUELVO_TEST_GUILESS_MAIN(XlsxExportTest)
#include "test_xlsx_export.moc"
