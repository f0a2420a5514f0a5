#pragma once
// The looks of the rich-text toolbar, as rows of a data-driven screen test:
// the command (a toolbar button's name, or a letter pressed with Ctrl), the
// Delta attributes it gives to a whole line, and whether they sit on the
// line's end (a paragraph's look) or on its text.
#include <QString>
#include <QtTest/QTest>

inline void addToolbarLookRows()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("onLine");
    QTest::newRow("bold") << "richTextBold" << R"({"bold":true})" << false;
    QTest::newRow("italic") << "richTextItalic" << R"({"italic":true})" << false;
    QTest::newRow("underline") << "richTextUnderline" << R"({"underline":true})" << false;
    QTest::newRow("strike") << "richTextStrike" << R"({"strike":true})" << false;
    QTest::newRow("header 1") << "richTextHeader1" << R"({"header":1})" << true;
    QTest::newRow("header 2") << "richTextHeader2" << R"({"header":2})" << true;
    QTest::newRow("header 3") << "richTextHeader3" << R"({"header":3})" << true;
    QTest::newRow("bullets") << "richTextBullets" << R"({"list":"bullet"})" << true;
    QTest::newRow("numbers") << "richTextNumbers" << R"({"list":"ordered"})" << true;
    QTest::newRow("link") << "richTextLink" << "{\"link\":\"https://clinic.example.in\"}" << false;
    QTest::newRow("Ctrl+B") << "B" << R"({"bold":true})" << false;
    QTest::newRow("Ctrl+I") << "I" << R"({"italic":true})" << false;
    QTest::newRow("Ctrl+U") << "U" << R"({"underline":true})" << false;
}

// The one-line document `text` with the row's attributes, as the editor
// writes it.
inline QString lineWithLook(const QString& text, const QString& attributes, bool onLine)
{
    const QString open = QStringLiteral("[{\"insert\":\"");
    const QString newline = QStringLiteral("{\"insert\":\"\\n\"");
    return onLine ? open + text + QStringLiteral("\"},") + newline + QStringLiteral(",\"attributes\":") + attributes + QStringLiteral("}]")
                  : open + text + QStringLiteral("\",\"attributes\":") + attributes + QStringLiteral("},") + newline + QStringLiteral("}]");
}
