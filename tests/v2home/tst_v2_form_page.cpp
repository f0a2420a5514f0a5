// The generic v2 form page on the real program: how it reads its arguments
// (title, delete button, return route, side menu), its save button, the soft
// delete with its confirmation and right, and a page opened without
// arguments.
#include "V2Screens.h"

#include "dynamicFiles/v2CommonArea/V2CommonAreaController.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"

using namespace v2screens;

namespace {

const QString formRoute = QStringLiteral("/v2-dashboard/v2-common-area");
const QString listRoute = QStringLiteral("/v2-dashboard/master-appointment-payment");

} // namespace

// QtTest runs init() before and cleanup() after each test function and each data row. The tests
// call s.start() themselves, so every row has a fresh program and service, and cleanup() ends them
// even when a check has failed.
class TstV2FormPage : public QObject {
    Q_OBJECT
    Session s;
    // The route arguments carry only this object's address, so it has to outlive the page. As a
    // member it does: cleanup() ends the program before the test object is destroyed.
    FormModel form;

    // Looked up anew on each call, and null while no page is registered, so waiting conditions
    // test it first.
    V2CommonAreaController* page() { return s.d->host().locator().find<V2CommonAreaController>(); }

    // A complete "EDIT" form with a record id and the delete button allowed. Tests change single
    // fields of it to reach the other cases.
    FormPageArguments editArguments()
    {
        FormPageArguments a;
        a.callBack = listRoute + QStringLiteral("?tab=1");
        a.formTitle = QStringLiteral("Payment Method");
        a.formMode = QStringLiteral("EDIT");
        a.formFields = &form;
        a.showDelete = true;
        // The delete request is built on this template. The order of the keys matters, because
        // saveAndDelete() compares the sent body as text.
        a.fetchTab = Json{{"useModel", "SingleValue"}, {"useWhere", {{"valueType", "PAYMENT_METHOD"}, {"status", 1}}},
            {"useSort", {{"valueName", 1}}}, {"useLimit", 30}, {"usePage", 1}, {"useMessage", "Payment Method"}};
        a.formEditReference = QStringLiteral("65e0aa11bb22cc33dd44ee80");
        return a;
    }

    // The frame on the list, then the page with `arguments`.
    void openPage(const QVariantMap& arguments)
    {
        // The list below the page loads its records: an empty page of them.
        s.service->setHandler([](const StandInService::Request& r) -> std::optional<Answer> {
            // Returning nothing leaves the request to the scripted and default answers, so scripts
            // for other paths still work with this handler in place.
            if (!r.path.endsWith(QLatin1String("general/getAll")))
                return std::nullopt;
            return Answer::json(Json{{"message", "ok"}, {"data", {{"docs", Json::array()}, {"hasNextPage", false}}}});
        });
        // The list is visited before the form, so that the back arrow has a real screen to return
        // to.
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(listRoute);
        QVERIFY(s.reach(listRoute));
        s.d->go(formRoute, arguments);
        QVERIFY(s.reach(formRoute));
        // Reaching the route is not enough: the controller may not exist yet or may still be
        // reading its arguments.
        QVERIFY(s.d->waitFor([&] { return page() && !page()->isLoading(); }));
    }

private slots:
    // The form is shared by all tests, so the fields of the previous one are cleared first. The
    // field's name is also the name of its item on screen, which arguments() waits for.
    void init()
    {
        form.clear();
        form.add({.name = QStringLiteral("valueName"), .label = QStringLiteral("Payment Method"),
            .value = QStringLiteral("UPI")});
    }

    // Any warning that stop() does not leave out fails the test, even when its own checks passed.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // Each row pairs route arguments with what the page must make of them. The title is "New " or
    // "Edit " plus the form title, and delete needs both "EDIT" and showDelete. The return route
    // is callBack up to the "?", with the tab taken from behind the last "=".
    void arguments_data()
    {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("deleteShown");
        QTest::addColumn<QString>("returnRoute");
        QTest::addColumn<QVariantMap>("returnArguments");
        // Without a formMode the page counts as new, so showDelete alone does not bring up the
        // button.
        QTest::newRow("list tab 1, new by default")
            << QVariantMap{{"callBack", listRoute + "?tab=1"}, {"formTitle", "Payment Method"}, {"showDelete", true}}
            << "New Payment Method" << false << listRoute << QVariantMap{{"tab", "1"}};
        QTest::newRow("edit with delete")
            << QVariantMap{{"callBack", listRoute + "?tab=0"}, {"formTitle", "Payment Method"}, {"formMode", "EDIT"},
                   {"showDelete", true}, {"formEditReference", "65e0aa11bb22cc33dd44ee80"}}
            << "Edit Payment Method" << true << listRoute << QVariantMap{{"tab", "0"}};
        QTest::newRow("edit without delete")
            << QVariantMap{{"callBack", listRoute + "?tab=0"}, {"formTitle", "Payment Method"}, {"formMode", "EDIT"},
                   {"showDelete", false}}
            << "Edit Payment Method" << false << listRoute << QVariantMap{{"tab", "0"}};
        // The mode word keeps its trailing space when there is no title to follow it.
        QTest::newRow("no title") << QVariantMap{{"callBack", listRoute + "?tab=2"}, {"formMode", "EDIT"}, {"showDelete", true}}
                                  << "Edit " << true << listRoute << QVariantMap{{"tab", "2"}};
        // With no "=" to split at, the whole callBack becomes the tab.
        QTest::newRow("callBack without ? or =") << QVariantMap{{"callBack", listRoute}, {"formTitle", "Tag"}}
                                                 << "New Tag" << false << listRoute << QVariantMap{{"tab", listRoute}};
        // "?from=list&tab=3" gives tab 3, and the "from" part is dropped.
        QTest::newRow("tab after the last =")
            << QVariantMap{{"callBack", listRoute + "?from=list&tab=3"}, {"formTitle", "Tag"}} << "New Tag" << false
            << listRoute << QVariantMap{{"tab", "3"}};
        const QVariantMap parent{{"parentBase", "/v2-dashboard/all-patients"}, {"parentTab", "1"}};
        // With a parentCallback nothing is split: the route keeps its query, and the parent map is
        // handed back as the arguments.
        QTest::newRow("parentCallback: callBack unchanged")
            << QVariantMap{{"callBack", "/v2-dashboard/all-patients/patient-media?tab=4"}, {"parentCallback", parent},
                   {"formTitle", "Media"}, {"formMode", "EDIT"}, {"showDelete", true}}
            << "Edit Media" << true << "/v2-dashboard/all-patients/patient-media?tab=4" << parent;
    }

    void arguments()
    {
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, title);
        QFETCH(bool, deleteShown);
        QFETCH(QString, returnRoute);
        QFETCH(QVariantMap, returnArguments);
        QVERIFY(s.start());
        // Raised beforehand, so that the check further down shows the page itself lowering it.
        gs().setIsSaving(true);
        // Stored as a QObject pointer. It is added here and not in the rows, as it is the same for
        // each of them.
        arguments.insert(QStringLiteral("formFields"), QVariant::fromValue<QObject*>(&form));
        openPage(arguments);
        QCOMPARE(page()->pageTitle(), title);
        QCOMPARE(s.d->item(QStringLiteral("formPageTitle"))->property("text").toString(), title);
        // Waits until the field is drawn, because a delete button that is merely not built yet
        // would also count as not visible.
        QVERIFY(s.d->waitForItem(QStringLiteral("valueName")));
        QCOMPARE(s.visible(QStringLiteral("formDeleteButton")), deleteShown);
        QCOMPARE(page()->callBack(), returnRoute);
        QCOMPARE(page()->callbackArguments(), returnArguments);
        QCOMPARE(gs().formKey(), form.formKey());
        QVERIFY(!gs().isSaving()); // lowered once the arguments are read

        if (returnRoute.contains(QLatin1Char('?')))
            return; // a route with a query is the opener's own business
        // Back has to use the values checked above: for the first row that is the list route with
        // tab 1.
        QVERIFY(s.d->click(QStringLiteral("formBackButton")));
        QVERIFY(s.reach(returnRoute));
        QCOMPARE(s.d->router().arguments(), returnArguments);
    }

    // "autoHideMenu" hides the inline side menu on desktop widths only, and
    // turns it on again when the page closes; the stored preference stays.
    void autoHideMenu_data()
    {
        // 960 is the first width that counts as desktop and 959 the last that does not, so these
        // two rows pin the limit.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("desktop 1600") << 1600 << true;
        QTest::newRow("desktop edge 960") << 960 << true;
        QTest::newRow("tablet 959") << 959 << false;
    }

    void autoHideMenu()
    {
        QFETCH(int, width);
        QFETCH(bool, hidden);
        QVERIFY(s.start());
        // Set before the page opens, so that it meets the width under test when it reads
        // autoHideMenu.
        s.resize(width, 900);
        const auto stored = StorageHelper::readBool(QStringLiteral("showDesktopSideBar"), StorageHelper::styleStoreName);
        // The menu has to be on at the start, or finding it off later would prove nothing.
        QVERIFY(gs().showDesktopSideBar());
        FormPageArguments a = editArguments();
        a.autoHideMenu = true;
        openPage(a.toRouteArguments());
        // The page reports what it did, not what was asked: at 959 the argument is true but this
        // reads false.
        QCOMPARE(page()->autoHideMenu(), hidden);
        QCOMPARE(gs().showDesktopSideBar(), !hidden);
        // Whatever the switch is meanwhile, closing turns it on only when
        // the page turned it off.
        gs().setShowDesktopSideBar(false);
        QVERIFY(s.d->click(QStringLiteral("formBackButton")));
        QVERIFY(s.reach(listRoute));
        // At 1600 the page had turned the menu off, so closing turns it on over the false set
        // above. At 959 it had not, and the false stays. The expected value is therefore the same
        // as "hidden".
        QCOMPARE(gs().showDesktopSideBar(), hidden);
        QCOMPARE(StorageHelper::readBool(QStringLiteral("showDesktopSideBar"), StorageHelper::styleStoreName), stored);
    }

    // One session goes through save, busy, cancelled, refused and deleted in that order. The steps
    // build on each other, since the number of update requests is counted from the start: none
    // after cancelling, one after the refusal.
    void saveAndDelete()
    {
        QVERIFY(s.start());
        int saves = 0;
        // Stands in for the form's own save and only counts its calls.
        FormAction save([&] { ++saves; });
        FormPageArguments a = editArguments();
        a.saveButtonTrigger = &save;
        openPage(a.toRouteArguments());
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("formDeleteButton")); }));

        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QCOMPARE(saves, 1);
        // While busy: no back arrow, no delete, and the save waits.
        gs().setIsSaving(true);
        s.d->settle();
        QVERIFY(!s.visible(QStringLiteral("formBackButton")));
        QVERIFY(!s.visible(QStringLiteral("formDeleteButton")));
        QVERIFY(!s.d->item(QStringLiteral("formSaveButton"))->isEnabled());
        // Called on the controller directly, as the buttons are hidden or disabled by now. The
        // controller has to refuse by itself while saving: no further save and no confirmation.
        page()->commonButtonClick();
        page()->deleteClicked();
        QCOMPARE(saves, 1);
        QVERIFY(!s.d->item(QStringLiteral("confirmOkButton")));
        gs().setIsSaving(false);
        s.d->settle();

        // "Cancel": nothing sent, the page stays as it was.
        QVERIFY(s.d->click(QStringLiteral("formDeleteButton")));
        QVERIFY(s.confirm(false));
        s.d->settle();
        QCOMPARE(s.bodies(QStringLiteral("general/updateOne")).size(), 0);
        QCOMPARE(s.route(), formRoute);
        QVERIFY(!gs().isSaving());

        // Refused by the service: the page stays, the flag comes down.
        s.script(QStringLiteral("general/updateOne"), refused(), "PUT");
        // Queued behind the refusal, so the first delete gets the 406 and the second gets this.
        // "PUT" has to be named, because script() assumes "POST".
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Payment Method deleted successfully"}}), "PUT");
        QVERIFY(s.d->click(QStringLiteral("formDeleteButton")));
        QVERIFY(s.confirm(true));
        // Both conditions are needed. The flag is also down before the request goes out, and the
        // request is recorded before its answer has been handled.
        QVERIFY(s.d->waitFor([&] { return s.bodies(QStringLiteral("general/updateOne")).size() == 1 && !gs().isSaving(); }));
        QCOMPARE(s.route(), formRoute);

        // Deleted: the template's keys kept, the delete keys added, the
        // message shown, back on the list's tab.
        QVERIFY(s.d->click(QStringLiteral("formDeleteButton")));
        QVERIFY(s.confirm(true));
        QVERIFY(s.reach(listRoute));
        QCOMPARE(s.d->router().arguments(), (QVariantMap{{"tab", "1"}}));
        // The record is updated to status 0, not removed. last() is the second request, as the
        // refused one is still in the list.
        QCOMPARE(json::write(s.bodies(QStringLiteral("general/updateOne")).last()),
            std::string(R"({"useModel":"SingleValue","useWhere":{"valueType":"PAYMENT_METHOD","status":1},)"
                        R"("useSort":{"valueName":1},"useLimit":30,"usePage":1,"useMessage":"Payment Method",)"
                        R"("useData":{"status":0},"useUpdateWhere":"65e0aa11bb22cc33dd44ee80","skipMiddleWare":true,"isDelete":true})"));
        QVERIFY(s.toasts.contains(QStringLiteral("Payment Method deleted successfully")));
        QVERIFY(!gs().isSaving());
    }

    // The button is shown even without the right, which is checked on the click and before any
    // confirmation opens.
    void deleteNeedsTheRightAndASavedRecord()
    {
        QVERIFY(s.start());
        Json staff = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizStaff.json")).at("data");
        // Only this one right changes. start() has already set the staff record as it is in the
        // fixture, so the altered copy replaces it.
        staff["accessLevel"]["activityControls"]["delete_data"] = false;
        gs().setCurrentStaff(singleBizStaffFromMap(json::write(staff)));
        openPage(editArguments().toRouteArguments());
        QVERIFY(s.d->click(QStringLiteral("formDeleteButton")));
        QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("Limited Access!")); }));
        QVERIFY(!s.d->item(QStringLiteral("confirmOkButton")));

        // With the right, an "EDIT" form of a record without an id sends nothing.
        staff["accessLevel"]["activityControls"]["delete_data"] = true;
        gs().setCurrentStaff(singleBizStaffFromMap(json::write(staff)));
        FormPageArguments a = editArguments();
        a.formEditReference = QString();
        s.d->go(formRoute, a.toRouteArguments());
        // The route is the same as before, so reach() could not tell the new page from the old.
        // The empty reference shows that the new arguments have been read.
        QVERIFY(s.d->waitFor([&] { return page() && !page()->isLoading() && page()->formEditReference().isEmpty(); }));
        QVERIFY(s.d->click(QStringLiteral("formDeleteButton")));
        // There is no event to wait for when nothing should happen, so the program is left to
        // settle before the checks.
        s.d->settle();
        QVERIFY(!s.d->item(QStringLiteral("confirmOkButton")));
        QCOMPARE(s.bodies(QStringLiteral("general/updateOne")).size(), 0);
    }

    // Both addresses of the form page must lead to the home screen when opened bare.
    void withoutArgumentsGoesHome()
    {
        QVERIFY(s.start());
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        for (const char* location : {"/v2-dashboard/v2-common-area", "/v2-dashboard/all-patients/v2-common-area"}) {
            // Puts the list into the history first, so that its absence at the end shows that the
            // way home cleared it.
            s.d->go(listRoute);
            QVERIFY(s.reach(listRoute));
            s.d->go(QString::fromLatin1(location));
            QVERIFY2(s.reach(QStringLiteral("/v2-dashboard/v2-home")), location);
            QVERIFY(!s.d->router().history().contains(listRoute));
        }
    }
};

#include "TestMain.h"
// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below.
QUELVO_TEST_MAIN(TstV2FormPage)
#include "tst_v2_form_page.moc"
