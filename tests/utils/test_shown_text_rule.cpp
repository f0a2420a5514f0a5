// The rule for shown text, checked over every QML source of the program: text
// from the service, a record or a user is shown as plain text and cut before
// layout. The check fails with one "file:line: why" line per offence.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// One object of a QML file and the bindings the rule looks at.
struct Scope {
    QString type; // empty for a block of code
    // The line where the statement that opened the object began, used for offences about the
    // object as a whole.
    int line = 0;
    // The expressions as written in the source, empty when the object has no such binding; a later
    // binding of the same name replaces the earlier.
    QString text, textFormat, fontSizeMode;
    // Lines count from 1, so 0 means that the binding was not seen.
    int textLine = 0, fitLine = 0;
};

// A text binding that can only ever be one of its string literals.
bool isLiteral(const QString& expression)
{
    // Matches one quoted string, or a condition with a quoted string in both branches. So flag ?
    // "Yes" : "No" passes, while flag ? "Yes" : name does not, because its second branch can hold
    // data.
    static const QRegularExpression literal(QStringLiteral(R"(^(?:[^?]*\?\s*)?"[^"]*"(?:\s*:\s*"[^"]*")?$)"));
    return literal.match(expression.trimmed()).hasMatch();
}

bool isCut(const QString& expression)
{
    // The call must open the expression; a cut part further inside a longer expression does not
    // count.
    return expression.trimmed().startsWith(QStringLiteral("ShownText.cut("));
}

// Reads one QML file and gathers its offences without a full parser: it collects characters into a
// statement, keeps a stack of open braces and stores the few bindings it needs on the object at
// the top. An instance serves one file, with offences() called once, because the stack, the
// statement and the results are kept in members.
class Checker {
public:
    Checker(const QString& path, const QString& shownPath) : m_path(shownPath)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_source = QString::fromUtf8(file.readAll());
        // The rich text editor may set other text formats, and the platform's own controls may
        // import QtQuick.Controls under a name, as they build on the originals.
        m_richAllowed = path.endsWith(QStringLiteral("/RichTextEditor.qml"));
        m_plainControls = path.contains(QStringLiteral("/platform/qml/controls/"));
    }

    QStringList offences()
    {
        // The imports are checked before the body, so their offences come first in the result; the
        // sample test compares the order too.
        checkImports();
        scan();
        return m_offences;
    }

private:
    void offend(int line, const QString& why) { m_offences << QStringLiteral("%1:%2: %3").arg(m_path).arg(line).arg(why); }

    // Controls come from Quelvo.Platform, imported after QtQuick.Controls so
    // that its plain-text controls are the ones a name means.
    void checkImports()
    {
        // The second capture is the " as Name" part. It is empty for a plain import, which brings
        // the controls in under their own names and so takes part in the order check below.
        static const QRegularExpression controls(QStringLiteral(R"(^import\s+QtQuick\.Controls(\.\w+)*(\s+as\s+\w+)?\s*$)"));
        const QStringList lines = m_source.split(QLatin1Char('\n'));
        int lastControls = 0, platform = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            const auto m = controls.match(line);
            if (m.hasMatch()) {
                if (!m.captured(2).isEmpty() && !m_plainControls)
                    offend(i + 1, QStringLiteral("controls imported under a name bypass the plain-text controls"));
                else if (m.captured(2).isEmpty())
                    lastControls = i + 1;
            }
            if (line == QStringLiteral("import Quelvo.Platform"))
                platform = i + 1;
        }
        if (lastControls > 0 && platform < lastControls)
            offend(lastControls, QStringLiteral("import Quelvo.Platform after QtQuick.Controls (plain-text controls)"));
    }

    // The rules that combine several bindings are judged when the object closes, because QML
    // allows them in any order: textFormat may come after the text it applies to.
    void closeScope(const Scope& s)
    {
        if (s.type.isEmpty())
            return;
        static const QStringList richControls = {QStringLiteral("RadioDelegate"), QStringLiteral("SwitchDelegate"),
            QStringLiteral("SwipeDelegate"), QStringLiteral("DelayButton"), QStringLiteral("MenuBarItem"),
            QStringLiteral("GroupBox")};
        if (richControls.contains(s.type))
            offend(s.line, s.type + QStringLiteral(" has no plain-text form in Quelvo.Platform"));
        const bool plain = s.textFormat == QStringLiteral("Text.PlainText");
        // This rule is for Text, QtQuick's own type, whose default format detects markup in the
        // string. Label is left out because the import check makes it the platform's plain-text
        // one.
        if (s.type == QStringLiteral("Text") && s.textLine > 0 && !isLiteral(s.text) && !plain)
            offend(s.textLine, QStringLiteral("Text shows data without textFormat: Text.PlainText"));
        // Any mode with "Fit" in its name makes the layout try font sizes on the whole string, so
        // text of unknown length must be cut first. The offence is put at the fontSizeMode line,
        // not at the text.
        if (s.fitLine > 0 && s.fontSizeMode.contains(QStringLiteral("Fit")) && s.textLine > 0 && !isLiteral(s.text) && !isCut(s.text))
            offend(s.fitLine, QStringLiteral("fitted text that can be long: cut it with ShownText.cut or elide it"));
    }

    // The name is compared whole, dots included, so ToolTip.text does not overwrite the text of
    // the object it is attached to.
    void property(Scope& s, const QString& name, const QString& value, int line)
    {
        if (name == QStringLiteral("text")) {
            s.text = value;
            s.textLine = line;
        } else if (name == QStringLiteral("textFormat")) {
            s.textFormat = value.trimmed();
            static const QRegularExpression plain(QStringLiteral(R"(^(Text|TextEdit|Label)\.PlainText$)"));
            // Reported at once, as a format that is not plain is wrong whatever the other bindings
            // say.
            if (!plain.match(s.textFormat).hasMatch() && !m_richAllowed)
                offend(line, QStringLiteral("rich text is for our own documents only"));
        } else if (name == QStringLiteral("fontSizeMode")) {
            s.fontSizeMode = value;
            s.fitLine = line;
        }
    }

    // The statement gathered since the last brace, semicolon or line end.
    void statementEnds(int line)
    {
        static const QRegularExpression binding(QStringLiteral(R"(^\s*([A-Za-z_][\w.]*)\s*:\s*(.*?)\s*$)"));
        // A statement inside a block of code is dropped: the "text: y" of a JavaScript object
        // literal looks like a binding but sets nothing on the item.
        if (!m_stack.isEmpty() && !m_stack.last().type.isEmpty()) {
            const auto m = binding.match(m_statement);
            if (m.hasMatch())
                property(m_stack.last(), m.captured(1), m.captured(2), line);
        }
        m_statement.clear();
        m_statementLine = line;
    }

    // Decides from the statement gathered so far what the brace opens. A capitalised type name,
    // alone or after a component, a property declaration or "name:", opens an object; otherwise it
    // is a block of code and its scope keeps an empty type.
    void openBrace(int line)
    {
        static const QRegularExpression object(QStringLiteral(
            R"(^\s*(?:component\s+\w+\s*:\s*|(?:(?:readonly|required|default)\s+)*property\s+[\w<>.]+\s+\w+\s*:\s*|[\w.]+\s*:\s*)?([A-Z][\w.]*)\s*$)"));
        static const QRegularExpression binding(QStringLiteral(R"(^\s*([A-Za-z_][\w.]*)\s*:\s*$)"));
        // Inside a block of code no brace can open an object, so all nested braces count as code
        // until that block closes.
        const bool inObject = m_stack.isEmpty() || !m_stack.last().type.isEmpty();
        Scope s;
        if (inObject) {
            if (const auto m = object.match(m_statement); m.hasMatch()) {
                // Keeps the part after the last dot, so M.GroupBox is judged as GroupBox.
                s.type = m.captured(1).section(QLatin1Char('.'), -1);
                s.line = m_statementLine;
            } else if (const auto b = binding.match(m_statement); b.hasMatch() && !m_stack.isEmpty()) {
                // A binding whose value is a block, as in "text: {", is stored as "{". That is
                // neither a literal nor a cut, so it is treated as data. It belongs to the
                // enclosing object, hence the call before the new scope is pushed.
                property(m_stack.last(), b.captured(1), QStringLiteral("{"), m_statementLine);
            }
        }
        // Blocks of code are pushed as well, so that each closing brace takes off its own scope.
        m_stack.append(s);
        m_statement.clear();
        m_statementLine = line;
    }

    void scan()
    {
        const QString& src = m_source;
        int line = 1;
        m_statementLine = 1;
        for (qsizetype i = 0; i < src.size(); ++i) {
            const QChar c = src[i];
            if (c == QLatin1Char('/') && i + 1 < src.size() && src[i + 1] == QLatin1Char('/')) {
                // Stops on the newline and steps back once, so the loop meets that newline next
                // and it still ends the statement and counts the line.
                while (i < src.size() && src[i] != QLatin1Char('\n'))
                    ++i;
                --i;
                continue;
            }
            if (c == QLatin1Char('/') && i + 1 < src.size() && src[i + 1] == QLatin1Char('*')) {
                for (i += 2; i + 1 < src.size() && !(src[i] == QLatin1Char('*') && src[i + 1] == QLatin1Char('/')); ++i)
                    if (src[i] == QLatin1Char('\n'))
                        ++line;
                // Moves onto the closing slash, which the loop's own step then passes.
                ++i;
                continue;
            }
            // A string is taken whole into the statement, so braces, semicolons and "//" inside it
            // do not split the statement or change the stack. A backslash skips the next
            // character, which keeps an escaped quote from ending the string.
            if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
                const qsizetype start = i;
                for (++i; i < src.size() && src[i] != c; ++i) {
                    if (src[i] == QLatin1Char('\\'))
                        ++i;
                    else if (src[i] == QLatin1Char('\n'))
                        ++line;
                }
                m_statement += src.mid(start, i - start + 1);
                continue;
            }
            if (c == QLatin1Char('{')) {
                openBrace(line);
            } else if (c == QLatin1Char('}')) {
                // The last binding before a closing brace often has no semicolon, so it is stored
                // on its object before that object is judged and removed.
                statementEnds(line);
                if (!m_stack.isEmpty())
                    closeScope(m_stack.takeLast());
            } else if (c == QLatin1Char(';') || c == QLatin1Char('\n')) {
                statementEnds(line);
                if (c == QLatin1Char('\n'))
                    m_statementLine = ++line;
            } else {
                // Blanks before a statement do not fix its line; the first visible character does.
                if (m_statement.trimmed().isEmpty())
                    m_statementLine = line;
                m_statement += c;
            }
        }
    }

    QString m_path, m_source, m_statement;
    int m_statementLine = 1;
    bool m_richAllowed = false, m_plainControls = false;
    QList<Scope> m_stack;
    QStringList m_offences;
};

QStringList offencesIn(const QString& root)
{
    QStringList all;
    QDirIterator it(root, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // The order of a directory walk is not defined, so the sort keeps the report the same on every
    // run.
    files.sort();
    for (const QString& f : std::as_const(files))
        all << Checker(f, QDir(root).relativeFilePath(f)).offences();
    return all;
}

} // namespace

class ShownTextRuleTest : public QObject {
    Q_OBJECT

private slots:
    // The checker finds each wrong way (and only those) in a sample.
    void checkerFindsEachWrongWay()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("Sample.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Right and wrong forms stand side by side. Besides the offences listed below, it holds
        // cases that must pass: a choice between two literals, a cut text that is fitted, an
        // attached ToolTip.text and an object literal inside a handler.
        file.write(R"(import QtQuick
import Quelvo.Platform
import QtQuick.Controls
import QtQuick.Controls.Material as M
Item {
    Text { text: "literal" }
    Text { text: patient.name; textFormat: Text.PlainText }
    Text {
        text: patient.name
    }
    Label { text: note; textFormat: Text.RichText }
    Label { text: flag ? "Yes" : "No"; fontSizeMode: Text.HorizontalFit }
    Label { text: ShownText.cut(patient.name); fontSizeMode: Text.HorizontalFit }
    Label { text: patient.name
        fontSizeMode: Text.HorizontalFit }
    Button { ToolTip.text: "Save"; onClicked: { const x = { text: y }; } }
    Button { text: patient.name }
    GroupBox { title: "a" }
}
)");
        file.close();
        const QStringList expected = {
            QStringLiteral("Sample.qml:4: controls imported under a name bypass the plain-text controls"),
            QStringLiteral("Sample.qml:3: import Quelvo.Platform after QtQuick.Controls (plain-text controls)"),
            QStringLiteral("Sample.qml:9: Text shows data without textFormat: Text.PlainText"),
            QStringLiteral("Sample.qml:11: rich text is for our own documents only"),
            QStringLiteral("Sample.qml:15: fitted text that can be long: cut it with ShownText.cut or elide it"),
            QStringLiteral("Sample.qml:18: GroupBox has no plain-text form in Quelvo.Platform"),
        };
        QCOMPARE(offencesIn(dir.path()), expected);
    }

    void everyQmlSourceFollowsTheRule()
    {
        const QString root = QStringLiteral(QUELVO_TEST_FIXTURES "/../../src");
        // Without this check a moved source folder would give an empty walk, no offences and a
        // passing test.
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/platform/qml/controls/Button.qml")));
        const QStringList offences = offencesIn(root);
        QVERIFY2(offences.isEmpty(), qPrintable(QLatin1Char('\n') + offences.join(QLatin1Char('\n'))));
    }
};

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(ShownTextRuleTest)
#include "test_shown_text_rule.moc"
