// The Delta reader and writer: documents come back as they were stored
// (looks, lists, headers, links; attributes and inserts this editor does not
// show, kept as they came), and stored text that is not Delta, or that nests
// deeper than any reader may recurse, opens as plain text instead of being
// lost.
#include "DeltaCases.h"
#include "richtext/Delta.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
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
        if (stored.size() > richtext::kMaxShownLength) {
            // Too long to show whole: cut, and saved as it came.
            QCOMPARE(doc.toPlainText(), stored.left(richtext::kMaxShownLength) + QChar(0x2026));
            QCOMPARE(richtext::toDelta(doc), stored);
            return;
        }
        QCOMPARE(doc.toPlainText(), stored);
        // Saved again, the text is kept.
        QTextDocument reread;
        richtext::fromDelta(reread, richtext::toDelta(doc));
        QCOMPARE(reread.toPlainText(), stored);
    }

    // A stored note too long to lay out quickly is shown cut, with an
    // ellipsis, and written back exactly as stored, also through a copy
    // (editor and controller); once its shown text changes it is written as
    // shown. A note at the limit is whole.
    void tooLongNotes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shownStart");
        QTest::addColumn<bool>("tooDeep"); // warned of at each read
        const QString line(1'000'000, QLatin1Char('x'));
        QTest::newRow("plain text, one line of 1 MB") << line << QStringLiteral("xxx") << false;
        QTest::newRow("Delta, one line of 1 MB")
            << QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(line) << QStringLiteral("xxx") << false;
        QString paragraphs = QStringLiteral("[");
        for (int i = 0; i < 3000; ++i)
            paragraphs += QStringLiteral("{\"insert\":\"Rubric %1\",\"attributes\":{\"bold\":true}},"
                                         "{\"insert\":\"\\n\",\"attributes\":{\"header\":2}},")
                              .arg(i);
        paragraphs += QStringLiteral("{\"insert\":{\"image\":\"x.png\"}},{\"insert\":\"\\n\"}]");
        QTest::newRow("Delta, 3000 headed paragraphs") << paragraphs << QStringLiteral("Rubric 0\nRubric 1") << false;
        QTest::newRow("nested 100,000 levels")
            << QStringLiteral("[{\"insert\":\"Note\",\"attributes\":{\"x\":%1}},{\"insert\":\"\\n\"}]").arg(nestedObjects(100'000))
            << QStringLiteral("[{\"insert\"") << true;
    }

    void tooLongNotes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shownStart);
        QFETCH(bool, tooDeep);
        for (int i = 0; tooDeep && i < 2; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("shown as plain text")));
        QTextDocument doc;
        richtext::load(doc, stored);
        QVERIFY(richtext::isCut(doc));
        QVERIFY(doc.characterCount() <= richtext::kMaxShownLength + 2);
        QVERIFY(doc.toPlainText().startsWith(shownStart));
        QVERIFY(doc.toPlainText().endsWith(QChar(0x2026)));
        QCOMPARE(richtext::toDelta(doc), stored);

        QTextDocument copy;
        richtext::load(copy, richtext::toDelta(doc));
        QVERIFY(richtext::isCut(copy));
        QCOMPARE(copy.toPlainText(), doc.toPlainText());
        QCOMPARE(richtext::toDelta(copy), stored);

        QTextCursor(&doc).insertText(QStringLiteral("typed "));
        QVERIFY(!richtext::isCut(doc));
        const QString written = richtext::toDelta(doc);
        QVERIFY(richtext::isDelta(written));
        QVERIFY(written.startsWith(QStringLiteral("[{\"insert\":\"typed ")));

        // Another note loaded into the same document is its own.
        richtext::load(doc, QStringLiteral("[{\"insert\":\"Short\\n\"}]"));
        QVERIFY(!richtext::isCut(doc));
        QCOMPARE(richtext::toDelta(doc), QStringLiteral("[{\"insert\":\"Short\\n\"}]"));
    }

    void noteAtTheLimitIsWhole()
    {
        const QString text(richtext::kMaxShownLength, QLatin1Char('y'));
        QTextDocument doc;
        richtext::load(doc, text);
        QVERIFY(!richtext::isCut(doc));
        QCOMPARE(doc.toPlainText(), text);
        QCOMPARE(richtext::toDelta(doc), QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(text));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstDelta)
#include "tst_delta.moc"
