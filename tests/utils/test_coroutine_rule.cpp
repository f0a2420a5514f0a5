// g++ 12 destroys a lambda made inside a co_await expression twice: one that
// holds copies (a string, a list, a shared pointer) then frees them twice and
// damages the heap far from the cause. The check goes over every C++ source of
// the program and fails with one "file:line: why" line per lambda of a co_await
// expression that holds more than `this` and references; such a lambda is
// named before the co_await.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The source with comments and string literals blanked, lines kept.
QString codeOnly(const QString& source)
{
    QString out = source;
    enum { Code, Line, Block, String, Char } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case Code:
            // A raw string: R"delimiter( ... )delimiter", quotes and all.
            if (c == u'R' && next == u'"' && (i == 0 || !(out[i - 1].isLetterOrNumber() || out[i - 1] == u'_'))) {
                const qsizetype open = out.indexOf(u'(', i + 2);
                const QString close = open < 0 ? QString() : u')' + out.mid(i + 2, open - i - 2) + u'"';
                const qsizetype end = open < 0 ? -1 : out.indexOf(close, open);
                const qsizetype last = end < 0 ? out.size() : end + close.size();
                for (; i < last; ++i)
                    if (out[i] != u'\n')
                        out[i] = u' ';
                --i;
                continue;
            }
            if (c == u'/' && next == u'/')
                state = Line;
            else if (c == u'/' && next == u'*')
                state = Block;
            else if (c == u'"')
                state = String;
            else if (c == u'\'')
                state = Char;
            else
                continue;
            break;
        case Line:
            if (c == u'\n')
                state = Code;
            break;
        case Block:
            if (c == u'*' && next == u'/') {
                out[i] = out[i + 1] = u' ';
                ++i;
                state = Code;
                continue;
            }
            break;
        case String:
        case Char:
            if (c == u'\\') {
                out[i] = u' ';
                if (i + 1 < out.size() && out[i + 1] != u'\n')
                    out[++i] = u' ';
                continue;
            }
            if (c == (state == String ? u'"' : u'\'')) {
                state = Code;
                continue;
            }
            break;
        }
        if (c != u'\n')
            out[i] = u' ';
    }
    return out;
}

// A capture list that holds only `this` and references.
bool holdsNoCopies(const QString& captures)
{
    for (QString item : captures.split(u',')) {
        item = item.trimmed();
        if (!item.isEmpty() && item != QStringLiteral("this") && !item.startsWith(u'&'))
            return false;
    }
    return true;
}

QStringList offencesIn(const QString& path, const QString& shownPath)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {shownPath + QStringLiteral(": cannot be read")};
    const QString code = codeOnly(QString::fromUtf8(file.readAll()));
    // A capture list: "[...]" not after a name, a call or a subscript, then
    // parameters, "mutable", "->" or the body.
    static const QRegularExpression lambda(QStringLiteral(R"((?<![\w\)\]\s])\s*\[([^\[\]]*)\]\s*(?:\(|\{|mutable|->))"));
    static const QRegularExpression await(QStringLiteral(R"(\bco_await\b)"));
    QStringList offences;
    for (auto m = await.globalMatch(code); m.hasNext();) {
        const qsizetype start = m.next().capturedEnd();
        // The expression ends at the first ";" outside brackets (a lambda's
        // body holds its own).
        qsizetype end = start;
        for (int depth = 0; end < code.size(); ++end) {
            const QChar c = code[end];
            if (c == u'(' || c == u'{' || c == u'[')
                ++depth;
            else if (c == u')' || c == u'}' || c == u']')
                --depth;
            else if (c == u';' && depth <= 0)
                break;
            if (depth < 0)
                break;
        }
        const QString expression = code.mid(start, end - start);
        for (auto l = lambda.globalMatch(expression); l.hasNext();) {
            const auto found = l.next();
            if (holdsNoCopies(found.captured(1)))
                continue;
            const int line = int(code.left(start + found.capturedStart(1)).count(u'\n')) + 1;
            offences << QStringLiteral("%1:%2: a lambda holding copies made inside a co_await expression: name it first")
                            .arg(shownPath)
                            .arg(line);
        }
    }
    return offences;
}

QStringList offencesUnder(const QString& root)
{
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    QStringList all;
    for (const QString& f : std::as_const(files))
        all << offencesIn(f, QDir(root).relativeFilePath(f));
    return all;
}

} // namespace

class CoroutineRuleTest : public QObject {
    Q_OBJECT

private slots:
    // The checker finds each lambda that holds copies (and only those) in a sample.
    void checkerFindsLambdasHoldingCopies()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("sample.cpp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "QCoro::Task<> f(QString name, QList<int> rows)\n"
            "{\n"
            "    co_await ask(this, [this] { emit changed(); });\n"
            "    co_await ask([&rows, this](int i) { return rows[i]; }, values[2]);\n"
            "    co_await ask([name] { return name; });\n"
            "    auto named = offThread([rows] { return rows.size(); });\n"
            "    int n = co_await named;\n"
            "    co_await ask(// \"[x] {\" in a comment\n"
            "        [=]() mutable -> int { return rows.size(); }, \"[y] {\");\n"
            "    co_await ask(this,\n"
            "        [text = name.trimmed()] { return text; });\n"
            "    const QByteArray qml = R\"qml(Item { text: \"it's\" } [z] {)qml\";\n"
            "    co_await ask([qml] { return qml; });\n"
            "}\n");
        file.close();
        const QStringList expected = {
            QStringLiteral("sample.cpp:5: a lambda holding copies made inside a co_await expression: name it first"),
            QStringLiteral("sample.cpp:9: a lambda holding copies made inside a co_await expression: name it first"),
            QStringLiteral("sample.cpp:11: a lambda holding copies made inside a co_await expression: name it first"),
            QStringLiteral("sample.cpp:13: a lambda holding copies made inside a co_await expression: name it first"),
        };
        QCOMPARE(offencesUnder(dir.path()), expected);
    }

    // The program's sources, its tests' and its benchmarks'.
    void everySourceFollowsTheRule()
    {
        const QString root = QStringLiteral(QUELVO_TEST_FIXTURES "/../..");
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/src/platform/framework/OffThread.h")));
        QStringList offences;
        for (const char* tree : {"src", "tests", "bench"})
            offences << offencesUnder(root + u'/' + QLatin1String(tree));
        QVERIFY2(offences.isEmpty(), qPrintable(QLatin1Char('\n') + offences.join(QLatin1Char('\n'))));
    }
};

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(CoroutineRuleTest)
#include "test_coroutine_rule.moc"
