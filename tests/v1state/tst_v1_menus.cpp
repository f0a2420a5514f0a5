// Menus and access rights of the v1 state for page and activity rights that
// are absent, true or false; the top-bar choice, the side-bar switch and the
// notification sound.
#include "ScreenDriver.h"
#include "TaskRunner.h"
#include "V1StandIn.h"

#include "crash/CrashReporter.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/storageHelper.h"
#include "v1/dynamicFiles/globalController.h"

#include <QtTest>

using json::Json;

namespace {

// Keeps the menu order, so a comparison also fails when entries are right but in the wrong places.
QStringList keysOf(const QList<ConnectedScreen>& entries)
{
    QStringList out;
    for (const ConnectedScreen& e : entries)
        out.append(e.key);
    return out;
}

// Writes one character per entry in menu order, so "11110" means that the fifth of five entries is
// disabled.
QString enabledFlags(const QList<ConnectedScreen>& entries)
{
    QString out;
    for (const ConnectedScreen& e : entries)
        out.append(e.enabled ? QLatin1Char('1') : QLatin1Char('0'));
    return out;
}

// The full side menu and the full "master" group in display order. The eight side entries and the
// five top entries make up the 13 of the definition.
const QStringList allSide{"cabin", "clinicPrint", "opdRegister", "tentativeFollowUps", "materiaMedica", "generalNotes",
    "clipboardManager", "master"};
const QStringList allChildren{"chronicSeries", "medicinePatient", "packPayments", "loginControls", "bizSettings"};

} // namespace

// The tests set the rights in the service's staff record before the load, because the menus are
// built while loading. What the state then offers is compared with the definition in order, key by
// key.
class TstV1Menus : public QObject {
    Q_OBJECT
    std::unique_ptr<V1StandIn> v1;
    std::unique_ptr<ScreenDriver> d;

    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }

    // True only if the load ran to its end and answered true.
    bool load()
    {
        auto r = testsupport::runTask(gc().fetchInitData());
        return r.finished && r.value && *r.value;
    }

private slots:
    void init()
    {
        v1 = std::make_unique<V1StandIn>();
        // Done before the service starts and before a test changes rights, so those changes are
        // made on top of it.
        v1->ordinaryDay();
        QVERIFY(v1->start());
        d = std::make_unique<ScreenDriver>(setUpV1Shell, QStringLiteral("/splash"));
        QVERIFY(d->isRunning());
        v1->signIn();
    }

    // Warnings are read while the driver still exists; after that the shell is closed before its
    // service.
    void cleanup()
    {
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        v1.reset();
    }

    // Each row gives the page rights as JSON, the enabled flags of the five top entries, and the
    // keys left in the side menu and in "master".
    void menusFollowPageRights_data()
    {
        QTest::addColumn<QByteArray>("pageControls");
        QTest::addColumn<QString>("topEnabled");
        QTest::addColumn<QStringList>("side");
        QTest::addColumn<QStringList>("masterChildren");

        // A right that is absent counts as granted, so a staff record without page rights sees
        // everything.
        QTest::newRow("empty: everything") << QByteArray("{}") << "11111" << allSide << allChildren;
        QTest::newRow("all granted") << QByteArray("{\"home\":true,\"cabin\":true,\"master\":true,\"bizSettings\":true}")
                                     << "11111" << allSide << allChildren;
        // Top entries are disabled in place and keep their position, so the tab indices stay the
        // same for each staff member.
        QTest::newRow("pharmacy refused: tab stays, disabled")
            << QByteArray("{\"clinicPharmacy\":false}") << "11110" << allSide << allChildren;
        // Side entries and children are removed instead of being disabled.
        QTest::newRow("cabin and login controls refused")
            << QByteArray("{\"cabin\":false,\"loginControls\":false}") << "11111"
            << QStringList{"clinicPrint", "opdRegister", "tentativeFollowUps", "materiaMedica", "generalNotes",
                   "clipboardManager", "master"}
            << QStringList{"chronicSeries", "medicinePatient", "packPayments", "bizSettings"};
        // A refused group takes its children with it, even one that is granted explicitly.
        QTest::newRow("master refused: children do not matter")
            << QByteArray("{\"master\":false,\"chronicSeries\":true}") << "11111"
            << QStringList{"cabin", "clinicPrint", "opdRegister", "tentativeFollowUps", "materiaMedica", "generalNotes",
                   "clipboardManager"}
            << QStringList();
        // The group depends on its own right alone, so it stays in the menu with nothing under it.
        QTest::newRow("all children refused: master stays, empty")
            << QByteArray("{\"chronicSeries\":false,\"medicinePatient\":false,\"packPayments\":false,\"loginControls\":false,\"bizSettings\":false}")
            << "11111" << allSide << QStringList();
        QTest::newRow("home refused, unknown keys ignored")
            << QByteArray("{\"home\":false,\"somethingElse\":false}") << "01111" << allSide << allChildren;
    }

    void menusFollowPageRights()
    {
        QFETCH(QByteArray, pageControls);
        QFETCH(QString, topEnabled);
        QFETCH(QStringList, side);
        QFETCH(QStringList, masterChildren);
        v1->pageControls() = json::parse(pageControls);
        QVERIFY(load());
        v1::GlobalController& c = gc();

        QCOMPARE(keysOf(c.topMenu()), QStringList({"home", "registerEnquiry", "clinicOpd", "clinicPayment", "clinicPharmacy"}));
        QCOMPARE(enabledFlags(c.topMenu()), topEnabled);
        // The icons run parallel to the top menu, index by index. An enabled entry shows its own
        // icon and a disabled one gets the replacement, so both lists must be rebuilt together.
        QCOMPARE(c.topMenuIcons().size(), 5);
        for (int i = 0; i < 5; ++i) {
            const MenuIcon& icon = c.topMenuIcons().at(i);
            if (c.topMenu().at(i).enabled)
                QCOMPARE(icon, c.topMenu().at(i).icon);
            else
                QCOMPARE(icon.name, QStringLiteral("no_encryption_gmailerrorred"));
        }
        QCOMPARE(keysOf(c.sideMenu()), side);
        // Refused side entries are dropped, so a disabled one must not turn up here.
        for (const ConnectedScreen& e : c.sideMenu())
            QVERIFY(e.enabled);
        if (side.contains("master")) {
            // "master" ends the definition, so it is the last side entry whenever it is present at
            // all.
            const ConnectedScreen& master = c.sideMenu().last();
            QCOMPARE(keysOf(master.children), masterChildren);
            // Menus are one level deep: a child has no children of its own.
            for (const ConnectedScreen& child : master.children)
                QVERIFY(child.children.isEmpty());
        }
        // Views read the same menus.
        QCOMPARE(c.property("topMenu").toList().size(), 5);
        QCOMPARE(c.property("sideMenu").toList().size(), side.size());
        // The definition itself never changes.
        QCOMPARE(enabledFlags(c.menuDefinition()), QString(13, QLatin1Char('1')));
    }

    void topBarChoice()
    {
        // The pharmacy is the tab at index 4, the one chosen first below.
        v1->pageControls() = Json{{"clinicPharmacy", false}};
        QVERIFY(load());
        d->open(QStringLiteral("/dashboard/home-page"));
        v1::GlobalController& c = gc();

        // Set again before each choice, so that each clearing can be seen. The side selection is
        // dropped even if the tab leads nowhere.
        c.setSelectedSideKey(QStringLiteral("cabin"));
        c.topBottomSelected(4); // refused: leads nowhere
        QVERIFY(c.selectedSideKey().isEmpty());
        // Gives a navigation that was started by mistake the time to happen; checked at once, the
        // old route would prove nothing.
        d->settle();
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/dashboard/home-page"));

        c.setSelectedSideKey(QStringLiteral("cabin"));
        // Calling by name works only for slots and invokable methods, so this fails if the method
        // is no longer exposed to views.
        QMetaObject::invokeMethod(&c, "topBottomSelected", Q_ARG(int, 1)); // as the frame's tab bar does
        QVERIFY(c.selectedSideKey().isEmpty());
        // The definition names the route "/register-enquiry"; opened from the tab bar it lies
        // below "/dashboard".
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == QLatin1String("/dashboard/register-enquiry"); }));
        // Home page plus the new page. A replacement would have left one entry, and going back
        // would not return home.
        QCOMPARE(d->router().history().size(), 2); // pushed

        // Valid indices are 0 to 4. One outside that range is ignored and the route stays.
        c.topBottomSelected(9); // no such tab
        d->settle();
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/dashboard/register-enquiry"));
    }

    void sideBarSwitchIsStored()
    {
        v1::GlobalController& c = gc();
        // Written before the load because the state takes the stored value over while loading; a
        // later write would go unnoticed.
        StorageHelper::write(QStringLiteral("showDesktopSideBar"), false, StorageHelper::styleStoreName);
        QVERIFY(load()); // the menus load the stored value
        QVERIFY(!c.showDesktopSideBar());

        // Each call flips the switch and stores the result at once. Two calls cover both
        // directions, ending at false where it began.
        c.changeValue();
        QVERIFY(c.showDesktopSideBar());
        // The optional tells a stored false from a missing value, so the switch cannot pass by not
        // having been written.
        QCOMPARE(StorageHelper::readBool(QStringLiteral("showDesktopSideBar"), StorageHelper::styleStoreName), std::optional<bool>(true));
        c.changeValue();
        QVERIFY(!c.showDesktopSideBar());
        QCOMPARE(StorageHelper::readBool(QStringLiteral("showDesktopSideBar"), StorageHelper::styleStoreName), std::optional<bool>(false));
    }

    // The answers stand for add, edit and delete in this order. As with pages an absent right is
    // granted.
    void activityChecks_data()
    {
        QTest::addColumn<QByteArray>("activityControls");
        QTest::addColumn<QString>("answers"); // add, edit, delete
        QTest::newRow("absent: granted") << QByteArray("{}") << "111";
        QTest::newRow("true: granted") << QByteArray("{\"add_data\":true,\"edit_data\":true,\"delete_data\":true}") << "111";
        QTest::newRow("delete refused") << QByteArray("{\"delete_data\":false}") << "110";
        QTest::newRow("add and edit refused") << QByteArray("{\"add_data\":false,\"edit_data\":false,\"delete_data\":true}") << "001";
        // A value that is present but no bool is a refusal: "yes" and 1 both refuse, while the
        // absent delete_data is granted, which gives "001".
        QTest::newRow("not a bool: refused") << QByteArray("{\"add_data\":\"yes\",\"edit_data\":1}") << "001";
    }

    void activityChecks()
    {
        QFETCH(QByteArray, activityControls);
        QFETCH(QString, answers);
        v1->activityControls() = json::parse(activityControls);
        QVERIFY(load());
        // Clears what the load may have shown, so that only toasts from the checks below are
        // counted.
        d->host().toasts().closeAll();
        v1::GlobalController& c = gc();

        QString got;
        int refusals = 0;
        for (const char* check : {"isAddAllowed", "isEditAllowed", "isDeleteAllowed"}) {
            bool ok = false;
            // The return value says whether the method could be called, and ok holds its answer.
            // Without the first check, an unexposed method would look like a refusal.
            QVERIFY(QMetaObject::invokeMethod(&c, check, Q_RETURN_ARG(bool, ok))); // callable from views
            got.append(ok ? QLatin1Char('1') : QLatin1Char('0'));
            refusals += ok ? 0 : 1;
        }
        // The core asks the same through the edition's state; a right this
        // edition does not check is allowed without a word.
        AppState* state = AppState::of(listQuery::Edition::V1);
        // The cast brings both sides to one type, which QCOMPARE needs, and makes the comparison
        // one of the same base object.
        QCOMPARE(state, static_cast<AppState*>(&c));
        QString core;
        for (const char* right : {"add_data", "edit_data", "delete_data"})
            core.append(state->isActivityAllowed(QString::fromLatin1(right)) ? QLatin1Char('1') : QLatin1Char('0'));
        QCOMPARE(core, answers);
        QVERIFY(state->isActivityAllowed(QStringLiteral("print_data")));
        const QStringList toasts = d->host().toasts().texts();
        // Each refused right is asked for twice, once by the view's method and once by the core,
        // and each time shows a toast. With add and edit refused that is 2 refusals and 4 toasts;
        // "print_data" adds none.
        QCOMPARE(toasts.size(), 2 * refusals);
        for (const QString& t : toasts)
            QCOMPARE(t, QStringLiteral("Limited Access!"));
    }

    // The core raises the busy flag of the edition it names, reaching each
    // state by its type; the shared part of the session is the v2 state's.
    void coreReachesEachEditionsState()
    {
        auto* shared = d->host().locator().find<GlobalStateController>();
        QVERIFY(shared);
        // The session is found through its own type, and the object behind it is the v2 state,
        // even with the v1 shell running.
        QCOMPARE(SessionState::find(), static_cast<SessionState*>(shared));
        QCOMPARE(AppState::of(listQuery::Edition::V2), static_cast<AppState*>(shared));

        listRecipes::setSaving(listQuery::Edition::V1, true);
        QVERIFY(gc().isSaving());
        listRecipes::setSaving(listQuery::Edition::V1, false);
        QVERIFY(!gc().isSaving());
        // The two busy flags are independent: raising the one of v2 must leave the v1 flag down,
        // or a save in one edition would block the other.
        listRecipes::setSaving(listQuery::Edition::V2, true);
        QVERIFY(shared->isSaving());
        QVERIFY(!gc().isSaving());
        listRecipes::setSaving(listQuery::Edition::V2, false);
        QVERIFY(!shared->isSaving());
    }

    void refusalIsAWarningToast()
    {
        v1->activityControls() = Json{{"delete_data", false}};
        QVERIFY(load());
        d->host().toasts().closeAll();
        // Created after the load and the clearing, so the single refusal is the only thing it can
        // record.
        QSignalSpy shown(&d->host().toasts(), &ToastCenter::shown);
        QVERIFY(!gc().isDeleteAllowed());
        QCOMPARE(shown.count(), 1);
        // Argument 1 of the signal is the text and argument 2 the kind of toast.
        QCOMPARE(shown.first().at(1).toString(), QStringLiteral("Limited Access!"));
        QCOMPARE(shown.first().at(2).toString(), QStringLiteral("warning"));
    }

    // No load has run at first, so there is no business record to tell whether sound is muted. The
    // second half loads one that is muted.
    void notificationSound()
    {
        QSignalSpy reports(&crash::reporter(), &crash::Reporter::reportCaptured);
        // No business record yet: reported with its context, nothing thrown.
        QVERIFY(testsupport::runTask(gc().playBeepSound()).finished);
        QCOMPARE(reports.count(), 1);
        QVERIFY(QString::fromUtf8(reports.first().first().toByteArray()).contains("Error playing notification sound v1"));

        // Muted: no sound, no report.
        v1->business["data"]["mutePharmacyNotify"] = true;
        QVERIFY(load());
        // Drops the report of the first half, so that the count of 0 speaks for the muted call
        // alone.
        reports.clear();
        auto r = testsupport::runTask(gc().playBeepSound());
        QVERIFY(r.finished && !r.failed());
        QCOMPARE(reports.count(), 0);
        QVERIFY(!gc().audioPlayer()->isPlaying());
    }
};

#include "TestMain.h"
// The .moc include that follows belongs to the Q_OBJECT class defined in this source file and has
// to stay after it.
QUELVO_TEST_MAIN(TstV1Menus)
#include "tst_v1_menus.moc"
