// The payments register's spreadsheet: rows and totals of the loaded
// payments, day by day over ranges that cross a clock change, written by the
// real workbook writer into the Downloads folder and read back.
#include "XlsxReadBack.h"

#include "dataModels/all_transactions.h"
#include "lockedFiles/appStateRecords.h"
#include "files/DownloadsSaver.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/paymentsSheet.h"
#include "modules/allPayments/AllPaymentsController.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// These ids tie the payments to the methods list: pay stores one in each payment, and the sheet
// adds up its method rows by them.
const QString cash = QStringLiteral("65e0aa11bb22cc33dd44ee80");
const QString upi = QStringLiteral("65e0aa11bb22cc33dd44ee81");
const QString card = QStringLiteral("65e0aa11bb22cc33dd44ee82");

// A payment on a day: "2026-03-08" is stored as UTC midnight, as the service
// keeps days; "2026-03-08 10:00" as a local date-time.
AllTransactions pay(const char* day, double amount, const QString& method, const char* name, const char* dob = "1990-06-20")
{
    AllTransactions t;
    t.id = QString::fromLatin1(name);
    const QString text = QString::fromLatin1(day);
    // A plain day has exactly 10 characters, so longer text is taken as a date with a time. Both
    // forms are used in the tests, because the sheet has to put either kind under the right day.
    t.transactionDate = text.size() > 10 ? DateTime::parseIso(text.toStdString()) : DateTime::utc(QDate::fromString(text, Qt::ISODate));
    t.amount = amount;
    t.paymentMethod.id = method;
    // Only cash and UPI payments are made in these tests, so one comparison is enough to pick the
    // name shown in the Mode column.
    t.paymentMethod.valueName = method == cash ? QStringLiteral("Cash") : QStringLiteral("UPI");
    t.patientId.name = QString::fromLatin1(name);
    t.patientId.favourOf = QStringLiteral("W/O");
    t.patientId.favourName = QStringLiteral("Rakesh Verma");
    t.patientId.dob = DateTime::utc(QDate::fromString(QString::fromLatin1(dob), Qt::ISODate));
    t.patientId.address = QStringLiteral("House 12, Sector 4, Kharar");
    return t;
}

// The method rows at the foot of the sheet follow this order. No payment uses Card, which checks
// that an unused method still gets its row, with 0.
const QList<DropdownItem> methods{{cash, QStringLiteral("Cash")}, {upi, QStringLiteral("UPI")}, {card, QStringLiteral("Card")}};

// A row as text: cells joined by "|", real numbers marked "d".
QString flat(const QVariantList& row)
{
    QStringList cells;
    // The mark tells a real number from text that looks the same: 850 as a double becomes 850d, as
    // text 850. Whole-number cells, such as the serial number, have no mark. Fifteen digits keep
    // 1270.25 exact without showing binary noise.
    for (const QVariant& c : row)
        cells << (c.typeId() == QMetaType::Double ? QString::number(c.toDouble(), 'g', 15) + u'd' : c.toString());
    return cells.join(u'|');
}

// One string for each row, so a failed comparison points at the row that differs.
QStringList flat(const QList<QVariantList>& rows)
{
    QStringList out;
    for (const QVariantList& r : rows)
        out << flat(r);
    return out;
}

} // namespace

// Qt Test runs initTestCase before the other slots and calls rows once for each row that rows_data
// adds. m_home lasts as long as the test object and then removes its folder, together with the
// workbooks written there.
class PaymentsSheetTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // A failure in initTestCase keeps the remaining tests from running, so a missing tool is
        // reported once, with the way to install it.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(),
            "unzip is needed to read the exported workbooks back (scripts/install-deps.sh installs it)");
        QVERIFY(m_home.isValid());
        // The home folder is moved into the temporary one before a workbook is written. The two
        // XDG variables are cleared as well, since a value taken over from the caller could point
        // to a folder outside it.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOWNLOAD_DIR");
    }

    // The total and the count are kept as text and compared with numbers formatted to 15 digits,
    // so a table row reads just like the sheet.
    void rows_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("count");
        // New York moves its clocks on 8 March and 1 November 2026: every
        // day of the range is listed once, under its own date.
        QTest::newRow("spring clock change, a day without payments")
            << "2026-03-07" << "2026-03-09"
            << QStringList{"||OPD Register - All",
                   "||07-Mar-2026 to 09-Mar-2026|Age|Tehsil - District|Payment|Mode",
                   "|07-Mar-2026|||||",
                   "1|BC-1|Asha Verma W/O Rakesh Verma|35 Yrs|House 12, Sector 4, Kharar|850d|Cash",
                   "2|BC-2|Sunita Devi W/O Rakesh Verma|35 Yrs|House 12, Sector 4, Kharar|420.25d|UPI",
                   "||DAY TOTAL|||1270.25d|",
                   "|09-Mar-2026|||||",
                   "1|BC-3|Neha Bansal W/O Rakesh Verma|15 Yrs|House 12, Sector 4, Kharar|300d|Cash",
                   "||DAY TOTAL|||300d|",
                   "||||||",
                   "|TOTAL||||1570.25d|",
                   "||Cash|1500d|||",
                   "||UPI|920.25d|||",
                   "||Card|0d|||"}
            << "1570.25" << "3";
        // The days give 500 + 250 = 750 and 100, together 850. The method rows are the same as in
        // the spring range, as they do not depend on the days chosen.
        QTest::newRow("autumn clock change")
            << "2026-10-31" << "2026-11-02"
            << QStringList{"||OPD Register - All",
                   "||31-Oct-2026 to 02-Nov-2026|Age|Tehsil - District|Payment|Mode",
                   "|01-Nov-2026|||||",
                   "1|BC-4|Vikram Malhotra W/O Rakesh Verma|35 Yrs|House 12, Sector 4, Kharar|500d|UPI",
                   "2|BC-5|Gurpreet Singh W/O Rakesh Verma|35 Yrs|House 12, Sector 4, Kharar|250d|Cash",
                   "||DAY TOTAL|||750d|",
                   "|02-Nov-2026|||||",
                   "1|BC-6|Harpreet Kaur W/O Rakesh Verma|35 Yrs|House 12, Sector 4, Kharar|100d|Cash",
                   "||DAY TOTAL|||100d|",
                   "||||||",
                   "|TOTAL||||850d|",
                   "||Cash|1500d|||",
                   "||UPI|920.25d|||",
                   "||Card|0d|||"}
            << "850" << "3";
        // With nothing in range there are no day headings or day totals, yet the foot of the sheet
        // is still written.
        QTest::newRow("a range without payments")
            << "2026-06-10" << "2026-06-10"
            << QStringList{"||OPD Register - All",
                   "||10-Jun-2026 to 10-Jun-2026|Age|Tehsil - District|Payment|Mode",
                   "||||||",
                   "|TOTAL||||0d|",
                   "||Cash|1500d|||",
                   "||UPI|920.25d|||",
                   "||Card|0d|||"}
            << "0" << "0";
    }

    // The same payments for every range: those outside it count only in
    // their method's row.
    void rows()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        QFETCH(QString, total);
        QFETCH(QString, count);
        QList<AllTransactions> payments{pay("2026-03-07", 850, cash, "Asha Verma"), pay("2026-03-07", 420.25, upi, "Sunita Devi"),
            pay("2026-03-09 10:00:00", 300, cash, "Neha Bansal", "2010-09-14"), pay("2026-11-01", 500, upi, "Vikram Malhotra"),
            pay("2026-11-01", 250, cash, "Gurpreet Singh"), pay("2026-11-02 18:30:00", 100, cash, "Harpreet Kaur")};
        // Registration numbers follow the position in the list, so changing the order of the
        // payments also changes the BC numbers expected in rows_data.
        for (int i = 0; i < payments.size(); ++i)
            payments[i].patientId.regNo = QStringLiteral("BC-") + QString::number(i + 1);
        // Ages are counted up to this fixed day, which keeps the expected text from changing with
        // the calendar. Someone born on 1990-06-20 is 35 until the next day, and someone born on
        // 2010-09-14 is 15.
        const QDate today(2026, 6, 19);
        const auto sheet = AllPaymentsController::buildSheet(payments, QStringLiteral("OPD Register @ All"), from, to, methods, today);
        QCOMPARE(flat(sheet.rows), expected);
        QCOMPARE(QString::number(sheet.grandTotal, 'g', 15), total);
        QCOMPARE(QString::number(sheet.count), count);
        // Payment rows are known by their seven cells and whole-number serial. Their amount has to
        // be a double even when it has no decimals, such as 850.
        for (const QVariantList& r : sheet.rows)
            if (r.size() == 7 && r.first().typeId() == QMetaType::LongLong)
                QCOMPARE(r.at(5).typeId(), QMetaType::Double);
        // What the register shows while pages arrive: the sheet's totals, no rows.
        QList<paymentsSheet::Entry> amounts;
        for (const AllTransactions& p : payments) {
            paymentsSheet::Entry e;
            // The day becomes text here, because totals is given its range as text too.
            e.day = DateTimeHandler::formatDate(p.transactionDate);
            e.amount = p.amount;
            amounts.append(std::move(e));
        }
        const paymentsSheet::Totals totals = paymentsSheet::totals(amounts, from, to);
        QCOMPARE(totals.grandTotal, sheet.grandTotal);
        QCOMPARE(totals.count, sheet.count);

        // Written by the workbook writer and read back: one sheet, every
        // non-empty cell where the rows put it, numbers as numbers.
        const QString name = paymentsSheet::exportName(QStringLiteral("OPD Register @ All"), from, to);
        const QString path = commonUtils::writeXlsxToDownloads(sheet.rows, name);
        // Checks that the file landed in the Downloads folder, whatever name the writer gave it.
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(files::downloadsFolder()).absolutePath());
        const xlsxReadBack::Book book = xlsxReadBack::read(path);
        // Stops with the reader's own message before cells are compared, since an unread book
        // would only give confusing differences.
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheetNames, QStringList{QStringLiteral("Sheet1")});
        int filled = 0;
        for (int r = 0; r < sheet.rows.size(); ++r)
            for (int c = 0; c < sheet.rows[r].size(); ++c) {
                const QVariant v = sheet.rows[r][c];
                if (v.toString().isEmpty())
                    continue;
                ++filled;
                // Row and column both count from 0 here. A cell absent from the book comes back as
                // a default one and fails the kind check below.
                const xlsxReadBack::Cell cell = book.cells.value(xlsxReadBack::reference(r, c));
                const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong;
                QCOMPARE(cell.kind, number ? QStringLiteral("n") : QStringLiteral("s"));
                if (number)
                    QCOMPARE(cell.value.toDouble(), v.toDouble());
                else
                    QCOMPARE(cell.value, v.toString());
            }
        // The loop above finds cells that are lost or changed; this count finds extra ones, since
        // a filled cell outside the rows would make the two numbers differ.
        int written = 0;
        for (const xlsxReadBack::Cell& c : book.cells)
            written += c.value.isEmpty() ? 0 : 1;
        QCOMPARE(written, filled);
    }

    // A birthday on the day after the rows are made: one year less.
    void ageInWholeYears()
    {
        // Born on 1990-06-20 and counted up to 2025-06-19, the patient is one day short of 35. Row
        // 3 is the first payment, after the title, the column heads and the day heading.
        const auto sheet = AllPaymentsController::buildSheet({pay("2025-06-19", 10, cash, "Vikram Malhotra", "1990-06-20")},
            QStringLiteral("OPD Register @ Dr. Meera Kapoor"), QStringLiteral("2025-06-19"), QStringLiteral("2025-06-19"), {},
            QDate(2025, 6, 19));
        QCOMPARE(sheet.rows.at(0).at(2).toString(), QStringLiteral("OPD Register - Dr. Meera Kapoor"));
        QCOMPARE(sheet.rows.at(3).at(3).toString(), QStringLiteral("34 Yrs"));
    }

    // The file-name stem names the days of the range, in every zone.
    void fileNameStem()
    {
        // Each space becomes an underscore and the @ is dropped, so " @ " leaves two underscores
        // in a row. The dot in "Dr." is kept.
        QCOMPARE(paymentsSheet::exportName(QStringLiteral("OPD Register @ All"), QStringLiteral("2025-01-15"),
                     QStringLiteral("2025-01-15")),
            QStringLiteral("OPD_Register__All_15-Jan-2025_to_15-Jan-2025"));
        QCOMPARE(paymentsSheet::exportName(QStringLiteral("OPD Register @ Dr. Arjun Sethi"), QStringLiteral("2026-03-07"),
                     QStringLiteral("2026-03-09")),
            QStringLiteral("OPD_Register__Dr._Arjun_Sethi_07-Mar-2026_to_09-Mar-2026"));
    }
};

#include "TestMain.h"
// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included at the end.
QUELVO_TEST_GUILESS_MAIN(PaymentsSheetTest)
#include "test_payments_sheet.moc"
