/*
 * Exercises storage::Container against real files in temporary directories, comparing what reads
 * return from memory with what later lies on disk. Writes change memory first and reach the JSON
 * file through the event loop, flush() or the closing of the container, so the cases differ mainly
 * in which of these they let happen. The container is reached through the result of open(), which
 * has to stay in scope while it is used. Free helpers inspect the file from outside, by bytes,
 * permission bits and inode, so those checks do not lean on the container's own reading.
 */
#include "storage/Container.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using storage::Container;
using json::Json;

namespace {
// A file that cannot be opened and an empty file both give an empty array, so a comparison with
// non-empty bytes also proves that the file exists.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Has to return void, because QVERIFY leaves the function with a plain return. The QFile closes on
// leaving, so the bytes can be read by path once this returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The mask drops the file type bits: a regular file's 0100600 becomes 0600. A failed stat gives 0,
// which matches none of the modes expected below.
mode_t modeBits(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

ino_t inode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot ending in _data
// first to fill the rows of its namesake. Q_OBJECT in a source file is why the .moc include stands
// at the end.
class StorageTest : public QObject {
    Q_OBJECT
private slots:
    void writeIsVisibleAtOnceAndReachesDiskLater();
    void fileIsReplacedWholeAndOwnerOnly();
    void pendingWritesSurviveClosing();
    void writeIfAbsentEraseAndEraseAll();
    void typedReads();
    void badFileIsReportedAndReplacedByEmptyContainer_data();
    void badFileIsReportedAndReplacedByEmptyContainer();
    void unusableDirectoryFailsToOpen();
    void failedWriteIsReportedAndRetried();
};

void StorageTest::writeIsVisibleAtOnceAndReachesDiskLater()
{
    QTemporaryDir dir;
    auto opened = Container::open("zorvBaseStore05", dir.path());
    QVERIFY2(opened, qPrintable(opened.error));
    QVERIFY(opened.problem.isEmpty());
    // Borrowed from the open result, so the reference is good only while `opened` lives.
    Container& c = *opened.container;

    c.write("token", "abc");
    c.write("strokeColor", 0);
    c.write("isAdditionalSearchVisible", true);
    QCOMPARE(c.read("token"), std::optional<Json>("abc"));
    QCOMPARE(c.readWhole("strokeColor"), std::optional<qint64>(0));
    // Nothing has touched the disk yet: the write waits for the event loop.
    QVERIFY(c.hasPendingWrite());
    // True only as long as no event loop has run since the first write; a QTRY macro or a wait
    // placed above would let the file appear.
    QVERIFY(!QFile::exists(c.filePath()));

    // QTRY spins the event loop while it polls, which is what gives the deferred write its turn.
    QTRY_VERIFY(!c.hasPendingWrite());
    QCOMPARE(json::parse(fileBytes(c.filePath())),
             Json::parse(R"({"token":"abc","strokeColor":0,"isAdditionalSearchVisible":true})"));

    // Another container opened on the same file reads the values back, in order.
    auto again = Container::open("zorvBaseStore05", dir.path());
    QVERIFY(again);
    // Keys keep the order in which they were written; sorted by name, isAdditionalSearchVisible
    // would come first.
    QCOMPARE(again.container->keys(), QStringList({"token", "strokeColor", "isAdditionalSearchVisible"}));
}

void StorageTest::fileIsReplacedWholeAndOwnerOnly()
{
    QTemporaryDir dir;
    auto opened = Container::open("zorvikStyleStore05", dir.path());
    QVERIFY(opened);
    Container& c = *opened.container;
    c.write("selectedTheme", 1);
    // flush() writes at once and tells whether it worked, so the file can be inspected on the next
    // lines without an event loop.
    QVERIFY(c.flush());
    const QString path = c.filePath();
    QCOMPARE(modeBits(path), mode_t(0600));

    // A later write goes to a new file renamed over the old one, never in place.
    const ino_t before = inode(path);
    c.write("selectedTheme", 2);
    QVERIFY(c.flush());
    // Writing in place would keep the inode. The old file still holds its number while the new one
    // is created, so the two cannot coincide.
    QVERIFY(inode(path) != before);
    // The replacement is a new file, so the owner-only mode has to be given to it again.
    QCOMPARE(modeBits(path), mode_t(0600));
    // QDir::Hidden makes a leftover temporary file with a leading dot show up here too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"zorvikStyleStore05.json"}));
}

void StorageTest::pendingWritesSurviveClosing()
{
    QTemporaryDir dir;
    {
        auto opened = Container::open("main", dir.path());
        QVERIFY(opened);
        // Neither flush() nor an event loop follows, so the value can reach the disk only when the
        // closing brace destroys the container.
        opened.container->write("token", "t1");
    } // closed before the event loop ran
    auto again = Container::open("main", dir.path());
    QVERIFY(again);
    QCOMPARE(again.container->readText("token"), std::optional<QString>("t1"));
}

void StorageTest::writeIfAbsentEraseAndEraseAll()
{
    QTemporaryDir dir;
    auto opened = Container::open("style", dir.path());
    QVERIFY(opened);
    Container& c = *opened.container;

    // The result tells whether the value was stored: true for a key not there yet, false when an
    // existing value was left alone.
    QVERIFY(c.writeIfAbsent("selectedTheme", 0));
    c.write("isDarkMode", true);
    QVERIFY(!c.writeIfAbsent("selectedTheme", 3));
    QVERIFY(!c.writeIfAbsent("isDarkMode", false));
    QCOMPARE(c.readWhole("selectedTheme"), std::optional<qint64>(0));
    QCOMPARE(c.readBool("isDarkMode"), std::optional<bool>(true));
    // A stored null is a value, not an absence.
    c.write("nothing", nullptr);
    QVERIFY(!c.writeIfAbsent("nothing", 1));

    c.erase("isDarkMode");
    // Erasing a key that was never written is allowed and changes nothing.
    c.erase("neverThere");
    QVERIFY(!c.contains("isDarkMode"));
    QVERIFY(c.writeIfAbsent("isDarkMode", false));
    QTRY_VERIFY(!c.hasPendingWrite());
    QCOMPARE(json::parse(fileBytes(c.filePath())),
             Json::parse(R"({"selectedTheme":0,"nothing":null,"isDarkMode":false})"));

    c.eraseAll();
    QVERIFY(c.keys().isEmpty());
    QVERIFY(!c.read("selectedTheme"));
    QTRY_VERIFY(!c.hasPendingWrite());
    // Erasing everything leaves a file with an empty object; the file itself is not removed.
    QCOMPARE(fileBytes(c.filePath()), QByteArray("{}"));
}

void StorageTest::typedReads()
{
    QTemporaryDir dir;
    auto opened = Container::open("typed", dir.path());
    QVERIFY(opened);
    Container& c = *opened.container;
    c.write("whole", 3);
    c.write("real", 3.0);
    c.write("text", "3");
    c.write("flag", false);
    c.write("list", Json::array({1, 2}));

    QCOMPARE(c.readWhole("whole"), std::optional<qint64>(3));
    QCOMPARE(c.readWhole("real"), std::nullopt); // 3.0 is not a whole number
    // A whole number widens to a real, but a real does not narrow to a whole number, even when its
    // fraction is zero.
    QCOMPARE(c.readReal("whole"), std::optional<double>(3.0));
    QCOMPARE(c.readText("whole"), std::nullopt);
    QCOMPARE(c.readText("text"), std::optional<QString>("3"));
    // A stored false comes back as a filled optional; an absent key or a value of another type
    // gives an empty one.
    QCOMPARE(c.readBool("flag"), std::optional<bool>(false));
    QCOMPARE(c.readBool("text"), std::nullopt);
    QCOMPARE(c.readBool("absent"), std::nullopt);
    QCOMPARE(c.read("list"), std::optional<Json>(Json::array({1, 2})));

    // 3.0 stays a real across the disk.
    QVERIFY(c.flush());
    // Looks at the raw text, because parsed numbers compare equal whether they were written as 3
    // or 3.0.
    QVERIFY(fileBytes(c.filePath()).contains("\"real\":3.0"));
}

// The rows cover text that does not parse, valid JSON whose top level is not an object, and a path
// that cannot be read as a file.
void StorageTest::badFileIsReportedAndReplacedByEmptyContainer_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("asDirectory");
    QTest::newRow("not JSON") << QByteArray("{\"token\": \"abc\"") << false;
    QTest::newRow("JSON list") << QByteArray("[1,2,3]") << false;
    QTest::newRow("JSON text") << QByteArray("\"hello\"") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage", 11) << false;
    // Reading a directory as a file fails for root as well, which removing read permission would
    // not ensure.
    QTest::newRow("unreadable (a directory in the way)") << QByteArray() << true;
}

void StorageTest::badFileIsReportedAndReplacedByEmptyContainer()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, asDirectory);
    QTemporaryDir dir;
    const QString path = dir.filePath("zorvBaseStore05.json");
    if (asDirectory)
        QVERIFY(QDir().mkdir(path));
    else
        writeFile(path, content);

    // Has to be set before open(), which logs the warning. Qt Test also fails the case if the
    // announced message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("container zorvBaseStore05 :.*starts empty"));
    auto opened = Container::open("zorvBaseStore05", dir.path());
    // A bad file is no failure to open: `error` belongs to a failed open, while `problem`
    // describes what was wrong with a file that was set aside.
    QVERIFY2(opened, qPrintable(opened.error));
    QVERIFY(!opened.problem.isEmpty());
    QVERIFY(opened.container->keys().isEmpty());

    // The bad file is kept aside, untouched; the container works as new.
    QVERIFY(QFileInfo::exists(path + ".bad"));
    if (!asDirectory)
        QCOMPARE(fileBytes(path + ".bad"), content);
    opened.container->write("token", "fresh");
    QVERIFY(opened.container->flush());
    // The new content goes to the usual path, which moving the bad file aside has freed.
    QCOMPARE(fileBytes(path), QByteArray(R"({"token":"fresh"})"));
}

void StorageTest::unusableDirectoryFailsToOpen()
{
    QTemporaryDir dir;
    // A file where the directory should be: it can be neither made nor written.
    const QString blocked = dir.filePath("blocked");
    writeFile(blocked, "x");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open container zorvBaseStore05"));
    // The path runs through a regular file, so creating the directory fails whatever rights the
    // user has.
    auto opened = Container::open("zorvBaseStore05", blocked + "/store");
    QVERIFY(!opened);
    QVERIFY(opened.error.contains("cannot create the data directory"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("invalid container name"));
    // The name becomes part of the file name, so one with a path separator could lead out of the
    // directory.
    QVERIFY(!Container::open("../escape", dir.path()));

    // A missing directory is made, for its owner only.
    auto made = Container::open("zorvBaseStore05", dir.filePath("a/b"));
    QVERIFY2(made, qPrintable(made.error));
    QCOMPARE(modeBits(dir.filePath("a/b")), mode_t(0700));
}

void StorageTest::failedWriteIsReportedAndRetried()
{
    QTemporaryDir dir;
    auto opened = Container::open("main", dir.path());
    QVERIFY(opened);
    Container& c = *opened.container;
    // Connected before the first write, so that the first failure is counted.
    QSignalSpy failed(&c, &Container::writeFailed);
    // A directory where the file belongs makes every write fail.
    QVERIFY(QDir().mkdir(c.filePath()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write .*main.json"));
    c.write("token", "t");
    QTRY_COMPARE(failed.size(), 1);
    // The write stays pending after a failure, which is what lets the later flush() try it again.
    QVERIFY(c.hasPendingWrite());
    QVERIFY(!c.lastWriteError().isEmpty());
    QCOMPARE(c.readText("token"), std::optional<QString>("t")); // memory keeps it

    QVERIFY(QDir().rmdir(c.filePath()));
    // No new write() comes before this; the value kept in memory is enough for the retry, and
    // success clears the last error.
    QVERIFY(c.flush());
    QVERIFY(c.lastWriteError().isEmpty());
    QCOMPARE(fileBytes(c.filePath()), QByteArray(R"({"token":"t"})"));
}

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(StorageTest)
#include "tst_storage.moc"
