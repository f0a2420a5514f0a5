// The v1 member pages (visit history, writing pad, before/after media,
// ledger), the tentative follow-ups and the clinic's business forms on the real
// program against the stand-in service: the queries and arguments, the ledger's
// balance, saves and receipt, the media days, the follow-up bodies, the
// business saves with their reload, and what failures leave on screen.
#include "AppFixture.h"
#include "TestData.h"
#include "V1ScreenTest.h"

#include "lockedFiles/formModel.h"
#include "lockedFiles/imageUploader.h"
#include "phone/PhoneInput.h"
#include "v1/dynamicFiles/dashboard/DashboardController.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/memberAccounts/MemberAccountsController.h"
#include "v1/modules/memberMedicalInfo/MemberMedicalInfoController.h"
#include "v1/modules/memberProfile/MemberProfileController.h"
#include "v1/modules/memberTimeline/MemberTimelineController.h"
#include "v1/modules/tentativeFollowUps/TentativeFollowUpsController.h"

#include <QQuickWindow>
#include <QtTest>

using json::Json;
using Answer = StandInService::Answer;

namespace {

// The pages take their member from v1/member_info.json through memberArgs, while the expected
// bodies are written with this id. The two have to agree: changing the fixture's _id without this
// constant breaks every compare that names the member.
const QString memberId = QStringLiteral("65a1f0c2e4b0a1b2c3d51001");
const QString registerRoute = QStringLiteral("/dashboard/register-enquiry");

// Builds the paged envelope the lists read: the records under data.docs and the paging flags
// beside them. With `more` left false there is no nextPage and hasNextPage says the list is
// complete, so a test that counts requests or rows can treat the first answer as the whole list.
Json pageAnswer(const Json& docs, const char* message = "Info", bool more = false)
{
    Json data{{"docs", docs}, {"hasNextPage", more}};
    if (more)
        data["nextPage"] = 2;
    return Json{{"message", message}, {"data", data}};
}

// Copies a ledger record from the fixture and overwrites its id, amount and day. The type is not
// written into the copy: "Credit" picks the fixture's second record and any other word the first,
// so the fixture must keep the debit at index 0 and the credit at index 1. The fields left alone,
// such as the description, reach the compares of ledgerSavesAndReceipt.
Json entry(const char* id, const char* type, double amount, const char* day = "2024-03-05")
{
    Json e = testsupport::readFixture(QStringLiteral("v1/member_transaction.json")).at(std::string(type) == "Credit" ? 1 : 0);
    e["_id"] = id;
    e["transAmount"] = amount;
    e["transDate"] = std::string(day) + "T00:00:00.000Z";
    return e;
}

// Takes the full date and time, where entry takes a day and adds midnight, because mediaDays needs
// several records at different times of one day. The picture and the other fields stay those of
// the fixture's second record.
Json media(const char* id, const char* kind, const char* dateTime, const char* remarks)
{
    Json m = testsupport::readFixture(QStringLiteral("v1/member_media.json")).at(1);
    m["_id"] = id;
    m["entryType"] = kind;
    m["mediaDate"] = dateTime;
    m["remarks"] = remarks;
    return m;
}

// An answer with status 406, for two uses: to make a load fail, and to stop a PDF request once its
// body has been recorded. The tests look for the page's own toast or panel and not for this
// message.
Answer refused() { return Answer::json(Json{{"message", "NotAcceptableError: Not now"}}, 406); }

} // namespace

// Runs each case against a freshly started program. A test fills `answers` by request path, with
// the model added where several models share a path, signs in, opens a page with the arguments the
// register would give it, and then compares the recorded bodies and the screen. Most waits poll,
// because answers arrive while the event loop runs.
class TstV1Member : public V1ScreenTest {
    Q_OBJECT
    // Answers of the pages' requests by "path model" ("common/getAll MemberTransaction").
    v1::MemberInfo member;

    // Dereferences what the locator returns without a null check, so it may be called only once
    // startSignedIn has brought the global controller up.
    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    // Looks the controller up at each call and gives null while none is registered. A pointer kept
    // from before a page was left need not be the controller of the page opened afterwards, which
    // is why the tests ask again after coming back.
    template <class C>
    C* page() { return d->host().locator().find<C>(); }
    // An item that does not exist yet counts as not visible, so this can be polled while a page is
    // still being built, and its negation holds both for a hidden button and for one that was not
    // created.
    bool visible(const QString& name)
    {
        QQuickItem* item = d->item(name);
        return item && item->isVisible();
    }
    // The three arguments a member page cannot do without, as pageWithoutItsArgumentsGoesHome
    // shows, plus selectedTitle when it is not empty: the media page takes its kind, "Before" or
    // "After", from it. The tab is a QVariant because it is passed as a number by default and as
    // the text "2" in visitRowsPrintAndModify.
    QVariantMap memberArgs(const QString& selectedTitle = {}, const QVariant& tab = 0)
    {
        QVariantMap a{{"parentBase", registerRoute}, {"parentTab", tab}, {"useProfileData", QVariant::fromValue(member)}};
        if (!selectedTitle.isEmpty())
            a.insert(QStringLiteral("selectedTitle"), selectedTitle);
        return a;
    }
    // `child` starts with a slash and is appended to the register's route. A failed QVERIFY
    // returns from this helper alone, so the failure is recorded while the calling test goes on to
    // its next step.
    void openPage(const QString& child, const QVariantMap& args)
    {
        d->go(registerRoute + child, args);
        QVERIFY(reach(registerRoute + child));
    }
    // The open form of the form page.
    FormModel* form() { return FormModel::byKey(GlobalStateController::find()->formKey()); }

    // The start-up answers of V1StandIn, then the pages' own (`answers`).
    void startSignedIn() { signInAndStart(); }

private slots:
    void init()
    {
        // Read again before each test and each data row, so a case starts from the fixture's
        // member whatever the one before it did.
        member = v1::MemberInfo::fromJson(testsupport::readFixture(QStringLiteral("v1/member_info.json")).at(0));
        QVERIFY(begin());
    }

    void cleanup()
    {
        // Qt Test calls cleanup after each data row as well as after each plain test, so a warning
        // is charged to the row that raised it. Apart from the one message filtered below, a
        // warning fails a test whose own checks all passed.
        const QStringList warnings = end();
        QStringList rest;
        for (const QString& w : warnings)
            if (!w.contains(QStringLiteral("Unexpected null receiver"))) // QtPdf's note on a document source
                rest << w;
        QVERIFY2(rest.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + rest.join(QLatin1Char('\n'))));
    }

    // ---- the four pages: titles and queries ----

    void pageQueries_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        const std::string id = memberId.toStdString();
        // This query differs from the other three: it names the member as `patient`, takes
        // checked-out visits, and asks for up to 2000 in a single page where the others ask for
        // 20. Its useMessage is also a fixed text instead of the page's title.
        QTest::newRow("visit history") << "/member-profile" << "" << "Appointment" << "Harpreet Singh Gill's Timeline"
            << QString::fromStdString("{\"useModel\":\"Appointment\",\"useWhere\":{\"$and\":[{\"patient\":\"" + id
                   + "\"},{\"status\":1},{\"appStatus\":\"CHECKOUT\"}]},\"useSort\":{\"appointDate\":-1},\"useLimit\":2000,"
                     "\"usePage\":1,\"useMessage\":\"Timeline Info\"}");
        // The writing pad reads the same MemberMedia model as the media pages and is told apart by
        // entryType "Writing". It sorts by mediaDate alone, where the media page adds createdAt to
        // order entries with the same date.
        QTest::newRow("writing pad") << "/member-timeline" << "" << "MemberMedia" << "Harpreet Singh Gill's Writing Pad"
            << QString::fromStdString("{\"useModel\":\"MemberMedia\",\"useWhere\":{\"$and\":[{\"memberId\":\"" + id
                   + "\"},{\"entryType\":\"Writing\"},{\"status\":1}]},\"useSort\":{\"mediaDate\":-1},\"useLimit\":20,"
                     "\"usePage\":1,\"useMessage\":\"Harpreet Singh Gill's Writing Pad\"}");
        // The kind goes in once, as selectedTitle, and must come out in three places: the page's
        // title, the entryType of the query and the useMessage.
        QTest::newRow("after media") << "/member-medical-info" << "After" << "MemberMedia"
            << "Harpreet Singh Gill's After Media"
            << QString::fromStdString("{\"useModel\":\"MemberMedia\",\"useWhere\":{\"$and\":[{\"memberId\":\"" + id
                   + "\"},{\"entryType\":\"After\"},{\"status\":1}]},\"useSort\":{\"mediaDate\":-1,\"createdAt\":-1},"
                     "\"useLimit\":20,\"usePage\":1,\"useMessage\":\"Harpreet Singh Gill's After Media\"}");
        // The expected title ends in a space, which is how the ledger's title reads when there is
        // no balance to show; the useMessage has no such space. The empty answer gives a balance
        // of zero, hence no bracket.
        QTest::newRow("ledger") << "/member-accounts" << "" << "MemberTransaction" << "Harpreet Singh Gill's Ledger "
            << QString::fromStdString("{\"useModel\":\"MemberTransaction\",\"useWhere\":{\"$and\":[{\"memberId\":\"" + id
                   + "\"},{\"status\":1}]},\"useSort\":{\"transDate\":-1},\"useLimit\":20,\"usePage\":1,"
                     "\"useMessage\":\"Harpreet Singh Gill's Ledger\"}");
    }

    void pageQueries()
    {
        QFETCH(QString, child);
        QFETCH(QString, kind);
        QFETCH(QString, model);
        QFETCH(QString, title);
        QFETCH(QString, body);
        // The key names no model, so this one entry answers the page under test and also the
        // register's own lists, which are asked for when the back arrow leads there.
        answers.insert(QStringLiteral("common/getAll"), [](const Json&) { return Answer::json(pageAnswer(Json::array())); });
        startSignedIn();
        openPage(child, memberArgs(kind));
        QVERIFY(d->waitFor([&] { return listBodies(model).size() == 1; }));
        // The bodies are compared as text, so the order of the keys counts as well as their
        // values. A reordered query fails here even if it means the same. For the ledger this is
        // the body of the list; the balance's is checked in ledgerBalance.
        QCOMPARE(QString::fromStdString(json::write(listBodies(model).first())), body);
        // The title object may not exist while the page is loading, so the null check has to come
        // before the text is read.
        QVERIFY(d->waitFor([&] { return d->object(QStringLiteral("memberPageTitle")) != nullptr
                                        && d->object(QStringLiteral("memberPageTitle"))->property("text").toString() == title; }));
        // An empty answer: the empty panel, and the back arrow to the list on its tab.
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("emptyTab0")); }));
        // The page was opened with parentBase set to the register and parentTab 0; the arrow must
        // use both, reaching that route with tab 0 among its arguments.
        QVERIFY(d->click(QStringLiteral("memberBackButton")));
        QVERIFY(reach(registerRoute));
        QCOMPARE(d->router().arguments().value("tab").toInt(), 0);
    }

    // Each row takes one argument away from an otherwise complete set, so that a check dropped for
    // any one of the three shows up under its own name.
    void pageWithoutItsArgumentsGoesHome_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("member") << "useProfileData";
        QTest::newRow("parent") << "parentBase";
        QTest::newRow("tab") << "parentTab";
    }

    void pageWithoutItsArgumentsGoesHome()
    {
        QFETCH(QString, missing);
        // The register's list answers: a failure there would open the
        // failure page over the home page this test waits for.
        answers.insert(QStringLiteral("common/getAll"), [](const Json&) { return Answer::json(pageAnswer(Json::array())); });
        startSignedIn();
        QVariantMap args = memberArgs();
        args.remove(missing);
        // The register is opened first so that the history holds an entry under the member page.
        // Without it, the loop below would have nothing to prove about the list being removed on
        // the way home.
        d->go(registerRoute);
        d->go(registerRoute + QStringLiteral("/member-accounts"), args);
        QVERIFY(reach(QStringLiteral("/dashboard/home-page")));
        // Nothing between the home page and the frame: no list, no member page.
        for (const QString& open : d->router().history())
            QVERIFY2(!open.startsWith(registerRoute), qPrintable(d->router().history().join(u',')));
        // The page must turn away before it asks for anything: a ledger query here would mean that
        // it loaded data for a member or parent it was not given.
        QCOMPARE(bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberTransaction")).size(), 0);
    }

    // ---- visit history ----

    void visitRowsPrintAndModify()
    {
        Json visit = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
        // The day is reckoned from today, so the row's daysAgo is 1 whenever the test is run. A
        // fixed date would give a different count each day.
        visit["appointDate"] = QDate::currentDate().addDays(-1).toString(Qt::ISODate).toStdString() + "T00:00:00.000Z";
        // The second visit is a copy with its optional parts taken away, partly by erasing keys
        // and partly by emptying texts, so both forms of "nothing there" are met. With
        // cabinMedicine erased and sachitMedicine empty, one of the three chips is left.
        Json bare = visit;
        bare["_id"] = "65a1f0c2e4b0a1b2c3d61009";
        bare.erase("cabinMedicine");
        bare.erase("vialRepeat");
        bare["sachitMedicine"] = "";
        bare["attendCabin"] = "65a1f0c2e4b0a1b2c3d4ffff"; // nobody on the staff
        for (const char* k : {"rubrics1", "rubrics2"})
            bare[k] = "";
        // The query of the member's history names `patient`, so it gets the two visits. Another
        // Appointment list, such as one the register asks for, gets an empty page and cannot put
        // these visits on a different screen.
        answers.insert(QStringLiteral("common/getAll Appointment"), [&](const Json& b) {
            return Answer::json(pageAnswer(b.dump().find("patient") != std::string::npos ? Json::array({visit, bare}) : Json::array()));
        });
        // This right lets the history be used but does not cover a change:
        // modifyWithTheRightOpensTheEdit sets "allow_prescription_edit" and gets through the same
        // button. It is set before the sign-in, like the rights in the other tests.
        v1->activityControls() = Json{{"allow_prescription", true}};
        startSignedIn();
        // The tab is given as text here; the check after printing expects the number 2, so the
        // page has to accept both forms.
        openPage(QStringLiteral("/member-profile"), memberArgs({}, QStringLiteral("2")));
        auto* c = page<v1::MemberProfileController>();
        QVERIFY(d->waitFor([&] { return c->tab1Data()->count() == 2; }));
        const QVariantMap full = c->visitRow(0);
        QCOMPARE(full.value("daysAgo").toInt(), 1);
        QCOMPARE(full.value("doctor").toString(), QStringLiteral("Dr. Anil Mehra"));
        QCOMPARE(full.value("chips").toList().size(), 3);
        QCOMPARE(full.value("rubrics").toStringList(), (QStringList{"Extremities, pain, knee", "Sleep, restless"}));
        const QVariantMap onlyVial = c->visitRow(1);
        // The id in attendCabin matches nobody, so the row falls back to the plain word "Doctor"
        // where the first row shows a name.
        QCOMPARE(onlyVial.value("doctor").toString(), QStringLiteral("Doctor"));
        const QVariantList chips = onlyVial.value("chips").toList();
        QCOMPARE(chips.size(), 1);
        QCOMPARE(chips.first().toMap().value("kind").toString(), QStringLiteral("vial"));
        // With vialRepeat erased the vial chip stays, and its second text becomes a dash instead
        // of an empty string.
        QCOMPARE(chips.first().toMap().value("second").toString(), QStringLiteral("-"));
        QVERIFY(onlyVial.value("rubrics").toStringList().isEmpty());

        // Modify without "allow_prescription_edit": refused.
        QVERIFY(d->waitForItem(QStringLiteral("modifyButton0")));
        QVERIFY(d->click(QStringLiteral("modifyButton0")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Limited Access!")); }));
        QCOMPARE(route(), registerRoute + QStringLiteral("/member-profile"));
        // The click was refused before any navigation, so the arguments the edit would have
        // received are read straight from the controller.
        const QVariantMap modify = c->modifyArguments(0);
        QCOMPARE(modify.value("callBack").toString(), registerRoute + QStringLiteral("/member-profile?tab=0"));
        QCOMPARE(modify.value("useProfileId").toString(), memberId);
        QCOMPARE(modify.value("entryType").toString(), QStringLiteral("Edit"));
        QCOMPARE(modify.value("appointId").toString(), QStringLiteral("65a1f0c2e4b0a1b2c3d61001"));

        // Print: the medicine slip of the visit.
        answers.insert(QStringLiteral("share/getPdf"), [](const Json&) { return refused(); });
        d->host().toasts().closeAll(); // a toast may cover the row's button
        d->settle();
        QVERIFY(d->click(QStringLiteral("printButton0")));
        QVERIFY(reach(registerRoute + QStringLiteral("/print")));
        // The service refuses the PDF because only the request matters here. The print page must
        // offer its back button all the same, which the steps below rely on.
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("share/getPdf")).size() == 1; }));
        const Json pdf = bodies(QStringLiteral("share/getPdf")).first();
        QCOMPARE(pdf.at("selectedType"), Json("medicineSlip"));
        QCOMPARE(pdf.at("appId"), Json("65a1f0c2e4b0a1b2c3d61001"));
        // The slip of a visit carries a balance of 0; the receipt in ledgerSavesAndReceipt is the
        // print that carries the member's real balance.
        QCOMPARE(pdf.at("nowBalance"), Json(0));
        QCOMPARE(pdf.at("useContact"), Json(visit["patient"]["memberContact"]));
        QCOMPARE(pdf.at("callBack"), Json((registerRoute + QStringLiteral("/member-profile")).toStdString()));
        // Back from the print page: the same member's history, opened from the cabin's tab.
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("printBackButton")); }));
        QVERIFY(d->click(QStringLiteral("printBackButton")));
        QVERIFY(reach(registerRoute + QStringLiteral("/member-profile")));
        // The controller is looked up inside the wait and not taken from `c`, which belongs to the
        // page as it was before printing. The tab must have survived the trip through the print
        // page: 2 went in as text and 2 is expected back.
        QVERIFY(d->waitFor([&] { return page<v1::MemberProfileController>() && page<v1::MemberProfileController>()->parentTab() == 2; }));
        QCOMPARE(page<v1::MemberProfileController>()->memberId(), memberId);
    }

    void modifyWithTheRightOpensTheEdit()
    {
        answers.insert(QStringLiteral("common/getAll Appointment"), [](const Json&) {
            return Answer::json(pageAnswer(Json::array({testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0)})));
        });
        // What the edit screen asks for when it opens.
        answers.insert(QStringLiteral("common/getOne MemberInfo"), [](const Json&) {
            return Answer::json(Json{{"message", "Patient Info"}, {"data", testsupport::readFixture(QStringLiteral("v1/member_info.json")).at(0)}});
        });
        // The visit sits at index 3 of the answer's array with nulls in the three places before
        // it, so the edit screen has to find it by position and cope with the nulls.
        answers.insert(QStringLiteral("custom/updateCabinVisit"), [](const Json&) {
            const Json visit = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
            return Answer::json(Json{{"message", "Cabin Visit Updated"}, {"data", Json::array({nullptr, nullptr, nullptr, visit})}});
        });
        answers.insert(QStringLiteral("common/getAll MemberMedia"),
            [](const Json&) { return Answer::json(pageAnswer(Json::array())); });
        // Only the edit right is listed, without "allow_prescription": together with the refusal
        // in visitRowsPrintAndModify this shows which of the two rights the modify button asks
        // for.
        v1->activityControls() = Json{{"allow_prescription_edit", true}};
        startSignedIn();
        openPage(QStringLiteral("/member-profile"), memberArgs());
        QVERIFY(d->waitForItem(QStringLiteral("modifyButton0")));
        QVERIFY(d->click(QStringLiteral("modifyButton0")));
        QVERIFY(reach(registerRoute + QStringLiteral("/edit-prescription")));
        QCOMPARE(d->router().arguments().value("appointId").toString(), QStringLiteral("65a1f0c2e4b0a1b2c3d61001"));
        // The edit screen sends three separate MemberMedia lists when it opens. Waiting for the
        // third keeps the test from ending while the screen is still sending its requests.
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberMedia")).size() == 3; }));
    }

    // ---- writing pad ----

    void writingPageDelete()
    {
        int lists = 0;
        answers.insert(QStringLiteral("common/getAll MemberMedia"), [&](const Json&) {
            ++lists;
            return Answer::json(pageAnswer(Json::array({testsupport::readFixture(QStringLiteral("v1/member_media.json")).at(0)})));
        });
        answers.insert(QStringLiteral("common/updateOne MemberMedia"),
            [](const Json&) { return Answer::json(Json{{"message", "Media deleted"}}); });
        startSignedIn();
        openPage(QStringLiteral("/member-timeline"), memberArgs());
        QVERIFY(d->waitForItem(QStringLiteral("deleteMedia0")));
        QCOMPARE(page<v1::MemberTimelineController>()->mediaDay(0), QStringLiteral("05-Mar-2024"));
        // Taken once the first row is on screen, so the opening load is already counted and any
        // later increase comes from the delete.
        const int before = lists;
        QVERIFY(d->click(QStringLiteral("deleteMedia0")));
        QVERIFY(confirm(false));
        // Nothing on screen announces that a declined delete did nothing. Settling first gives a
        // request sent by mistake the time to be recorded before the counts are checked.
        d->settle();
        QCOMPARE(bodies(QStringLiteral("common/updateOne")).size(), 0);
        QCOMPARE(lists, before);

        QVERIFY(d->click(QStringLiteral("deleteMedia0")));
        QVERIFY(confirm(true));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Media deleted")) && lists == before + 1; }));
        // Deleting is an update that sets status to 0 on the entry named by useUpdateWhere. The
        // list queries ask for status 1, so an entry marked this way no longer matches them.
        QCOMPARE(json::write(bodies(QStringLiteral("common/updateOne")).first()),
            std::string("{\"useModel\":\"MemberMedia\",\"useWhere\":{},\"useMessage\":\"Media Entry\",\"useData\":{\"status\":0},"
                        "\"useUpdateWhere\":\"65a1f0c2e4b0a1b2c3d91001\",\"skipMiddleWare\":true,\"isDelete\":true}"));
    }

    // ---- ledger ----

    void ledgerBalance_data()
    {
        QTest::addColumn<Json>("entries");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("title");
        // The balance is debits less credits: 800 - 500 = 300 owed. A whole amount is shown
        // without decimals.
        QTest::newRow("owes 300") << Json::array({entry("a1", "Credit", 500), entry("a2", "Debit", 800)}) << 300.0
                                  << "Harpreet Singh Gill's Ledger  [₹300]";
        // 800 - 1000.5 = -200.5, money paid ahead. The minus sign stands before the rupee sign,
        // and an amount that is not whole gets two decimals.
        QTest::newRow("paid ahead") << Json::array({entry("a1", "Credit", 1000.5), entry("a2", "Debit", 800)}) << -200.5
                                    << "Harpreet Singh Gill's Ledger  [-₹200.50]";
        // In doubles 0.1 + 0.2 - 0.3 leaves about 5.6e-17 instead of zero. The sum has to be
        // rounded, or the title would show a bracket for a settled ledger. QCOMPARE is no help
        // with such a remainder, because its tolerance is relative and vanishes when one side is
        // 0.
        QTest::newRow("settled beyond the third decimal")
            << Json::array({entry("a1", "Debit", 0.1), entry("a2", "Debit", 0.2), entry("a3", "Credit", 0.3)}) << 0.0
            << "Harpreet Singh Gill's Ledger ";
    }

    void ledgerBalance()
    {
        QFETCH(Json, entries);
        QFETCH(double, balance);
        QFETCH(QString, title);
        // The same entries answer both requests the page makes of this model, the balance and the
        // first page of the list, so the two always tell the same story.
        answers.insert(QStringLiteral("common/getAll MemberTransaction"), [entries](const Json&) {
            return Answer::json(pageAnswer(entries));
        });
        startSignedIn();
        openPage(QStringLiteral("/member-accounts"), memberArgs());
        auto* c = page<v1::MemberAccountsController>();
        // Not loading before the ledger is asked for too: wait for its answer.
        QVERIFY(d->waitFor([&] {
            return !c->isLoading() && !bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberTransaction")).isEmpty();
        }));
        // isLoading can be false between the two requests, so the test waits until the outstanding
        // answers are in and then checks the flag again before it reads the balance.
        QVERIFY(d->waitForAnswers());
        QVERIFY(d->waitFor([&] { return !c->isLoading(); }));
        QCOMPARE(c->memberBalance(), balance);
        QCOMPARE(c->tab1Title(), title);
        // The balance and the ledger's first page go out together and may
        // reach the service in either order: check the balance's own body.
        QList<Json> sent = bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberTransaction"));
        // The list's body carries usePage and the balance's does not, which is what tells them
        // apart. The balance has no sort or limit either: it must add up the whole ledger and not
        // just the 20 entries of a page.
        sent.removeIf([](const Json& b) { return b.contains("usePage"); });
        QCOMPARE(sent.size(), 1);
        // As text, so that a failure shows the body sent.
        QCOMPARE(QString::fromStdString(json::write(sent.first())),
            QString::fromStdString("{\"useModel\":\"MemberTransaction\",\"useWhere\":{\"$and\":[{\"memberId\":\""
                + memberId.toStdString() + "\"},{\"status\":1}]},\"useMessage\":\"Ledger Entry\"}"));
    }

    void ledgerFailuresShowAWayOn()
    {
        answers.insert(QStringLiteral("common/getAll MemberTransaction"), [](const Json&) { return refused(); });
        startSignedIn();
        openPage(QStringLiteral("/member-accounts"), memberArgs());
        auto* c = page<v1::MemberAccountsController>();
        // The balance failed: the page leaves its skeleton with the plain title.
        QVERIFY(d->waitFor([&] { return !c->isLoading(); }));
        // The title without a bracket is the same as for a settled ledger; a failed balance must
        // not leave the page waiting or show a made-up amount.
        QCOMPARE(c->tab1Title(), QStringLiteral("Harpreet Singh Gill's Ledger "));
        // The list failed: the message and a retry, which then loads.
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("emptyTab0")); }));
        QVERIFY(toasts.contains(QStringLiteral("Failed to fetch data")));
        QVERIFY(visible(QStringLiteral("memberBackButton")));
        // Inserting under the same key replaces the refusal, so the next request of the page
        // succeeds while the page itself stays open.
        answers.insert(QStringLiteral("common/getAll MemberTransaction"),
            [](const Json&) { return Answer::json(pageAnswer(Json::array({entry("65e6f5c0a1b2c3d4e5f71009", "Credit", 500)}))); });
        QQuickItem* panel = d->item(QStringLiteral("emptyTab0"));
        QVERIFY(panel);
        // Raises the panel's signal directly instead of clicking its button. The retry has to ask
        // for the list again and fill the row from the new answer.
        QMetaObject::invokeMethod(panel, "actionTriggered");
        QVERIFY(d->waitFor([&] { return c->tab1Data()->count() == 1; }));
    }

    void ledgerSavesAndReceipt()
    {
        // The credit comes first and the debit second, and the later steps depend on that order:
        // entryRow(0) and printEntry0 are the payment, entryRow(1) and printEntry1 the charge. The
        // saves do not change this list, so the balance stays at 950 - 900.5 = 49.5 through the
        // whole test.
        Json entries = Json::array({entry("65e6f5c0a1b2c3d4e5f71002", "Credit", 900.5), entry("65e6f5c0a1b2c3d4e5f71001", "Debit", 950)});
        answers.insert(QStringLiteral("common/getAll MemberTransaction"), [&](const Json&) { return Answer::json(pageAnswer(entries)); });
        // A new entry goes to insertOne/fetchOne and a correction to updateOne, each with its own
        // message, so the toast and the recorded path show which way a save went.
        answers.insert(QStringLiteral("common/insertOne/fetchOne MemberTransaction"),
            [](const Json&) { return Answer::json(Json{{"message", "Payment Added Successfully"}}); });
        answers.insert(QStringLiteral("common/updateOne MemberTransaction"),
            [](const Json&) { return Answer::json(Json{{"message", "Ledger entry updated successfully"}}); });
        answers.insert(QStringLiteral("share/getPdf"), [](const Json&) { return refused(); });
        startSignedIn();
        openPage(QStringLiteral("/member-accounts"), memberArgs());
        auto* c = page<v1::MemberAccountsController>();
        QVERIFY(d->waitFor([&] { return !c->isLoading() && c->tab1Data()->count() == 2; }));
        QCOMPARE(c->entryRow(0).value("method").toString(), QStringLiteral("UPI"));
        QCOMPARE(c->entryRow(1).value("method").toString(), QStringLiteral("Service")); // a charge: its entry type
        QVERIFY(!c->entryRow(0).value("createdTime").toString().isEmpty());

        // A payment: the form under the register, a credit without a method refused.
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("addNewButton")); }));
        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(reach(registerRoute + QStringLiteral("/common-area")));
        QVERIFY(d->waitForItem(QStringLiteral("transAmount")));
        QCOMPARE(d->object(QStringLiteral("formPageTitle"))->property("text").toString(),
            QStringLiteral("New Harpreet Singh Gill's Ledger"));
        // The form is found by the key the global state holds at that moment, so this must wait
        // until the form page is open. The field waited for above makes sure of it.
        FormModel* f = form();
        QVERIFY(f);
        // A new entry starts as a credit, as the saved body shows, and a credit needs a method of
        // payment. For the charge edited below the same field is disabled.
        QVERIFY(f->isEnabled(QStringLiteral("transPaymentMethod")));
        QVERIFY(d->type(QStringLiteral("transAmount"), QStringLiteral("750")));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Payment Method Required")); }));
        // A refused save has to clear the saving flag again, and nothing may have been sent. The
        // second press of the same button below depends on that.
        QVERIFY(!gc().isSaving());
        QCOMPARE(bodies(QStringLiteral("common/insertOne/fetchOne")).size(), 0);

        f->setValue(QStringLiteral("transPaymentMethod"), QStringLiteral("65a1f0c2e4b0a1b2c3d40001"));
        f->setValue(QStringLiteral("transDescription"), QStringLiteral("Paid for March medicine"));
        // Setting the image state by hand takes the place of picking and uploading a picture. The
        // name must come out as profileImage in the body.
        c->imageState()->setFirstImageName(QStringLiteral("receipt_501.jpg"));
        c->imageState()->setIsFileSelected(true);
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(registerRoute + QStringLiteral("/member-accounts")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Payment Added Successfully")); }));
        QVERIFY(!gc().isSaving());
        const Json insert = bodies(QStringLiteral("common/insertOne/fetchOne")).first();
        const Json data = insert.at("useData");
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        // The time depends on the moment of saving, so it is read from the body, checked for its
        // length of six characters, and put back into the expected text, which can then be
        // compared whole.
        const std::string time = data.at("transTime").get<std::string>();
        QCOMPARE(time.size(), size_t(6));
        // The amount goes out as the text that was typed, "750", and not as a number. transSource,
        // transTime and paySortId are not fields the test filled in: the save adds them to a new
        // entry, and the corrected charge further down is sent without them.
        QCOMPARE(json::write(data),
            "{\"profileImage\":\"receipt_501.jpg\",\"memberId\":\"" + memberId.toStdString()
                + "\",\"transType\":\"Credit\",\"transDate\":\"" + today
                + "\",\"transAmount\":\"750\",\"transPaymentMethod\":\"65a1f0c2e4b0a1b2c3d40001\","
                  "\"transDescription\":\"Paid for March medicine\",\"transSource\":\"Direct\",\"transTime\":\"" + time
                + "\",\"paySortId\":\"65a1f0c2e4b0a1b2c3d4b001\"}");
        QCOMPARE(insert.at("useModel"), Json("MemberTransaction"));
        // useUpdateWhere names the record to change, so its presence would turn a new payment into
        // a change of an existing one.
        QVERIFY(!insert.contains("useUpdateWhere"));
        // Back on the same member's ledger, opened from the register's tab.
        auto* again = page<v1::MemberAccountsController>();
        // The save closed the form and opened the ledger again, so the controller is a new lookup,
        // and it must have loaded its two rows before an entry can be edited.
        QVERIFY(d->waitFor([&] { return again && !again->isLoading() && again->tab1Data()->count() == 2; }));
        QCOMPARE(again->memberId(), memberId);
        QCOMPARE(again->parentBase(), registerRoute);

        // A charge corrected: no payment method, PUT with its id, and its date kept.
        again->prepareInputForm(QStringLiteral("EDIT"), 0, QStringLiteral("65e6f5c0a1b2c3d4e5f71001"));
        QVERIFY(reach(registerRoute + QStringLiteral("/common-area")));
        QVERIFY(d->waitForItem(QStringLiteral("transAmount")));
        QVERIFY(!form()->isEnabled(QStringLiteral("transPaymentMethod")));
        // The values are those of the entry whose id was passed, the second in the list, so the
        // form is filled from the id and not from whatever stands first.
        QCOMPARE(form()->value(QStringLiteral("transAmount")).toString(), QStringLiteral("950"));
        // The record holds 2024-03-05T00:00:00.000Z; the form keeps the day part alone. An edit
        // must not put today's date in its place, as a new entry does.
        QCOMPARE(form()->value(QStringLiteral("transDate")).toString(), QStringLiteral("2024-03-05"));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(registerRoute + QStringLiteral("/member-accounts")));
        const Json update = bodies(QStringLiteral("common/updateOne"), QStringLiteral("MemberTransaction")).first();
        QCOMPARE(update.at("useUpdateWhere"), Json("65e6f5c0a1b2c3d4e5f71001"));
        // The disabled payment method is left out of the body altogether, not sent as an empty
        // text, while the missing picture is sent as an empty profileImage.
        QCOMPARE(json::write(update.at("useData")),
            "{\"profileImage\":\"\",\"memberId\":\"" + memberId.toStdString()
                + "\",\"transType\":\"Debit\",\"transDate\":\"2024-03-05\",\"transAmount\":\"950\","
                  "\"transDescription\":\"Consultation and medicine, 15 days\"}");

        // The receipt of a credit (a charge has none).
        auto* last = page<v1::MemberAccountsController>();
        QVERIFY(d->waitFor([&] { return last && !last->isLoading() && last->tab1Data()->count() == 2; }));
        QVERIFY(d->waitForItem(QStringLiteral("printEntry0")));
        // A charge has no receipt, so its row must not offer the print button. The credit's button
        // was waited for just before, which shows that the rows are already built.
        QVERIFY(!visible(QStringLiteral("printEntry1")));
        d->host().toasts().closeAll(); // the save's toast covers the top right corner
        d->settle();
        QVERIFY(d->click(QStringLiteral("printEntry0")));
        QVERIFY2(reach(registerRoute + QStringLiteral("/print")), qPrintable(route() + u' ' + toasts.join(u',')));
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("share/getPdf")).size() == 1; }));
        const Json pdf = bodies(QStringLiteral("share/getPdf")).first();
        QCOMPARE(pdf.at("selectedType"), Json("transaction"));
        QCOMPARE(pdf.at("transactionId"), Json("65e6f5c0a1b2c3d4e5f71002"));
        QCOMPARE(pdf.at("selectedId"), Json(memberId.toStdString()));
        QCOMPARE(pdf.at("useContact"), Json("+919815012345"));
        QCOMPARE(pdf.at("useName"), Json("Harpreet Singh Gill"));
        // Debits less credits again, 950 - 900.5 = 49.5, taken from the ledger the page loaded.
        // The value is compared as a number, since the body does not send it as text.
        QCOMPARE(pdf.at("nowBalance").get<double>(), 49.5);
    }

    // The row's buttons are worked by the keyboard as any button is: Tab
    // stops on them, Enter presses the one that has the keyboard.
    void ledgerRowButtonsTakeEnter_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("opens");
        QTest::newRow("Modify") << QStringLiteral("modifyEntry0") << QStringLiteral("/common-area");
        QTest::newRow("Print") << QStringLiteral("printEntry0") << QStringLiteral("/print");
    }
    void ledgerRowButtonsTakeEnter()
    {
        QFETCH(QString, button);
        QFETCH(QString, opens);
        // One credit is enough for both data rows: it is the kind of entry that has a print button
        // as well as a modify button, both on row 0.
        answers.insert(QStringLiteral("common/getAll MemberTransaction"), [](const Json&) {
            return Answer::json(pageAnswer(Json::array({entry("65e6f5c0a1b2c3d4e5f71002", "Credit", 900.5)})));
        });
        answers.insert(QStringLiteral("share/getPdf"), [](const Json&) { return refused(); });
        startSignedIn();
        openPage(QStringLiteral("/member-accounts"), memberArgs());
        QQuickItem* target = d->waitForItem(button);
        QVERIFY(target);
        QVERIFY(d->waitFor([&] { return target->isVisible(); }));
        // Gives the button the focus with the reason Qt uses for the Tab key, without depending on
        // how many stops lie before it on the page. The check that follows fails if the button
        // cannot hold the focus at all, before Enter is blamed.
        target->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(target->hasActiveFocus());
        d->key(Qt::Key_Return);
        QVERIFY2(reach(registerRoute + opens), qPrintable(route()));
    }

    void ledgerFormNeedsTheRights()
    {
        // Takes away the right to add. The button is still shown, so the refusal has to come from
        // the press itself, as a toast.
        v1->activityControls() = Json{{"add_data", false}};
        answers.insert(QStringLiteral("common/getAll MemberTransaction"),
            [](const Json&) { return Answer::json(pageAnswer(Json::array())); });
        startSignedIn();
        openPage(QStringLiteral("/member-accounts"), memberArgs());
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("addNewButton")); }));
        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Limited Access!")); }));
        // The toast alone does not prove that the form stays shut. Settling lets a navigation
        // started by mistake finish before the route is compared.
        d->settle();
        QCOMPARE(route(), registerRoute + QStringLiteral("/member-accounts"));
    }

    // ---- media ----

    void mediaDays_data()
    {
        QTest::addColumn<Json>("records");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QList<int>>("sizes");
        // Three times on one day make one group of 3, and the two entries of the 3rd a group of 2.
        // The day must be the one written in the record: read in a zone five and a half hours
        // ahead of UTC, 18:40Z would be 00:10 on the 6th and the first group would fall apart.
        QTest::newRow("one day at three times, then another") << Json::array({
            media("m1", "Before", "2024-01-05T18:40:00.000Z", "Evening"),
            media("m2", "Before", "2024-01-05T09:30:00.000Z", "Morning"),
            media("m3", "Before", "2024-01-05T00:00:00.000Z", "Report"),
            media("m4", "Before", "2024-01-03T00:00:00.000Z", "X-ray"),
            media("m5", "Before", "2024-01-03T23:59:00.000Z", "Late")})
            << QStringList{"05-Jan-2024", "03-Jan-2024"} << QList<int>{3, 2};
        // The third record belongs to the first one's day although another day lies between them.
        // Grouping has to look back over the days already found, giving sizes 2 and 1 in order of
        // first appearance; comparing with the previous record alone would give three groups.
        QTest::newRow("a day split by another") << Json::array({
            media("m1", "After", "2024-02-10T00:00:00.000Z", "a"),
            media("m2", "After", "2024-02-09T00:00:00.000Z", "b"),
            media("m3", "After", "2024-02-10T12:00:00.000Z", "c")})
            << QStringList{"10-Feb-2024", "09-Feb-2024"} << QList<int>{2, 1};
    }

    void mediaDays()
    {
        QFETCH(Json, records);
        QFETCH(QStringList, days);
        QFETCH(QList<int>, sizes);
        answers.insert(QStringLiteral("common/getAll MemberMedia"), [records](const Json&) { return Answer::json(pageAnswer(records)); });
        startSignedIn();
        openPage(QStringLiteral("/member-medical-info"), memberArgs(QStringLiteral("Before")));
        auto* c = page<v1::MemberMedicalInfoController>();
        QVERIFY(d->waitFor([&] { return c->mediaDays().size() == days.size(); }));
        // The days are read in two ways: through the property, as the screen sees them, for the
        // day's text, and through the C++ getter for the number of pictures in each. Both must
        // list the same days in the same order.
        const QVariantList shown = c->property("mediaDays").toList();
        for (int i = 0; i < days.size(); ++i) {
            QCOMPARE(shown[i].toMap().value("day").toString(), days[i]);
            QCOMPARE(int(c->mediaDays()[i].mediaItems.size()), sizes[i]);
        }
        // A day row opens to its pictures.
        QVERIFY(d->waitForItem(QStringLiteral("mediaDayHeader0")));
        QVERIFY(d->click(QStringLiteral("mediaDayHeader0")));
        // Pictures are named by day and then by position from zero, so a first day of 3 pictures
        // ends at mediaItem0_2. Finding the last one shows that the row opened to its full length.
        QVERIFY(d->waitForItem(QStringLiteral("mediaItem0_") + QString::number(sizes[0] - 1)));
    }

    void mediaSave()
    {
        answers.insert(QStringLiteral("common/getAll MemberMedia"), [](const Json&) {
            return Answer::json(pageAnswer(Json::array({media("65a1f0c2e4b0a1b2c3d91002", "Before", "2024-02-01T00:00:00.000Z",
                "Blood report, Feb")})));
        });
        answers.insert(QStringLiteral("common/insertOne MemberMedia"),
            [](const Json&) { return Answer::json(Json{{"message", "Media Added Successfully"}}); });
        answers.insert(QStringLiteral("common/updateOne MemberMedia"),
            [](const Json&) { return Answer::json(Json{{"message", "Media updated successfully"}}); });
        startSignedIn();
        openPage(QStringLiteral("/member-medical-info"), memberArgs(QStringLiteral("Before")));
        auto* c = page<v1::MemberMedicalInfoController>();
        QVERIFY(d->waitFor([&] { return c->mediaDays().size() == 1; }));

        // An edit with its picture removed is refused.
        c->prepareInputForm(QStringLiteral("EDIT"), 0, QStringLiteral("65a1f0c2e4b0a1b2c3d91002"));
        QVERIFY(reach(registerRoute + QStringLiteral("/common-area")));
        QVERIFY(d->waitForItem(QStringLiteral("remarks")));
        // The stored midnight timestamp appears in the form as the bare day, and goes back in the
        // same form in the body checked below.
        QCOMPARE(form()->value(QStringLiteral("mediaDate")).toString(), QStringLiteral("2024-02-01"));
        QVERIFY(d->waitForItem(QStringLiteral("removeImageButton")));
        // Clears the picture that came with the record, so the form now stands as an edit without
        // one. The text fields are still valid, which leaves the picture as the reason for the
        // refusal.
        QVERIFY(d->click(QStringLiteral("removeImageButton")));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Media File is Required")); }));
        // The refusal must also release the saving flag, because the same form is saved again
        // below once it has a picture.
        QVERIFY(!gc().isSaving());
        QCOMPARE(bodies(QStringLiteral("common/updateOne")).size(), 0);

        // With a picture: the entry keeps the page's kind and returns to the page.
        c->imageState()->setFirstImageName(QStringLiteral("report_new.jpg"));
        c->imageState()->setIsFileSelected(true);
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(registerRoute + QStringLiteral("/member-medical-info")));
        const Json update = bodies(QStringLiteral("common/updateOne"), QStringLiteral("MemberMedia")).first();
        // The kind is not typed into the form by the test. It has to come from the page the form
        // was opened from, or a saved entry would move to another page; the date and remarks that
        // were not touched are sent unchanged.
        QCOMPARE(json::write(update.at("useData")),
            "{\"profileImage\":\"report_new.jpg\",\"memberId\":\"" + memberId.toStdString()
                + "\",\"entryType\":\"Before\",\"mediaDate\":\"2024-02-01\",\"remarks\":\"Blood report, Feb\"}");
        QCOMPARE(update.at("useUpdateWhere"), Json("65a1f0c2e4b0a1b2c3d91002"));
        QVERIFY(d->waitFor([&] { return page<v1::MemberMedicalInfoController>()
                                        && page<v1::MemberMedicalInfoController>()->selectedTitle() == QLatin1String("Before"); }));
    }

    // ---- tentative follow-ups ----

    void followUpBodies()
    {
        answers.insert(QStringLiteral("custom/tentativeAppointments"), [](const Json&) {
            return Answer::json(pageAnswer(testsupport::readFixture(QStringLiteral("v1/tentative_follow_up.json"))));
        });
        startSignedIn();
        // The date range lives in the global controller and is read by the page when it opens, so
        // both dates are set before the navigation. Set afterwards, they would miss the first
        // request.
        gc().setTentativeFromDate(QStringLiteral("2024-03-01"));
        gc().setTentativeToDate(QStringLiteral("2024-03-31"));
        d->go(QStringLiteral("/dashboard/tentative-follow-ups"));
        auto* c = page<v1::TentativeFollowUpsController>();
        QVERIFY(d->waitFor([&] { return c && c->totalCount() == QLatin1String("2"); }));
        QCOMPARE(c->tab1Title(), QStringLiteral("Tentative Follow Ups @ All"));
        // With no cabin chosen the body has the two dates and no attendCabin key. The key is
        // absent and not empty, and the compare as text would show the difference.
        QCOMPARE(json::write(bodies(QStringLiteral("custom/tentativeAppointments")).last()),
            std::string("{\"fromDate\":\"2024-03-01\",\"toDate\":\"2024-03-31\"}"));

        c->cabinChosen(QStringLiteral("65a1f0c2e4b0a1b2c3d4b001"));
        // Each choice must send one new request, so the tests below count up from 1 to 4. Waiting
        // for the exact number keeps last() from returning the body of an earlier choice.
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("custom/tentativeAppointments")).size() == 2; }));
        QCOMPARE(c->tab1Title(), QStringLiteral("Tentative Follow Ups @ Dr. Anil Mehra"));
        QCOMPARE(json::write(bodies(QStringLiteral("custom/tentativeAppointments")).last()),
            std::string("{\"fromDate\":\"2024-03-01\",\"toDate\":\"2024-03-31\",\"attendCabin\":\"65a1f0c2e4b0a1b2c3d4b001\"}"));
        c->cabinChosen(QStringLiteral("65a1f0c2e4b0a1b2c3d4ffff")); // nobody
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("custom/tentativeAppointments")).size() == 3; }));
        // The id belongs to nobody, so there is no name to show and the title falls back to "All",
        // the same text as for no choice.
        QCOMPARE(c->tab1Title(), QStringLiteral("Tentative Follow Ups @ All"));
        c->cabinChosen(QString());
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("custom/tentativeAppointments")).size() == 4; }));
        QVERIFY(!bodies(QStringLiteral("custom/tentativeAppointments")).last().contains("attendCabin"));

        // Rows: the phone with one "+", WhatsApp only with a number, percent-encoded.
        QVERIFY(d->waitFor([&] { return c->tab1Data()->count() == 2; }));
        QCOMPARE(c->phoneNumberOf(0), QStringLiteral("+919815012345"));
        QCOMPARE(c->whatsAppUrlOf(0).scheme(), QStringLiteral("https"));
        // The link's path has the digits without the plus, while the number used for calling keeps
        // one.
        QVERIFY(c->whatsAppUrlOf(0).path().endsWith(QStringLiteral("/919815012345")));
        QVERIFY(c->whatsAppUrlOf(1).isEmpty());
        QVERIFY(d->waitForItem(QStringLiteral("whatsAppButton0")));
        // The second follow-up has no number that gives a link, so its row must hide the button
        // instead of offering one that opens nothing. The first row's button, waited for above,
        // shows that the rows exist.
        QVERIFY(!visible(QStringLiteral("whatsAppButton1")));
        const QVariantMap row = c->followUpRow(0);
        QCOMPARE(row.value("place").toString(), QStringLiteral("Ludhiana | Ludhiana East | Dr. Anil Mehra"));
        QVERIFY(row.value("dates").toString().contains(QStringLiteral(" + 15 days = ")));

        // A failed load: the message, the count of what is kept, and a retry.
        answers.insert(QStringLiteral("custom/tentativeAppointments"), [](const Json&) { return refused(); });
        c->dateRangeChosen(QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30"));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("emptyTab0")); }));
        // The two follow-ups loaded earlier must not stay counted under the new dates once their
        // load has failed, so the count returns to 0.
        QCOMPARE(c->totalCount(), QStringLiteral("0"));
        // The chosen range is kept although the load failed, so the dates in force are still the
        // ones the user picked.
        QCOMPARE(gc().tentativeFromDate(), QStringLiteral("2024-04-01"));
    }

    // ---- clinic information and presets ----

    void clinicInfoSaveAndReload()
    {
        startSignedIn();
        // The answers below are put in after the start, so this counts only loads made since then
        // and the one at start-up is left out.
        int businessLoads = 0;
        answers.insert(QStringLiteral("common/updateOne BusinessInfo"), [&](const Json& b) {
            for (auto it = b.at("useData").begin(); it != b.at("useData").end(); ++it)
                v1->business["data"][it.key()] = it.value();
            return Answer::json(Json{{"message", "Business Info updated successfully"}});
        });
        answers.insert(QStringLiteral("common/getOne BusinessInfo"), [&](const Json&) {
            ++businessLoads;
            return Answer::json(v1->business);
        });
        // Marks the settings entry as selected so that there is something to clear: opening the
        // form must leave no side menu entry selected.
        gc().setSelectedSideKey(QStringLiteral("bizSettings"));
        d->go(QStringLiteral("/dashboard/biz-settings"));
        QVERIFY(d->waitForItem(QStringLiteral("clinicInfoButton")));
        QVERIFY(d->click(QStringLiteral("clinicInfoButton")));
        QVERIFY(reach(QStringLiteral("/dashboard/common-area")));
        QVERIFY(gc().selectedSideKey().isEmpty());
        QVERIFY(d->waitForItem(QStringLiteral("businessName")));
        QCOMPARE(d->object(QStringLiteral("formPageTitle"))->property("text").toString(), QStringLiteral("Edit Clinic Info"));
        auto* frame = v1::DashboardController::to();
        // This form is taken from the dashboard frame, which also owns the phone controller. The
        // ledger and media forms are reached through the global form key instead.
        FormModel* f = frame->businessForm();

        // A landline passes the field but not the save.
        frame->phoneController()->setNumber(QStringLiteral("1612345678"));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Invalid Business Contact")); }));
        QCOMPARE(bodies(QStringLiteral("common/updateOne")).size(), 0);

        // The number lives in the phone controller and not in the form model, so it is set there.
        // It leaves the form as two fields, the country code and the number.
        frame->phoneController()->setNumber(QStringLiteral("9876500011"));
        f->setValue(QStringLiteral("businessName"), QStringLiteral("Shanti Homoeo Clinic & Research Centre"));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/updateOne")).size() == 1; }));
        const Json body = bodies(QStringLiteral("common/updateOne")).first();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        // Collected in the order of the body, so the compare also covers the order. This save has
        // neither the isDelete nor the skipMiddleWare key that the writing pad's delete sends.
        QCOMPARE(keys, (QStringList{"useModel", "useWhere", "useMessage", "useData", "useUpdateWhere"}));
        QCOMPARE(body.at("useMessage"), Json("Business Info"));
        QCOMPARE(body.at("useWhere"), (Json{{"status", 1}}));
        // The id comes from the loaded record and not from the form, which has no field for it.
        QCOMPARE(body.at("useUpdateWhere"), v1->business["data"]["_id"]);
        QStringList dataKeys;
        for (auto it = body.at("useData").begin(); it != body.at("useData").end(); ++it)
            dataKeys << QString::fromStdString(it.key());
        // The first three keys do not follow the form's order: the picture and the two parts of
        // the phone number are put in front of the form's own fields. The presets save, which uses
        // the same business record, must leave these three out.
        QCOMPARE(dataKeys, (QStringList{"profileImage", "countryCode", "businessContact", "businessName",
                               "businessAdditionalContact", "businessWebsite", "businessEmail", "ownerName", "address",
                               "pinCode", "city", "state", "country", "mapLocation", "twitterBusiness", "facebookBusiness",
                               "instagramBusiness", "whatsappBusiness", "bankName", "bankBranchName", "bankType",
                               "bankHolder", "bankNumber", "bankIfsc", "invoiceWishes", "businessTagline", "termsConditions"}));
        QCOMPARE(body.at("useData").at("countryCode"), Json("+91"));
        QCOMPARE(body.at("useData").at("businessContact"), Json("9876500011"));

        // Home at once, then the reload of the initial data with the saved record.
        const int loadsBefore = businessLoads;
        // The splash page may come and go between two polls, so either sign of the reload is
        // accepted: the splash route in the history or one more load of the business record.
        QVERIFY(d->waitFor([&] { return d->router().history().contains(QStringLiteral("/splash"))
                                        || businessLoads > loadsBefore; }, 15000));
        QVERIFY(reach(QStringLiteral("/dashboard/home-page"), 20000));
        QVERIFY(d->waitFor([&] { return gc().businessInfo()
                                        && gc().businessInfo()->businessName == QLatin1String("Shanti Homoeo Clinic & Research Centre"); }, 20000));
        QVERIFY(!gc().isSaving());
    }

    void presetSaveAndPreview()
    {
        v1->business["data"]["acuteConsultation"] = 500;
        v1->business["data"]["defaultPaymentMethod"] = "";
        answers.insert(QStringLiteral("common/updateOne BusinessInfo"),
            [](const Json&) { return Answer::json(Json{{"message", "Presets Info updated successfully"}}); });
        startSignedIn();
        auto* frame = v1::DashboardController::to();
        // Calls the frame directly, without going through the settings page that
        // clinicInfoSaveAndReload clicks its way through.
        frame->softwarePresetDisplay();
        QVERIFY(reach(QStringLiteral("/dashboard/common-area")));
        QVERIFY(d->waitForItem(QStringLiteral("acuteConsultation")));
        FormModel* f = frame->businessForm();
        QCOMPARE(f->value(QStringLiteral("acuteConsultation")).toString(), QStringLiteral("500.0"));
        QCOMPARE(f->value(QStringLiteral("preferredLanguage")).toString(), QStringLiteral("PUNJABI"));

        // A preview opens and closes without changing its switch.
        const bool before = f->value(QStringLiteral("whatsappOnBirthday")).toBool();
        QVERIFY(d->waitForItem(QStringLiteral("whatsappOnBirthdayAction")));
        f->trigger(QStringLiteral("whatsappOnBirthday"), QStringLiteral("action")); // its button, below the fold
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("presetPreviewOk")); }));
        QCOMPARE(d->object(QStringLiteral("presetPreviewText"))->property("text").toString(), QStringLiteral("Coming soon..."));
        QVERIFY(d->click(QStringLiteral("presetPreviewOk")));
        QVERIFY(d->waitFor([&] { return !visible(QStringLiteral("presetPreviewOk")); }));
        QCOMPARE(f->value(QStringLiteral("whatsappOnBirthday")).toBool(), before);

        // No payment method chosen: nothing is sent until one is.
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        // No particular toast is expected here, so there is nothing to wait for. Settling gives a
        // request sent in error the time to arrive before the count is checked.
        d->settle();
        QCOMPARE(bodies(QStringLiteral("common/updateOne")).size(), 0);
        f->setValue(QStringLiteral("defaultPaymentMethod"), QStringLiteral("65a1f0c2e4b0a1b2c3d40002"));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/updateOne")).size() == 1; }));
        const Json body = bodies(QStringLiteral("common/updateOne")).first();
        QCOMPARE(body.at("useMessage"), Json("Presets Info"));
        const Json data = body.at("useData");
        // The picture and phone fields belong to the clinic information form. Sent from here,
        // where they are not filled in, they could overwrite what that form saved.
        QVERIFY(!data.contains("profileImage") && !data.contains("countryCode") && !data.contains("businessContact"));
        // The consultation fee goes back as the text in the field, "500.0", although the record
        // held the number 500.
        QCOMPARE(data.at("acuteConsultation"), Json("500.0"));
        QCOMPARE(data.at("defaultPaymentMethod"), Json("65a1f0c2e4b0a1b2c3d40002"));
        // Switches are sent as real booleans, unlike the amounts, which are sent as text.
        QVERIFY(data.at("whatsappOnRegister").is_boolean());
        QCOMPARE(data.begin().key(), std::string("acuteConsultation"));
        // Together with the first key above, this guards the whole set: a preset added to or
        // dropped from the form changes the 47 and has to be reflected here.
        QCOMPARE(data.size(), size_t(47));
        QVERIFY(reach(QStringLiteral("/dashboard/home-page"), 20000));
    }
};

#include "TestMain.h"
// The .moc file included after this line holds the meta-object code of the test class. It is
// needed because a class with Q_OBJECT is declared in this .cpp and not in a header; without it
// the private slots could not be found and run as tests.
QUELVO_TEST_MAIN(TstV1Member)
#include "tst_v1_member.moc"
