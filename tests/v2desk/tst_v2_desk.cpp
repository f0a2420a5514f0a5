// The payment desk and the pharmacy desk on the real program, against the
// stand-in service answering as the sample clinic's desks do: the list
// bodies, the payment form's bill and save bodies, the guard that keeps a
// bill of another visit from being posted, the pharmacy poll and the clears.
#include "V2Screens.h"

#include "SampleV2Desk.h"
#include "lockedFiles/basicApiProvider.h"
#include "ShortAnswerLimit.h"
#include "lockedFiles/formModel.h"
#include "modules/paymentDesk/PaymentDeskController.h"
#include "modules/pharmacyDesk/PharmacyDeskController.h"

#include <QCoro/QCoroTask>

using namespace v2screens;

namespace {

// Routes compared exactly with s.route() and s.reach(), so a changed path in the program has to be
// changed here too.
const QString deskRoute = QStringLiteral("/v2-dashboard/payment-desk");
const QString pharmacyRoute = QStringLiteral("/v2-dashboard/pharmacy-desk");
// The payment form has no route of its own. It opens in the shared form area, so reaching this
// route shows that a form is open, not which visit it bills.
const QString formRoute = QStringLiteral("/v2-dashboard/v2-common-area");
// Visit ids as the sample desk serves them. rowOf() looks them up in the list's id column, and the
// expected totals below rest on the figures noted beside them.
const char* harpreet = "6680d1e2f3a4b5c6d7e8f901"; // 30 days of a 15-day unit, 300 a unit, 10 %, owes 250
const char* rakesh = "6680d1e2f3a4b5c6d7e8f902";   // adjustable booking fee 200

// Bodies are compared as text, so a failed QCOMPARE prints both sides. The dump also tells 0 from
// 0.0 and keeps the order of the keys: expected bodies must be built in the order the program
// sends them.
QString js(const Json& j)
{
    return QString::fromStdString(j.dump());
}

// The local date as yyyy-MM-dd, the form in which the desks send their upper date bound.
QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

// Qt Test runs init() and cleanup() around every data row as well as every plain test, so each row
// works on its own session and a fresh sample desk. The handler installed by start() reads the
// members below at request time, which lets a test change the service's behaviour while the
// program is running.
class TstV2Desk : public QObject {
    Q_OBJECT
    Session s;
    // Keeps state between requests: a posted payment or a pharmacy clear changes what later lists
    // return. The tests rely on this when they wait for a visit to disappear.
    SampleV2Desk desk;
    // Holds for every balance request until a test turns it off, unlike failPayment, which is used
    // up by one request.
    bool failBalance = false;
    std::optional<Answer> failPayment; // the next payment's answer
    std::chrono::milliseconds listDelay{0}; // for whole lists, not the one-row polls

    // Looked up on each call, never kept, because there may be no controller yet or any longer
    // while routes change. Waits that span a route change therefore test the pointer before using
    // it.
    PaymentDeskController* payments() { return PaymentDeskController::to(); }
    PharmacyDeskController* pharmacy() { return PharmacyDeskController::to(); }
    FormModel* form() { return payments() ? payments()->form() : nullptr; }
    QList<Json> bodies(const char* path) { return s.bodies(QString::fromLatin1(path)); }

    // Brings the program to the state the screens need: service running, handler installed, shared
    // records loaded. Call it before opening a route. On false the test must end, which the
    // QVERIFY around each call sees to.
    bool start()
    {
        if (!s.start())
            return false;
        // One visit of the fixture serves as the pattern handed to the sample desk with each
        // request. The handler captures it by value, since it is used long after start() has
        // returned.
        const Json visitTemplate =
            testsupport::readFixture(QStringLiteral("standin/v2/general_getAll_Prescription.json")).at("data").at("docs").at(0);
        // The order of the checks matters: the failures a test asks for come first, then the fixed
        // records, and the sample desk answers what is left.
        s.service->setHandler([this, visitTemplate](const StandInService::Request& r) -> std::optional<Answer> {
            // Cuts off the common prefix, so the comparisons below use the same short paths as
            // bodies().
            const QString path = r.path.mid(api.size());
            if (path == QLatin1String("customize/getPatientBalance") && failBalance)
                return refused();
            // Hands out the prepared answer and empties the member in one step. The next payment
            // request then falls through to the sample desk and succeeds, which is how a retry can
            // work.
            if (path == QLatin1String("customize/prescriptionPayment") && failPayment)
                return std::exchange(failPayment, std::nullopt);
            if (path == QLatin1String("customize/initialRecords"))
                return Answer::json(testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json")));
            const Json body = r.json();
            // A poll asks for one row and is answered at once; a body without useLimit counts as a
            // whole list. The answer is put together when the request arrives and only its
            // delivery is held back. If the desk has no answer, the plain return below is reached.
            if (listDelay.count() > 0 && path == QLatin1String("general/getAll") && body.value("useLimit", Json(0)) != Json(1))
                if (std::optional<Answer> list = desk.answer(path, body, visitTemplate))
                    return list->after(listDelay);
            return desk.answer(path, body, visitTemplate);
        });
        // Runs the event loop until the request has finished. It has to come after setHandler(),
        // which supplies the answer.
        QCoro::waitFor(gs().fetchRecords());
        QCoro::waitFor(gs().fetchBusinessDetails(QStringLiteral("test")));
        gs().setWhatsAppBalance(250);
        return true;
    }

    // Needs at least one unpaid visit, as it waits for a filled list. A QVERIFY that fails in here
    // leaves only this helper: the test is marked as failed, but its next lines still run.
    void openDesk()
    {
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(deskRoute);
        QVERIFY(s.reach(deskRoute));
        QVERIFY(s.d->waitFor([&] { return payments() && !payments()->isLoadingTab1() && payments()->tab1Data()->count() > 0; }));
    }

    // Gives the row of a visit, or -1 when it is not listed; tests use the -1 to see that a paid
    // visit has gone. A row number holds only until the next reload, so look it up again
    // afterwards.
    int rowOf(const char* id)
    {
        for (int i = 0; i < payments()->tab1Data()->count(); ++i)
            if (payments()->tab1Data()->value(i, QStringLiteral("id")).toString() == QLatin1String(id))
                return i;
        return -1;
    }

    // Opens the visit's payment form and waits for its first calculation.
    void openForm(const char* id, bool waitForBill = true)
    {
        // openVisit() takes a row, not an id, so the visit must be in the list that is loaded now.
        const int row = rowOf(id);
        QVERIFY(row >= 0);
        payments()->openVisit(row);
        QVERIFY(s.reach(formRoute));
        // Skipped when the balance is meant to fail, because the bill then never becomes ready and
        // the wait would run out.
        if (waitForBill)
            QVERIFY(s.d->waitFor([&] { return payments()->isBillReady(); }));
    }

    // Writes straight into the form model instead of typing into the field. The form must be open:
    // form() is used without a null check.
    void set(const char* name, const QVariant& value) { form()->setValue(QString::fromLatin1(name), value); }

    // True means the button was clicked, not that anything was saved. Callers go on to wait for
    // the route, a toast or the end of isSaving().
    bool save()
    {
        return s.d->click(QStringLiteral("formSaveButton"));
    }

private slots:
    // The delays are static members of the controllers, so a value set by one test would stay for
    // the next. Tests that need other values set them after this and before they open the screen.
    void init()
    {
        desk = SampleV2Desk();
        failBalance = false;
        PaymentDeskController::calculationDelayMs = 10;
        PaymentDeskController::bookingDelayMs = 50;
        // At 30 seconds the poll stays out of the request lists of the shorter tests; the poll
        // test lowers it to 100 ms.
        PharmacyDeskController::pollIntervalMs = 30000;
    }

    // Also ends the session, and any warning collected by then fails the test, even if all its own
    // checks passed.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void deskListBodyAndTitle_data()
    {
        // The filter value, the title it gives, and the names in the order the list has to show
        // them.
        QTest::addColumn<QString>("prescriber");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all") << "" << "Payments @ All" << QStringList{"Simran Arora", "Harpreet Kaur", "Rakesh Kumar Sharma"};
        QTest::newRow("one prescriber") << "65e0aa11bb22cc33dd44ef30" << "Payments @ Dr. Arjun Sethi"
                                        << QStringList{"Rakesh Kumar Sharma"};
        // The id is sent as it is, so no visit matches, while the title has no staff name to show
        // and falls back to All.
        QTest::newRow("unknown id filters, titled All") << "gone-staff" << "Payments @ All" << QStringList();
    }

    void deskListBodyAndTitle()
    {
        QFETCH(QString, prescriber);
        QFETCH(QString, title);
        QFETCH(QStringList, names);
        QVERIFY(start());
        // Set before the desk opens, so that its first request already carries the filter.
        gs().setPaymentDeskPrescribedByFilter(prescriber);
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(deskRoute);
        QVERIFY(s.reach(deskRoute));
        // openDesk() won't do here, as one data row expects an empty list. The wait asks for a
        // sent request too, because the loading flag alone could still be false before the first
        // load begins.
        QVERIFY(s.d->waitFor([&] { return payments() && !bodies("general/getAll").isEmpty() && !payments()->isLoadingTab1(); }));
        QCOMPARE(payments()->tab1Title(), title);
        // An empty filter adds no prescribedBy key at all. The general status comes last, after
        // the optional key, because js() also compares the order.
        Json where{{"appDate", {{"$lte", today().toStdString()}}}, {"appStatus", "CHECKOUT"}, {"isPaymentDone", false}};
        if (!prescriber.isEmpty())
            where["prescribedBy"] = prescriber.toStdString();
        where["status"] = 1;
        const Json expected{{"useModel", "Prescription"}, {"useSort", "cabinOut"}, {"useMessage", "Payment Info"},
            {"useWhere", where}, {"useLimit", 1000}, {"usePage", 1}};
        QCOMPARE(js(bodies("general/getAll").last()), js(expected));
        // Yesterday's unpaid visit is listed; tomorrow's, the paid and the one in the cabin are not.
        QStringList shown;
        for (int i = 0; i < payments()->tab1Data()->count(); ++i)
            shown << payments()->rowView(i).value(QStringLiteral("name")).toString();
        QCOMPARE(shown, names);
    }

    void billOfTheForm()
    {
        QVERIFY(start());
        openDesk();
        openForm(harpreet);
        // 30 days of 15 at 300: 600; 10 % off: 60; consultation 500; owes 250.
        QCOMPARE(payments()->visitTotal(), 1040.0);
        // Nothing is paid yet, so the balance is this visit's total plus the old debt: 1040 + 250
        // = 1290.
        QCOMPARE(payments()->currentBalance(), 1290.0);
        QCOMPARE(form()->label(QStringLiteral("medicineDays")), QStringLiteral("Medicine Days (Multiples of 15)"));
        QCOMPARE(form()->label(QStringLiteral("costPerDay")), QStringLiteral("Cost for 15 Day(s)"));
        // The date follows the medicine days: 30 days of medicine give today plus 30.
        QCOMPARE(form()->label(QStringLiteral("bookNextAppointment")),
            QStringLiteral("Book next appointment for ") + QDate::currentDate().addDays(30).toString(Qt::ISODate));
        // The title shows the price of one day, 300 / 15 = 20, times the 30 days, which is the 600
        // charged before the discount.
        QCOMPARE(payments()->calculationFactors().at(3).title, QStringLiteral("Medicine Charges [20 * 30 Day(s)]"));
        QStringList titles;
        // The old balance is a debt here, so the summary must name it as previous balance and
        // leave out the advance line.
        for (const QVariant& row : payments()->calculationSummary())
            titles << row.toMap().value(QStringLiteral("title")).toString();
        QVERIFY(titles.contains(QStringLiteral("Previous Balance")));
        QVERIFY(!titles.contains(QStringLiteral("Advance Balance")));
        QVERIFY(s.visible(QStringLiteral("paymentSummary")));

        // 20 days are not a multiple of 15.
        set("medicineDays", QStringLiteral("20"));
        // Read without a wait, so the check has to be done by the time setValue() returns, not
        // with the delayed calculation.
        QCOMPARE(form()->error(QStringLiteral("medicineDays")), QStringLiteral("Only multiples of 15 are acceptable"));

        // The fill button twice: the amount payable, then nothing more.
        set("medicineDays", QStringLiteral("30"));
        // The same action as the button beside the field. It writes 1290.0 and the balance is
        // expected to fall to 1290 - 1290 = 0 at once.
        form()->trigger(QStringLiteral("paidAmount"), QStringLiteral("action"));
        QCOMPARE(form()->value(QStringLiteral("paidAmount")).toString(), QStringLiteral("1290.0"));
        QCOMPARE(payments()->currentBalance(), 0.0);
        // The second press writes what is still payable, now 0.0, over the earlier amount; it does
        // not add to it.
        form()->trigger(QStringLiteral("paidAmount"), QStringLiteral("action"));
        QCOMPARE(form()->value(QStringLiteral("paidAmount")).toString(), QStringLiteral("0.0"));
    }

    void saveBodies_data()
    {
        // A non-empty toast marks a row whose save must be refused. The dosage is used only when
        // editing is true.
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("dosage");
        QTest::addColumn<QString>("toast");
        QTest::addRow("nothing paid: no credit, no method needed") << "0" << "" << false << "" << "";
        QTest::addRow("paid with a method") << "500" << "65e0aa11bb22cc33dd44ee81" << false << "" << "";
        QTest::addRow("paid without a method") << "500" << "" << false << "" << "Payment Method Required";
        // 4 is the dosage already stored, so this row alters nothing but the upper case of a
        // medicine's name, and that must not count as a change.
        QTest::addRow("medicines changed only in case") << "0" << "" << true << "4" << "";
        QTest::addRow("a dosage changed") << "0" << "" << true << "6" << "";
    }

    void saveBodies()
    {
        QFETCH(QString, paid);
        QFETCH(QString, method);
        QFETCH(bool, editing);
        QFETCH(QString, dosage);
        QFETCH(QString, toast);
        QVERIFY(start());
        // The switch for editing medicines is expected for a staff member with this right, so the
        // right is added to the fixture before the desk opens.
        Json staff = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizStaff.json")).at("data");
        staff["accessLevel"]["activityControls"]["allow_prescription_edit_on_payment"] = true;
        gs().setCurrentStaff(singleBizStaffFromMap(json::write(staff)));
        openDesk();
        openForm(harpreet);
        QVERIFY(s.visible(QStringLiteral("medicineEditSwitch")));
        set("paymentMethod", method);
        set("paidAmount", paid);
        set("whatsAppOnBalanceUpdate", true);
        // The switch has to be on before the medicine fields are written.
        if (editing) {
            s.d->click(QStringLiteral("medicineEditSwitch"));
            QVERIFY(payments()->isMedicineEditing());
            set("Medicine_1", QStringLiteral("SAC LAC"));
            set("Dosage_0", dosage);
        }
        QVERIFY(save());
        // A refused save shows the toast, sends nothing and stays on the form. The checks further
        // down need a sent body, hence the early return.
        if (!toast.isEmpty()) {
            QVERIFY(s.d->waitFor([&] { return s.toasts.contains(toast); }));
            QVERIFY(bodies("customize/prescriptionPayment").isEmpty());
            QCOMPARE(s.route(), formRoute);
            return;
        }
        QVERIFY(s.reach(deskRoute));
        QCOMPARE(bodies("customize/prescriptionPayment").size(), 1);
        const Json body = bodies("customize/prescriptionPayment").first();
        // Comparing the whole key list finds missing, extra and misplaced keys in one step.
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        QStringList expectedKeys{"patientId", "patientName", "whatsAppNumber", "nowNetBalance", "appointId", "skipMiddleWare",
            "patientInfo", "appointmentData", "debitData"};
        // With 0 paid the creditData key must be absent, not present with a zero amount.
        if (paid.toDouble() > 0)
            expectedKeys << "creditData";
        QCOMPARE(keys, expectedKeys);
        QCOMPARE(js(body.at("whatsAppNumber")), js(Json("919815012345")));
        // What the patient owes after this payment: 1290 - 500 = 790 in the paid row, 1290 in the
        // others.
        QCOMPARE(body.at("nowNetBalance").get<double>(), 1290.0 - paid.toDouble());
        // The price of the medicine unit goes out as text, under a single dotted key and not as a
        // nested object.
        QCOMPARE(js(body.at("patientInfo")), js(Json({{"billing.dayPrice", "300.0"}})));
        const Json& debit = body.at("debitData");
        // The debit is this visit's total alone. The 250 owed from before is part of nowNetBalance
        // but must not be charged again here.
        QCOMPARE(debit.at("amount").get<double>(), 1040.0);
        QCOMPARE(js(debit.at("remarks")), js(Json("PHARMACY TOTAL")));
        // All seven factors are sent, also those that come to nothing, such as the additional
        // charges of 0.0 at index 4.
        QCOMPARE(debit.at("calculationFactors").size(), size_t(7));
        QCOMPARE(js(debit.at("calculationFactors").at(4)),
            js(Json({{"title", "Additional Charges"}, {"amount", 0.0}, {"symbol", "PLUS"}, {"remarks", "Additional Charges"}})));
        if (paid.toDouble() > 0) {
            const Json& credit = body.at("creditData");
            QCOMPARE(credit.at("amount").get<double>(), 500.0);
            QCOMPARE(js(credit.at("paymentMethod")), js(Json(method.toStdString())));
            QCOMPARE(js(credit.at("prescriber")), js(Json("65e0aa11bb22cc33dd44ef10")));
            QCOMPARE(js(credit.at("calculationFactors")), js(debit.at("calculationFactors")));
        }
        const Json& appointment = body.at("appointmentData");
        // Only a row that edits and has another dosage than the stored 4 counts as modified; here
        // that is the one with 6.
        const bool modified = editing && dosage != QLatin1String("4");
        QCOMPARE(appointment.contains("medicines"), modified);
        QCOMPARE(appointment.contains("isMedicineModifiedAtPayment"), modified);
        QCOMPARE(js(appointment.at("isPaymentDone")), js(Json(true)));
        if (modified) {
            // One changed dosage sends the whole list of two medicines, and the changed one keeps
            // its typeId.
            QCOMPARE(appointment.at("medicines").size(), size_t(2));
            QCOMPARE(js(appointment.at("medicines").at(0).at("dosage")), js(Json(dosage.toStdString())));
            QCOMPARE(js(appointment.at("medicines").at(0).at("typeId")), js(Json("65e0aa11bb22cc33dd44ee70")));
        }
        // The paid visit has left the desk.
        QVERIFY(s.d->waitFor([&] { return payments() && !payments()->isLoadingTab1() && rowOf(harpreet) < 0; }));
    }

    // A payment whose save fails on the way stays typed under the failure
    // page; back on it, one more save sends it once.
    void failedSaveKeepsThePayment_data()
    {
        // Three ways for a save to fail: an error status, silence until the time limit, and a
        // closed connection. The same steps must follow each of them.
        QTest::addColumn<Answer>("failure");
        QTest::newRow("server error") << Answer::json(Json{{"message", "Database unavailable"}}, 500);
        QTest::newRow("no answer") << Answer::stalled();
        QTest::newRow("connection closed") << Answer::dropped();
    }
    void failedSaveKeepsThePayment()
    {
        QFETCH(Answer, failure);
        QVERIFY(start());
        openDesk();
        openForm(harpreet);
        set("paymentMethod", QStringLiteral("65e0aa11bb22cc33dd44ee81"));
        set("paidAmount", QStringLiteral("500"));
        // Set only now, so the form opened normally and just the next payment request meets the
        // failure.
        failPayment = failure;
        ShortAnswerLimit limit; // only the failing save waits a short time
        QVERIFY(save());
        QVERIFY(s.d->waitFor([&] { return s.route() == QLatin1String("/network-issue"); }));
        // The failure page can show before the saving flag has dropped. Saving again before that
        // would be ignored like any press during a running save.
        QVERIFY(s.d->waitFor([&] { return !gs().isSaving(); }));
        limit.lift(); // the retry and the pages after it get the run's own limits
        // Still one request: the program must not repeat a failed payment by itself.
        QCOMPARE(bodies("customize/prescriptionPayment").size(), 1);
        QVERIFY(s.d->click(QStringLiteral("networkIssueBack")));
        QVERIFY(s.reach(formRoute));
        QCOMPARE(form()->value(QStringLiteral("paidAmount")).toString(), QStringLiteral("500"));
        QCOMPARE(form()->value(QStringLiteral("paymentMethod")).toString(), QStringLiteral("65e0aa11bb22cc33dd44ee81"));
        QVERIFY(save());
        save(); // a second press while it runs sends nothing more
        QVERIFY(s.reach(deskRoute));
        // The failed request and one retry make two; the extra press added none.
        QCOMPARE(bodies("customize/prescriptionPayment").size(), 2);
    }

    // The program closes while a save is still on its way: the save's end,
    // after the app-wide state is gone, must not touch it.
    void closingWhileASaveIsUnderWay()
    {
        QVERIFY(start());
        openDesk();
        openForm(harpreet);
        set("paidAmount", QStringLiteral("0"));
        // An answer that never comes keeps the save open for as long as the test needs.
        failPayment = Answer::stalled();
        QVERIFY(save());
        // Waits until the service has the request, so the session really stops in the middle of a
        // save and not before it was sent.
        QVERIFY(s.d->waitFor([&] { return bodies("customize/prescriptionPayment").size() == 1; }));
        QVERIFY(gs().isSaving());
        // Stops here instead of leaving it to cleanup(), since the shutdown itself is what is
        // being tested.
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void billOfAnotherVisitIsNeverPosted()
    {
        QVERIFY(start());
        openDesk();
        openForm(rakesh);
        // 250 + 140 = 390 in charges, less the booking fee of 200, leaves 190. These are the
        // figures that must not turn up in the next visit's bill.
        QCOMPARE(payments()->visitTotal(), 250.0 + 140.0 - 200.0); // booking fee adjusted
        s.d->click(QStringLiteral("formBackButton"));
        QVERIFY(s.reach(deskRoute));
        // Coming back reloads the list, so the next row is looked up only after that load has
        // ended.
        QVERIFY(s.d->waitFor([&] { return payments() && !payments()->isLoadingTab1() && rowOf(harpreet) >= 0; }));

        // The next visit's balance fails: its figures are cleared and the save refused.
        failBalance = true;
        openForm(harpreet, false);
        QVERIFY(s.d->waitFor([&] { return payments()->balanceState() == QLatin1String("failed"); }));
        QCOMPARE(payments()->visitTotal(), 0.0);
        QVERIFY(payments()->calculationFactors().isEmpty());
        set("paidAmount", QStringLiteral("0"));
        QVERIFY(save());
        // The refused save must also release the saving flag, or the form could not be saved after
        // the retry.
        QVERIFY(s.d->waitFor([&] { return !gs().isSaving(); }));
        QVERIFY(bodies("customize/prescriptionPayment").isEmpty());
        QVERIFY(s.visible(QStringLiteral("retryBalanceButton")));

        // A retry that succeeds makes the bill saveable.
        failBalance = false;
        s.d->click(QStringLiteral("retryBalanceButton"));
        // Only the balance is fetched again. The paid amount of 0 set above is still in the form,
        // so the bill can be saved as it stands.
        QVERIFY(s.d->waitFor([&] { return payments()->isBillReady(); }));
        QVERIFY(save());
        QVERIFY(s.reach(deskRoute));
        QCOMPARE(bodies("customize/prescriptionPayment").size(), 1);
        // The one payment posted carries the id of the second visit, not of the one opened first.
        QCOMPARE(js(bodies("customize/prescriptionPayment").first().at("appointId")), js(Json(harpreet)));
    }

    void bookingManagerOpensAfterTheSave()
    {
        // Longer than the 50 ms from init(), so the desk is clearly reached before the booking
        // manager replaces it.
        PaymentDeskController::bookingDelayMs = 600;
        QVERIFY(start());
        openDesk();
        openForm(rakesh);
        set("paidAmount", QStringLiteral("0"));
        set("bookNextAppointment", true);
        // The desk first, the booking manager 600 ms later.
        const RouteTrail trail(s.d->router());
        QVERIFY(save());
        QVERIFY(s.reach(deskRoute + QStringLiteral("/booking-manager")));
        // The final route alone would not show that the desk came first. The trail, started before
        // the save, holds both steps in order.
        QVERIFY2(trail.passed(deskRoute, deskRoute + QStringLiteral("/booking-manager")), qPrintable(trail.text()));
        const QVariantMap args = s.d->router().arguments();
        QCOMPARE(args.value(QStringLiteral("checkInNow")).toBool(), false);
        QCOMPARE(args.value(QStringLiteral("initiator")).toString(), QStringLiteral("/payment-desk"));
        QCOMPARE(args.value(QStringLiteral("useProfileData")).toMap().value(QStringLiteral("name")).toString(),
            QStringLiteral("Rakesh Kumar Sharma"));
    }

    // The main path as a user takes it: a visit billed and paid at the desk,
    // then dispensed at the pharmacy.
    void walkFromDeskToPharmacy()
    {
        QVERIFY(start());
        openDesk();
        const int row = rowOf(harpreet);
        // The items are named after their row, so the row is looked up in the loaded list first.
        QVERIFY(s.d->click(QStringLiteral("paymentVisit_") + QString::number(row)));
        QVERIFY(s.reach(formRoute));
        QVERIFY(s.d->waitFor([&] { return payments()->isBillReady(); }));
        QVERIFY(s.d->click(QStringLiteral("paidAmountAction"))); // the fill button
        QCOMPARE(form()->value(QStringLiteral("paidAmount")).toString(), QStringLiteral("1290.0"));
        QVERIFY(save());
        QVERIFY(s.reach(deskRoute));
        QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("Payment saved successfully")); }));
        QVERIFY(s.d->waitFor([&] { return payments() && !payments()->isLoadingTab1() && rowOf(harpreet) < 0; }));

        s.d->go(pharmacyRoute);
        QVERIFY(s.reach(pharmacyRoute));
        // Four visits are pending here as in the poll test, where nothing was paid: payment does
        // not decide what the pharmacy lists.
        QVERIFY(s.d->waitFor([&] { return pharmacy() && !pharmacy()->isLoadingTab1() && pharmacy()->tab1Data()->count() == 4; }));
        int at = -1;
        for (int i = 0; i < pharmacy()->tab1Data()->count(); ++i)
            if (pharmacy()->tab1Data()->value(i, QStringLiteral("id")).toString() == QLatin1String(harpreet))
                at = i;
        QVERIFY(at >= 0);
        QVERIFY(s.d->click(QStringLiteral("pharmacyClear_") + QString::number(at)));
        QVERIFY(s.confirm(true));
        QVERIFY(s.d->waitFor([&] { return !pharmacy()->isLoadingTab1() && pharmacy()->tab1Data()->count() == 3; }));
    }

    void pharmacyPollBeepsForANewVisitOnly()
    {
        // Has to be set before the screen opens, so that its poll runs at this pace from the
        // start.
        PharmacyDeskController::pollIntervalMs = 100;
        QVERIFY(start());
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(pharmacyRoute);
        QVERIFY(s.reach(pharmacyRoute));
        QVERIFY(s.d->waitFor([&] { return pharmacy() && !pharmacy()->isLoadingTab1() && pharmacy()->tab1Data()->count() == 4; }));
        QCOMPARE(pharmacy()->tab1Title(), QStringLiteral("Pharmacy @ All"));
        QSignalSpy beeps(pharmacy(), &PharmacyDeskController::newPendingVisit);
        // Polls of a listed newest visit do nothing.
        QVERIFY(s.d->waitFor([&] { return bodies("general/getAll").size() >= 4; }));
        QCOMPARE(beeps.count(), 0);
        // The poll asks for a single record, the one updated last, which is enough to see whether
        // something new has come in.
        const Json poll = bodies("general/getAll").last();
        QCOMPARE(js(poll.at("useSort")), QStringLiteral(R"({"updatedAt":-1})"));
        QCOMPARE(js(poll.at("useLimit")), js(Json(1)));

        // A visit finished in the cabin becomes the newest pending one: one
        // beep, one reload, though polls come while the reload is under way.
        listDelay = std::chrono::milliseconds(600);
        // A copy of a listed visit with its own id and the present time, so it sorts first by
        // updatedAt and the poll takes it for a new one.
        Json visit = desk.visits().at(0);
        visit["_id"] = "6680d1e2f3a4b5c6d7e8f9aa";
        visit["updatedAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
        desk.addVisit(visit);
        QVERIFY(s.d->waitFor([&] { return beeps.count() == 1; }));
        // Machines without sound say so on the platform's own log.
        s.d->clearWarnings();
        const int loads = int(bodies("general/getAll").size());
        QVERIFY(s.d->waitFor([&] { return pharmacy()->tab1Data()->count() == 5; }));
        // With lists held back 600 ms and polls every 100 ms, several polls fall into the reload.
        // More than two further requests show that they did, and the beep count must still be 1.
        QVERIFY(s.d->waitFor([&] { return bodies("general/getAll").size() > qsizetype(loads) + 2; }));
        QCOMPARE(beeps.count(), 1);
        listDelay = {};

        // Leaving the screen (its route replaced) stops the poll.
        s.d->router().offNamed(deskRoute);
        QVERIFY(s.reach(deskRoute));
        QVERIFY(s.d->waitFor([&] { return payments() && !payments()->isLoadingTab1(); }));
        // Counted after the payment desk's own load, which would otherwise add to the number. A
        // poll still running at 100 ms would fire about three times in the 350 ms.
        const int after = int(bodies("general/getAll").size());
        QTest::qWait(350);
        QCOMPARE(int(bodies("general/getAll").size()), after);
    }

    void pharmacyClears()
    {
        QVERIFY(start());
        // Leaves two of the four pending visits in the list, which makes the difference to "Clear
        // All" visible below.
        gs().setPharmacyPrescribedByFilter(QStringLiteral("65e0aa11bb22cc33dd44ef30"));
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(pharmacyRoute);
        QVERIFY(s.reach(pharmacyRoute));
        QVERIFY(s.d->waitFor([&] { return pharmacy() && !pharmacy()->isLoadingTab1() && pharmacy()->tab1Data()->count() == 2; }));
        QCOMPARE(pharmacy()->tab1Title(), QStringLiteral("Pharmacy @ Dr. Arjun Sethi"));

        QVERIFY(s.d->click(QStringLiteral("pharmacyClear_0")));
        QVERIFY(s.confirm(true));
        QVERIFY(s.d->waitFor([&] { return !s.service->requests(api + QStringLiteral("general/updateOne")).isEmpty(); }));
        const auto& put = s.service->requests(api + QStringLiteral("general/updateOne")).first();
        QCOMPARE(put.method, QByteArray("PUT"));
        // The record to change is named by useUpdateWhere; useWhere goes along as an empty object.
        QCOMPARE(js(put.json()), js(Json({{"useModel", "Prescription"}, {"useWhere", Json::object()}, {"useMessage", "Appointment Info"},
                                         {"useData", {{"isPharmacyDone", true}}}, {"useUpdateWhere", "6680d1e2f3a4b5c6d7e8f904"},
                                         {"skipMiddleWare", true}})));
        QVERIFY(s.d->waitFor([&] { return !pharmacy()->isLoadingTab1() && pharmacy()->tab1Data()->count() == 1; }));

        // "Clear All" clears every prescriber's pending visits.
        pharmacy()->clearAll();
        QVERIFY(s.confirm(true));
        QVERIFY(s.d->waitFor([&] { return !bodies("customize/clearPharmacy").isEmpty(); }));
        // The prescriber filter is still set, yet the condition has no prescribedBy key. The date
        // bound stays, so visits of later days are not cleared.
        const Json where{{"appDate", {{"$lte", today().toStdString()}}}, {"appStatus", "CHECKOUT"}, {"isPharmacyDone", false},
            {"status", 1}};
        QCOMPARE(js(bodies("customize/clearPharmacy").first()),
            js(Json({{"useModel", "Prescription"}, {"useWhere", where}, {"skipMiddleWare", true}})));
        QVERIFY(s.d->waitFor([&] { return !pharmacy()->isLoadingTab1() && pharmacy()->tab1Data()->count() == 0; }));
        gs().setPharmacyPrescribedByFilter(QString());
    }
};

#include "TestMain.h"
// A class with Q_OBJECT that is defined in a .cpp needs its moc output included in the same file,
// after the class. Without that line its meta-object code is missing at link time.
QUELVO_TEST_MAIN(TstV2Desk)
#include "tst_v2_desk.moc"
