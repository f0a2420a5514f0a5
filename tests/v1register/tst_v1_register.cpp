// The v1 patient register and the enquiries on the real program, against the
// sample standard clinic over real HTTP: the register's query bodies, the
// registration save (new and edit), the medical information, the enquiry tabs
// and the registration of an enquiry; failures leave the form open with a
// message. Run the program with QUELVO_SHOTS=<folder> under a real X display
// (QT_QPA_PLATFORM=xcb) to save screenshots of the walk.
#include "AppFixture.h"
#include "ListEnd.h"
#include "SampleClinic.h"
#include "ScreenGeometry.h"
#include "V1SampleScreenTest.h"

#include "lockedFiles/formModel.h"
#include "lockedFiles/imageUploader.h"
#include "phone/PhoneInput.h"
#include "v1/dynamicFiles/commonArea/CommonAreaController.h"
#include "v1/dynamicFiles/dashboard/DashboardController.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/memberProfile/MemberProfileController.h"
#include "v1/modules/patientEnquiry/PatientEnquiryController.h"
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"

#include <QDir>
#include <QQuickWindow>
#include <QtTest>

using json::Json;
using Answer = StandInService::Answer;

namespace {

// The routes serve both as targets for d->go() and as the exact text that route() and reach() are
// compared with, so a changed path needs changing here alone.
const QString registerRoute = QStringLiteral("/dashboard/register-enquiry");
const QString enquiryRoute = QStringLiteral("/dashboard/patient-enquiry");
const QString formRoute = QStringLiteral("/dashboard/common-area");
// The id that the sample clinic titles "Dr. Anil Mehra". The expected save body in
// newMemberSaveBody() spells the same id out as text, so the two must change together.
const QString prescriber = QStringLiteral("65a1f0c2e4b0a1b2c3d4b001");

// Returns the keys in the order the object iterates them. The tests compare the result as an
// ordered list, for example useModel before useMessage before useWhere, which is not alphabetical.
// They therefore depend on Json keeping insertion order, and a reordered body fails even when its
// content is the same.
QStringList keysOf(const Json& object)
{
    QStringList out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

// A search for "98(" over the enquiries' three fields.
const char* const enquirySearchWhere =
    R"({"$and":[{"$or":[{"memberName":{"$regex":"98\\(","$options":"i"}},{"memberFavourName":{"$regex":"98\\(","$options":"i"}},{"memberContact":{"$regex":"98\\(","$options":"i"}}]},{"status":1}]})";

} // namespace

// Each test starts the program, drives it by clicks, keys or direct controller calls, and then
// checks three things: the request bodies the service received, through bodies(path, model), the
// messages shown, through toasts, and the current route. init() and cleanup() frame every test and
// every data row, so failures never carry over.
class TstV1Register : public V1SampleScreenTest {
    Q_OBJECT
    // Paths answered with a failure instead of the clinic's answer, once each.
    QHash<QString, QList<Answer>> failures;

    // Dereferences the lookup at once, so it may be called only after the program has started and
    // registered its GlobalController. reg() and enq() return the pointer instead, and the waits
    // test it for null because a page's controller may not be there yet.
    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    v1::RegisterEnquiryController* reg() { return d->host().locator().find<v1::RegisterEnquiryController>(); }
    v1::PatientEnquiryController* enq() { return d->host().locator().find<v1::PatientEnquiryController>(); }
    // False for an item that does not exist as well as for a hidden one, so !visible(name) also
    // holds when nothing of that name was made. isVisible() takes the parents into account: an
    // item inside a hidden parent counts as hidden.
    bool visible(const QString& name)
    {
        QQuickItem* item = d->item(name);
        return item && item->isVisible();
    }
    // The field model of the form page that is open now, or null when there is no such page. The
    // new patient, edit, medical information and enquiry forms all come through this one
    // controller.
    FormModel* openForm()
    {
        auto* page = d->host().locator().find<v1::CommonAreaController>();
        return page ? page->formFields() : nullptr;
    }

    // The program signed in to the standard sample clinic, on the register.
    void startOnRegister(int width = 1280)
    {
        // Signing in comes before the navigation, and the width is fixed before the register is
        // built, because it decides whether the second search box starts visible: 1280 shows it,
        // 700 hides it. A QVERIFY that fails in here returns from this helper, not from the
        // calling test.
        signInAndStart(width);
        d->go(registerRoute);
        QVERIFY(reach(registerRoute));
        QVERIFY(registerLoaded());
    }

    // The register's first page is shown, and the list has made its rows: a
    // reload while Qt 6.4's list view still makes rows ahead of the view logs
    // "DelegateModel::cancel" (harmless, but a warning fails the test).
    bool registerLoaded()
    {
        // Demands at least one row, so this helper suits only a register that is expected to have
        // members. For a search without hits it would wait until the timeout and return false.
        if (!d->waitFor([&] { return reg() && !reg()->isLoadingTab1() && reg()->tab1Data()->count() > 0; }))
            return false;
        QTest::qWait(300);
        d->settle();
        return true;
    }

    // Runs `change` and waits for the register's next page request; its body.
    Json nextRegisterBody(const std::function<void()>& change)
    {
        // Counted before change() runs, so a request sent at once inside the callback is still
        // seen as new. The name hides the request hook that init() sets, which is not used in this
        // function.
        const qsizetype before = bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberInfo")).size();
        change();
        // Two conditions together: the request has been received, and the loading flag is down
        // again. With the second one callers can check the row count straight after this returns,
        // without a wait of their own.
        if (!d->waitFor([&] {
                return bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberInfo")).size() > before
                    && !reg()->isLoadingTab1();
            }))
            return Json();
        // The last body, not the first new one: if the change led to several requests, the caller
        // gets the one that decides what the list shows. A timeout gives a null Json instead,
        // which is why registerQueryBodies() checks is_object() before reading it.
        return bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberInfo")).last();
    }

private slots:
    void init()
    {
        // Cleared before the start, so an answer that an aborted test left queued cannot hit the
        // next test's requests.
        failures.clear();
        QVERIFY(begin());
        // Asked for every request before the sample clinic answers. A path with a queued answer
        // gets that one and uses it up, and nullopt passes the request on. With one 406 queued for
        // custom/saveNewMember, the first save is refused and the second reaches the clinic. A
        // used-up path keeps its key with an empty list, so the isEmpty() test must come before
        // takeFirst().
        before = [this](const StandInService::Request& r) -> std::optional<Answer> {
            for (auto it = failures.begin(); it != failures.end(); ++it)
                if (r.path == v1Api + it.key() && !it.value().isEmpty())
                    return it.value().takeFirst();
            return std::nullopt;
        };
    }

    void cleanup()
    {
        // Qt Test calls cleanup() after a failed test as well, so end() always runs. Its result is
        // taken first and judged afterwards: any logged warning fails the test, even when all its
        // own checks passed.
        const QStringList warnings = end();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(QLatin1Char('\n'))));
    }

    // ---- the register's query ----

    void registerQueryBodies_data()
    {
        // The first five columns are input: main box, second box, the field the second box
        // searches, date filter and cabin. The last three are expected: the useWhere text, the
        // search text shown as applied, and the tab's title.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("dateKind");
        QTest::addColumn<QString>("cabin");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("title");
        // The main box searches six fields at once. arg() replaces every %1 in one call, so the
        // same condition lands in all six places.
        const QString six = QStringLiteral(
            R"({"$or":[{"regNo":%1},{"memberContact":%1},{"memberName":%1},{"whatsAppContact":%1},{"memberEmail":%1},{"memberFavourName":%1}]})");
        const QString gill = QString::fromUtf8(R"({"$regex":"Gill","$options":"i"})");
        // With nothing chosen the $and still holds the status condition. It stands last in every
        // row of this table, after whatever date, search and cabin conditions there are.
        QTest::newRow("no search, all cabins, all dates")
            << "" << "" << "memberContact" << "" << "" << R"({"$and":[{"status":1}]})" << "" << "Patients @ All";
        // A lone second box gives a bare condition on its field, with no $or and no inner $and
        // around it. As the main box is empty, the applied text is the second box's.
        QTest::newRow("second box only")
            << "" << "987" << "memberContact" << "" << ""
            << R"({"$and":[{"memberContact":{"$regex":"987","$options":"i"}},{"status":1}]})" << "987" << "Patients @ All";
        // With both boxes filled, the two conditions sit in an inner $and of their own, the
        // six-field $or first. The applied text is then the main box's "Gill", not "98".
        QTest::newRow("both boxes joined by $and")
            << "Gill" << "98" << "whatsAppContact" << "" << ""
            << QString::fromUtf8(R"({"$and":[{"$and":[%1,{"whatsAppContact":{"$regex":"98","$options":"i"}}]},{"status":1}]})")
                   .arg(six.arg(gill))
            << "Gill" << "Patients @ All";
        // Regular-expression characters are matched literally.
        QTest::newRow("regex characters escaped")
            << "Vikram Singh (Vicky)" << "" << "memberContact" << "" << ""
            << QString::fromUtf8(R"({"$and":[%1,{"status":1}]})")
                   .arg(six.arg(QString::fromUtf8(R"j({"$regex":"Vikram Singh \\(Vicky\\)","$options":"i"})j")))
            << "Vikram Singh (Vicky)" << "Patients @ All";
        // The backslashes are counted in layers. The input ends in one backslash, escaping for the
        // pattern makes it two, and JSON writes each of them as two, so the raw string ends in
        // four. In the same way a dot becomes \. in the pattern and \\. in the JSON text.
        QTest::newRow("more characters escaped")
            << "a.b*c+?^$|[x]{2}\\" << "" << "memberContact" << "" << ""
            << QString::fromUtf8(R"({"$and":[%1,{"status":1}]})")
                   .arg(six.arg(QString::fromUtf8(R"({"$regex":"a\\.b\\*c\\+\\?\\^\\$\\|\\[x\\]\\{2\\}\\\\","$options":"i"})")))
            << "a.b*c+?^$|[x]{2}\\" << "Patients @ All";
        // The "Date-Range" row sets no dates of its own and expects the range to run from today to
        // today, so the one value fills both $gte and $lte.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Covers the full order of conditions: date, search, cabin, status. The pattern is not a
        // search field, so the one chosen before, memberContact, must still be used. The cabin id
        // belongs to a known prescriber, whose name appears in the title.
        QTest::newRow("date range first, then search, then cabin")
            << "" << "Ludhiana" << "memberAddress_is_refused" << "Date-Range" << prescriber
            << QString::fromUtf8(R"({"$and":[{"$and":[{"memberEntryDate":{"$gte":"%1"}},{"memberEntryDate":{"$lte":"%1"}}]},{"memberContact":{"$regex":"Ludhiana","$options":"i"}},{"cabin":"%2"},{"status":1}]})")
                   .arg(today, prescriber)
            << "Ludhiana" << "Patients @ Dr. Anil Mehra";
        // An id that matches no prescriber cannot be turned into a name, so the title falls back
        // to "All". The condition must still be sent, or the register would list members the
        // filter excludes.
        QTest::newRow("cabin of nobody: all in the title, yet filtered")
            << "" << "" << "memberContact" << "" << "65a1f0c2e4b0a1b2c3d4bfff"
            << R"({"$and":[{"cabin":"65a1f0c2e4b0a1b2c3d4bfff"},{"status":1}]})" << "" << "Patients @ All";
    }

    void registerQueryBodies()
    {
        QFETCH(QString, search);
        QFETCH(QString, extra);
        QFETCH(QString, pattern);
        QFETCH(QString, dateKind);
        QFETCH(QString, cabin);
        QFETCH(QString, where);
        QFETCH(QString, applied);
        QFETCH(QString, title);
        startOnRegister();
        // The first page: the plain query, keys in the service's order.
        const Json first = bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberInfo")).first();
        // Compared as written text, so key order, the page size of 30 and the first page being
        // number 1 are fixed along with the values.
        QCOMPARE(json::write(first),
            std::string(R"({"useModel":"MemberInfo","useMessage":"Patient Info","useWhere":{"$and":[{"status":1}]},"useLimit":30,"usePage":1})"));

        // The inputs are put in place before the one call that is measured. The pattern goes
        // first, while the second box is still empty, because choosing it with a text there sends
        // a request, as searchBoxesPatternAndPaging() shows.
        v1::RegisterEnquiryController* c = reg();
        c->patternChosen(pattern); // a field outside the list is refused
        c->setMainSearchText(search);
        c->setAdditionalSearchText(extra);
        gc().setRegisterDateFilter(dateKind);
        // Choosing the cabin is what triggers the reload and collects everything set above into
        // one query. Rows without a cabin depend on this too: choosing the empty cabin must also
        // send a request.
        const Json body = nextRegisterBody([&] { c->cabinChosen(cabin); });
        // Without a new request the body is null, and at() below needs an object. This check turns
        // that case into a plain test failure.
        QVERIFY(body.is_object());
        QCOMPARE(QString::fromStdString(json::write(body.at("useWhere"))), where);
        QCOMPARE(keysOf(body), (QStringList{"useModel", "useMessage", "useWhere", "useLimit", "usePage"}));
        QCOMPARE(c->tab1SearchText(), applied);
        QCOMPARE(c->tab1Title(), title);
        // Both filters live in the global controller, not in the register's own, so they are
        // emptied there.
        gc().setRegisterPrescriberFilter(QString());
        gc().setRegisterDateFilter(QString());
    }

    void searchBoxesPatternAndPaging()
    {
        // Written before the program starts, because the register picks up its stored pattern when
        // it is made. A stored value that is no search field must not become a key of the query,
        // so the controller falls back to memberContact.
        StorageHelper::write(QStringLiteral("additionalSearchPattern"), "$where"); // not a search field
        startOnRegister();
        v1::RegisterEnquiryController* c = reg();
        QCOMPARE(c->additionalSearchPattern(), QStringLiteral("memberContact"));
        QVERIFY(c->isAdditionalSearchVisible()); // wide window: shown and stored
        QCOMPARE(StorageHelper::readBool(QStringLiteral("isAdditionalSearchVisible")), std::optional<bool>(true));
        // The name stands for three things here: the controller's property, the storage key and
        // the switch in the filter drawer. This line is about the switch, which stays out of sight
        // while the drawer is closed.
        QVERIFY(!visible(QStringLiteral("isAdditionalSearchVisible")));
        // 14 members, 30 to a page: one page, no loading row.
        QCOMPARE(c->tab1Data()->count(), 14);
        QVERIFY(!c->tab1MoreData());
        // The count before typing. After the text has gone in, the same count proves that the
        // keystrokes sent no request of their own.
        const qsizetype sent = bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberInfo")).size();

        // Typing does not reload; Enter does.
        QVERIFY(d->type(QStringLiteral("newSearchText1"), QStringLiteral("gill")));
        d->settle();
        QCOMPARE(bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberInfo")).size(), sent);
        // The key press goes to whatever has the focus, which is the search box that type() has
        // just filled. Any step that moves the focus must not come between the two.
        const Json found = nextRegisterBody([&] { d->key(Qt::Key_Return); });
        QVERIFY(found.dump().find("gill") != std::string::npos);
        QCOMPARE(c->tab1Data()->count(), 2); // Harpreet Singh Gill, Harjinder Singh Gill
        snap(QStringLiteral("register-search"));

        // The pattern changes with an empty second box: stored, no reload.
        const qsizetype before = bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberInfo")).size();
        // With no text in the second box the field makes no difference to the result, so a reload
        // would only repeat the same query. The choice must still be stored for the next start.
        c->patternChosen(QStringLiteral("regNo"));
        d->settle();
        // That something does not happen cannot be waited for, so the test leaves a fixed time in
        // which an unwanted request would show up before it compares the counts.
        QTest::qWait(100);
        QCOMPARE(bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberInfo")).size(), before);
        QCOMPARE(StorageHelper::readText(QStringLiteral("additionalSearchPattern")), std::optional<QString>("regNo"));
        // With a text in the second box the change reloads.
        c->setAdditionalSearchText(QStringLiteral("N-9"));
        // regNo is already the pattern at this point, and the request is still expected: what
        // decides is the text in the second box, not whether the field changed.
        const Json narrowed = nextRegisterBody([&] { c->patternChosen(QStringLiteral("regNo")); });
        QVERIFY(narrowed.dump().find(R"({"regNo":{"$regex":"N-9","$options":"i"}})") != std::string::npos);
        // The main box still holds "gill", so this row meets both conditions: the two Gill members
        // are narrowed to the one whose file number contains N-9.
        QCOMPARE(c->tab1Data()->count(), 1);

        // Emptying the main box reloads at once.
        const Json cleared = nextRegisterBody([&] { c->searchEdited(QString()); });
        QVERIFY(cleared.dump().find("gill") == std::string::npos);

        // An empty result shows the empty panel under the search row.
        nextRegisterBody([&] { c->additionalSearchEdited(QStringLiteral("zzz")); c->searchSubmitted(); });
        // The panel depends on the answer being empty. The search box must stay visible beside it,
        // otherwise there would be no way to correct a search without hits.
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("emptyTab0")); }));
        QVERIFY(visible(QStringLiteral("newSearchText1")));
    }

    void narrowWindowHidesTheSecondBoxUntilAsked()
    {
        // 700 wide counts as narrow: the second box starts hidden, where the default width of 1280
        // shows it at once.
        startOnRegister(700);
        v1::RegisterEnquiryController* c = reg();
        QVERIFY(!c->isAdditionalSearchVisible());
        QVERIFY(!visible(QStringLiteral("newSearchText2")));
        QVERIFY(d->click(QStringLiteral("registerFilterButton")));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("isAdditionalSearchVisible")); }));
        // This is the switch inside the drawer, not the drawer itself. Its right edge, mapped to
        // the window, has to lie within the window's width before the click, because during the
        // slide its position is still outside and the press would miss it.
        QQuickItem* drawer = d->item(QStringLiteral("isAdditionalSearchVisible"));
        // Until the drawer has slid in.
        QVERIFY(d->waitFor([&] { return drawer->mapToScene(QPointF(drawer->width(), 0)).x() <= d->window()->width(); }));
        QVERIFY(d->click(QStringLiteral("isAdditionalSearchVisible")));
        QVERIFY(d->waitFor([&] { return c->isAdditionalSearchVisible(); }));
        // The choice made by hand goes to the same storage key that the wide window writes by
        // itself.
        QCOMPARE(StorageHelper::readBool(QStringLiteral("isAdditionalSearchVisible")), std::optional<bool>(true));
    }

    // ---- the member registration form and its save ----

    // A person checks the birth-date picker, closes it, then picks from the
    // drop-downs: each opens on its first click (the lists are made late).
    void dropDownsOpenOnTheFirstClickAfterAPicker()
    {
        startOnRegister();
        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(reach(formRoute));
        QVERIFY(d->waitForItem(QStringLiteral("memberName")));
        QVERIFY(d->click(QStringLiteral("memberDob")));
        // "opened" turns true only when the opening animation has ended, while "visible" stays
        // true until the closing one has ended. So the tests wait for "opened" after a click and
        // for "visible" to fall after Escape.
        const auto pickerOpen = [&] {
            QObject* picker = d->object(QStringLiteral("datePicker"));
            return picker && picker->property("opened").toBool();
        };
        QVERIFY(d->waitFor(pickerOpen));
        d->key(Qt::Key_Escape);
        QVERIFY(d->waitFor([&] {
            QObject* picker = d->object(QStringLiteral("datePicker"));
            return !picker || !picker->property("visible").toBool();
        }));
        for (const char* name : {"patientType", "memberBloodGp", "memberMarital"}) {
            QQuickItem* combo = d->waitForItem(QLatin1String(name));
            QVERIFY2(combo, name);
            QVERIFY(d->click(combo));
            // The popup is looked up anew on each poll. A drop-down that makes its list late may
            // have none at first, and a pointer taken once before the click would stay null.
            const auto list = [&] { return combo->property("popup").value<QObject*>(); };
            QVERIFY2(d->waitFor([&] { return list() && list()->property("opened").toBool(); }, 5000), name);
            d->key(Qt::Key_Escape);
            // The list must be gone before the loop clicks the next drop-down, since an open popup
            // could take that press for itself.
            QVERIFY(d->waitFor([&] { return !list()->property("visible").toBool(); }));
        }
    }

    // A drop-down pressed right after the picker was closed opens at once: a
    // closing picker that still held the pointer lost the press.
    void aDropDownPressedWhileThePickerClosesOpens()
    {
        startOnRegister();
        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(reach(formRoute));
        // Found before the picker opens, so that no waiting comes between Escape and the click
        // further down.
        QQuickItem* combo = d->waitForItem(QStringLiteral("patientType"));
        QVERIFY(combo);
        QVERIFY(d->click(QStringLiteral("memberDob")));
        QObject* picker = nullptr;
        QVERIFY(d->waitFor([&] {
            picker = d->object(QStringLiteral("datePicker"));
            return picker && picker->property("opened").toBool();
        }));
        // There is deliberately no wait after this key. The click has to arrive while the picker
        // is still fading out, and waiting for it to close would test the easy case that
        // dropDownsOpenOnTheFirstClickAfterAPicker() covers.
        d->key(Qt::Key_Escape);
        QVERIFY(d->click(combo));
        const auto list = [&] { return combo->property("popup").value<QObject*>(); };
        QVERIFY(d->waitFor([&] { return !picker->property("visible").toBool(); }));
        QVERIFY(d->waitFor([&] { return list() && list()->property("opened").toBool(); }, 3000));
        // It stays open once the picker has gone, with the keyboard on it.
        d->settle();
        QVERIFY(list()->property("visible").toBool());
        QVERIFY(combo->hasActiveFocus());
    }

    // One form goes through five rounds of saving: without a district (nothing sent), refused with
    // 406, failed with 500, connection dropped, and accepted. The request counts follow from that:
    // 0 after the first, 3 after the failures and 4 at the end.
    void newMemberSaveBody()
    {
        startOnRegister();
        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(reach(formRoute));
        FormModel* form = openForm();
        QVERIFY(form);
        QVERIFY(d->waitForItem(QStringLiteral("memberName")));
        QCOMPARE(d->host().locator().find<v1::CommonAreaController>()->pageTitle(), QStringLiteral("New Patient Info"));
        // One prescriber: the cabin starts on it (the staff logins of the
        // sample clinic may add more: then it is chosen); two categories: none chosen.
        if (gc().prescriberDropdown().size() == 1)
            QCOMPARE(form->value(QStringLiteral("cabin")).toString(), prescriber);
        else
            form->setValue(QStringLiteral("cabin"), prescriber);
        QVERIFY(form->value(QStringLiteral("patientCategory")).toString().isEmpty());
        QVERIFY(d->type(QStringLiteral("memberName"), QStringLiteral("Rohan Kapoor")));
        form->setValue(QStringLiteral("memberFavourName"), QStringLiteral("Vijay Kapoor"));
        // A category as the form offers it (the clinic's own list).
        const QString category = gc().patientCategoryDropdown().value(1).value.toString();
        QVERIFY(!category.isEmpty());
        form->setValue(QStringLiteral("patientCategory"), category);
        form->setValue(QStringLiteral("memberDob"), QStringLiteral("1990-05-01"));
        // Only the start of the label is compared, because the age after it depends on the day the
        // test runs.
        QVERIFY(form->label(QStringLiteral("memberDob")).startsWith(QStringLiteral("Date Of Birth [Age : Years: ")));
        // A valid mobile contact fills WhatsApp.
        v1::RegisterEnquiryController* c = reg();
        c->contactController()->setNumber(QStringLiteral("9814098140"));
        // On a new registration the WhatsApp number follows the contact until it has been edited
        // itself. editedMemberSaveBody() checks the opposite case. The two labels below also
        // depend on this copy, with country code 91 in front.
        QCOMPARE(c->whatsAppController()->number(), QStringLiteral("9814098140"));
        QCOMPARE(c->whatsAppTarget(), QStringLiteral("to +91 9814098140"));
        QCOMPARE(form->label(QStringLiteral("whatsappOnRegister")), QStringLiteral("WhatsApp File Details to +91 9814098140"));
        // "OLD" opens the file number, "NEW" closes it again.
        form->setValue(QStringLiteral("registrationType"), QStringLiteral("OLD"));
        QVERIFY(form->isEnabled(QStringLiteral("regNo")));
        form->setValue(QStringLiteral("registrationType"), QStringLiteral("NEW"));
        QVERIFY(!form->isEnabled(QStringLiteral("regNo")));
        // Type-ahead: two characters ask nothing, the third asks.
        const qsizetype typed = bodies(QStringLiteral("common/typeData")).size();
        // Typed through the field rather than set on the model, because the keystrokes are what
        // the suggestions react to. The count taken before shows that "Mo" sends nothing.
        QVERIFY(d->type(QStringLiteral("memberTehsilHelp"), QStringLiteral("Mo")));
        d->settle();
        QCOMPARE(bodies(QStringLiteral("common/typeData")).size(), typed);
        d->typeText(QStringLiteral("d"));
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/typeData")).size() == typed + 1; }));
        // The request names memberTehsil although the field typed into is memberTehsilHelp, and
        // the typed "Mod" is sent in lower case as "mod".
        QCOMPARE(json::write(bodies(QStringLiteral("common/typeData")).last()),
            std::string(R"({"textId":"memberTehsil","useModel":"MemberInfo","useWhere":{"memberTehsil":{"$regex":"mod","$options":"i"}},"useMessage":"Type Data"})"));
        QVERIFY(d->waitFor([&] {
            return form->extra(QStringLiteral("memberTehsilHelp"), QStringLiteral("suggestions")).toStringList()
                == QStringList{QStringLiteral("Model Town")};
        }));
        form->setValue(QStringLiteral("memberTehsilHelp"), QStringLiteral("Model Town"));
        snap(QStringLiteral("register-new-member"));

        // District missing: told, nothing sent, the form stays.
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("District is Required")); }));
        QCOMPARE(bodies(QStringLiteral("custom/saveNewMember")).size(), 0);
        QCOMPARE(route(), formRoute);
        // The busy flag must be down after a refused form as well. A press while it is up sends
        // nothing, so a flag left standing would block every later save.
        QVERIFY(!gc().isSaving());

        // The service refuses once: the form stays with its values.
        form->setValue(QStringLiteral("memberDistrictHelp"), QStringLiteral("Ludhiana"));
        failures[QStringLiteral("custom/saveNewMember")] = {Answer::json(Json{{"message", "NotAcceptableError: Contact already registered"}}, 406)};
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        // The toast shows the service's text without the "NotAcceptableError: " in front. The wait
        // includes the busy flag, because the next press on Save would be ignored while the flag
        // is up.
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Contact already registered")) && !gc().isSaving(); }));
        QCOMPARE(route(), formRoute);
        QCOMPARE(form->value(QStringLiteral("memberName")).toString(), QStringLiteral("Rohan Kapoor"));

        // A server error, then a closed connection: each shows the failure
        // page over the form, whose way back finds the form as it was.
        for (const Answer& failure : {Answer::json(Json{{"message", "Database unavailable"}}, 500), Answer::dropped()}) {
            // The 406 before this was a refusal, told by a message on the form. A 500 and a
            // dropped connection lead to the failure page instead. The list queued earlier is used
            // up by now, so assigning a new one loses nothing.
            failures[QStringLiteral("custom/saveNewMember")] = {failure};
            QVERIFY(d->click(QStringLiteral("formSaveButton")));
            QVERIFY(d->waitFor([&] { return route() == QLatin1String("/network-issue") && !gc().isSaving(); }));
            // The way back must lead to the same form, with its model and its phone number still
            // filled. The pointers form and c taken at the start are used again after it.
            d->router().back();
            QVERIFY(reach(formRoute));
            QCOMPARE(form->value(QStringLiteral("memberName")).toString(), QStringLiteral("Rohan Kapoor"));
            QCOMPARE(form->value(QStringLiteral("memberDistrictHelp")).toString(), QStringLiteral("Ludhiana"));
            QCOMPARE(c->contactController()->number(), QStringLiteral("9814098140"));
        }
        // One request each for the 406, the 500 and the dropped connection. The press without a
        // district sent none.
        QCOMPARE(bodies(QStringLiteral("custom/saveNewMember")).size(), 3);

        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        d->click(QStringLiteral("formSaveButton")); // a second press while it runs sends nothing more
        QVERIFY(reach(registerRoute));
        QCOMPARE(bodies(QStringLiteral("custom/saveNewMember")).size(), 4);
        const Json body = bodies(QStringLiteral("custom/saveNewMember")).last();
        // The order is part of the check. The Help fields the user types into are sent along with
        // the plain ones, so memberTehsilHelp and memberTehsil both appear, the latter in the
        // later part of the body.
        QCOMPARE(keysOf(body),
            (QStringList{"skipMiddleWare", "profileImage", "memberName", "memberFavourName", "patientCategory", "memberDob",
                "memberTehsilHelp", "memberDistrictHelp", "cabin", "whatsappOnRegister", "giveAppointment",
                "registrationType", "regNo", "patientType", "memberEmail", "memberOccupationHelp", "memberBloodGp",
                "memberMarital", "preferredLanguage", "memberAddress", "courierAddress", "memberTehsil", "memberDistrict",
                "memberOccupation", "appointDate", "appointTime", "checkIn", "countryCode", "memberContact",
                "whatsAppCountryCode", "whatsAppContact", "memberFavourOf"}));
        // A copy, from which the parts that change with the clock are taken out once they have
        // been checked, so that the rest can be compared as one text. whatsappOnRegister is
        // removed too: its presence is covered by the key list, its value is not compared.
        Json fixed = body;
        QCOMPARE(QString::fromStdString(fixed["appointDate"].get<std::string>()), QDate::currentDate().toString(Qt::ISODate));
        // The time of day is not known in advance, so the two values are compared with each other
        // instead of with a fixed text.
        QCOMPARE(fixed["appointTime"], fixed["checkIn"]);
        fixed.erase("appointDate");
        fixed.erase("appointTime");
        fixed.erase("checkIn");
        fixed.erase("whatsappOnRegister");
        // Several values here were never entered by the test, such as the address, ACUTE, PUNJABI
        // and S/O. They are what a new form starts with, so a changed default shows up in this
        // text.
        QCOMPARE(json::write(fixed),
            std::string("{\"skipMiddleWare\":true,\"profileImage\":\"\",\"memberName\":\"Rohan Kapoor\",\"memberFavourName\":\"Vijay Kapoor\",\"patientCategory\":\"")
                + category.toStdString() + "\",\"memberDob\":\"1990-05-01\",\"memberTehsilHelp\":\"Model Town\",\"memberDistrictHelp\":\"Ludhiana\",\"cabin\":\"65a1f0c2e4b0a1b2c3d4b001\",\"giveAppointment\":true,\"registrationType\":\"NEW\",\"regNo\":\"\",\"patientType\":\"ACUTE\",\"memberEmail\":\"\",\"memberOccupationHelp\":\"\",\"memberBloodGp\":\"NOT KNOWN\",\"memberMarital\":\"NOT KNOWN\",\"preferredLanguage\":\"PUNJABI\",\"memberAddress\":\"Ludhiana, Punjab, India - 141002\",\"courierAddress\":\"\",\"memberTehsil\":\"Model Town\",\"memberDistrict\":\"Ludhiana\",\"memberOccupation\":\"\",\"countryCode\":\"91\",\"memberContact\":\"9814098140\",\"whatsAppCountryCode\":\"91\",\"whatsAppContact\":\"9814098140\",\"memberFavourOf\":\"S/O\"}");
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Patient registered successfully [A-1231]")); }));
        QCOMPARE(d->router().arguments().value(QStringLiteral("tab")).toInt(), 0);
        // The saved record reads back: the register lists it, and a search
        // that matches it finds it.
        QVERIFY(d->waitFor([&] { return reg() && reg()->tab1Data()->count() == 15 && !reg()->isLoadingTab1(); }));
        QVERIFY(!toasts.contains(QStringLiteral("Failed to fetch data")));
        // Lowered after the registration's last steps, half a second later.
        QVERIFY(d->waitFor([&] { return !gc().isSaving(); }));
        QVERIFY(registerLoaded());
        // The text is set first and then submitted, because a non-empty text alone does not
        // reload. "kapoor" matches in any case, and it finds one row although both the name and
        // the favour name of the new member contain it.
        nextRegisterBody([&] { reg()->searchEdited(QStringLiteral("kapoor")); reg()->searchSubmitted(); });
        QCOMPARE(reg()->tab1Data()->count(), 1);
        QVERIFY(!toasts.contains(QStringLiteral("Failed to fetch data")));
    }

    // At 1024 wide, beside the side menu, both phone fields of the form
    // (the WhatsApp one with its status icon) show a ten-digit number whole.
    void phoneNumbersShowWholeAt1024()
    {
        startOnRegister(1024);
        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(reach(formRoute));
        // The side menu takes part of the width. Without it the phone fields would have more room
        // and the check below would prove less.
        QVERIFY(d->item(QStringLiteral("desktopSideBar"))->isVisible());
        for (const QString& name : {QStringLiteral("contactPhone"), QStringLiteral("whatsAppPhone")}) {
            QQuickItem* number = d->waitForItem(name);
            // Polled, since the fields get their final width only after the layout has run. The
            // message reports the width reached, or 0 when the field was never found.
            QVERIFY2(d->waitFor([&] { return showsTenDigits(number); }),
                qPrintable(name + QStringLiteral(": %1 wide").arg(number ? number->width() : 0)));
        }
    }

    // Typed work is not lost without a word: leaving a changed form by the
    // menu asks first; an untouched form goes at once. The register's search
    // is still there after a visit to a patient's page.
    void changedFormAsksBeforeItGoesAndSearchSurvivesAPatientVisit()
    {
        startOnRegister();
        auto* frame = d->host().locator().find<v1::DashboardController>();
        QVERIFY(frame);
        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(reach(formRoute));
        QVERIFY(d->waitForItem(QStringLiteral("memberName")));
        // The menu is used by a direct call to the frame's controller, so the test covers the
        // question about unsaved work and not the menu's own buttons.
        frame->sideMenuSelected(QStringLiteral("registerEnquiry"), QStringLiteral("/register-enquiry"));
        QVERIFY(reach(registerRoute)); // nothing typed: no question
        QVERIFY(registerLoaded());

        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(reach(formRoute));
        // Typing is what makes the form count as changed. From here the same menu choice as before
        // has to ask, first answered with cancel and then with OK.
        QVERIFY(d->type(QStringLiteral("memberName"), QStringLiteral("Asha Rani")));
        frame->sideMenuSelected(QStringLiteral("registerEnquiry"), QStringLiteral("/register-enquiry"));
        QVERIFY(d->click(d->waitForItem(QStringLiteral("confirmCancelButton"))));
        d->settle();
        QCOMPARE(route(), formRoute);
        // After cancel, the route alone would not be enough: the typed name must still be there,
        // as a form built anew on the same route would be empty.
        QCOMPARE(openForm()->value(QStringLiteral("memberName")).toString(), QStringLiteral("Asha Rani"));
        frame->sideMenuSelected(QStringLiteral("registerEnquiry"), QStringLiteral("/register-enquiry"));
        QVERIFY(d->click(d->waitForItem(QStringLiteral("confirmOkButton"))));
        QVERIFY(reach(registerRoute));
        QVERIFY(registerLoaded());

        nextRegisterBody([&] { reg()->searchEdited(QStringLiteral("gill")); reg()->searchSubmitted(); });
        QCOMPARE(reg()->tab1Data()->count(), 2);
        reg()->openMemberPage(0, QStringLiteral("/member-profile"));
        QVERIFY(reach(registerRoute + QStringLiteral("/member-profile")));
        // The profile is left only after its member has arrived, so the way back starts from a
        // page that has really loaded.
        QVERIFY(d->waitFor([&] {
            auto* page = d->host().locator().find<v1::MemberProfileController>();
            return page && !page->property("member").toMap().isEmpty();
        }));
        d->host().locator().find<v1::MemberProfileController>()->goBack();
        QVERIFY(reach(registerRoute));
        QVERIFY(registerLoaded());
        // Three places must agree after the return: the controller's text, the rows, which show
        // that the query used it, and the text box on the rebuilt page.
        QCOMPARE(reg()->mainSearchText(), QStringLiteral("gill"));
        QCOMPARE(reg()->tab1Data()->count(), 2);
        QCOMPARE(d->item(QStringLiteral("newSearchText1"))->property("text").toString(), QStringLiteral("gill"));
    }

    void editedMemberSaveBody()
    {
        startOnRegister();
        v1::RegisterEnquiryController* c = reg();
        // Row 0 decides the values expected below: the number 9815012345 and the prices 30.0 and
        // 10.0 belong to the first member the sample clinic lists.
        const QVariantMap first = c->tab1Data()->get(0);
        const QString id = first.value(QStringLiteral("id")).toString();
        // The row has to be opened first: its buttons, edit among them, are shown only after the
        // click on the row.
        QVERIFY(d->click(QStringLiteral("memberRow0")));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("editMemberButton0")); }));
        QVERIFY(d->click(QStringLiteral("editMemberButton0")));
        QVERIFY(reach(formRoute));
        FormModel* form = openForm();
        QVERIFY(form);
        QCOMPARE(d->host().locator().find<v1::CommonAreaController>()->pageTitle(), QStringLiteral("Edit Patient Info"));
        // What an edit shows: the member's numbers, no registration-only fields.
        QCOMPARE(reg()->contactController()->number(), QStringLiteral("9815012345"));
        // An edit counts the stored WhatsApp number as edited from the start. That is what keeps
        // the contact change below from overwriting it.
        QVERIFY(reg()->isWhatsAppEdited());
        QCOMPARE(form->value(QStringLiteral("dayPrice")).toString(), QStringLiteral("30.0"));
        QCOMPARE(form->value(QStringLiteral("discount")).toString(), QStringLiteral("10.0"));
        QVERIFY(!form->has(QStringLiteral("giveAppointment")));
        QVERIFY(!form->has(QStringLiteral("registrationType")));
        // A later contact change leaves the edited WhatsApp number alone.
        reg()->contactController()->setNumber(QStringLiteral("9815099999"));
        QCOMPARE(reg()->whatsAppController()->number(), QStringLiteral("9815012345"));
        form->setValue(QStringLiteral("memberOccupationHelp"), QStringLiteral("Principal"));
        form->setValue(QStringLiteral("memberAddress"), QStringLiteral("House 44, Sarabha Nagar"));
        reg()->copyAddressToCourier();
        QCOMPARE(form->value(QStringLiteral("courierAddress")).toString(), QStringLiteral("House 44, Sarabha Nagar"));

        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(registerRoute));
        const QList<Json> puts = bodies(QStringLiteral("common/updateOne"), QStringLiteral("MemberInfo"));
        QCOMPARE(puts.size(), 1);
        const Json body = puts.first();
        // An edit goes to common/updateOne, not custom/saveNewMember. useUpdateWhere carries the
        // plain id as text rather than a condition object, and the form's values sit inside
        // useData.
        QCOMPARE(keysOf(body), (QStringList{"useModel", "useUpdateWhere", "useData"}));
        QCOMPARE(QString::fromStdString(body["useUpdateWhere"].get<std::string>()), id);
        const Json& data = body["useData"];
        QCOMPARE(keysOf(data).first(), QStringLiteral("profileImage"));
        // Fields that belong to a registration must stay out of an edit, or saving an address
        // could book an appointment or send a message again. The three time keys checked next are
        // still part of the body.
        QVERIFY(!data.contains("giveAppointment") && !data.contains("whatsappOnRegister"));
        for (const char* key : {"appointDate", "appointTime", "checkIn"})
            QVERIFY2(data.contains(key), key);
        QCOMPARE(data["memberContact"], Json("9815099999"));
        QCOMPARE(data["whatsAppContact"], Json("9815012345"));
        QCOMPARE(data["memberOccupation"], Json("Principal"));
        QCOMPARE(data["memberFavourOf"], Json("S/O"));
        // The price is sent as the text "30.0", just as the form holds it, not as a number.
        QCOMPARE(data["dayPrice"], Json("30.0"));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Patient Info updated successfully")); }));
    }

    // ---- medical information ----

    void medicalInformation()
    {
        startOnRegister();
        // The second member, the same row that is opened by its button below, so both requests
        // concern one patient: first with the queued empty answer, then with the real record.
        const QString id = reg()->tab1Data()->get(1).value(QStringLiteral("id")).toString();
        // No record: told, nothing opens.
        failures[QStringLiteral("common/getOne")] = {Answer::json(Json{{"message", "Medical Info"}, {"data", nullptr}})};
        reg()->editMedicalInfo(id);
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("No Data Found")); }));
        QCOMPARE(route(), registerRoute);

        QVERIFY(d->click(QStringLiteral("memberRow1")));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("medicalInfoButton1")); }));
        QVERIFY(d->click(QStringLiteral("medicalInfoButton1")));
        QVERIFY(reach(formRoute));
        // The last body is read because the refused attempt above has already sent one getOne
        // request. The record is asked for by the patient's id, not by an id of its own.
        QCOMPARE(json::write(bodies(QStringLiteral("common/getOne"), QStringLiteral("MedicalRecord")).last()),
            QString::fromUtf8(R"({"useModel":"MedicalRecord","useWhere":{"patient":"%1"},"useMessage":"Medical Info"})").arg(id).toStdString());
        auto* page = d->host().locator().find<v1::CommonAreaController>();
        // The form's texts come with the service's answer, so they may be read and changed only
        // once the page has finished loading.
        QVERIFY(d->waitFor([&] { return !page->isLoading(); }));
        QCOMPARE(page->pageTitle(), QStringLiteral("Edit Gurpreet Kaur Sandhu's Medical Info"));
        QVERIFY(!page->showsDelete());
        FormModel* form = openForm();
        QCOMPARE(form->value(QStringLiteral("complaints")).toString(), QStringLiteral("Knee pain on climbing stairs"));
        form->setValue(QStringLiteral("complaints"), QString());
        form->setValue(QStringLiteral("history"), QStringLiteral("Hypothyroid since 2018; \"Thyronorm\" 50 mcg"));

        // A failed save keeps the page and its texts.
        failures[QStringLiteral("custom/updateMedicalInfo")] = {Answer::json(Json{{"message", "NotAcceptableError: Try later"}}, 406)};
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Try later")) && !gc().isSaving(); }));
        QCOMPARE(route(), formRoute);

        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(registerRoute));
        // The emptied complaints must be sent as an empty text, since leaving the key out would
        // not tell the service to clear it. The quotation marks typed into the history must arrive
        // escaped.
        const QString saved = QStringLiteral("{\"patient\":\"%1\",\"complaints\":\"\",\"history\":"
                                             "\"Hypothyroid since 2018; \\\"Thyronorm\\\" 50 mcg\"}").arg(id);
        QCOMPARE(QString::fromStdString(json::write(bodies(QStringLiteral("custom/updateMedicalInfo")).last())), saved);
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Medical Info updated successfully")); }));
        QVERIFY(!gc().isSaving());
        // The form page was replaced: back does not return to it.
        QVERIFY(!d->router().history().contains(formRoute));
    }

    // ---- enquiries ----

    void enquiryTabsAndRegistration()
    {
        startOnRegister();
        d->go(enquiryRoute);
        QVERIFY(reach(enquiryRoute));
        QVERIFY(d->waitFor([&] { return enq() && !enq()->isLoadingTab1() && enq()->tab1Data()->count() == 6; }));
        // The enquiries are asked for differently from the register: sorted by memberEntryDate and
        // 100 to a page instead of 30. This order is what puts the undated enquiry in row 0.
        QCOMPARE(json::write(bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberEnquiry")).first()),
            std::string(R"({"useModel":"MemberEnquiry","useSort":"memberEntryDate","useMessage":"Enquiry Info","useWhere":{"$and":[{"status":1}]},"useLimit":100,"usePage":1})"));
        QCOMPARE(enq()->tab1Title(), QStringLiteral("New Enquiries"));
        QCOMPARE(enq()->tab2Title(), QStringLiteral("Medicine Repeat"));
        // Rows: the date (today without an entry date) and the doctor line.
        const int undated = 0; // sorted by entry date: the one without comes first
        QVERIFY(d->waitForItem(QStringLiteral("enquiryDate%1").arg(undated)));
        // left(7) keeps the day, the month and the second dash, for example "05-May-" out of
        // "05-May-2025", so the year's form in the row is left open.
        QVERIFY(d->item(QStringLiteral("enquiryDate%1").arg(undated))->property("text").toString().startsWith(
            QDate::currentDate().toString(QStringLiteral("dd-MMM-yyyy")).left(7)));
        QCOMPARE(d->item(QStringLiteral("enquiryDoctor%1").arg(undated))->property("text").toString(),
            QStringLiteral("Doctor : Dr. Anil Mehra | Skin allergy after hair dye"));
        snap(QStringLiteral("enquiries"));

        // A search with regular-expression characters, matched literally.
        const qsizetype sent = bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberEnquiry")).size();
        // The open bracket would make an invalid pattern if it were sent as typed. It has to
        // arrive as \( in each of the three fields, as enquirySearchWhere has it.
        QVERIFY(d->type(QStringLiteral("searchTab0"), QStringLiteral("98(")));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberEnquiry")).size() == sent + 1; }));
        QCOMPARE(QString::fromStdString(json::write(bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberEnquiry")).last().at("useWhere"))),
            QString::fromUtf8(enquirySearchWhere));
        // No sample enquiry contains "98(", so the correct outcome is the empty panel once loading
        // has ended.
        QVERIFY(d->waitFor([&] { return !enq()->isLoadingTab1() && visible(QStringLiteral("emptyTab0")); }));

        // "Medicine Repeat": nothing asked, the empty panel, not loading.
        const qsizetype all = service->requests().size();
        QVERIFY(d->click(QStringLiteral("tabButton1")));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("emptyTab1")); }));
        QVERIFY(!enq()->isLoadingTab2());
        // Counts requests of every kind, not only those for enquiries, so the second tab may not
        // ask the service for anything at all.
        QCOMPARE(service->requests().size(), all);
        // saveFormData2 sends nothing and leaves the busy flag down.
        enq()->saveFormData2();
        d->settle();
        QVERIFY(!gc().isSaving());
        QCOMPARE(service->requests().size(), all);
    }

    // ---- the register under its floating button ----

    // At the end of the register the last member comes clear of the "Add
    // New" button, whether the list is taken there by the mouse or by the
    // keyboard, on a small window.
    void theLastMemberComesClearOfTheAddButton_data() { listend::addWayRows(); }
    // Runs once for each way of scrolling that listend::addWayRows() supplies.
    void theLastMemberComesClearOfTheAddButton()
    {
        QFETCH(listend::Way, way);
        startOnRegister(1024);
        // Makes the window low as well as narrow, so that the 14 members do not fit and the list
        // really has to scroll.
        d->window()->resize(1024, 700);
        d->settle();
        QQuickItem* list = d->waitForItem(QStringLiteral("rowsTab0"));
        QVERIFY(list);
        QVERIFY(listend::scrollToEnd(*d, list, way, QStringLiteral("newSearchText1")));
        QQuickItem* last = listend::lastRow(list);
        // Makes sure the row examined is truly the last member, row 13 for 14 members, and not
        // merely the last one made so far.
        QCOMPARE(last->objectName(), QStringLiteral("memberRow%1").arg(reg()->tab1Data()->count() - 1));
        // An empty text means the button covers no part of the row. Otherwise the text describes
        // the covered part and becomes the failure message.
        const QString hidden = listend::hiddenPart(last, d->item(QStringLiteral("addNewButton")), list);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
    }

    // ---- filter drawers ----

    // The filter drawers open from the keyboard and lie over the window's
    // whole height at its edge, as the overlay they open on; Escape closes them.
    void filterDrawersCoverTheWindow_data()
    {
        // Each row names a page, the button that opens its drawer, the drawer, and the side it
        // comes from. The medicine and patient page is the only one here whose drawer lies at the
        // left edge.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("drawer");
        QTest::addColumn<bool>("fromLeft");
        QTest::newRow("register") << registerRoute << "registerFilterButton" << "registerFilterDrawer" << false;
        QTest::newRow("clinic OPD") << "/dashboard/clinic-opd" << "filterButton" << "filterDrawer" << false;
        QTest::newRow("cabin") << "/dashboard/cabin" << "filterButton" << "filterDrawer" << false;
        QTest::newRow("OPD register") << "/dashboard/opd-register" << "filterButton" << "filterDrawer" << false;
        QTest::newRow("tentative follow-ups") << "/dashboard/tentative-follow-ups" << "filterButton" << "filterDrawer" << false;
        QTest::newRow("medicine & patient") << "/dashboard/medicine-patient" << "filterTab0" << "medicineFilterDrawer" << true;
    }
    void filterDrawersCoverTheWindow()
    {
        QFETCH(QString, route);
        QFETCH(QString, opener);
        QFETCH(QString, drawer);
        QFETCH(bool, fromLeft);
        signInAndStart();
        d->go(route);
        QVERIFY(reach(route));
        QQuickItem* button = d->waitForItem(opener);
        QVERIFY(button);
        QVERIFY(d->waitForAnswers());
        // Focus is given as if by the Tab key, so Space then presses the button without any mouse
        // event. It is set after the outstanding answers have come in.
        button->forceActiveFocus(Qt::TabFocusReason);
        d->key(Qt::Key_Space);
        QObject* popup = nullptr;
        QVERIFY(d->waitFor([&] {
            popup = d->object(drawer);
            return popup && popup->property("opened").toBool();
        }));
        const QQuickItem* content = popup->property("contentItem").value<QQuickItem*>();
        QVERIFY(content && content->parentItem());
        // The content item lies inside the popup's own item, within its padding. The parent is
        // therefore measured, as the content alone could fall short of the window's edges even
        // when the drawer reaches them.
        const QRectF box = sceneRectOf(content->parentItem());
        const QSize window = d->window()->size();
        QCOMPARE(box.top(), 0.0);
        QCOMPARE(box.bottom(), qreal(window.height()));
        // Compares the edge the drawer is attached to: left at 0 when it comes from the left,
        // otherwise right at the window's width. The drawer's own width is left open.
        QCOMPARE(fromLeft ? box.left() : box.right(), fromLeft ? 0.0 : qreal(window.width()));
        d->key(Qt::Key_Escape);
        QVERIFY(d->waitFor([&] { return !popup->property("visible").toBool(); }));
    }

    // ---- the main path ----

    void walkSearchRegisterFromEnquiryAndEditMedicalInfo()
    {
        // The whole path in one run: search, register an enquiry, find the new member and fill in
        // the medical information. Each stage needs what the one before saved, so the order cannot
        // be changed.
        startOnRegister();
        snap(QStringLiteral("register"));
        // Search the register.
        QVERIFY(d->type(QStringLiteral("newSearchText1"), QStringLiteral("Sandhu")));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return !reg()->isLoadingTab1() && reg()->tab1Data()->count() == 1; }));
        QCOMPARE(d->item(QStringLiteral("memberName0"))->property("text").toString(), QStringLiteral("Gurpreet Kaur Sandhu"));

        // Register an enquiry.
        QVERIFY(d->waitForAnswers());
        d->go(enquiryRoute);
        QVERIFY(d->waitFor([&] { return enq() && enq()->tab1Data()->count() == 6 && !enq()->isLoadingTab1(); }));
        // The enquiry is found by name because its position depends on the sort order. Starting
        // from -1 lets the check after the loop stop the test before a missing row is used as an
        // index.
        int row = -1;
        for (int i = 0; i < enq()->tab1Data()->count(); ++i)
            if (enq()->tab1Data()->get(i).value(QStringLiteral("memberName")) == QStringLiteral("Meena Kumari"))
                row = i;
        QVERIFY(row >= 0);
        // Kept before the form opens: after the save the list is loaded again without this
        // enquiry, and its id could no longer be read from there.
        const QString enquiryId = enq()->tab1Data()->get(row).value(QStringLiteral("id")).toString();
        QVERIFY(d->click(QStringLiteral("enquiryName%1").arg(row)));
        QVERIFY(reach(formRoute));
        auto* page = d->host().locator().find<v1::CommonAreaController>();
        QVERIFY(d->waitFor([&] { return !page->isLoading(); }));
        QCOMPARE(page->pageTitle(), QStringLiteral("Edit Enquiry to Registration"));
        QVERIFY(page->showsDelete());
        FormModel* form = openForm();
        QCOMPARE(form->value(QStringLiteral("memberName")).toString(), QStringLiteral("Meena Kumari"));
        QCOMPARE(form->value(QStringLiteral("memberFavourOf")).toString(), QStringLiteral("D/O"));
        // Ten digits for an Indian clinic.
        form->setValue(QStringLiteral("memberContact"), QStringLiteral("946377889"));
        // Nine digits are too few. Other required fields are still open at this point and could
        // fail the form as well, so the error of memberContact itself is checked next.
        QVERIFY(!form->validate());
        QVERIFY(!form->error(QStringLiteral("memberContact")).isEmpty());
        form->setValue(QStringLiteral("memberContact"), QStringLiteral("94637788990"));
        // With eleven digits only the field's own error matters. The overall result is not looked
        // at, since the fields still missing would make it false in any case.
        form->validate();
        QVERIFY(!form->error(QStringLiteral("memberContact")).isEmpty());
        form->setValue(QStringLiteral("memberContact"), QStringLiteral("9463778899"));
        // One of the clinic's own categories: the clinic refuses any other.
        form->setValue(QStringLiteral("patientCategory"), gc().patientCategoryDropdown().value(1).value.toString());
        form->setValue(QStringLiteral("cabin"), prescriber);
        form->setValue(QStringLiteral("memberTehsilHelp"), QStringLiteral("Ludhiana East"));
        form->setValue(QStringLiteral("memberDistrictHelp"), QStringLiteral("Ludhiana"));
        // The manual age sets the birth date to 1 January.
        QVERIFY(d->click(QStringLiteral("memberDobAction")));
        QVERIFY(d->waitForItem(QStringLiteral("manualAge")));
        snap(QStringLiteral("manual-age"));
        QVERIFY(d->type(QStringLiteral("manualAge"), QStringLiteral("34")));
        QVERIFY(d->click(QStringLiteral("manualAgeUpdate")));
        // The field must be gone altogether, not just hidden, which shows that the small age
        // window has closed before the form is read.
        QVERIFY(d->waitFor([&] { return !d->item(QStringLiteral("manualAge")); }));
        // For 34 typed in 2025 the expected date is 1991-01-01. Since 1 January has been reached
        // on any day of the year, the label below shows exactly 34 whenever the test runs.
        QCOMPARE(form->value(QStringLiteral("memberDob")).toString(),
            QStringLiteral("%1-01-01").arg(QDate::currentDate().year() - 34));
        QVERIFY(form->label(QStringLiteral("memberDob")).startsWith(QStringLiteral("Date Of Birth [Age : Years: 34")));
        snap(QStringLiteral("enquiry-form"));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(enquiryRoute));
        // An enquiry is registered through the same path as a new member. The added enquiryId, the
        // last key, ties the registration to the enquiry.
        const Json body = bodies(QStringLiteral("custom/saveNewMember")).last();
        QCOMPARE(keysOf(body).first(), QStringLiteral("skipMiddleWare"));
        QCOMPARE(body["skipMiddleWare"], Json(true));
        QCOMPARE(keysOf(body).last(), QStringLiteral("enquiryId"));
        QCOMPARE(QString::fromStdString(body["enquiryId"].get<std::string>()), enquiryId);
        // This form has the contact as an ordinary field, without the phone fields of the new
        // patient form, so neither a country code nor a WhatsApp number is sent.
        QVERIFY(!body.contains("countryCode") && !body.contains("whatsAppContact"));
        QCOMPARE(body["memberContact"], Json("9463778899"));
        QCOMPARE(body["memberFavourOf"], Json("D/O"));
        QCOMPARE(body["memberTehsil"], Json("Ludhiana East"));
        // The same file number as in newMemberSaveBody(), so both tests rely on starting from the
        // clinic's original data.
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Patient registered successfully [A-1231]")); }));
        // The list is loaded again: the enquiry has left it.
        QVERIFY(d->waitFor([&] { return !enq()->isLoadingTab1() && enq()->tab1Data()->count() == 5; }));

        // The new member's medical information.
        d->go(registerRoute);
        QVERIFY(reach(registerRoute));
        QVERIFY(registerLoaded());
        QVERIFY(d->type(QStringLiteral("newSearchText1"), QStringLiteral("Meena")));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return !reg()->isLoadingTab1() && reg()->tab1Data()->count() == 1; }));
        // The file number told in the message must be the one the register lists, which shows that
        // the registration was stored and not just confirmed.
        QCOMPARE(reg()->tab1Data()->get(0).value(QStringLiteral("regNo")).toString(), QStringLiteral("A-1231"));
        QVERIFY(d->click(QStringLiteral("memberRow0")));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("medicalInfoButton0")); }));
        snap(QStringLiteral("register-row-open"));
        QVERIFY(d->click(QStringLiteral("medicalInfoButton0")));
        // Reaching the form shows that the new member already has a medical record, because
        // without one editMedicalInfo() would say "No Data Found" and stay on the register.
        QVERIFY(reach(formRoute));
        QVERIFY(d->type(QStringLiteral("complaints"), QStringLiteral("Migraine for two years, worse with noise")));
        snap(QStringLiteral("medical-info"));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(registerRoute));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Medical Info updated successfully")); }));
        QVERIFY(json::write(bodies(QStringLiteral("custom/updateMedicalInfo")).last()).find("Migraine for two years")
            != std::string::npos);
    }
};

#include "TestMain.h"
// Supplies the program's main function for this class. The moc file is included after it because a
// class with Q_OBJECT that is declared in a .cpp file needs its generated code in the same
// translation unit.
QUELVO_TEST_MAIN(TstV1Register)
#include "tst_v1_register.moc"
