// The Delta reader and writer: documents come back as they were stored
// (looks, lists, headers, links; attributes and inserts this editor does not
// show, kept as they came), and stored text that is not Delta opens as plain
// text instead of being lost.
#include "DeltaCases.h"
#include "richtext/Delta.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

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
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstDelta)
#include "tst_delta.moc"
