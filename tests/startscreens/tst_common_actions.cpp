// The shared actions behind screens, against the stand-in service: the
// change-password sheet and its request, the spreadsheet export with its
// busy flag and toasts, the PDF the service renders, and the type-ahead
// suggestions.
#include "ScreenDriver.h"
#include "StandInService.h"
#include "TaskRunner.h"
#include "TestData.h"

#include "crash/CrashReporter.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Answer = StandInService::Answer;
using json::Json;
using testsupport::runTask;

// Makes Json known to the meta-type system, so the _data tables can carry an answer body as a
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(json::Json)

namespace {

const QString apiPrefix = QStringLiteral("/zorvikHubPro/_api/");

QString api(const char* path)
{
    return apiPrefix + QString::fromLatin1(path);
}

// A body as the client writes it: compact, keys in the given order.
QString text(const Json& body)
{
    return QString::fromStdString(body.dump());
}

// Nothing here clears the reports between tests, so a test takes this count before its call and
// compares against it afterwards.
int reportCount()
{
    return int(crash::reporter().lastReports().size());
}

// The hint of the newest crash report, as JSON text.
std::string lastHint()
{
    // last() needs a non-empty list, so callers first check that the count has grown. The report
    // is kept in a local because the hint pointer below points into it.
    const Json report = crash::reporter().lastReports().last();
    const Json* hint = json::member(report, "hint");
    // A hint of any shape is dumped to text that can be searched with find(). A missing hint gives
    // an empty string, so the search fails instead of a null pointer being read.
    return hint ? hint->dump() : std::string();
}

} // namespace

// One service, one storage folder and one running app host serve all the tests, and init() puts
// them back to a known state before each. A test sets the service's answer, then either works the
// sheet through the driver or runs a commonUtils task to its end with runTask. It then checks what
// came out: toasts, requests, the shared state and crash reports.
class TstCommonActions : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    QTemporaryDir storage;
    StandInService service;
    std::unique_ptr<ScreenDriver> d;
    // Filled in by the setup callback while the driver is being built, and not deleted here.
    GlobalStateController* state = nullptr;

    // Read afresh on each call, so the QTRY_ macros can poll it until a toast turns up.
    QStringList toasts() const { return d->host().toasts().texts(); }
    QObject* sheet() const { return d->object(QStringLiteral("changePasswordSheet")); }
    // A sheet that cannot be found counts as closed.
    bool sheetOpen() const { return sheet() && sheet()->property("opened").toBool(); }
    void openSheet()
    {
        QMetaObject::invokeMethod(sheet(), "open");
        QTRY_VERIFY(sheetOpen());
        d->settle();
    }
    QString field() const
    {
        // The marker keeps a missing field apart from an empty one; otherwise the empty check in
        // reopeningStartsEmpty would pass with no field at all.
        QQuickItem* f = d->item(QStringLiteral("resetPasswordNew"));
        return f ? f->property("text").toString() : QStringLiteral("<no field>");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid() && storage.isValid());
        // Exports land in Downloads under the home folder, so the tests write into a temporary
        // one. The two variables cleared next could still point elsewhere on a developer's
        // machine.
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOWNLOAD_DIR");
        QString error;
        QVERIFY2(StorageHelper::open(storage.path(), &error), qPrintable(error));
        QVERIFY(service.start());
        AppSettings settings = AppSettings::fromBuild();
        // The service has to be started before its address is read, and the override has to be in
        // place before the driver starts the app.
        settings.serviceHost = service.baseUrl().toString();
        AppSettings::override(settings);
        d = std::make_unique<ScreenDriver>(
            [this](AppHost& host) {
                const QString platform = QStringLiteral("Quelvo.Platform");
                const QString page = QStringLiteral("PlaceholderView");
                // Only /password shows a real test view. The other two routes exist so that a
                // redirect to them lands on a plain page.
                host.router().setRoutes({
                    Route(QStringLiteral("/splash")).view(platform, page),
                    Route(QStringLiteral("/network-issue")).view(platform, page),
                    Route(QStringLiteral("/password")).view(QUrl(QStringLiteral("qrc:/test/PasswordSheetView.qml"))),
                });
                host.router().setFallback(QStringLiteral("/splash"));
                state = GlobalStateController::registerIn(host.locator());
            },
            QStringLiteral("/password"));
        QVERIFY(d->isRunning() && state);
    }

    void cleanupTestCase()
    {
        // This also runs when initTestCase stopped early, before the driver was built. The driver
        // goes first, while the storage and settings it was started with are still in place.
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        StorageHelper::close();
        AppSettings::reset();
    }

    void init()
    {
        // Tests that expect no request, or exactly one, count on starting from a reset service.
        service.reset();
        d->open(QStringLiteral("/password"));
        d->host().toasts().closeAll();
        // The issue time is now, in seconds, so every test starts with a newly issued token.
        Json claims{{"_id", "staff-7"}, {"newDbName", "clinic_db"}, {"isV2", true},
            {"iat", QDateTime::currentSecsSinceEpoch()}};
        StorageHelper::write(QStringLiteral("token"), testsupport::makeToken(claims).toStdString());
        commonUtils::prepareBaseUrls();
        // A test that broke off midway could leave the flag raised, and the export tests expect to
        // see it go up from false.
        state->setIsSaving(false);
    }

    // ---- change password ----

    void aShortPasswordSendsNothing()
    {
        openSheet();
        QCOMPARE(d->item("changePasswordTitle")->property("text").toString(), QStringLiteral("Change Password"));
        QCOMPARE(d->item("resetPasswordNew")->property("placeholderText").toString(), QStringLiteral("******"));
        // Five characters, one short of the minimum.
        QVERIFY(d->type(QStringLiteral("resetPasswordNew"), QStringLiteral("abcde")));
        // Typing reaches the shared state as well as the field.
        QCOMPARE(state->newPassword(), QStringLiteral("abcde"));
        QVERIFY(d->item("resetPasswordNewError")); // checked as the user types
        QVERIFY(d->click(QStringLiteral("changePasswordUpdate")));
        QTRY_VERIFY(toasts().contains(QStringLiteral("Password must be at least 6 characters")));
        d->settle();
        QVERIFY(service.requests().isEmpty());
        QVERIFY(sheetOpen());
        // A sixth character clears the field's own message.
        QVERIFY(d->type(QStringLiteral("resetPasswordNew"), QStringLiteral("f")));
        // Typing adds to the text already there, so the field now holds "abcdef", exactly six
        // characters.
        QVERIFY(!d->item("resetPasswordNewError"));
    }

    void aChangeGoesThroughOnceAndClosesTheSheet()
    {
        // The 300 ms delay keeps the first request open while the second click arrives. With an
        // instant answer the sheet could already be closing, and the double press would prove
        // nothing.
        service.answer("POST", api("auth/changePassword"),
            Answer::json(Json{{"message", "Staff Password Updated"}, {"data", Json::object()}})
                .after(std::chrono::milliseconds(300)));
        openSheet();
        QVERIFY(d->type(QStringLiteral("resetPasswordNew"), QStringLiteral("n3w-Secret")));
        // A second press while the first is under way sends nothing more.
        QVERIFY(d->click(QStringLiteral("changePasswordUpdate")));
        QVERIFY(d->click(QStringLiteral("changePasswordUpdate")));
        QTRY_VERIFY(toasts().contains(QStringLiteral("Password Changed Successfully")));
        QTRY_VERIFY(!sheetOpen());
        const auto requests = service.requests(api("auth/changePassword"));
        QCOMPARE(requests.size(), 1);
        // Bodies are compared as text, so the order of the keys counts as well as their values,
        // and so does the trailing space in "Staff ".
        QCOMPARE(requests.first().bodyText(),
            text(Json{{"useModel", "AdminStaff"}, {"useForPassword", "staffPassword"}, {"useNewPassword", "n3w-Secret"},
                {"skipMiddleWare", true}, {"useMessage", "Staff "}}));
        // A missing header becomes an empty string and fails the check, rather than an empty
        // optional being read.
        QVERIFY(requests.first().header("authorization").value_or("").startsWith("Bearer "));
    }

    void aRefusedChangeKeepsTheSheetOpen()
    {
        // The service's message carries an error name in front; the toast is expected to show only
        // "Password reused".
        service.answer("POST", api("auth/changePassword"),
            Answer::json(Json{{"message", "NotAcceptableError: Password reused"}}, 406));
        openSheet();
        QVERIFY(d->type(QStringLiteral("resetPasswordNew"), QStringLiteral("reused-pass")));
        QVERIFY(d->click(QStringLiteral("changePasswordUpdate")));
        QTRY_VERIFY(toasts().contains(QStringLiteral("Failed to change password")));
        QVERIFY(toasts().contains(QStringLiteral("Password reused"))); // the client's own, first
        QVERIFY(!toasts().contains(QStringLiteral("Password Changed Successfully")));
        // Gives a sheet that closes by mistake time to do so before the check.
        d->settle();
        QVERIFY(sheetOpen());
        QCOMPARE(field(), QStringLiteral("reused-pass"));
    }

    void reopeningStartsEmpty()
    {
        openSheet();
        QVERIFY(d->type(QStringLiteral("resetPasswordNew"), QStringLiteral("half-typed")));
        QVERIFY(d->click(QStringLiteral("changePasswordCancel")));
        QTRY_VERIFY(!sheetOpen());
        // Cancelling leaves the typed text in the shared state; it is the next opening that clears
        // both the state and the field.
        QCOMPARE(state->newPassword(), QStringLiteral("half-typed"));
        openSheet();
        QCOMPARE(field(), QString());
        QCOMPARE(state->newPassword(), QString());
        QVERIFY(!d->item("resetPasswordNewError"));
        QVERIFY(service.requests().isEmpty());
        // Leaves the sheet closed for the test that follows.
        QVERIFY(d->click(QStringLiteral("changePasswordCancel")));
        QTRY_VERIFY(!sheetOpen());
    }

    // ---- spreadsheet export ----

    void saveXlsxShowsWhereTheFileWent()
    {
        QObject scope;
        QList<bool> flags;
        // The connection ends with scope, so a flag change in a later test cannot write to this
        // test's list. The list must read exactly true, false: raised once, lowered once.
        connect(state, &GlobalStateController::isSavingChanged, &scope, [&] { flags << state->isSaving(); });
        const auto done = runTask(commonUtils::saveXlsx({{"Patient", "Amount"}, {"Asha Verma", 1250.5}}, "Payments"));
        QVERIFY(done.finished && !done.failed());
        QCOMPARE(flags, (QList<bool>{true, false}));
        QTRY_COMPARE(toasts().size(), 1);
        const QString toast = toasts().first();
        QVERIFY2(toast.startsWith(QStringLiteral("File Saved: ")), qPrintable(toast));
        // The path is taken from the toast itself, so this proves that the place shown to the user
        // is where the file really is.
        const QFileInfo file(toast.mid(QStringLiteral("File Saved: ").size()));
        QVERIFY2(file.exists() && file.size() > 0, qPrintable(file.filePath()));
        QVERIFY(file.fileName().startsWith(QStringLiteral("Payments_")));
        QVERIFY(file.fileName().endsWith(QStringLiteral(".xlsx")));
        QCOMPARE(file.absolutePath(), QDir(home.path()).absoluteFilePath(QStringLiteral("Downloads")));
    }

    void aFailedExportIsReportedAndLowersTheFlag()
    {
        QObject scope;
        QList<bool> flags;
        connect(state, &GlobalStateController::isSavingChanged, &scope, [&] { flags << state->isSaving(); });
        const int reports = reportCount();
        // A text longer than a cell can hold.
        const auto done = runTask(commonUtils::saveXlsx({{"ok"}, {QString(40000, u'a')}}, "TooLong"));
        // The failure stays inside saveXlsx: the task ends normally, and the user learns of it
        // from the toast.
        QVERIFY(done.finished && !done.failed());
        QCOMPARE(flags, (QList<bool>{true, false}));
        QTRY_COMPARE(toasts(), QStringList{"Failed to save file"});
        QCOMPARE(reportCount(), reports + 1);
        QVERIFY(lastHint().find("Error saving spreadsheet") != std::string::npos);
        const QDir downloads(QDir(home.path()).absoluteFilePath(QStringLiteral("Downloads")));
        // No partly written file may stay behind under the export's name.
        QVERIFY(downloads.entryList({QStringLiteral("TooLong*")}, QDir::Files).isEmpty());
    }

    // ---- rendered PDFs ----

    void getPdfBufferSendsTheDocumentInOrder()
    {
        service.answer("POST", api("share/getPdf"),
            Answer::json(Json{{"message", "Pdf"},
                {"data", {{"pdfServerBuffer", {{"type", "Buffer"}, {"data", {37, 80, 68, 70, 45}}}}}}}));
        const auto pdf = runTask(commonUtils::getPdfBuffer(
            "TRANSACTION", "665f1a2b3c4d5e6f70819203", Json(1250.5), "665f00aa11bb22cc33dd44ee", true, "asha@example.com"));
        QVERIFY2(pdf.finished && !pdf.failed(), qPrintable(pdf.errorText));
        QCOMPARE(pdf.value->type, QStringLiteral("Buffer"));
        QCOMPARE(pdf.value->data, (QList<qint64>{37, 80, 68, 70, 45}));
        const auto request = service.lastRequest(api("share/getPdf"));
        QVERIFY(request);
        // The call gives the balance before the patient, but the body has patientId before
        // nowBalance.
        QCOMPARE(request->bodyText(),
            text(Json{{"entity", "TRANSACTION"}, {"entityId", "665f1a2b3c4d5e6f70819203"},
                {"patientId", "665f00aa11bb22cc33dd44ee"}, {"nowBalance", 1250.5}, {"sendEmail", true},
                {"useThisEmail", "asha@example.com"}}));
        QVERIFY(request->header("authorization"));

        // The defaults, and a whole balance stays whole.
        const auto slip = runTask(commonUtils::getPdfBuffer("MEDICINE_SLIP", "v-1", Json(0), "p-1"));
        QVERIFY(slip.finished && !slip.failed());
        // The two arguments left out arrive as false and an empty string, and Json(0) is written
        // as 0, not 0.0.
        QCOMPARE(service.lastRequest(api("share/getPdf"))->bodyText(),
            text(Json{{"entity", "MEDICINE_SLIP"}, {"entityId", "v-1"}, {"patientId", "p-1"}, {"nowBalance", 0},
                {"sendEmail", false}, {"useThisEmail", ""}}));
    }

    // One row is refused by status. The other two come with status 200 but an unusable body: one
    // lacks pdfServerBuffer, the other has a string where the list of numbers belongs.
    void getPdfBufferFailuresAreReportedAndPassedOn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::newRow("refused") << 406 << Json{{"message", "NotAcceptableError: No such slip"}};
        QTest::newRow("no PDF in the answer") << 200 << Json{{"message", "Pdf"}, {"data", {{"pdf", nullptr}}}};
        QTest::newRow("bytes that are not bytes")
            << 200 << Json{{"message", "Pdf"}, {"data", {{"pdfServerBuffer", {{"type", "Buffer"}, {"data", "JVBERi0="}}}}}};
    }

    void getPdfBufferFailuresAreReportedAndPassedOn()
    {
        QFETCH(int, status);
        QFETCH(Json, answer);
        service.answer("POST", api("share/getPdf"), Answer::json(answer, status));
        const int reports = reportCount();
        const auto pdf = runTask(commonUtils::getPdfBuffer("PAYMENT_SLIP", "v-2", Json(0), "p-2"));
        QVERIFY(pdf.finished);
        // Unlike the spreadsheet export, the error also reaches the caller, who has no PDF to go
        // on with.
        QVERIFY(pdf.failed());
        // Any growth will do, since a failure may be reported more than once on its way; the
        // newest report must carry this hint.
        QVERIFY(reportCount() > reports);
        QVERIFY2(lastHint().find("Error fetching PDF buffer") != std::string::npos, lastHint().c_str());
    }

    // ---- type-ahead ----

    void typeAheadSuggestionsInTheAnswersOrder()
    {
        Json docs = Json::array();
        docs.push_back(Json{{"value", "Teacher"}, {"type", "OCCUPATION"}});
        docs.push_back(Json{{"value", "tea seller"}});
        docs.push_back(Json{{"value", 42}});
        docs.push_back(Json{{"type", "OCCUPATION"}}); // no value: nothing to suggest
        Json answer{{"message", "Type Data"}, {"data", Json::object()}};
        answer["data"]["docs"] = docs;
        service.answer("POST", api("general/typeData"), Answer::json(answer));
        // The filter lowercases the typed text and escapes the dot, so "TEA." is sent as the
        // pattern tea\. with the ignore-case option.
        const auto list = runTask(commonUtils::searchTypeaHead(commonUtils::typeAheadFilter("OCCUPATION", "TEA.")));
        QVERIFY(list.finished && !list.failed());
        // Four docs give three suggestions, with the number 42 turned into text. "Teacher" does
        // not match the pattern yet is kept: matching is left to the service, and its answer is
        // not filtered again.
        QCOMPARE(*list.value, (QStringList{"Teacher", "tea seller", "42"}));
        QCOMPARE(service.lastRequest(api("general/typeData"))->bodyText(),
            text(Json{{"useWhere", {{"type", "OCCUPATION"}, {"value", {{"$regex", "tea\\."}, {"$options", "i"}}}}},
                {"useMessage", "Type Data"}}));
    }

    // A refusal shows the service's message as a toast; a 200 answer with unusable data shows
    // nothing.
    void typeAheadFailuresGiveNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QStringList>("expectedToasts");
        QTest::newRow("refused") << 406 << Json{{"message", "NotAcceptableError: Not allowed"}}
                                 << QStringList{"Not allowed"};
        QTest::newRow("docs not a list") << 200 << Json{{"message", "Type Data"}, {"data", {{"docs", Json::object()}}}}
                                         << QStringList{};
        QTest::newRow("no data") << 200 << Json{{"message", "Type Data"}} << QStringList{};
    }

    void typeAheadFailuresGiveNothing()
    {
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QStringList, expectedToasts);
        service.answer("POST", api("general/typeData"), Answer::json(answer, status));
        const auto list = runTask(commonUtils::searchTypeaHead(commonUtils::typeAheadFilter("OCCUPATION", "tea")));
        // Here a failure is not passed on: the task ends normally with an empty list, so the field
        // simply has nothing to suggest.
        QVERIFY(list.finished && !list.failed());
        QVERIFY(list.value->isEmpty());
        // Lets a late toast appear first, or the comparison with an empty list could pass too
        // early.
        d->settle();
        QCOMPARE(toasts(), expectedToasts); // nothing of its own
    }
};

#include "TestMain.h"
// The class is declared in a .cpp file, so the moc output has to be included here, after the
// declaration.
QUELVO_TEST_MAIN(TstCommonActions)
#include "tst_common_actions.moc"
