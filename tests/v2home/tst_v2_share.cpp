// The PDF share screen on the real program with a small PDF from the
// stand-in service: the request, the preview's pages, the file name, the
// e-mail dialog and its request, the title tap, the way back, and a failed
// request that shows the failure with the back arrow.
#include "SampleClinic.h"
#include "ToastMoment.h"
#include "V2Screens.h"
#include "framework/ToastCenter.h"

#include "dynamicFiles/share/ShareController.h"
#include "pdf/PdfFile.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace v2screens;

namespace {

// Serves as the list to start from, as the base of the share page's path (this plus "/share"), and
// as the way back named in "callBack".
const QString printsRoute = QStringLiteral("/v2-dashboard/all-prints");

// Built anew on each call. The tests script one call's bytes and compare them with another's, so
// samplePdf() has to give identical bytes for identical lines.
QByteArray twoLinePdf()
{
    return SampleClinic::samplePdf({QStringLiteral("Sanjeevani Homoeo Clinic - Medicine Slip"),
        QStringLiteral("Bryonia 30 - 4 pills, thrice a day")});
}

// The tab travels inside the "callBack" query and comes back as a route argument. "useEmail" only
// fills the dialog's address at first: the document request goes out with an empty "useThisEmail".
QVariantMap slipArguments()
{
    return {{"callBack", printsRoute + "?tab=0"}, {"entity", "MEDICINE_SLIP"}, {"entityId", "65f1b2c3d4e5f60718293a41"},
        {"patientId", "65f1b2c3d4e5f60718293b07"}, {"nowBalance", 0}, {"useEmail", "harpreet.gill@example.in"}};
}

} // namespace

// The tests share one Session. Those that need the program call s.start() themselves, and
// cleanup() stops it. Answers scripted for a path are used up one per request in the order given,
// so each script has to be queued before the request it serves.
class TstV2Share : public QObject {
    Q_OBJECT
    Session s;

    // Null until the share page has its controller, so waits test it first. It is looked up on
    // each call, and no pointer is kept across a change of page.
    ShareController* page() { return s.d->host().locator().find<ShareController>(); }
    // Goes through the list first, as a user would. It returns once the controller exists, which
    // may be before the document has arrived, so callers wait for isLoading(), loadFailed() or the
    // pages themselves.
    void openShare(const QString& list, const QVariantMap& arguments)
    {
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(list);
        QVERIFY(s.reach(list));
        s.d->go(list + QStringLiteral("/share"), arguments);
        QVERIFY(s.d->waitFor([&] { return page() != nullptr; }));
    }
    // Gives -1 when there is no preview item, as distinct from 0 for a preview without pages.
    // Waits for "== 1" or "> 0" go on in both cases.
    int shownPages()
    {
        QQuickItem* preview = s.d->item(QStringLiteral("sharePreview"));
        return preview ? preview->property("pageCount").toInt() : -1;
    }

private slots:
    // Qt Test runs this after each test, so a warning collected by the session fails a test whose
    // own checks passed.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // The number of "share/getPdf" bodies tracks the steps: 1 after opening, still 1 after Escape
    // and after the invalid address, 2 after the e-mail, 3 after the title tap.
    void previewEmailReloadAndBack()
    {
        QVERIFY(s.start());
        // The document, the e-mail's answer (with another document, not
        // shown) and the reload's, the last two taking a moment.
        s.script(QStringLiteral("share/getPdf"), Answer::json(SampleClinic::pdfAnswer(twoLinePdf(), "PDF Generated")));
        // The delay leaves time to see isLoading() true right after the send. The document differs
        // from the first one, so the later check of generatePdf() would notice if the e-mail's
        // answer replaced it.
        s.script(QStringLiteral("share/getPdf"),
            Answer::json(SampleClinic::pdfAnswer(SampleClinic::samplePdf({QStringLiteral("other")}), "Email sent"))
                .after(std::chrono::milliseconds(1000)));
        s.script(QStringLiteral("share/getPdf"),
            Answer::json(SampleClinic::pdfAnswer(twoLinePdf(), "PDF Generated")).after(std::chrono::milliseconds(1000)));
        openShare(printsRoute, slipArguments());
        QVERIFY(s.d->waitFor([&] { return !page()->isLoading(); }));
        QVERIFY(!page()->loadFailed());
        // The name is the entity, an underscore, the entity's id and ".pdf".
        QCOMPARE(page()->fileName(), QStringLiteral("MEDICINE_SLIP_65f1b2c3d4e5f60718293a41.pdf"));
        QCOMPARE(page()->generatePdf(), twoLinePdf());
        // Compared as text, so the order of the keys counts as well as their values. "callBack"
        // and "useEmail" must not appear in it.
        QCOMPARE(json::write(s.bodies(QStringLiteral("share/getPdf")).first()),
            std::string(R"({"entity":"MEDICINE_SLIP","entityId":"65f1b2c3d4e5f60718293a41","patientId":"65f1b2c3d4e5f60718293b07",)"
                        R"("nowBalance":0,"sendEmail":false,"useThisEmail":""})"));
        // The preview may get its pages later than the controller gets its bytes, hence a wait of
        // its own.
        QVERIFY(s.d->waitFor([&] { return shownPages() == 1; }));
        QCOMPARE(s.d->item(QStringLiteral("pdfFileName"))->property("text").toString(), page()->fileName());
        QCOMPARE(s.d->item(QStringLiteral("shareTitle"))->property("text").toString(), QStringLiteral("Print & Share"));

        // Escape, like "Cancel", sends nothing and leaves the preview.
        QVERIFY(s.d->click(QStringLiteral("shareEmailButton")));
        QVERIFY(s.d->waitForItem(QStringLiteral("useEmail")));
        // While the dialog is open, the shared state's form key has to be that of the dialog's
        // form.
        QCOMPARE(gs().formKey(), page()->emailForm()->formKey());
        QCOMPARE(page()->emailForm()->value(QStringLiteral("useEmail")).toString(), QStringLiteral("harpreet.gill@example.in"));
        s.d->key(Qt::Key_Escape);
        QVERIFY(s.d->waitFor([&] { return !s.d->object(QStringLiteral("shareEmailDialog"))->property("visible").toBool(); }));
        QCOMPARE(s.bodies(QStringLiteral("share/getPdf")).size(), 1);
        QVERIFY(s.visible(QStringLiteral("sharePreview")));

        // An invalid address keeps the dialog; a valid one is sent, and
        // "Email Sent" follows the service's answer. The preview stays.
        QVERIFY(s.d->click(QStringLiteral("shareEmailButton")));
        QVERIFY(s.d->waitForItem(QStringLiteral("useEmail")));
        page()->emailForm()->setValue(QStringLiteral("useEmail"), QStringLiteral("harpreet.gill"));
        QVERIFY(s.d->click(QStringLiteral("sendEmailButton")));
        // The expected result is that nothing happens, which gives no condition to wait for.
        // Pending work is let through before the dialog and the request count are checked.
        s.d->settle();
        QVERIFY(s.d->object(QStringLiteral("shareEmailDialog"))->property("visible").toBool());
        QCOMPARE(s.bodies(QStringLiteral("share/getPdf")).size(), 1);
        // Enter in the address sends it.
        page()->emailForm()->setValue(QStringLiteral("useEmail"), QStringLiteral("gill.family@example.in"));
        // Made before the send so that it is in place when the toast appears. It evaluates the
        // condition at that moment: the second request has arrived and no answer is still under
        // way. Checking afterwards could not tell a toast shown too early from one shown on time.
        const ToastMoment sent(s.d->host().toasts(), QStringLiteral("Email Sent"),
            [&] { return s.bodies(QStringLiteral("share/getPdf")).size() == 2 && !StandInService::anyAnswerUnderWay(); });
        // Return goes to the item with focus, and the address was set through the form without
        // touching the field.
        s.d->item(QStringLiteral("useEmail"))->forceActiveFocus();
        s.d->key(Qt::Key_Return);
        // Checked without a wait: the key press itself has to start the loading, and the answer is
        // a second away.
        QVERIFY(page()->isLoading());
        QVERIFY(s.d->waitFor([&] { return !s.d->object(QStringLiteral("shareEmailDialog"))->property("visible").toBool(); }));
        QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("Email Sent")); }));
        // An empty optional fails here as well as false, so the comparison passes only with a
        // recorded true.
        QCOMPARE(sent.heldAtShow(), std::optional<bool>(true));
        QCOMPARE(json::write(s.bodies(QStringLiteral("share/getPdf")).last()),
            std::string(R"({"entity":"MEDICINE_SLIP","entityId":"65f1b2c3d4e5f60718293a41","patientId":"65f1b2c3d4e5f60718293b07",)"
                        R"("nowBalance":0,"sendEmail":true,"useThisEmail":"gill.family@example.in"})"));
        QVERIFY(!page()->isLoading());
        QCOMPARE(page()->generatePdf(), twoLinePdf());

        // Tapping the title loads the document again, with the placeholder meanwhile.
        QVERIFY(s.d->click(QStringLiteral("shareTitle")));
        QVERIFY(page()->isLoading());
        QVERIFY(!s.visible(QStringLiteral("shareBar")));
        QVERIFY(s.d->waitFor([&] { return !page()->isLoading(); }));
        QCOMPARE(s.bodies(QStringLiteral("share/getPdf")).size(), 3);
        // The reload after an e-mail is a plain document request again and must not send the mail
        // a second time.
        QCOMPARE(s.bodies(QStringLiteral("share/getPdf")).last().at("sendEmail"), Json(false));

        // Back: to the prints list on its tab.
        QVERIFY(s.d->click(QStringLiteral("shareBackButton")));
        QVERIFY(s.reach(printsRoute));
        // "?tab=0" has been split off the path, and its value arrives as the string "0", not as a
        // number.
        QCOMPARE(s.d->router().arguments(), (QVariantMap{{"tab", "0"}}));
    }

    // A failed request shows the failure with a retry and the back arrow,
    // never a placeholder without a way back.
    void failureShowsAWayBack()
    {
        QVERIFY(s.start());
        s.script(QStringLiteral("share/getPdf"), refused());
        s.script(QStringLiteral("share/getPdf"), Answer::json(SampleClinic::pdfAnswer(twoLinePdf(), "PDF Generated")));
        const QString patients = QStringLiteral("/v2-dashboard/all-patients");
        // Used twice: sent in as "parentCallback", then expected unchanged as the list's arguments
        // after going back.
        const QVariantMap parent{{"parentBase", patients}, {"parentTab", "1"}};
        QVariantMap args{{"callBack", patients}, {"parentCallback", parent}, {"entity", "TRANSACTION"},
            {"entityId", "abc"}, {"patientId", "65f1b2c3d4e5f60718293b07"}, {"nowBalance", 1250.5},
            {"useEmail", ""}};
        openShare(patients, args);
        QVERIFY(s.d->waitFor([&] { return page()->loadFailed(); }));
        QCOMPARE(page()->fileName(), QStringLiteral("TRANSACTION_abc.pdf"));
        // A fractional balance stays a JSON number, neither rounded nor turned into text.
        QCOMPARE(s.bodies(QStringLiteral("share/getPdf")).first().at("nowBalance"), Json(1250.5));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("shareFailed")); }));
        QVERIFY(s.visible(QStringLiteral("shareBackButton")));
        QVERIFY(!s.visible(QStringLiteral("sharePreview")));

        // Retry: the document arrives.
        QVERIFY(s.d->click(QStringLiteral("emptyViewAction")));
        // Both flags are tested so that a retry that failed again would not pass as an arrived
        // document.
        QVERIFY(s.d->waitFor([&] { return !page()->isLoading() && !page()->loadFailed(); }));
        QVERIFY(s.d->waitFor([&] { return shownPages() == 1; }));

        // Back with "parentCallback" as it came.
        QVERIFY(s.d->click(QStringLiteral("shareBackButton")));
        QVERIFY(s.reach(patients));
        QCOMPARE(s.d->router().arguments(), parent);
    }

    // The pages are drawn; leaving the page while they are still being
    // drawn, again and again, is safe.
    void pagesDrawnAndLeftWhileDrawing()
    {
        QVERIFY(s.start());
        QStringList lines;
        for (int i = 0; i < 160; ++i)
            lines << QStringLiteral("Line %1 of a long report").arg(i);
        const QByteArray report = SampleClinic::samplePdf(lines);
        // Eleven answers are used, one for the first opening and one for each of the ten rounds;
        // the twelfth is spare.
        for (int i = 0; i < 12; ++i)
            s.script(QStringLiteral("share/getPdf"), Answer::json(SampleClinic::pdfAnswer(report, "PDF Generated")));
        openShare(printsRoute, slipArguments());
        QVERIFY(s.d->waitFor([&] { return shownPages() > 0; }));
        QQuickItem* first = s.d->waitForItem(QStringLiteral("pdfPageImage0"));
        QVERIFY(first);
        QVERIFY(s.d->waitFor([&] { return first->property("status").toInt() == 1; })); // Image.Ready
        QVERIFY(first->property("implicitWidth").toReal() > 100);
        // Each round leaves as soon as the preview has a page count, without waiting for an image
        // to be ready, so that drawing may still be going on. Waiting for the images here would
        // defeat the test.
        for (int round = 0; round < 10; ++round) {
            QVERIFY(s.d->click(QStringLiteral("shareBackButton")));
            QVERIFY(s.reach(printsRoute));
            s.d->go(printsRoute + QStringLiteral("/share"), slipArguments());
            // page() comes first because it can be null just after the navigation, and the other
            // calls would then go through a null pointer.
            QVERIFY(s.d->waitFor([&] { return page() && !page()->isLoading() && shownPages() > 0; }));
        }
        QVERIFY(s.d->click(QStringLiteral("shareBackButton")));
        QVERIFY(s.reach(printsRoute));
    }

    // A print to a PDF file writes the document itself, not a picture of it;
    // bytes that are no PDF show no pages and print nothing.
    void printToAFileWritesTheDocument()
    {
        // Works on PdfFile alone, without starting the session. The temporary directory removes
        // the written file when the test ends.
        QTemporaryDir dir;
        PdfFile file;
        file.setData(twoLinePdf());
        QCOMPARE(file.pageCount(), 1);
        QVERIFY(file.pageSource().startsWith(QStringLiteral("image://")));
        QVERIFY(file.pageSizes().first().toSizeF().width() > 100);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("MEDICINE_SLIP_1.pdf")));
        QVERIFY(file.printTo(printer));
        QFile written(printer.outputFileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Equal bytes show that the document was passed on as it is; pages drawn anew through the
        // printer would give a different file.
        QCOMPARE(written.readAll(), twoLinePdf());

        // The same object is used again, so the page count and source of the earlier document have
        // to be cleared too.
        file.setData(QByteArray("not a document"));
        QCOMPARE(file.pageCount(), 0);
        QCOMPARE(file.pageSource(), QString());
        QVERIFY(!file.printTo(printer));
    }

    void withoutArgumentsGoesHome()
    {
        QVERIFY(s.start());
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(printsRoute);
        QVERIFY(s.reach(printsRoute));
        // No arguments means no entity to ask for: the page gives way to the home, and no document
        // request is sent.
        s.d->go(printsRoute + QStringLiteral("/share"));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-home")));
        QCOMPARE(s.bodies(QStringLiteral("share/getPdf")).size(), 0);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV2Share)
#include "tst_v2_share.moc"
