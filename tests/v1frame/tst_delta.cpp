// The Delta reader and writer: documents come back as they were stored
// (looks, lists, headers, links; attributes and inserts this editor does not
// show, kept as they came), and stored text that is not Delta opens as plain
// text instead of being lost.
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

        QTest::newRow("empty document") << R"([{"insert":"\n"}])" << QString();
        QTest::newRow("plain lines") << R"([{"insert":"Stock check on Monday\nOrder Arnica 30\n"}])" << QString();
        QTest::newRow("bold italic underline strike")
            << R"([{"insert":"Dr. Mehra","attributes":{"bold":true}},{"insert":" on leave "},{"insert":"Friday","attributes":{"italic":true,"underline":true}},{"insert":" and "},{"insert":"Sat","attributes":{"strike":true}},{"insert":"\n"}])"
            << QString();
        QTest::newRow("headers")
            << R"([{"insert":"Notice"},{"insert":"\n","attributes":{"header":1}},{"insert":"Timings"},{"insert":"\n","attributes":{"header":2}},{"insert":"9 to 5\n"}])"
            << QString();
        QTest::newRow("bullet and ordered lists")
            << R"([{"insert":"Arnica"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Rhus Tox"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Call lab"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"Order stock"},{"insert":"\n","attributes":{"list":"ordered"}}])"
            << QString();
        QTest::newRow("nested list and alignment")
            << R"([{"insert":"Morning"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Sac Lac"},{"insert":"\n","attributes":{"indent":1,"list":"bullet"}},{"insert":"Centred"},{"insert":"\n","attributes":{"align":"center"}}])"
            << R"([{"insert":"Morning"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Sac Lac"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},{"insert":"Centred"},{"insert":"\n","attributes":{"align":"center"}}])";
        QTest::newRow("link")
            << R"([{"insert":"Rates: "},{"insert":"clinic page","attributes":{"link":"https://shantihomoeo.example.in/rates"}},{"insert":"\n"}])"
            << QString();
        QTest::newRow("unknown attributes kept")
            << R"([{"insert":"Red note","attributes":{"color":"#e60000","bold":true}},{"insert":" big","attributes":{"size":"large"}},{"insert":"\n","attributes":{"blockquote":true}}])"
            << R"([{"insert":"Red note","attributes":{"bold":true,"color":"#e60000"}},{"insert":" big","attributes":{"size":"large"}},{"insert":"\n","attributes":{"blockquote":true}}])";
        QTest::newRow("embed kept")
            << R"([{"insert":"See "},{"insert":{"image":"https://example.in/x.png"}},{"insert":" above\n"}])"
            << QString();
        QTest::newRow("adjacent plain operations joined")
            << R"([{"insert":"One "},{"insert":"two"},{"insert":"\n"}])" << R"([{"insert":"One two\n"}])";
        QTest::newRow("missing final line break")
            << R"([{"insert":"No end"}])" << R"([{"insert":"No end\n"}])";
        QTest::newRow("devanagari text") << R"([{"insert":"नमस्ते\n"}])" << QString();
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
        richtext::fromDelta(doc, R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet"}}])");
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
        QTest::newRow("plain note") << "Patient prefers evening visits" << "Patient prefers evening visits";
        QTest::newRow("broken JSON") << R"([{"insert":"half)" << R"([{"insert":"half)";
        QTest::newRow("JSON object") << R"({"insert":"x"})" << R"({"insert":"x"})";
        QTest::newRow("list without insert") << R"([{"text":"x"}])" << R"([{"text":"x"}])";
        QTest::newRow("insert of a number") << R"([{"insert":5}])" << R"([{"insert":5}])";
        QTest::newRow("empty text") << "" << "";
        QTest::newRow("two lines") << "Line one\nLine two\n" << "Line one\nLine two";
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

QTEST_MAIN(TstDelta)
#include "tst_delta.moc"
