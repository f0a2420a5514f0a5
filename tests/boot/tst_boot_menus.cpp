// Menus and access rights of the v2 workspace: page rights shape the top bar
// and the side menu, activity rights answer (and warn) per key, and a
// top-bar tap opens its route only when the entry is enabled.
#include "BootStandIn.h"
#include "ScreenDriver.h"

#include "dataModels/biz_staff.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/storageHelper.h"

#include <QtTest>

using json::Json;

namespace {

// Starts from the complete staff fixture and replaces only its two maps of rights. The result goes
// through JSON text and the program's own parser, so odd values such as "yes" or 1 arrive as they
// would from the service.
BizStaff staffWith(const Json& pageControls, const Json& activityControls)
{
    Json staff = BootStandIn::fixture(QStringLiteral("general_getOne_BizStaff.json"))["data"];
    staff["accessLevel"]["pageControls"] = pageControls;
    staff["accessLevel"]["activityControls"] = activityControls;
    return singleBizStaffFromMap(json::write(staff));
}

QStringList keys(const QList<ConnectedScreen>& entries)
{
    QStringList out;
    for (const ConnectedScreen& e : entries)
        out.append(e.key);
    return out;
}

} // namespace

class TstBootMenus : public QObject {
    Q_OBJECT
    std::unique_ptr<BootStandIn> v2;
    std::unique_ptr<ScreenDriver> d;

    GlobalStateController& gs() { return *d->host().locator().find<GlobalStateController>(); }

    // The menus are worked out from the current staff member, so the staff has to be set before
    // prepareMenu. No sign-in and no load are needed, which is why init does neither.
    void buildFor(const Json& pageControls, const Json& activityControls = Json::object())
    {
        gs().setCurrentStaff(staffWith(pageControls, activityControls));
        gs().prepareMenu();
    }

private slots:
    void init()
    {
        v2 = std::make_unique<BootStandIn>();
        QVERIFY(v2->start());
        d = std::make_unique<ScreenDriver>(setUpBootShell, QStringLiteral("/walkthrough"));
        QVERIFY(d->isRunning());
    }

    void cleanup()
    {
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        v2.reset();
    }

    // The rows follow one rule: a key that is missing or true grants the page, a key with another
    // value refuses it. A refused top entry stays but is disabled; a refused side entry or child
    // of "v2Master" is left out.
    void pageRights_data()
    {
        QTest::addColumn<QString>("pageControls");
        QTest::addColumn<QList<bool>>("topEnabled");
        QTest::addColumn<QStringList>("side");
        QTest::addColumn<QStringList>("masterChildren");

        const QStringList allSide{"cabinWaiting", "allPrints", "allPayments", "allConfirmed", "allPendingPayment",
            "allTentative", "clipboards", "quickNotes", "v2Master"};
        const QStringList allChildren{"masterPatientSeries", "masterMedicineTags", "masterClinicSchedule",
            "masterAppointmentPayment", "masterStaffManager", "masterSetting"};
        // A copy: removeAll leaves allSide as it is for the other rows.
        QStringList sideWithoutCabin = allSide;
        sideWithoutCabin.removeAll("cabinWaiting");
        QStringList childrenWithoutStaff = allChildren;
        childrenWithoutStaff.removeAll("masterStaffManager");
        QStringList sideWithoutMaster = allSide;
        sideWithoutMaster.removeAll("v2Master");

        QTest::newRow("no rights stored") << "{}" << QList<bool>{true, true, true, true, true} << allSide << allChildren;
        QTest::newRow("all patients refused")
            << R"({"allPatients": false})" << QList<bool>{true, false, true, true, true} << allSide << allChildren;
        QTest::newRow("granted keys change nothing")
            << R"({"allPatients": true, "cabinWaiting": true})" << QList<bool>{true, true, true, true, true}
            << allSide << allChildren;
        QTest::newRow("a side entry and a child refused")
            << R"({"cabinWaiting": false, "masterStaffManager": false})" << QList<bool>{true, true, true, true, true}
            << sideWithoutCabin << childrenWithoutStaff;
        // With the entry itself gone there are no children to look at; the empty list is never
        // compared.
        QTest::newRow("master refused") << R"({"v2Master": false})" << QList<bool>{true, true, true, true, true}
                                        << sideWithoutMaster << QStringList();
        // Neither "yes" nor 1 is the JSON value true. "paymentDesk" is entry 3 of the top bar,
        // hence the fourth flag. "quickNotes" is entry 7 of allSide, so mid(0, 7) takes the
        // entries before it, up to "clipboards", and "v2Master" is added again behind them.
        QTest::newRow("a value other than true refuses")
            << R"({"paymentDesk": "yes", "quickNotes": 1})" << QList<bool>{true, true, true, false, true}
            << QStringList(allSide.mid(0, 7) << "v2Master") << allChildren;
    }

    void pageRights()
    {
        QFETCH(QString, pageControls);
        QFETCH(QList<bool>, topEnabled);
        QFETCH(QStringList, side);
        QFETCH(QStringList, masterChildren);

        buildFor(json::parse(pageControls.toUtf8()));

        const QList<ConnectedScreen>& top = gs().topMenu();
        // The same five keys in the same order for each row, whatever is refused. This also makes
        // the indexes into topEnabled valid.
        QCOMPARE(keys(top), QStringList({"v2Home", "allPatients", "allBookings", "paymentDesk", "pharmacyDesk"}));
        // The icons are a list of their own, matched to the entries by index.
        QCOMPARE(gs().topMenuIcons().size(), top.size());
        for (int i = 0; i < top.size(); ++i) {
            QCOMPARE(top[i].enabled, topEnabled[i]);
            // A refused top entry stays, marked with the no-access icon.
            const QString iconName = gs().topMenuIcons()[i].name;
            // Compares two truths, so it fails both when a refused entry lacks the icon and when
            // an enabled one has it.
            QCOMPARE(iconName == QLatin1String("no_encryption_gmailerrorred"), !topEnabled[i]);
            if (topEnabled[i])
                QCOMPARE(gs().topMenuIcons()[i], top[i].icon);
        }
        QCOMPARE(keys(gs().sideMenu()), side);
        for (const ConnectedScreen& e : gs().sideMenu()) {
            QVERIFY(e.enabled);
            // "v2Master" only groups its children: it has no route of its own to open.
            if (e.key == QLatin1String("v2Master")) {
                QCOMPARE(keys(e.children), masterChildren);
                QVERIFY(e.route.isEmpty());
            }
        }
        // The definition itself never changes.
        QCOMPARE(gs().menuDefinitionVariant(), toVariantList(GlobalStateController::buildMenuDefinition()));
    }

    void sideBarSwitchComesFromTheStyleContainer()
    {
        // Written before buildFor, since the switch is picked up while the menu is prepared. Both
        // values are tried, so a fixed default could not pass.
        StorageHelper::write(QStringLiteral("showDesktopSideBar"), false, StorageHelper::styleStoreName);
        buildFor(Json::object());
        QCOMPARE(gs().showDesktopSideBar(), false);
        StorageHelper::write(QStringLiteral("showDesktopSideBar"), true, StorageHelper::styleStoreName);
        buildFor(Json::object());
        QCOMPARE(gs().showDesktopSideBar(), true);
    }

    void topBarTaps()
    {
        buildFor(Json{{"allPatients", false}});
        gs().setSelectedSideKey(QStringLiteral("cabinWaiting"));
        // Index 1 is "allPatients" in the top bar.
        gs().topBottomSelected(1); // refused: only the side selection goes
        QCOMPARE(gs().selectedSideKey(), QString());
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/walkthrough"));

        // Set again because the refused tap has already cleared it.
        gs().setSelectedSideKey(QStringLiteral("cabinWaiting"));
        gs().topBottomSelected(0);
        QCOMPARE(gs().selectedSideKey(), QString());
        // The route changes some time after the tap, so this waits for it.
        QTRY_COMPARE(d->router().currentRoute(), QStringLiteral("/v2-dashboard/v2-home"));
        // Opened on top of the current route.
        QCOMPARE(d->router().history().size(), 2);

        // The top bar has five entries, 0 to 4; an index beyond them leaves the route alone.
        gs().topBottomSelected(7); // no such entry
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/v2-dashboard/v2-home"));
    }

    void activityRights_data()
    {
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("activityControls");
        QTest::addColumn<bool>("allowed");

        // Three rows for each of the four keys. As with the pages, a missing key allows.
        for (const char* key : {"add_data", "edit_data", "delete_data", "allow_repeat_medicine"}) {
            const QString k = QString::fromLatin1(key);
            QTest::addRow("%s absent", key) << k << "{}" << true;
            QTest::addRow("%s true", key) << k << QStringLiteral(R"({"%1": true})").arg(k) << true;
            QTest::addRow("%s false", key) << k << QStringLiteral(R"({"%1": false})").arg(k) << false;
        }
        // The text "true" is not the JSON value true and refuses like false.
        QTest::newRow("a text value refuses") << "add_data" << R"({"add_data": "true"})" << false;
        QTest::newRow("other keys do not matter") << "edit_data" << R"({"add_data": false})" << true;
    }

    void activityRights()
    {
        QFETCH(QString, activity);
        QFETCH(QString, activityControls);
        QFETCH(bool, allowed);

        // prepareMenu is not called: activity rights are answered from the staff member and not
        // from the menus.
        gs().setCurrentStaff(staffWith(Json::object(), json::parse(activityControls.toUtf8())));
        // Clears what is already on screen, so the texts read below come from the question asked
        // next.
        d->host().toasts().closeAll();
        // Asking is not without effect: a refusal shows the toast itself, exactly one, so callers
        // need no message of their own.
        QCOMPARE(gs().isActivityAllowed(activity), allowed);
        const QStringList toasts = d->host().toasts().texts();
        if (allowed) {
            QVERIFY(toasts.isEmpty());
        } else {
            QCOMPARE(toasts, QStringList{QStringLiteral("Limited Access!")});
        }
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstBootMenus)
#include "tst_boot_menus.moc"
