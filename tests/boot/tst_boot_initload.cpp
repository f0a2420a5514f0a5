// The initial load of a v2 session on the stand-in service: the requests
// (bodies, headers and order), what the staff member, the master lists and
// the business record become, the "Missing Data" notice, and the failures of
// each step.
#include "BootStandIn.h"
#include "ScreenDriver.h"
#include "TaskRunner.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/searchableDropDown.h"
#include "lockedFiles/storageHelper.h"

#include <QTextDocument>
#include <QtTest>

using json::Json;

namespace {

// Reduces the entries to their captions in list order, so that one comparison checks number, order
// and wording together.
QStringList texts(const QList<DropdownItem>& items)
{
    QStringList out;
    for (const DropdownItem& i : items)
        out.append(i.text);
    return out;
}

QStringList labels(const QList<HorizontalTopBar>& chips)
{
    QStringList out;
    for (const HorizontalTopBar& c : chips)
        out.append(c.label);
    return out;
}

} // namespace

class TstBootInitLoad : public QObject {
    Q_OBJECT
    std::unique_ptr<BootStandIn> v2;
    // Declared after v2, so it is also destroyed before it when the test object goes away.
    std::unique_ptr<ScreenDriver> d;

    // Looked up again on each call, so no test holds a reference to the controller of an earlier
    // driver. It dereferences d unchecked and may be used only after init has built the driver.
    GlobalStateController& gs() { return *d->host().locator().find<GlobalStateController>(); }

    // Keeps three outcomes apart: true, false, and nullopt for a task that did not finish or ended
    // in an error. A test expecting false therefore does not pass on a load that hangs or lets its
    // error out.
    std::optional<bool> load()
    {
        auto r = testsupport::runTask(gs().fetchInitData());
        if (!r.finished || r.failed())
            return std::nullopt;
        return r.value;
    }

private slots:
    void init()
    {
        v2 = std::make_unique<BootStandIn>();
        QVERIFY(v2->start());
        d = std::make_unique<ScreenDriver>(setUpBootShell, QStringLiteral("/walkthrough"));
        QVERIFY(d->isRunning());
        v2->signIn();
        commonUtils::prepareBaseUrls();
    }

    void cleanup()
    {
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        // The program goes before the service it talks to, the reverse of the order in init.
        d.reset();
        v2.reset();
    }

    void requestsInOrder()
    {
        QCOMPARE(load(), std::optional<bool>(true));

        const QStringList seq = v2->sequence();
        // Checked before the list is taken apart: first() and begin() + 1 below need entries. The
        // size also makes up for the set comparison, which would hide a request sent twice.
        QCOMPARE(seq.size(), 3);
        QCOMPARE(seq.first(), QStringLiteral("general/getOne BizStaff"));
        // The master lists and the business record go out together.
        QCOMPARE(QSet<QString>(seq.begin() + 1, seq.end()),
            (QSet<QString>{"customize/initialRecords", "general/getOne BizInfo"}));

        // The staff and the business request share this path. The order checked above makes
        // first() the staff request and last() the business one.
        const auto staff = v2->requests(QStringLiteral("general/getOne")).first();
        QCOMPARE(staff.method, QByteArray("POST"));
        // Compared as text and not as parsed JSON, so the order of the keys and the absence of
        // spaces are fixed too.
        QCOMPARE(staff.bodyText(), QStringLiteral(R"({"useModel":"BizStaff","useWhere":{"_id":"%1"}})")
                                       .arg(BootStandIn::staffId));
        // A missing header becomes an empty array and fails the check, where reading the empty
        // optional would not be allowed.
        QVERIFY(staff.header("authorization").value_or(QByteArray()).startsWith("Bearer "));
        QCOMPARE(v2->requests(QStringLiteral("customize/initialRecords")).first().bodyText(), QStringLiteral("{}"));
        QCOMPARE(v2->requests(QStringLiteral("general/getOne")).last().bodyText(),
            QStringLiteral(R"({"useModel":"BizInfo","useWhere":{"status":1},"useMessage":"Business Info"})"));
    }

    void whatTheStateHoldsAfterwards()
    {
        // Gives the load something to clear; without it the empty key checked below would prove
        // nothing.
        gs().setSelectedSideKey(QStringLiteral("allPrints"));
        QCOMPARE(load(), std::optional<bool>(true));

        QCOMPARE(gs().syncDate(), DateTimeHandler::todayDate());
        QCOMPARE(gs().selectedSideKey(), QString());
        QVERIFY(!gs().isLoading() && !gs().isLoadingStaff() && !gs().isLoadingRecords() && !gs().isLoadingBusiness());
        QCOMPARE(gs().currentStaff()->staffName, QStringLiteral("Dr. Meera Kapoor"));
        QVERIFY(gs().isPrescriber());
        QCOMPARE(gs().topMenu().size(), 5);

        // Each caption joins the name of the charge with a bracketed label for its numbering
        // series, in the order of the list.
        QCOMPARE(texts(gs().patientTypeDropdown()),
            QStringList({"BASIC-CHRONIC - [Numeric Continuous Series]", "ACUTE - [Numeric Daily Reset Series]",
                "NRI - [Alpha Continuous Series]", "TEMPORARY - [Temporary Series]"}));
        QCOMPARE(gs().patientTypeDropdown().first().value.toString(), QStringLiteral("65e0aa11bb22cc33dd44ee01"));

        // Two of the three staff members prescribe; the filter starts with "All".
        QCOMPARE(texts(gs().prescriberDropdown()), QStringList({"Dr. Meera Kapoor", "Dr. Arjun Sethi"}));
        QCOMPARE(texts(gs().prescriberFilterDropdown()), QStringList({"All", "Dr. Meera Kapoor", "Dr. Arjun Sethi"}));
        // "All" carries no id: the text of its value is empty. An invalid variant would pass as
        // well, since its text is empty too.
        QCOMPARE(gs().prescriberFilterDropdown().first().value.toString(), QString());
        QCOMPARE(labels(gs().prescriberBar()), QStringList({"Dr. Meera Kapoor", "Dr. Arjun Sethi"}));
        QCOMPARE(gs().prescriberBar().first().icon.codePoint, 0xF0F1u);

        QCOMPARE(texts(gs().paymentMethodDropdown()), QStringList({"Cash", "UPI"}));
        QCOMPARE(labels(gs().patientTagBar()), QStringList({"Diabetic", "VIP"}));
        QCOMPARE(gs().patientTagOptions().size(), 2);
        // value() gives a default-made object when the variant holds another type, so it is the
        // field checks below that would notice a wrong type.
        const auto tag = gs().patientTagOptions().first().value<SearchableDropDown>();
        QCOMPARE(tag.searchKey, QStringLiteral("diabetic"));
        QCOMPARE(tag.label, QStringLiteral("Diabetic"));
        QCOMPARE(tag.extraText, QString());

        const QList<HorizontalTopBar>& types = gs().appointmentTypeBar();
        // Three labels, so this also vouches for the indexes 0 to 2 used below.
        QCOMPARE(labels(types), QStringList({"All", "Review only", "Consultation"}));
        QCOMPARE(types[0].identifier, QStringLiteral("all"));
        QCOMPARE(types[1].icon.set, QStringLiteral("entypo"));          // without medicine
        QCOMPARE(types[2].icon.set, QStringLiteral("materialDesignIcons")); // with medicine

        QCOMPARE(gs().clipboardList().size(), 2);
        QCOMPARE(gs().calendarList().size(), 2);
        QCOMPARE(gs().medicineTypeList().size(), 2);
        QVERIFY(gs().warningQueue().isEmpty()); // the calendar has entries

        QCOMPARE(gs().bizInfo()->businessName, QStringLiteral("Sanjeevani Homoeo Clinic"));
        QCOMPARE(gs().whatsAppBalance(), 250);
        QVERIFY(gs().isSharedBoardEnabled());
        QCOMPARE(gs().sharedBoardController()->toPlainText(), QStringLiteral("Dispensary closed on 15 August"));
    }

    // A missing key means no right to prescribe. The page and activity rights in the menu tests
    // work the other way round: there a missing key allows.
    void prescriberFlag_data()
    {
        QTest::addColumn<QString>("activityControls");
        QTest::addColumn<bool>("prescriber");
        QTest::newRow("absent") << "{}" << false;
        QTest::newRow("false") << R"({"allow_prescription": false})" << false;
        QTest::newRow("true") << R"({"allow_prescription": true})" << true;
    }

    void prescriberFlag()
    {
        QFETCH(QString, activityControls);
        QFETCH(bool, prescriber);
        v2->activityControls() = json::parse(activityControls.toUtf8());
        QCOMPARE(load(), std::optional<bool>(true));
        QCOMPARE(gs().isPrescriber(), prescriber);
    }

    void emptyCalendarQueuesOneNoticePerLoad()
    {
        v2->list("calendar") = Json::array();
        QCOMPARE(load(), std::optional<bool>(true));
        QCOMPARE(gs().warningQueue().size(), 1);
        const SoftwareWarning& notice = gs().warningQueue().first();
        QCOMPARE(notice.title, QStringLiteral("Missing Data"));
        QCOMPARE(notice.message, QStringLiteral("Clinic Calendar Required"));
        QCOMPARE(notice.actionText, QStringLiteral("Add Now"));

        // Fetches only the master lists again. The queue then grows from 1 to 2: the fetch adds
        // its notice without looking for an equal one already waiting.
        QVERIFY(testsupport::runTask(gs().fetchRecords()).finished);
        QCOMPARE(gs().warningQueue().size(), 2);
    }

    void staffStepFails()
    {
        ReportLog reports;
        // The failure is keyed by the path alone, so it would hit the business request too. The
        // sequence checked at the end shows that the load stops before sending it.
        v2->failures.insert(QStringLiteral("general/getOne"),
            StandInService::Answer::json(Json{{"message", "Staff not found"}}, 500));
        // The load catches the failure itself, reports it and returns false; an error that got out
        // would give nullopt here.
        QCOMPARE(load(), std::optional<bool>(false));
        QCOMPARE(reports.count("message", "Error fetching initial data"), 1);
        // Both flags stay set after a failed staff step, unlike after a failed master list. The
        // sync date is today's all the same, so the date alone does not tell that a load
        // succeeded.
        QVERIFY(gs().isLoadingStaff());
        QVERIFY(gs().isLoading());
        QCOMPARE(gs().syncDate(), DateTimeHandler::todayDate());
        QCOMPARE(v2->sequence(), QStringList{"general/getOne BizStaff"});
    }

    void withoutTokenTheLoadFails()
    {
        ReportLog reports;
        // init has signed in, so the stored session has to go again before the load.
        StorageHelper::eraseAll(StorageHelper::mainStoreName);
        QCOMPARE(load(), std::optional<bool>(false));
        QCOMPARE(reports.count("message", "Error fetching initial data"), 1);
        QVERIFY(v2->sequence().isEmpty());
    }

    void masterListFailureKeepsWhatCameBefore()
    {
        QCOMPARE(load(), std::optional<bool>(true));
        ReportLog reports;
        // New charges, one with a series the client does not know, and a
        // changed staff list after them.
        Json& charges = v2->list("preClinicCharges");
        // The first load brought four charges and three staff members. The service now has two of
        // each, so every count below tells whether the old or the new list is held.
        charges.erase(charges.begin() + 2, charges.end());
        charges[1]["series"] = "ALPHA_CONTINUOUS";
        v2->list("bizStaff").erase(v2->list("bizStaff").begin());

        // finished says only that the task ended; the failure shows in the report, found here
        // under "error_context" and not under "message".
        QVERIFY(testsupport::runTask(gs().fetchRecords()).finished);
        QCOMPARE(reports.count("error_context", "Error fetching records"), 1);
        QCOMPARE(gs().preClinicChargesList().size(), 2); // replaced before the failure
        QCOMPARE(gs().bizStaffList().size(), 3);         // after it: kept
        QVERIFY(!gs().isLoadingRecords());
        QVERIFY(!gs().isLoading());
    }

    void sharedBoardThatIsNoDocument_data()
    {
        QTest::addColumn<QString>("board");
        QTest::newRow("plain words") << QStringLiteral("plain words");
        // Read on every business fetch: nested this deep it overflowed the
        // stack of every client of the clinic.
        QString deep = QStringLiteral("[{\"insert\":\"x\",\"attributes\":");
        // The text stays balanced JSON: with two levels it would read {"a":{"a":1}}, followed by
        // the brace closing the first insert. Only the depth, not a syntax error, sets this row
        // apart.
        for (int i = 0; i < 60000; ++i)
            deep += QStringLiteral("{\"a\":");
        deep += QStringLiteral("1") + QString(60000, QLatin1Char('}')) + QStringLiteral("},{\"insert\":\"\\n\"}]");
        QTest::newRow("attributes nested 60000 levels") << deep;
    }

    void sharedBoardThatIsNoDocument()
    {
        QFETCH(QString, board);
        ReportLog reports;
        // The board is a text inside the record, so the record itself still parses and only the
        // reading of the board fails.
        v2->business["data"]["sharedBoard"] = board.toStdString();
        QCOMPARE(load(), std::optional<bool>(true)); // the business record deals with its own failure
        QCOMPARE(reports.count("message", "Error fetching business details"), 1);
        // The record and its balance are kept although the board failed; only the board is
        // switched off.
        QVERIFY(gs().bizInfo().has_value());
        QCOMPARE(gs().whatsAppBalance(), 250);
        QVERIFY(!gs().isSharedBoardEnabled());
        QVERIFY(!gs().isLoadingBusiness());
    }

    void totalsGuardArmsOnce()
    {
        QVERIFY(!gs().totalsGuard());
        // Connected before the first call; one signal after two calls means the second call
        // changed nothing.
        QSignalSpy spy(&gs(), &GlobalStateController::totalsGuardChanged);
        gs().fetchTotals();
        gs().fetchTotals();
        QVERIFY(gs().totalsGuard());
        QCOMPARE(spy.size(), 1);
    }
};

#include "TestMain.h"
// The class with Q_OBJECT is declared in this .cpp, so the .moc include below has to stay; without
// it the meta-object code is missing when linking.
QUELVO_TEST_MAIN(TstBootInitLoad)
#include "tst_boot_initload.moc"
