// The repeat of a past prescription and the patient ledger on the real
// program, against the stand-in service answering as the sample clinic's
// ledgers do: the picker's query, the live bill, the repeat's save bodies,
// the ledger's chip, list and payment bodies, and one walk from the register
// through a repeat to the ledger.
#include "V2Screens.h"

#include "SamplePatientLedger.h"
#include "lockedFiles/billCore.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/formModel.h"
#include "modules/allPatients/AllPatientsController.h"
#include "modules/patientAccounts/PatientAccountsController.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>

using namespace v2screens;

namespace {

// The routes nest by path: the repeat form opens directly under the dashboard, while the ledger
// and its payment form open under the register. A test that expects the wrong form route waits in
// vain, because both forms end in the same last segment.
const QString registerRoute = QStringLiteral("/v2-dashboard/all-patients");
const QString formRoute = QStringLiteral("/v2-dashboard/v2-common-area");
const QString ledgerRoute = QStringLiteral("/v2-dashboard/all-patients/patient-accounts");
const QString ledgerFormRoute = QStringLiteral("/v2-dashboard/all-patients/v2-common-area");
// The id of the payment method that the ledger later shows as "Cash". The forms and the save
// bodies carry the id, not the name.
const char* cash = "65e0aa11bb22cc33dd44ee80";
const char* staffId = "65e0aa11bb22cc33dd44ef10";

// Harpreet Kaur: the sample's first patient: 15-day unit, 450 a unit, 10 %
// discount, two finished visits (30 and 15 days) and a review visit, owes 250.
Json harpreet()
{
    // The fixture is an array and its first patient is the base. Fields not overwritten below stay
    // as the fixture has them, so a change there reaches these tests too.
    Json p = testsupport::readFixture(QStringLiteral("v2/patient.json")).at(0);
    p["_id"] = "66a1b2c3d4e5f6a7b8c90000";
    p["name"] = "Harpreet Kaur";
    p["favourOf"] = "W/O";
    p["favourName"] = "Gurpreet Singh";
    p["regNo"] = "SHC-1001";
    p["prescriber"] = staffId;
    return p;
}

Json patientPage(const Json& patients)
{
    // hasNextPage is false and nextPage null, so the register gets its whole list in one page.
    return Json{{"message", "Patient Info fetched"},
        {"data", {{"docs", patients}, {"hasNextPage", false}, {"nextPage", nullptr}}}};
}

QString js(const Json& j)
{
    // Comparing dumps is stricter than comparing values: the order of keys counts, and so does the
    // kind of number, since 810.0 and 810 are written differently.
    return QString::fromStdString(j.dump());
}

QStringList keysOf(const Json& j)
{
    // The keys come in the order in which they stand in the body, so the tests that use this list
    // also fix the order of sending.
    QStringList keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

} // namespace

class TstRepeatLedger : public QObject {
    Q_OBJECT
    Session s;
    // Keeps what is saved to it during a test, so a list asked for after a save contains the new
    // visit or transaction. The walk at the end depends on this.
    SamplePatientLedger ledger;
    Json patients, records, finished;
    // The handler reads this and the two switches below at every request, so a test may set them
    // after start() as long as the request they affect has not been sent yet.
    bool failBalance = false;
    // Optional, so that a balance of 0.0 can be forced and still be told apart from no override at
    // all.
    std::optional<double> balanceOverride;
    bool noVisits = false;

    // Null while the controller does not exist, which is why the waits below test the pointer
    // before they use it.
    AllPatientsController* reg() { return AllPatientsController::to(); }
    PatientAccountsController* accounts() { return PatientAccountsController::to(); }
    FormModel* repeatForm() { return reg() ? reg()->repeatForm() : nullptr; }
    QList<Json> bodies(const char* path) { return s.bodies(QString::fromLatin1(path)); }
    bool toast(const char* text) { return s.toasts.contains(QString::fromUtf8(text)); }

    // Returns a bool because QVERIFY leaves with a bare return, which a bool function cannot have.
    // Callers wrap the call in QVERIFY, so a failed start ends the test there.
    bool start(bool editCostPerDay = true)
    {
        Json business = businessAnswer();
        business["data"]["businessSettings"]["editCostPerDay"] = editCostPerDay;
        if (!s.start(Answer::json(dashboardAnswer()), business))
            return false;
        // Read again at every start, so changes made to these lists in one test do not reach the
        // next. init() therefore resets the patients but not these two.
        finished = testsupport::readFixture(QStringLiteral("standin/v2/general_getAll_Prescription.json"));
        records = testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json"));
        // The ledger gets the addresses of the members, not copies. init() replaces the ledger
        // object, so it has to be attached anew in each start.
        ledger.attach(&patients, &records, &finished);
        // The checks run from the special cases to the general one: a request that no branch
        // answers falls through to the sample ledger on the last line.
        s.service->setHandler([this](const StandInService::Request& r) -> std::optional<Answer> {
            // Without the common prefix, paths can be compared in the same short form that
            // bodies() is called with.
            const QString path = r.path.mid(api.size());
            const Json body = r.json();
            if (path == QLatin1String("customize/initialRecords"))
                return Answer::json(records);
            // The default Json("") lets a body without useModel simply compare unequal. Patients
            // are answered here because both tests and ledger work on the same list.
            if (path == QLatin1String("general/getAll") && body.value("useModel", Json("")) == "Patient")
                return Answer::json(patientPage(patients));
            // A failure wins over a forced balance. With neither set, control leaves this block
            // and the ledger computes its own answer.
            if (path == QLatin1String("customize/getPatientBalance")) {
                if (failBalance)
                    return refused();
                if (balanceOverride)
                    return Answer::json(Json{{"message", "ok"},
                        {"data", {{"balance", *balanceOverride}, {"eligibleFor", {{"name", ""}, {"type", ""}, {"amount", 0}}},
                                     {"bookingFee", 0}}}});
            }
            // Narrowed to prescriptions, so that with noVisits set the register can still load its
            // patients and the ledger its transactions.
            if (noVisits && path == QLatin1String("general/getAll") && body.value("useModel", Json("")) == "Prescription")
                return Answer::json(Json{{"message", "ok"}, {"data", {{"docs", Json::array()}, {"hasNextPage", false}}}});
            return ledger.answer(path, body);
        });
        // Both fetches wait until they are done and come after setHandler, so their requests are
        // answered by the handler above and not by what the session started with.
        QCoro::waitFor(gs().fetchRecords());
        QCoro::waitFor(gs().fetchBusinessDetails(QStringLiteral("test")));
        return true;
    }

    void openRegister()
    {
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(registerRoute);
        QVERIFY(s.reach(registerRoute));
        // Reaching the route is not enough, because the list loads afterwards. The count of 1
        // matches the single patient that init() puts in.
        QVERIFY(s.d->waitFor([&] { return reg() && !reg()->isLoadingTab1() && reg()->tab1Data()->count() == 1; }));
    }

    // The card's repeat, the first visit chosen, the form open and its first
    // calculation done.
    void openRepeat(bool waitForBill = true)
    {
        openRegister();
        // The task is held but not waited for: the test goes on to drive the picker itself and
        // waits for the choices instead.
        auto task = reg()->chooseRepeatPrescription(QStringLiteral("66a1b2c3d4e5f6a7b8c90000"));
        QVERIFY(s.d->waitFor([&] { return reg()->repeatChoices().size() == 2; }));
        // Choice 0 is the newest visit, as the picker's query sorts by descending date. It is the
        // 30-day visit on which the expected bills are based.
        reg()->chooseRepeatVisit(0);
        QVERIFY(reg()->proceedRepeat());
        QVERIFY(s.reach(formRoute));
        // The form can be reached while the picker is still closing, and a dialog still on top
        // could take the clicks meant for the form.
        QVERIFY(s.d->waitFor([&] { return !s.visible(QStringLiteral("repeatPickerContent")); }));
        // The bill appears some time after the form. A test that makes the balance fail passes
        // false, since this wait would then run out.
        if (waitForBill)
            QVERIFY(s.d->waitFor([&] { return !reg()->calculationSummary().isEmpty(); }));
    }

    // Writes to the form directly, without typing. repeatForm() must not be null here, so the
    // repeat has to be open first.
    void set(const char* name, const QVariant& value) { repeatForm()->setValue(QString::fromLatin1(name), value); }

    void openLedger()
    {
        openRegister();
        reg()->openPatientChild(0, QStringLiteral("/patient-accounts"));
        QVERIFY(s.reach(ledgerRoute));
        // The page and its list load separately, so both flags are awaited. The count guards
        // against the moment before the list's loading has begun.
        QVERIFY(s.d->waitFor([&] { return accounts() && !accounts()->isPageLoading() && !accounts()->isLoadingTab1()
                                       && accounts()->tab1Data()->count() > 0; }));
    }

    // Finds the first row of the type in the order shown, or gives -1 when there is none. With the
    // newest date on top, that is the latest bill or payment.
    int ledgerRow(const char* type)
    {
        for (int i = 0; i < accounts()->tab1Data()->count(); ++i)
            if (accounts()->rowView(i).value(QStringLiteral("type")).toString() == QLatin1String(type))
                return i;
        return -1;
    }

private slots:
    void init()
    {
        // A fresh ledger drops the visits and transactions saved by the previous test or data row.
        // Without it the expected row counts and balances would depend on the order of the tests.
        ledger = SamplePatientLedger();
        s.toasts.clear();
        patients = Json::array({harpreet()});
        failBalance = false;
        balanceOverride.reset();
        noVisits = false;
        // Set through the class, so it applies to whichever controller the register opens next and
        // keeps the wait for the first bill short.
        AllPatientsController::repeatCalculationDelayMs = 20;
    }

    void cleanup()
    {
        // A warning collected during the session fails the test even when its own checks have
        // passed. The joined text shows which warnings they were.
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // ---- the repeat ---------------------------------------------------------------

    // The picker asks for the five newest finished visits that are not
    // review-only; none, or a refused right, opens nothing.
    void pickerQueryAndRefusals()
    {
        QVERIFY(start());
        openRegister();
        auto first = reg()->chooseRepeatPrescription(QStringLiteral("66a1b2c3d4e5f6a7b8c90000"));
        QVERIFY(s.d->waitFor([&] { return reg()->repeatChoices().size() == 2; }));
        // last() is needed because opening the register has already sent a general/getAll for the
        // patients. The comparison covers the key order as well.
        QCOMPARE(js(bodies("general/getAll").last()),
            js(Json{{"useModel", "Prescription"},
                {"useWhere", {{"patientId", "66a1b2c3d4e5f6a7b8c90000"}, {"appStatus", "CHECKOUT"}, {"isReviewOnly", false}, {"status", 1}}},
                {"useLimit", 5}, {"useSort", {{"appDate", -1}}}}));
        // The newest visit lies 30 days before the day of the run, so the expected text is
        // computed and not written down.
        const QString newest = DateTimeHandler::formatDateForDisplay(QDate::currentDate().addDays(-30));
        QCOMPARE(reg()->repeatChoices().first(), newest + QStringLiteral(" | 30 Days"));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("repeatPickerContent")); }));
        // "Proceed" without a choice keeps the dialog.
        QVERIFY(s.d->click(QStringLiteral("repeatPickerProceed")));
        QVERIFY(s.d->waitFor([&] { return toast("Please select a prescription"); }));
        QVERIFY(s.visible(QStringLiteral("repeatPickerContent")));
        QVERIFY(s.d->click(QStringLiteral("repeatPickerCancel")));
        QVERIFY(s.d->waitFor([&] { return !s.visible(QStringLiteral("repeatPickerContent")); }));

        noVisits = true;
        // The count before the second attempt is the base for both refusals: without visits
        // exactly one more query goes out, and without the right none does.
        const int asked = int(bodies("general/getAll").size());
        auto second = reg()->chooseRepeatPrescription(QStringLiteral("66a1b2c3d4e5f6a7b8c90000"));
        QVERIFY(s.d->waitFor([&] { return toast("No Previous Prescription"); }));
        QCOMPARE(int(bodies("general/getAll").size()), asked + 1);

        Json staff = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizStaff.json")).at("data");
        // Just this one right is taken away. The rest of the staff record stays as the fixture has
        // it, so the refusal can be put down to the right alone.
        staff["accessLevel"]["activityControls"]["allow_repeat_medicine"] = false;
        gs().setCurrentStaff(singleBizStaffFromMap(json::write(staff)));
        auto third = reg()->chooseRepeatPrescription(QStringLiteral("66a1b2c3d4e5f6a7b8c90000"));
        QVERIFY(s.d->waitFor([&] { return toast("Limited Access!"); }));
        // That nothing is sent cannot be awaited as a condition, so the test allows a stray
        // request some time to arrive before it counts.
        QTest::qWait(100);
        QCOMPARE(int(bodies("general/getAll").size()), asked + 1);
        QCOMPARE(s.route(), registerRoute);
    }

    // The form's cells and the first bill: 30 days of a 15-day unit at 450,
    // 10 % off, owing 250 before.
    void formAndFirstBill()
    {
        QVERIFY(start());
        openRepeat();
        QCOMPARE(s.d->item(QStringLiteral("formPageTitle"))->property("text").toString(), QStringLiteral("New Repeat Medicine"));
        FormModel* f = repeatForm();
        QCOMPARE(f->label(QStringLiteral("medicineDays")), QStringLiteral("Medicine Days (Multiples of 15)"));
        QCOMPARE(f->label(QStringLiteral("costPerDay")), QStringLiteral("Cost for 15 Day(s)"));
        // The cost is for the whole unit of 15 days and is shown with one decimal. The bill
        // divides it: 450 / 15 = 30 a day.
        QCOMPARE(f->value(QStringLiteral("costPerDay")).toString(), QStringLiteral("450.0"));
        QCOMPARE(f->value(QStringLiteral("paymentMethod")).toString(), QString::fromLatin1(cash));
        QCOMPARE(f->label(QStringLiteral("rxHeading")), QStringLiteral("Rx: SHC-1001"));
        QVERIFY(f->has(QStringLiteral("Medicine_0")));
        // The medicine is shown but locked until the edit switch is used, which editedMedicines
        // goes through.
        QVERIFY(!f->isEnabled(QStringLiteral("Medicine_0")));
        QCOMPARE(bodies("customize/getPatientBalance").last().dump(), std::string(R"({"patientId":"66a1b2c3d4e5f6a7b8c90000"})"));
        QCOMPARE(reg()->repeatPreviousBalance(), 250.0);
        // 30 days at 30 a day give 900, less 10 % (90) gives 810. The previous balance of 250 is
        // kept apart and is not part of this total, although the amount due is 1060.
        QCOMPARE(reg()->repeatBillTotal(), 810.0);
        const QVariantList rows = reg()->calculationSummary();
        QStringList titles;
        for (const QVariant& r : rows)
            titles << r.toMap().value(QStringLiteral("title")).toString();
        // The same earlier balance appears under one title or the other by its sign. A patient who
        // owes gets the previous balance and no advance row.
        QVERIFY(titles.contains(QStringLiteral("Previous Balance")));
        QVERIFY(!titles.contains(QStringLiteral("Advance Balance")));
        QCOMPARE(titles.first(), QStringLiteral("Harpreet Kaur W/O Gurpreet Singh"));

        // A number of days that is not a multiple shows at once.
        set("medicineDays", QStringLiteral("20"));
        QCOMPARE(f->error(QStringLiteral("medicineDays")), QStringLiteral("Only multiples of 15 are acceptable"));
        // The click's own result is not checked. What matters is that an invalid number of days
        // lets no save body out.
        s.d->click(QStringLiteral("formSaveButton"));
        QTest::qWait(100);
        QVERIFY(bodies("customize/repeatPrescription").isEmpty());
    }

    // Where the cost may not be changed, its field is shown locked and the
    // bill still reads it (a bill without it would charge nothing).
    void lockedCostIsStillBilled()
    {
        QVERIFY(start(false));
        openRepeat();
        QVERIFY(!repeatForm()->isEnabled(QStringLiteral("costPerDay")));
        QCOMPARE(reg()->repeatBillTotal(), 810.0);
        QCOMPARE(reg()->repeatBillLines().at(3).amount, 900.0);
    }

    // The remarks alone do not calculate; the fill icon fills the amount
    // payable and the balance becomes 0.
    void remarksAndFill()
    {
        QVERIFY(start());
        openRepeat();
        set("additionalCharges", QStringLiteral("80"));
        QCOMPARE(reg()->repeatBillLines().at(4).remarks.value_or(QString()), QStringLiteral("Additional Charges"));
        set("additionalRemarks", QStringLiteral("Courier to Kharar"));
        QCOMPARE(reg()->repeatBillLines().at(4).remarks.value_or(QString()), QStringLiteral("Additional Charges"));
        set("additionalCharges", QStringLiteral("100"));
        // The new remark reaches the bill only with the next calculation, here set off by the
        // change of the amount from 80 to 100.
        QCOMPARE(reg()->repeatBillLines().at(4).remarks.value_or(QString()), QStringLiteral("Courier to Kharar"));
        QCOMPARE(reg()->repeatBillTotal(), 910.0);

        repeatForm()->trigger(QStringLiteral("paidAmount"), QStringLiteral("action"));
        // The fill takes this bill plus the old debt: 810 + 100 = 910, and 910 + 250 = 1160. With
        // that paid, the last row drops to 0.
        QCOMPARE(repeatForm()->value(QStringLiteral("paidAmount")).toString(), QStringLiteral("1160.0"));
        const QVariantMap last = reg()->calculationSummary().last().toMap();
        QCOMPARE(last.value(QStringLiteral("title")).toString(), QStringLiteral("Current Balance"));
        QCOMPARE(last.value(QStringLiteral("amount")).toDouble(), 0.0);
        set("paidAmount", QStringLiteral("100"));
        repeatForm()->trigger(QStringLiteral("paidAmount"), QStringLiteral("action"));
        // With 100 entered, the balance still open is 1160 - 100 = 1060, and that is the amount
        // the icon now writes.
        QCOMPARE(repeatForm()->value(QStringLiteral("paidAmount")).toString(), QStringLiteral("1060.0"));
    }

    // A failed balance leaves the bill empty until a field changes, which
    // calculates without a previous balance.
    void balanceFailureWaitsForAChange()
    {
        QVERIFY(start());
        // Set after start() but before the form opens, as the form asks for the balance while
        // opening.
        failBalance = true;
        openRepeat(false);
        QVERIFY(s.d->waitFor([&] { return !bodies("customize/getPatientBalance").isEmpty(); }));
        // Well beyond the 20 ms set in init(), so an empty bill here means that no calculation ran
        // and not that it was still due.
        QTest::qWait(300);
        QVERIFY(reg()->calculationSummary().isEmpty());
        QVERIFY(s.d->waitForItem(QStringLiteral("summaryEmpty")));
        set("additionalCharges", QStringLiteral("0"));
        set("additionalCharges", QStringLiteral("10"));
        QVERIFY(!reg()->calculationSummary().isEmpty());
        QCOMPARE(reg()->repeatPreviousBalance(), 0.0);
        // 900 - 90 + 10 = 820. The debt of 250 is unknown here, so the previous balance counts as
        // 0 and the bill itself is unaffected.
        QCOMPARE(reg()->repeatBillTotal(), 820.0);
    }

    void saveBodies_data()
    {
        // An unsent row with an empty toast means that the refusal shows as an error on the amount
        // field instead. An empty amount differs from "0", which is a valid payment of nothing.
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("credit");
        QTest::newRow("paid 0: the bill only") << "0" << cash << "" << true << false;
        QTest::newRow("paid with a method: bill and payment") << "500" << cash << "" << true << true;
        QTest::newRow("paid without a method") << "500" << "" << "Payment Method Required" << false << false;
        QTest::newRow("paid left empty") << "" << cash << "" << false << false;
    }

    void saveBodies()
    {
        QFETCH(QString, paid);
        QFETCH(QString, method);
        // This local hides the member function toast(), so the test looks into s.toasts directly.
        QFETCH(QString, toast);
        QFETCH(bool, sent);
        QFETCH(bool, credit);
        QVERIFY(start());
        openRepeat();
        set("paymentMethod", method);
        set("paidAmount", paid);
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        if (!sent) {
            QTest::qWait(200);
            QVERIFY(bodies("customize/repeatPrescription").isEmpty());
            if (!toast.isEmpty())
                QVERIFY(s.toasts.contains(toast));
            else
                QCOMPARE(repeatForm()->error(QStringLiteral("paidAmount")), QStringLiteral("Value must be numeric."));
            QCOMPARE(s.route(), formRoute);
            // A refused save has to release the saving flag too, or the user could not correct the
            // form and try again.
            QVERIFY(!gs().isSaving());
            return;
        }
        QVERIFY(s.reach(registerRoute));
        QVERIFY(s.toasts.contains(QStringLiteral("Repeat prescription saved successfully")));
        QVERIFY(!gs().isSaving());
        // Exactly one request: bill and payment travel in the same body and are not sent one after
        // the other.
        QCOMPARE(bodies("customize/repeatPrescription").size(), 1);
        Json body = bodies("customize/repeatPrescription").last();
        // creditData is left out altogether when nothing is paid. It is not sent empty or with an
        // amount of 0.
        QCOMPARE(keysOf(body), credit ? (QStringList{"skipMiddleWare", "repeatPrescription", "debitData", "creditData"})
                                      : (QStringList{"skipMiddleWare", "repeatPrescription", "debitData"}));
        // The times of saving, checked for their form, then set aside.
        Json& rx = body["repeatPrescription"];
        const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d$"));
        const QRegularExpression six(QStringLiteral("^\\d{6}$"));
        for (const char* key : {"checkIn", "cabinIn", "cabinOut"}) {
            QVERIFY(clock.match(QString::fromStdString(rx.at(key).get<std::string>())).hasMatch());
            rx[key] = "HH:mm";
        }
        const std::string today = DateTimeHandler::todayDate().toStdString();
        // Visit 1 of the ledger is the same one as choice 0 of the picker: the ledger keeps its
        // own order, the picker sorts the newest first.
        const Json medicine = ledger.visits().at(1).at("medicines"); // the newest seeded visit
        // The repeat is stored as a visit already finished and paid for today, with the medicines
        // of the old one. medicineDays goes out as text, "30", because it comes straight from the
        // form field.
        const Json expectedRx{{"patientId", "66a1b2c3d4e5f6a7b8c90000"}, {"prescriber", staffId}, {"bookedById", staffId},
            {"bookedFor", staffId}, {"appDate", today}, {"entryType", "REPEAT"}, {"appStatus", "CHECKOUT"}, {"slotId", "00_00"},
            {"checkIn", "HH:mm"}, {"cabinIn", "HH:mm"}, {"cabinOut", "HH:mm"}, {"isPaymentDone", true}, {"prescribedBy", staffId},
            {"medicines", medicine}, {"medicineDays", "30"}, {"medicineNote", ledger.visits().at(1).at("medicineNote")}};
        QCOMPARE(js(rx), js(expectedRx));
        // Lines of 0 are sent as well, and their order is the one repeatBillLines() is indexed by.
        // The title "30 * 30 Day(s)" reads as 30 a day for 30 days, hence 900; the discount line
        // takes off 90.
        const Json lines = Json::array({
            {{"title", "Consultation Charges"}, {"amount", 0.0}, {"symbol", "PLUS"}, {"remarks", ""}},
            {{"title", "Re-Consultation Charges"}, {"amount", 0.0}, {"symbol", "PLUS"}, {"remarks", ""}},
            {{"title", "General Visit Charges"}, {"amount", 0.0}, {"symbol", "PLUS"}, {"remarks", ""}},
            {{"title", "Medicine Charges [30 * 30 Day(s)]"}, {"amount", 900.0}, {"symbol", "PLUS"}, {"remarks", ""}},
            {{"title", "Additional Charges"}, {"amount", 0.0}, {"symbol", "PLUS"}, {"remarks", "Additional Charges"}},
            {{"title", "Adjustable Booking Fee"}, {"amount", 0.0}, {"symbol", "MINUS"}, {"remarks", ""}},
            {{"title", "Medicine Discount [10.0%]"}, {"amount", 90.0}, {"symbol", "MINUS"}, {"remarks", ""}},
        });
        Json& debit = body["debitData"];
        QVERIFY(six.match(QString::fromStdString(debit.at("transactionTime").get<std::string>())).hasMatch());
        debit["transactionTime"] = "HHmmss";
        // The debit is the 810 of this bill alone. Adding the earlier 250 would charge it twice,
        // since the ledger already holds it.
        QCOMPARE(js(debit), js(Json{{"patientId", "66a1b2c3d4e5f6a7b8c90000"}, {"transactionDate", today},
                                {"transactionTime", "HHmmss"}, {"amount", 810.0}, {"remarks", "REPEAT PHARMACY TOTAL"},
                                {"type", "DEBIT"}, {"source", "REPEAT_PRESCRIPTION"}, {"calculationFactors", lines}}));
        if (credit) {
            Json& c = body["creditData"];
            c["transactionTime"] = "HHmmss";
            // The payment carries what was paid, 500, and not the bill's total, yet it repeats the
            // same lines. Unlike the debit it names the method and the prescriber.
            QCOMPARE(js(c), js(Json{{"patientId", "66a1b2c3d4e5f6a7b8c90000"}, {"transactionDate", today},
                                {"transactionTime", "HHmmss"}, {"amount", 500.0},
                                {"remarks", "PAID AMOUNT FOR REPEAT PHARMACY TOTAL"}, {"type", "CREDIT"}, {"source", "PAYMENT"},
                                {"paymentMethod", cash}, {"prescriber", staffId}, {"calculationFactors", lines}}));
        }
    }

    // Edited medicines are sent; an emptied medicine stops the save.
    void editedMedicines()
    {
        QVERIFY(start());
        Json staff = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizStaff.json")).at("data");
        staff["accessLevel"]["activityControls"]["allow_edit_medicine_on_repeat"] = true;
        // The right is given before the form opens, so the form and its edit switch are built with
        // it.
        gs().setCurrentStaff(singleBizStaffFromMap(json::write(staff)));
        openRepeat();
        QVERIFY(reg()->canEditMedicine());
        QVERIFY(s.d->click(QStringLiteral("medicineEditSwitch")));
        QVERIFY(repeatForm()->isEnabled(QStringLiteral("Medicine_0")));
        set("paidAmount", QStringLiteral("0"));
        set("Medicine_0", QStringLiteral(""));
        // The amount paid was filled in first, so the emptied medicine is the one thing left that
        // can stop this save.
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.d->waitFor([&] { return toast("Medicine fields cannot be empty"); }));
        QVERIFY(bodies("customize/repeatPrescription").isEmpty());
        set("Medicine_0", QStringLiteral("Rhus Tox 1M"));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(registerRoute));
        const Json sent = bodies("customize/repeatPrescription").last().at("repeatPrescription").at("medicines").at(0);
        QCOMPARE(sent.at("medicine").get<std::string>(), std::string("Rhus Tox 1M"));
    }

    // ---- the ledger ---------------------------------------------------------------

    void balanceChip_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("owed");
        // The expected texts use the program's own formatter, so these rows check the wording and
        // the choice between balance and advance, not the grouping of digits.
        QTest::newRow("owes") << 250.0 << "Balance " + commonUtils::indianPriceFormat(250.0) << true;
        QTest::newRow("advance") << -500.0 << "Advance Balance " + commonUtils::indianPriceFormat(-500.0) << false;
        QTest::newRow("settled") << 0.0 << "Balance " + commonUtils::indianPriceFormat(0.0) << false;
    }

    void balanceChip()
    {
        QFETCH(double, balance);
        QFETCH(QString, text);
        QFETCH(bool, owed);
        QVERIFY(start());
        // The chip is filled when the ledger loads, so the override has to be in place before
        // that.
        balanceOverride = balance;
        openLedger();
        QCOMPARE(accounts()->balanceText(), text);
        QCOMPARE(accounts()->balanceOwed(), owed);
        QCOMPARE(s.d->item(QStringLiteral("balanceChipText"))->property("text").toString(), text);
        // The minus sign stays in the text of an advance: -500 reads as "Advance Balance" with a
        // negative amount. Zero and positive amounts have no sign.
        QVERIFY(text.contains(QStringLiteral("-")) == (balance < 0));
    }

    // The list body, the rows' marks and the bill lines of a bill.
    void ledgerListAndRows()
    {
        QVERIFY(start());
        openLedger();
        QCOMPARE(s.d->item(QStringLiteral("ledgerTitle"))->property("text").toString(), QStringLiteral("Harpreet Kaur's Ledger"));
        // Days run from newest to oldest, but within a day the time runs forward, so a bill stands
        // above the payment made for it.
        QCOMPARE(js(bodies("general/getAll").last()),
            js(Json{{"useModel", "Transaction"}, {"useSort", {{"transactionDate", -1}, {"transactionTime", 1}}},
                {"useMessage", "Harpreet Kaur's Ledger"}, {"useWhere", {{"patientId", "66a1b2c3d4e5f6a7b8c90000"}, {"status", 1}}},
                {"useLimit", 20}, {"usePage", 1}}));
        QCOMPARE(accounts()->balance(), 250.0);
        QCOMPARE(accounts()->tab1Data()->count(), 4);
        const int debit = ledgerRow("DEBIT");
        const int credit = ledgerRow("CREDIT");
        QCOMPARE(debit, 0); // same day: in the order of the time of day
        // The lines decide the mark of a row: the bill, row 0, gets the info button and the
        // payment, row 1, gets the print button. The visibility checks below rely on that
        // numbering.
        QVERIFY(accounts()->rowView(debit).value(QStringLiteral("hasLines")).toBool());
        QVERIFY(!accounts()->rowView(credit).value(QStringLiteral("hasLines")).toBool());
        QCOMPARE(accounts()->rowView(debit).value(QStringLiteral("method")).toString(), QStringLiteral("DEBIT"));
        QVERIFY(s.visible(QStringLiteral("printTransaction1")));
        QVERIFY(!s.visible(QStringLiteral("printTransaction0")));
        QVERIFY(s.visible(QStringLiteral("calculationInfo0")));
        QVERIFY(!s.visible(QStringLiteral("calculationInfo1")));
        QStringList titles;
        for (const QVariant& line : accounts()->calculationDetails(debit))
            titles << line.toMap().value(QStringLiteral("title")).toString();
        // Three lines are shown although a bill has places for more charges, such as consultation
        // or booking fee.
        QCOMPARE(titles, (QStringList{"Re-Consultation Charges", "Medicine Charges [30 * 30 Day(s)]", "Medicine Discount [10.0%]"}));
        QVERIFY(s.d->click(QStringLiteral("calculationInfo0")));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("calculationDetailsTitle")); }));
        QVERIFY(s.d->click(QStringLiteral("calculationDetailsClose")));
        QVERIFY(s.d->waitFor([&] { return !s.visible(QStringLiteral("calculationDetailsTitle")); }));

        // A payment prints through the share screen below the register.
        const QString paymentId = accounts()->rowView(credit).value(QStringLiteral("id")).toString();
        QVERIFY(s.d->click(QStringLiteral("printTransaction1")));
        // The share screen gets its way back in two steps: callBack returns to the ledger, and
        // parentCallback keeps the register for the ledger's own back button.
        const QVariantMap args = s.argumentsOnReaching(QStringLiteral("/v2-dashboard/all-patients/share"));
        QCOMPARE(args.value("entity").toString(), QStringLiteral("TRANSACTION"));
        QCOMPARE(args.value("entityId").toString(), paymentId);
        QCOMPARE(args.value("callBack").toString(), ledgerRoute);
        QCOMPARE(args.value("patientId").toString(), QStringLiteral("66a1b2c3d4e5f6a7b8c90000"));
        QCOMPARE(args.value("useEmail").toString(), QStringLiteral("asha.verma@example.in"));
        QCOMPARE(args.value("nowBalance").toDouble(), 250.0);
        QCOMPARE(args.value("parentCallback").toMap().value("parentBase").toString(), registerRoute);
    }

    void paymentBodies_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("toast");
        QTest::newRow("new payment") << "NEW" << "CREDIT" << cash << "";
        QTest::newRow("new payment without a method") << "NEW" << "CREDIT" << "" << "Payment Method Required";
        QTest::newRow("edited payment") << "EDIT" << "CREDIT" << cash << "";
        // The row sets a method on purpose although the form has that field disabled for a bill.
        // The body must then come without the key.
        QTest::newRow("edited bill drops the method") << "EDIT" << "DEBIT" << cash << "";
    }

    void paymentBodies()
    {
        QFETCH(QString, mode);
        QFETCH(QString, type);
        QFETCH(QString, method);
        QFETCH(QString, toast);
        QVERIFY(start());
        openLedger();
        QString id;
        if (mode == QLatin1String("NEW")) {
            QVERIFY(s.d->click(QStringLiteral("addNewButton")));
        } else {
            // The temporary byte array lives until the end of the full expression, so the pointer
            // stays valid while ledgerRow() runs.
            const int row = ledgerRow(type.toLatin1().constData());
            // Kept before the form opens, to check later that the update is aimed at this very
            // transaction.
            id = accounts()->rowView(row).value(QStringLiteral("id")).toString();
            QVERIFY(s.d->click(QStringLiteral("modifyTransaction") + QString::number(row)));
        }
        QVERIFY(s.reach(ledgerFormRoute));
        FormModel* f = accounts()->form();
        // The method belongs to payments, so the field is open for CREDIT and locked for DEBIT,
        // for a new entry and an edited one alike.
        QCOMPARE(f->isEnabled(QStringLiteral("paymentMethod")), type == QLatin1String("CREDIT"));
        f->setValue(QStringLiteral("amount"), QStringLiteral("750"));
        f->setValue(QStringLiteral("paymentMethod"), method);
        f->setValue(QStringLiteral("remarks"), QStringLiteral("Paid by son"));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        if (!toast.isEmpty()) {
            QVERIFY(s.d->waitFor([&] { return s.toasts.contains(toast); }));
            QCOMPARE(s.route(), ledgerFormRoute);
            QVERIFY(!gs().isSaving());
            return;
        }
        QVERIFY(s.reach(ledgerRoute));
        QVERIFY(!gs().isSaving());
        const bool isNew = mode == QLatin1String("NEW");
        // A new entry and an edit use different calls but the same body template, so the checks
        // below can be shared.
        const Json body = bodies(isNew ? "general/insertOne" : "general/updateOne").last();
        Json data = body.at("useData");
        // The list is built in the order of sending. paymentMethod has its place before remarks,
        // which is why it is added in between and not at the end.
        QStringList keys{"profileImage", "patientId", "type", "transactionDate", "amount"};
        if (type == QLatin1String("CREDIT"))
            keys << "paymentMethod";
        keys << "remarks";
        // Source, time and prescriber are fixed when a payment is created. An edit does not send
        // them, so the stored values are not overwritten from the form.
        if (isNew) {
            keys << "source" << "transactionTime" << "prescriber";
            QCOMPARE(data.at("source").get<std::string>(), std::string("DIRECT"));
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{6}$")).match(QString::fromStdString(data.at("transactionTime").get<std::string>())).hasMatch());
            QCOMPARE(data.at("prescriber").get<std::string>(), std::string(staffId));
            QCOMPARE(data.at("transactionDate").get<std::string>(), DateTimeHandler::todayDate().toStdString());
        } else {
            // The id of the edited transaction stands beside the data and not in it.
            QCOMPARE(body.at("useUpdateWhere").get<std::string>(), id.toStdString());
        }
        QCOMPARE(keysOf(data), keys);
        QCOMPARE(data.at("type").get<std::string>(), type.toStdString());
        // The amount is sent as the text of the field, "750", unlike the repeat's body, where
        // amounts are numbers.
        QCOMPARE(data.at("amount").get<std::string>(), std::string("750"));
        // A copy of the template, which is the last list body sent.
        QStringList bodyKeys{"useModel", "useSort", "useMessage", "useWhere", "useLimit", "usePage", "useData"};
        if (!isNew)
            bodyKeys << "useUpdateWhere";
        QCOMPARE(keysOf(body), bodyKeys);
        QCOMPARE(body.at("useModel").get<std::string>(), std::string("Transaction"));
    }

    // Opened without its arguments, the ledger goes home.
    void ledgerWithoutArguments()
    {
        QVERIFY(start());
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        // Going by the bare route skips openPatientChild(), which otherwise opens the ledger for a
        // chosen patient.
        s.d->go(ledgerRoute);
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-home")));
    }

    // The main path as a person takes it: the card's repeat, the picker, the
    // bill with a payment, then the ledger showing both and a new payment.
    void walkRepeatThenLedger()
    {
        QVERIFY(start());
        openRegister();
        QVERIFY(s.d->click(QStringLiteral("repeatButton")));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("repeatPickerContent")); }));
        QVERIFY(s.d->waitFor([&] { return reg()->repeatChoices().size() == 2; }));
        reg()->chooseRepeatVisit(0);
        QVERIFY(s.d->click(QStringLiteral("repeatPickerProceed")));
        QVERIFY(s.reach(formRoute));
        QVERIFY(s.d->waitFor([&] { return !reg()->calculationSummary().isEmpty(); }));
        QVERIFY(s.d->waitForItem(QStringLiteral("paymentSummary")));
        QVERIFY(s.d->type(QStringLiteral("paidAmount"), QStringLiteral("500")));
        // 810 + 250 = 1060 is due, and after 500 paid 560 remains. Waiting for this value makes
        // sure that the typed amount is in the bill before the save.
        QVERIFY(s.d->waitFor([&] { return reg()->calculationSummary().last().toMap().value(QStringLiteral("amount")).toDouble() == 560.0; }));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(registerRoute));
        // The save was taken up by the ledger as a new last visit, so what the ledger screen lists
        // next comes from this repeat and not from seeded data.
        QCOMPARE(ledger.visits().back().at("entryType").get<std::string>(), std::string("REPEAT"));
        // The register loads again after the save. Its row has to be there before row 0 can be
        // opened.
        QVERIFY(s.d->waitFor([&] { return reg() && !reg()->isLoadingTab1() && reg()->tab1Data()->count() == 1; }));

        reg()->openPatientChild(0, QStringLiteral("/patient-accounts"));
        QVERIFY(s.reach(ledgerRoute));
        // The four seeded rows plus the new bill and its payment make 6. Waiting for the exact
        // number keeps an earlier state of the list from passing.
        QVERIFY(s.d->waitFor([&] { return accounts() && !accounts()->isPageLoading() && accounts()->tab1Data()->count() == 6; }));
        QCOMPARE(accounts()->balance(), 560.0);
        QCOMPARE(accounts()->rowView(0).value(QStringLiteral("remarks")).toString(), QStringLiteral("REPEAT PHARMACY TOTAL"));
        // The row shows the name that belongs to the method's id, looked up from the records. A
        // bill shows DEBIT in the same place.
        QCOMPARE(accounts()->rowView(1).value(QStringLiteral("method")).toString(), QStringLiteral("Cash"));

        QVERIFY(s.d->click(QStringLiteral("addNewButton")));
        QVERIFY(s.reach(ledgerFormRoute));
        QVERIFY(s.d->type(QStringLiteral("amount"), QStringLiteral("560")));
        accounts()->form()->setValue(QStringLiteral("paymentMethod"), QString::fromLatin1(cash));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(ledgerRoute));
        QVERIFY(s.d->waitFor([&] { return accounts() && !accounts()->isPageLoading() && accounts()->tab1Data()->count() == 7; }));
        // 560 - 560 = 0. The balance is computed afresh after the payment, and the chip returns to
        // the plain "Balance" wording because nothing is owed or in advance.
        QCOMPARE(accounts()->balance(), 0.0);
        QCOMPARE(accounts()->balanceText(), QStringLiteral("Balance ") + commonUtils::indianPriceFormat(0.0));
        QVERIFY(s.d->click(QStringLiteral("ledgerBackButton")));
        QVERIFY(s.reach(registerRoute));
    }
};

#include "TestMain.h"
// The test class with its Q_OBJECT is declared in this .cpp, so the .moc has to be included here,
// after the class, or its meta-object would be undefined at link time.
QUELVO_TEST_MAIN(TstRepeatLedger)
#include "tst_repeat_ledger.moc"
