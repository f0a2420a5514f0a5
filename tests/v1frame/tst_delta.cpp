// The Delta reader and writer: documents come back as they were stored
// (looks, lists, headers, links; attributes and inserts this editor does not
// show, kept as they came), and stored text that is not Delta, or that nests
// deeper than any reader may recurse, opens as plain text instead of being
// lost.
#include "DeltaCases.h"
#include "richtext/Delta.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

namespace {

// `levels` objects, one inside the other, around a text.
QString nestedObjects(int levels)
{
    QString open, close;
    open.reserve(levels * 5);
    close.reserve(levels);
    for (int i = 0; i < levels; ++i) {
        open += QStringLiteral("{\"a\":");
        close += QLatin1Char('}');
    }
    return open + QStringLiteral("\"deep\"") + close;
}

} // namespace

class TstDelta : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written"); // empty: the same as stored
        for (const DeltaCase& c : deltaRoundTripCases())
            QTest::newRow(c.name) << QString::fromUtf8(c.stored) << (c.written ? QString::fromUtf8(c.written) : QString());
    }

    void roundTrip()
    {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        QVERIFY(richtext::isDelta(stored));
        QTextDocument doc;
        QCOMPARE(richtext::load(doc, stored), richtext::Loaded::Delta);
        QCOMPARE(richtext::toDelta(doc), written.isEmpty() ? stored : written);
        // A second pass changes nothing.
        QTextDocument again;
        richtext::fromDelta(again, richtext::toDelta(doc));
        QCOMPARE(richtext::toDelta(again), richtext::toDelta(doc));
    }

    void shownLooks()
    {
        QTextDocument doc;
        richtext::fromDelta(doc, QString::fromUtf8(deltaHeaderAndList()));
        QCOMPARE(doc.blockCount(), 3);
        QTextBlock title = doc.firstBlock();
        QCOMPARE(title.blockFormat().headingLevel(), 1);
        QVERIFY(title.begin().fragment().charFormat().intProperty(QTextFormat::FontSizeAdjustment) > 0);
        QVERIFY(title.next().textList());
        QCOMPARE(title.next().textList(), title.next().next().textList()); // one list of two items
        QCOMPARE(doc.toPlainText(), QStringLiteral("Title\na\nb"));
    }

    void notDelta_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        for (const DeltaCase& c : notDeltaCases())
            QTest::newRow(c.name) << QString::fromUtf8(c.stored) << QString::fromUtf8(c.written);
    }

    void notDelta()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QVERIFY(!richtext::isDelta(stored));
        QTextDocument doc;
        QCOMPARE(richtext::load(doc, stored), richtext::Loaded::PlainText);
        QCOMPARE(doc.toPlainText(), shown);
        // Saved again, the text is kept, as Delta.
        QTextDocument reread;
        richtext::fromDelta(reread, richtext::toDelta(doc));
        QCOMPARE(reread.toPlainText(), shown);
        // fromDelta refuses it and leaves the document as it was.
        QTextDocument kept;
        kept.setPlainText(QStringLiteral("before"));
        QVERIFY_THROWS_EXCEPTION(richtext::DeltaError, richtext::fromDelta(kept, stored));
        QCOMPARE(kept.toPlainText(), QStringLiteral("before"));
    }

    // The list, an operation and its attributes are three levels: a document
    // of 100 in all is read; one level more, or 60,000 (a stored board that
    // overflowed the stack), opens as its plain text with a warning.
    void nestingDepth_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("read");
        const QString attributes = QStringLiteral("[{\"insert\":\"Note\",\"attributes\":{\"x\":%1}},{\"insert\":\"\\n\"}]");
        QTest::newRow("100 levels") << attributes.arg(nestedObjects(97)) << true;
        QTest::newRow("101 levels") << attributes.arg(nestedObjects(98)) << false;
        QTest::newRow("text attributes, 60000 levels") << attributes.arg(nestedObjects(60000)) << false;
        QTest::newRow("paragraph attributes, 60000 levels")
            << QStringLiteral("[{\"insert\":\"Note\"},{\"insert\":\"\\n\",\"attributes\":%1}]").arg(nestedObjects(60000)) << false;
        QTest::newRow("embed, 60000 levels")
            << QStringLiteral("[{\"insert\":%1},{\"insert\":\"\\n\"}]").arg(nestedObjects(60000)) << false;
        QTest::newRow("lists, 60000 levels") << QString(60000, QLatin1Char('[')) + QString(60000, QLatin1Char(']')) << false;
    }

    void nestingDepth()
    {
        QFETCH(QString, stored);
        QFETCH(bool, read);
        QCOMPARE(richtext::isDelta(stored), read);
        QTextDocument doc;
        if (read) {
            QCOMPARE(richtext::load(doc, stored), richtext::Loaded::Delta);
            QCOMPARE(richtext::toDelta(doc), stored);
            return;
        }
        QVERIFY_THROWS_EXCEPTION(richtext::TooDeep, richtext::fromDelta(doc, stored));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("shown as plain text.*deeper than 100")));
        QCOMPARE(richtext::load(doc, stored), richtext::Loaded::PlainText);
        QCOMPARE(doc.toPlainText(), stored);
        // Saved again, the text is kept.
        QTextDocument reread;
        richtext::fromDelta(reread, richtext::toDelta(doc));
        QCOMPARE(reread.toPlainText(), stored);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstDelta)
#include "tst_delta.moc"
