// The professional sample clinic's masters and patient registration on the
// real program over real HTTP: each master screen lists the sample's
// records; a tag is added, a medicine type edited, a payment method deleted
// and a staff member added with a level, each read back from the service and
// the added tag offered app-wide; a patient is registered and edited from the
// register.
#include "ClinicSession.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/searchableDropDown.h"
#include "appStartup.h"
#include "lockedFiles/storageHelper.h"
#include "modules/_master/appointmentPayment/AppointmentPaymentController.h"
#include "modules/_master/medicineTags/MedicineTagsController.h"
#include "modules/_master/staffManager/StaffManagerController.h"
#include "modules/allPatients/AllPatientsController.h"
#include "phone/PhoneInput.h"

#include <QtTest>

// Drives the master screens and the patient register through their controllers, with records
// edited on one common form page. Each test signs in, goes to a route, opens the form from that
// screen's controller, fills it and saves, which leads back to the route. The controller is then
// looked up again and its rows are reloaded before anything is compared. Qt Test runs init and
// cleanup around each test slot, so a clinic is opened and closed for each test, and a warning
// left at closing fails it.
class TstSampleMasters : public QObject, public ClinicSession {
    Q_OBJECT

    template <class C>
    C* screen() { return d->host().locator().find<C>(); }
    // The form is found by the key the global state holds at that moment, so call this only once
    // the form page has been reached. Gives null when there is no global state.
    FormModel* openForm()
    {
        auto* state = GlobalStateController::find();
        return state ? FormModel::byKey(state->formKey()) : nullptr;
    }
    // The values of one column of a tab's rows.
    static QStringList column(TabbedListController* c, int tab, const QString& role)
    {
        // Values keep the row order, so the index of a value in this list is also its row in the
        // tab. The tests use that to get from a name to a record's id.
        QStringList out;
        for (int row = 0; row < c->tabData(tab)->count(); ++row)
            out << c->tabData(tab)->value(row, role).toString();
        return out;
    }
    // The tab's rows are shown and made: a reload while Qt 6.4's list view
    // still makes rows ahead of the view logs "DelegateModel::cancel".
    bool loaded(TabbedListController* c, int tab)
    {
        // The row count is checked as well as the loading flag, because a tab that is not loading
        // may simply be empty. A tab with no rows therefore fails after ten seconds, and so does a
        // null controller, which the lambda tests first.
        if (!d->waitFor([&] { return c && !c->isLoading(tab) && c->tabData(tab)->count() > 0; }, 10000))
            return false;
        // qWait keeps handling events during the pause, so the view can go on making its rows; a
        // plain sleep would hold it up.
        QTest::qWait(300);
        d->settle();
        return true;
    }

    void signInPro()
    {
        startProgram();
        QVERIFY(d->isRunning());
        QVERIFY(signIn(clinic->sampleAccounts().value(0), QStringLiteral("/v2-dashboard/v2-home")));
        // Reaching the home route is not enough: the wait goes on until the global state has
        // finished loading and holds the business info.
        QVERIFY(d->waitFor([] { auto* s = GlobalStateController::find(); return s && !s->isLoading() && s->bizInfo(); }, 10000));
    }

    bool save(const QString& backTo)
    {
        // A failed click skips the wait for the route. True says only that the page changed, so
        // callers read the rows again to prove what was stored.
        return d->click(QStringLiteral("formSaveButton")) && reach(backTo);
    }

private slots:
    void init()
    {
        QVERIFY(openClinic());
    }

    // Qt Test calls this after a failed test too, so the clinic is closed either way.
    void cleanup()
    {
        const QStringList warnings = closeClinic();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(u'\n')));
    }

    void mastersAddEditDelete()
    {
        signInPro();
        auto* state = GlobalStateController::find();

        // Patient tags and medicine types: a tag added and offered app-wide,
        // a medicine type edited.
        const QString tagsRoute = QStringLiteral("/v2-dashboard/master-medicine-tags");
        d->go(tagsRoute);
        auto* tags = screen<MedicineTagsController>();
        QVERIFY(loaded(tags, 0));
        QVERIFY(column(tags, 0, QStringLiteral("valueName")).contains(QStringLiteral("Hypertension")));
        tags->prepareInputForm(QStringLiteral("NEW"), 0);
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QVERIFY(typeFresh(QStringLiteral("valueName"), QStringLiteral("Asthma")));
        QVERIFY(save(tagsRoute));
        tags = screen<MedicineTagsController>();
        QVERIFY(loaded(tags, 0));
        QVERIFY(column(tags, 0, QStringLiteral("valueName")).contains(QStringLiteral("Asthma")));
        // The app-wide options are separate from the screen's rows and may be refreshed later, so
        // they are polled rather than checked once.
        QVERIFY(d->waitFor([&] {
            for (const QVariant& o : state->patientTagOptions())
                if (o.value<SearchableDropDown>().label == QLatin1String("Asthma"))
                    return true;
            return false;
        }));

        tags->selectTab(1);
        QVERIFY(loaded(tags, 1));
        QCOMPARE(tags->tabData(1)->count(), 6);
        // The name's position in the column gives the row, and the row gives the id. The id is
        // kept because it still finds the record after the reload, whatever row it is then in.
        const QString tincture = tags->tabData(1)->value(column(tags, 1, QStringLiteral("name")).indexOf("Mother Tincture"), QStringLiteral("id")).toString();
        tags->prepareInputForm(QStringLiteral("EDIT"), 1, tincture);
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        openForm()->setValue(QStringLiteral("displayCount"), 4);
        QVERIFY(save(tagsRoute));
        tags = screen<MedicineTagsController>();
        QVERIFY(loaded(tags, 1));
        QCOMPARE(tags->recordById(1, tincture).value(QStringLiteral("displayCount")).toInt(), 4);

        // Payment methods: one deleted through the form page.
        const QString paymentRoute = QStringLiteral("/v2-dashboard/master-appointment-payment");
        d->go(paymentRoute);
        auto* payments = screen<AppointmentPaymentController>();
        QVERIFY(loaded(payments, 0));
        QCOMPARE(column(payments, 0, QStringLiteral("name")).size(), 5);
        payments->selectTab(1);
        QVERIFY(loaded(payments, 1));
        // Taken before the deletion, this list serves twice: to find the row to delete and as the
        // old count. With six methods before, five must remain.
        const QStringList methods = column(payments, 1, QStringLiteral("valueName"));
        QVERIFY(methods.contains(QStringLiteral("Paytm Wallet")));
        const QString paytm = payments->tabData(1)->value(methods.indexOf("Paytm Wallet"), QStringLiteral("id")).toString();
        payments->prepareInputForm(QStringLiteral("EDIT"), 1, paytm);
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        d->host().toasts().closeAll(); // the last save's toast lies over the page's bar
        QVERIFY(d->click(QStringLiteral("formDeleteButton")));
        // The delete button only brings up a confirmation, so its OK button must appear before it
        // can be clicked.
        QVERIFY(d->waitForItem(QStringLiteral("confirmOkButton")));
        QVERIFY(d->click(QStringLiteral("confirmOkButton")));
        QVERIFY(reach(paymentRoute));
        payments = screen<AppointmentPaymentController>();
        QVERIFY(loaded(payments, 1));
        QCOMPARE(payments->tabData(1)->count(), methods.size() - 1);

        // Staff: a member added with the pharmacy level, listed with it.
        const QString staffRoute = QStringLiteral("/v2-dashboard/master-staff-manager");
        d->go(staffRoute);
        auto* staff = screen<StaffManagerController>();
        QVERIFY(loaded(staff, 0));
        QVERIFY(loaded(staff, 1));
        // The order of the levels is compared too. The extra parentheses keep the macro from
        // splitting the braced list at its commas.
        QCOMPARE(column(staff, 1, QStringLiteral("accessName")), (QStringList{"Administrator", "Doctor", "Pharmacy", "Reception"}));
        staff->prepareInputForm(QStringLiteral("NEW"), 0);
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        FormModel* f = openForm();
        // The form takes the level's id, while the saved row holds the level as a map. Reading the
        // name Pharmacy from that map below shows that the id was resolved to the right level.
        f->setValue(QStringLiteral("accessLevel"), QStringLiteral("65e0aa11bb22cc33dd44ec04"));
        f->setValue(QStringLiteral("staffName"), QStringLiteral("Kuldeep Kaur"));
        f->setValue(QStringLiteral("staffContact"), QStringLiteral("9876507788"));
        f->setValue(QStringLiteral("staffPassword"), QStringLiteral("pharma-2024"));
        QVERIFY(save(staffRoute));
        staff = screen<StaffManagerController>();
        QVERIFY(loaded(staff, 0));
        QVERIFY(loaded(staff, 1));
        QVERIFY(column(staff, 0, QStringLiteral("staffName")).contains(QStringLiteral("Kuldeep Kaur")));
        const QStringList names = column(staff, 0, QStringLiteral("staffName"));
        const QVariantMap member = staff->tabData(0)->get(names.indexOf(QStringLiteral("Kuldeep Kaur")));
        QCOMPARE(member.value(QStringLiteral("accessLevel")).toMap().value(QStringLiteral("accessName")).toString(), QStringLiteral("Pharmacy"));
        // The key itself must be missing from the listed row; an empty password would fail as
        // well.
        QVERIFY(!member.contains(QStringLiteral("staffPassword")));
    }

    // A patient registered from the register, found by its name, then edited.
    void patientRegisteredAndEdited()
    {
        signInPro();
        const QString registerRoute = QStringLiteral("/v2-dashboard/all-patients");
        d->go(registerRoute);
        auto* reg = screen<AllPatientsController>();
        QVERIFY(loaded(reg, 0));
        QVERIFY(d->click(QStringLiteral("addPatientButton")));
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        FormModel* f = openForm();
        QVERIFY(typeFresh(QStringLiteral("name"), QStringLiteral("Gurleen Kaur Bedi")));
        QVERIFY(typeFresh(QStringLiteral("favourName"), QStringLiteral("Harbhajan Singh Bedi")));
        f->setValue(QStringLiteral("dob"), QStringLiteral("1991-08-21"));
        f->setValue(QStringLiteral("prescriber"), QStringLiteral("65e0aa11bb22cc33dd44ef30"));
        f->setValue(QStringLiteral("patientType"), QStringLiteral("65e0aa11bb22cc33dd44ee02"));
        f->setValue(QStringLiteral("tehsilHelp"), QStringLiteral("Kharar"));
        f->setValue(QStringLiteral("giveAppointment"), false);
        // The phone number goes into the controller's own phone input, not through the form model
        // as the other fields do.
        reg->contactPhone()->setNumber(QStringLiteral("9814055511"));
        QVERIFY(save(registerRoute));
        reg = screen<AllPatientsController>();
        QVERIFY(loaded(reg, 0));
        reg->mainSearchEdited(QStringLiteral("Gurleen Kaur Bedi"));
        reg->submitSearch();
        // The full register may still be shown, so an idle tab is not proof that the search has
        // run. Exactly one row is, and it also rules out a second patient saved under this name.
        QVERIFY(d->waitFor([&] { return !reg->isLoadingTab1() && reg->tab1Data()->count() == 1; }));
        const QVariantMap saved = reg->tab1Data()->get(0);
        QCOMPARE(saved.value(QStringLiteral("patientType")).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("ACUTE"));
        // The test never enters a registration number, so one must have been assigned on saving.
        // Only the prefix is checked.
        QVERIFY(saved.value(QStringLiteral("regNo")).toString().startsWith(QStringLiteral("SHC-")));

        // Row 0 is the new patient because the search left a single row.
        reg->editPatient(0);
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        f = openForm();
        QCOMPARE(f->value(QStringLiteral("name")).toString(), QStringLiteral("Gurleen Kaur Bedi"));
        f->setValue(QStringLiteral("discount"), QStringLiteral("15"));
        f->setValue(QStringLiteral("courierAddress"), QStringLiteral("House 7, Phase 3B2, Mohali"));
        QVERIFY(save(registerRoute));
        reg = screen<AllPatientsController>();
        QVERIFY(loaded(reg, 0));
        reg->mainSearchEdited(QStringLiteral("Gurleen Kaur Bedi"));
        reg->submitSearch();
        // The name matches before and after the edit, so the count alone could accept an old row.
        // Waiting for the new address makes sure the edited record has arrived.
        QVERIFY(d->waitFor([&] {
            return !reg->isLoadingTab1() && reg->tab1Data()->count() == 1
                && reg->tab1Data()->get(0).value(QStringLiteral("courierAddress")).toString() == QLatin1String("House 7, Phase 3B2, Mohali");
        }));
        // The discount is entered as the text 15 at the top level of the form but read back as the
        // number 15.0 inside the billing map.
        QCOMPARE(reg->tab1Data()->get(0).value(QStringLiteral("billing")).toMap().value(QStringLiteral("discount")).toDouble(), 15.0);
    }
};

#include "TestMain.h"
// The moc include below has to follow the class, since a Q_OBJECT class declared in a .cpp file
// needs its generated code in the same file.
QUELVO_TEST_MAIN(TstSampleMasters)
#include "tst_sample_masters.moc"
