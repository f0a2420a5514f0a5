// The standard edition's payment desk, pharmacy desk and print list on the
// real program, against the sample standard clinic over real HTTP: the list
// bodies and order, the payment form's bill and save, the guard that keeps a
// bill from being posted before its own balance has arrived, the pharmacy
// poll with its sound and the clears, the print list's range and documents,
// and one walk of a visit from billing to its re-printed receipt. Run with
// QUELVO_SHOTS=<folder> under a real X display (QT_QPA_PLATFORM=xcb) to save
// screenshots.
#include "AppFixture.h"
#include "SampleClinic.h"
#include "V1SampleScreenTest.h"

#include "lockedFiles/billCore.h"
#include "lockedFiles/formModel.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/staff_info.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/clinicPayment/ClinicPaymentController.h"
#include "v1/modules/clinicPharmacy/ClinicPharmacyController.h"
#include "v1/modules/clinicPrint/ClinicPrintController.h"

#include <QDir>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using json::Json;
using Answer = StandInService::Answer;

namespace {

const QString paymentRoute = QStringLiteral("/dashboard/clinic-payment");
const QString pharmacyRoute = QStringLiteral("/dashboard/clinic-pharmacy");
const QString printRoute = QStringLiteral("/dashboard/clinic-print");
// The payment form opens on this route, outside the payment desk's own path. The tests therefore
// wait for it after opening a visit and for paymentRoute after a successful save.
const QString formRoute = QStringLiteral("/dashboard/common-area");
// The sample's visits: a case visit on the chronic date with a case advance
// of 300 (consultation 500, 10 %), an acute patient, and yesterday's visit.
const QString caseVisit = QStringLiteral("65f0a1b2c3d4e5f60718a001");
const QString acuteVisit = QStringLiteral("65f0a1b2c3d4e5f60718a002");
const QString teleVisit = QStringLiteral("65f0a1b2c3d4e5f60718a003");
// Already paid when a test starts: it must be missing from the payment list and is the one visit
// the pharmacy shows at first.
const QString paidVisit = QStringLiteral("65f0a1b2c3d4e5f60718a004");
const QString yesterdayVisit = QStringLiteral("65f0a1b2c3d4e5f60718a099");

// Bodies are compared as written text, so a failed QCOMPARE shows both sides as readable JSON.
QString js(const Json& j)
{
    return QString::fromStdString(json::write(j));
}

} // namespace

// Each test gets a program and a sample clinic of its own: init() begins them and cleanup() ends
// them. The tests drive the screens or the controllers and then read back what the service
// recorded. The driver d, service, clinic, toasts and the before hook come from
// V1SampleScreenTest.
class TstV1Desk : public V1SampleScreenTest {
    Q_OBJECT
    QTemporaryDir home;

    // Dereferences the lookup without a check, so call it after start(), when the program's
    // controllers are registered.
    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    // The controllers are looked up anew on each call instead of being kept, and the result can be
    // null. Waiting code that may run before a screen is open has to test for that, as listed()
    // does.
    v1::ClinicPaymentController* payments() { return v1::ClinicPaymentController::to(); }
    v1::ClinicPharmacyController* pharmacy() { return v1::ClinicPharmacyController::to(); }
    v1::ClinicPrintController* prints() { return v1::ClinicPrintController::to(); }
    FormModel* form() { return payments() ? payments()->form() : nullptr; }
    // Bodies sent to a v1 path whose text holds `contains`.
    QList<Json> bodiesHolding(const QString& path, const std::string& contains = {})
    {
        // The search runs over the written JSON, so punctuation can narrow it: "useLimit":1, with
        // its comma finds the polls but not a list request, whose text reads "useLimit":1000,
        // instead. An empty search text returns the bodies of the whole path.
        QList<Json> out;
        for (const auto& r : service->requests(v1Api + path)) {
            const Json b = r.json();
            if (contains.empty() || json::write(b).find(contains) != std::string::npos)
                out.append(b);
        }
        return out;
    }
    // Sends a request to the sample clinic as the signed-in desk.
    Json ask(const QString& path, const Json& body)
    {
        // The request goes straight to the clinic's handler, so the running program learns nothing
        // of it until it asks for data itself. The headers are copied from the program's latest
        // common/getAll, which carries the sign-in; at least one such request must have been made
        // before.
        StandInService::Request r;
        r.method = "POST";
        r.path = v1Api + path;
        r.headers = service->requests(v1Api + QStringLiteral("common/getAll")).last().headers;
        r.body = QByteArray::fromStdString(json::write(body));
        return json::parse(clinic->handle(r).body);
    }

    void start()
    {
        signInAndStart();
    }

    // Waits until the controller exists, has finished loading and holds at least atLeast rows. The
    // default of 1 means that an empty list runs into the timeout, so tests that expect no rows
    // spell out their own wait.
    template <class C>
    bool listed(C* (*find)(), int atLeast = 1)
    {
        return d->waitFor([&] { return find() && !find()->isLoadingTab1() && find()->tab1Data()->count() >= atLeast; });
    }
    bool open(const QString& where)
    {
        d->go(where);
        return reach(where);
    }
    // Gives -1 both for a visit that is not listed and for a null controller. A row number holds
    // until the next reload, so look it up just before it is used.
    template <class C>
    int rowOf(C* c, const QString& id)
    {
        for (int i = 0; c && i < c->tab1Data()->count(); ++i)
            if (c->tab1Data()->value(i, QStringLiteral("id")).toString() == id)
                return i;
        return -1;
    }
    // Keeps the list's own order, which the payment test relies on when it checks the last visit.
    // A null controller gives an empty list.
    template <class C>
    QStringList ids(C* c)
    {
        QStringList out;
        for (int i = 0; c && i < c->tab1Data()->count(); ++i)
            out << c->tab1Data()->value(i, QStringLiteral("id")).toString();
        return out;
    }
    // The button's text is checked before the click, so a different dialog that happens to be open
    // is not accepted by mistake and the test fails instead.
    bool confirm(const QString& okText)
    {
        QQuickItem* ok = d->waitForItem(QStringLiteral("confirmOkButton"));
        if (!ok || ok->property("text").toString() != okText)
            return false;
        return d->click(ok);
    }
    // Returns once the form's route is shown, which can be before the patient's balance has
    // arrived. Callers that read amounts or save must wait for isBillReady() as well.
    bool openPaymentForm(const QString& id)
    {
        const int row = rowOf(payments(), id);
        if (row < 0)
            return false;
        payments()->openVisit(row);
        return reach(formRoute);
    }
    // Reads the field as text, so amounts are compared in the form's own notation, such as "30.0".
    // The form must exist, as form() is not checked here.
    QString value(const char* name) { return form()->value(QString::fromLatin1(name)).toString(); }
    QString today() const { return QDate::currentDate().toString(Qt::ISODate); }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // The home folder has to be replaced before the program starts, so that its settings land
        // in the temporary folder. XDG_CONFIG_HOME is removed because it would take precedence
        // over the HOME-based location.
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
    }

    void init()
    {
        // Both values are static and outlive a test, so they are set again before each one;
        // pharmacyPollAndClear() shortens the poll and would otherwise pass that on. The short
        // calculation delay keeps the form tests quick, and 30 seconds between polls keeps polling
        // out of tests that do not look at it.
        v1::ClinicPaymentController::calculationDelayMs = 10;
        v1::ClinicPharmacyController::pollIntervalMs = 30000;
        shotPrefix = QStringLiteral("desk-");
        QVERIFY(begin());
    }

    void cleanup()
    {
        // Ends the program and collects the warnings it gave. Whatever is left after the sound
        // messages are removed fails the test, even if its own checks passed.
        QStringList warnings = end();
        // The notification sound on a machine without a sound device: the
        // program reports it and goes on.
        warnings.removeIf([](const QString& w) {
            return w.contains(QStringLiteral("PulseAudioService")) || w.contains(QStringLiteral("No audio device detected"));
        });
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(QLatin1Char('\n'))));
    }

    // ---- the payment desk ----

    void paymentListBodyOrderAndCabin()
    {
        start();
        QVERIFY(open(paymentRoute));
        QVERIFY(listed(&v1::ClinicPaymentController::to));
        snap(QStringLiteral("payment-list"));
        // Several lists use common/getAll, so the request is picked by a word of its condition.
        const Json sent = bodiesHolding(QStringLiteral("common/getAll"), "isPaymentDone").last();
        // The condition comes from paymentWhere() itself, so this comparison fixes the rest of the
        // body and that the desk passes today and no cabin; it does not fix the content of the
        // condition.
        QCOMPARE(js(sent), js(Json{{"useModel", "Appointment"}, {"useSort", "cabinOut"}, {"useMessage", "Payment Info"},
                               {"useWhere", v1::ClinicPaymentController::paymentWhere(today(), QString())},
                               {"useLimit", 1000}, {"usePage", 1}}));
        QCOMPARE(payments()->tab1Title(), QStringLiteral("Payments @ All"));
        // Yesterday's unpaid visit is listed, the paid one is not, the tele-OPD visit comes last.
        const QStringList shown = ids(payments());
        QVERIFY(shown.contains(yesterdayVisit));
        QVERIFY(!shown.contains(paidVisit));
        QCOMPARE(shown.last(), teleVisit);
        const QVariantMap row = payments()->rowView(rowOf(payments(), caseVisit));
        QCOMPARE(row.value(QStringLiteral("isCase")).toBool(), true);
        QVERIFY(row.value(QStringLiteral("monthYear")).toString().contains(u'-'));

        // A cabin: its condition and its name; an id without a staff member still filters.
        const v1::StaffInfo doctor = gc().staffRecords().first();
        payments()->cabinChosen(doctor.id);
        QVERIFY(d->waitFor([&] { return payments()->tab1Title() == QStringLiteral("Payments @ ") + doctor.staffName; }));
        // The brace in the search text asks for an object that begins with the cabin key, so the
        // id appearing elsewhere in a body does not count.
        QVERIFY(d->waitFor([&] { return !bodiesHolding(QStringLiteral("common/getAll"), "{\"cabin\":\"" + doctor.id.toStdString()).isEmpty(); }));
        // The title and the filter part ways here: the unknown id is sent as the condition, while
        // the title falls back to "All" for want of a name. The list then comes back empty.
        payments()->cabinChosen(QStringLiteral("65a1f0c2e4b0a1b2c3d4ffff"));
        QVERIFY(d->waitFor([&] { return bodiesHolding(QStringLiteral("common/getAll"), "65a1f0c2e4b0a1b2c3d4ffff").size() == 1; }));
        QCOMPARE(payments()->tab1Title(), QStringLiteral("Payments @ All"));
        QVERIFY(d->waitFor([&] { return !payments()->isLoadingTab1() && payments()->tab1Data()->count() == 0; }));
        // An empty id removes the filter, and the list must return to its first length.
        payments()->cabinChosen(QString());
        QVERIFY(d->waitFor([&] { return !payments()->isLoadingTab1() && payments()->tab1Data()->count() == shown.size(); }));
    }

    void paymentFormBillsTheCaseVisit()
    {
        start();
        QVERIFY(open(paymentRoute));
        QVERIFY(listed(&v1::ClinicPaymentController::to));
        QVERIFY(openPaymentForm(caseVisit));
        QVERIFY(d->waitFor([&] { return payments()->isBillReady(); }));
        snap(QStringLiteral("payment-form"));
        const Json balance = bodiesHolding(QStringLiteral("custom/getPatientBalance")).last();
        QCOMPARE(js(balance), js(Json{{"memberId", "65f0a1b2c3d4e5f60719b001"}, {"transactionId", "65f0a1b2c3d4e5f60720c001"}}));
        // 15 days at 30.0 for 15 days, consultation 500 less the advance of 300, 10 % of the medicine off.
        QCOMPARE(payments()->caseAdvance(), 300.0);
        QCOMPARE(value("medicineDays"), QStringLiteral("15"));
        QCOMPARE(value("medicineTotal"), QStringLiteral("30.0"));
        QCOMPARE(form()->label(QStringLiteral("costPerDay")), QStringLiteral("Cost for 15 Days"));
        QCOMPARE(form()->label(QStringLiteral("vialDays")), QStringLiteral("Vial No Of Days (Multiples of 15)"));
        // The advance leaves 500 - 300 = 200 of the consultation and the discount is 10 % of 30,
        // so 3. The bill is 30 + 200 - 3 = 227, the figure used for the current balance further
        // down.
        QCOMPARE(payments()->billDescription(),
            QStringLiteral("PHARMACY TOTAL [Medicine Charges : 30.0 + Consultation Charges : 200.0 - Discount Amount : 3.0]"));
        QCOMPARE(payments()->chargeChips().size(), 2);
        // The chips are drawn side by side, above the fields under them,
        // also when the form is first laid out with them already there.
        // (A window out of sight draws nothing until it is shown again.)
        d->go(paymentRoute);
        // Going back to the list first matters: the form is then opened a second time while the
        // window is hidden, with both chips present before anything is drawn.
        QVERIFY(listed(&v1::ClinicPaymentController::to));
        d->window()->hide();
        QVERIFY(openPaymentForm(caseVisit));
        QVERIFY(d->waitFor([&] { return payments()->isBillReady() && payments()->chargeChips().size() == 2; }));
        d->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(d->window()));
        QVERIFY(d->waitForItem(QStringLiteral("paymentChip1")) && d->waitForItem(QStringLiteral("costPerDay")));
        QQuickItem* first = d->item(QStringLiteral("paymentChip0"));
        QQuickItem* second = d->item(QStringLiteral("paymentChip1"));
        QQuickItem* below = d->item(QStringLiteral("costPerDay"));
        QVERIFY(first && second && below);
        // The layout settles some time after the window is exposed, so the widths are polled.
        // Without this wait two chips of zero width would pass the overlap check, since an empty
        // rectangle intersects nothing.
        QTRY_VERIFY(first->width() > 100 && second->width() > 100);
        // The rectangles are mapped to the scene because positions relative to different parents
        // cannot be compared.
        const QRectF a = first->mapRectToScene(QRectF(0, 0, first->width(), first->height()));
        const QRectF b = second->mapRectToScene(QRectF(0, 0, second->width(), second->height()));
        QVERIFY2(!a.intersects(b), "the charge chips overlap");
        // The lower of the two chip bottoms may touch the top of the field, but not pass it.
        QVERIFY(std::max(a.bottom(), b.bottom()) <= below->mapToScene(QPointF(0, 0)).y());
        QVERIFY(!form()->has(QStringLiteral("caseApp"))); // not an acute patient
        // The old balance is read from the controller and not written as a number, so the
        // expectations below hold for whatever balance the sample patient has.
        const double previous = payments()->previousBalance();
        QCOMPARE(value("oldBalance"), billCore::plainDecimal(previous));
        QCOMPARE(value("currentBalance"), billCore::plainDecimal(billCore::round2(227 + previous)));

        // The fill icon writes the balance computed with what is typed.
        form()->setValue(QStringLiteral("paidAmount"), QStringLiteral("100"));
        // With 100 typed, the balance is 227 + previous - 100, so 127 + previous is written into
        // the paid amount. The new balance is then 227 + previous - (127 + previous) = 100, which
        // shows that the icon uses the balance as it stood before the press.
        form()->trigger(QStringLiteral("paidAmount"), QStringLiteral("action"));
        QCOMPARE(value("paidAmount"), billCore::plainDecimal(billCore::round2(127 + previous)));
        QCOMPARE(value("currentBalance"), QStringLiteral("100.0"));

        // Without a payment method nothing is sent.
        form()->setValue(QStringLiteral("paymentMethod"), QVariant());
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Payment Method Required")); }));
        // The refusal happens in the form: no request leaves the program and the page stays open
        // for correction.
        QVERIFY(bodiesHolding(QStringLiteral("custom/prescriptionPayment")).isEmpty());
        QCOMPARE(route(), formRoute);
    }

    void acutePatientGetsTheCaseAppointmentFields()
    {
        start();
        QVERIFY(open(paymentRoute));
        QVERIFY(listed(&v1::ClinicPaymentController::to));
        QVERIFY(openPaymentForm(acuteVisit));
        QVERIFY(d->waitFor([&] { return payments()->isBillReady(); }));
        // The body holds a single key, against two for the case visit.
        QVERIFY(bodiesHolding(QStringLiteral("custom/getPatientBalance")).last().size() == 1); // no case transaction
        for (const char* name : {"caseApp", "caseAppointDate", "caseAdvanceAmt", "casePaymentMethod", "futureApp", "appointDate"})
            QVERIFY2(form()->has(QString::fromLatin1(name)), name);
        QCOMPARE(value("caseAdvanceAmt"), QStringLiteral("200.0"));
        // The advance of another visit's case appointment does not count here.
        QCOMPARE(payments()->caseAdvance(), 0.0);
        QVERIFY(payments()->chargeChips().first().toMap().value(QStringLiteral("label")).toString().startsWith(
            QStringLiteral("Re-activation Charges @ ")));
        // The vial days move the next appointment.
        form()->setValue(QStringLiteral("vialDays"), QStringLiteral("30"));
        QCOMPARE(value("appointDate"), QDate::currentDate().addDays(30).toString(Qt::ISODate));
        QCOMPARE(value("medicineTotal"), QStringLiteral("80.0"));
        // 20 is not a multiple of 15. The value stays in the field and the error appears when the
        // form is validated.
        form()->setValue(QStringLiteral("vialDays"), QStringLiteral("20"));
        QVERIFY(!form()->validate());
        QCOMPARE(form()->error(QStringLiteral("vialDays")), QStringLiteral("Only multiples of 15 are acceptable"));

        // A case appointment on a Sunday is a holiday; on a working day both appointments go out.
        form()->setValue(QStringLiteral("vialDays"), QStringLiteral("15"));
        // The search starts tomorrow, so the date lies ahead even when the test runs on a Sunday.
        // It ends after six further steps at most.
        QDate sunday = QDate::currentDate().addDays(1);
        while (sunday.dayOfWeek() != Qt::Sunday)
            sunday = sunday.addDays(1);
        form()->setValue(QStringLiteral("caseApp"), true);
        form()->setValue(QStringLiteral("caseAppointDate"), sunday.toString(Qt::ISODate));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Selected Case Appointment Date is a HOLIDAY")); }));
        QVERIFY(bodiesHolding(QStringLiteral("custom/prescriptionPayment")).isEmpty());
        // The day after that Sunday is a working day whatever day the test runs on, so the same
        // save now passes the holiday check.
        const QDate monday = sunday.addDays(1);
        form()->setValue(QStringLiteral("caseAppointDate"), monday.toString(Qt::ISODate));
        form()->setValue(QStringLiteral("futureApp"), true);
        form()->setValue(QStringLiteral("appointDate"), monday.toString(Qt::ISODate));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(paymentRoute));
        const Json saved = bodiesHolding(QStringLiteral("custom/prescriptionPayment")).last();
        QCOMPARE(saved.at("caseApp").at("appointDate"), monday.toString(Qt::ISODate).toStdString());
        QCOMPARE(saved.at("caseApp").at("caseAdvanceAmt"), 200.0);
        QCOMPARE(saved.at("futureApp").at("entryType"), "en");
        // No paid amount was entered in this test, so the save carries no credit part.
        // visitThroughTheDesks() fills the amount and finds one.
        QVERIFY(!saved.contains("creditData1"));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Payment Saved Successfully")); }));
        // Waiting for a loaded list with rows comes first; otherwise the visit could seem to be
        // gone merely because the list was still loading.
        QVERIFY(listed(&v1::ClinicPaymentController::to));
        QVERIFY(rowOf(payments(), acuteVisit) < 0);
    }

    // A payment whose save fails on the way (a server error, a closed
    // connection) stays under the failure page as it was typed; one more
    // save sends it once.
    void failedSaveKeepsThePayment()
    {
        start();
        QVERIFY(open(paymentRoute));
        QVERIFY(listed(&v1::ClinicPaymentController::to));
        QVERIFY(openPaymentForm(acuteVisit));
        QVERIFY(d->waitFor([&] { return payments()->isBillReady(); }));
        form()->setValue(QStringLiteral("vialDays"), QStringLiteral("30"));
        // Used up in this order: the first save gets the server error, the second a closed
        // connection, and the third finds the list empty and reaches the clinic.
        QList<Answer> failing{Answer::json(Json{{"message", "Database unavailable"}}, 500), Answer::dropped()};
        // The hook sees a request before the clinic does. Returning nullopt lets the clinic answer
        // as usual, which happens here for other paths and once both failures are spent.
        before = [&](const StandInService::Request& r) -> std::optional<Answer> {
            if (r.path == v1Api + QStringLiteral("custom/prescriptionPayment") && !failing.isEmpty())
                return failing.takeFirst();
            return std::nullopt;
        };
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(d->click(QStringLiteral("formSaveButton")));
            // The wait also covers isSaving(), because a press while a save is still running sends
            // nothing and the next round would then count one request too few.
            QVERIFY(d->waitFor([&] { return route() == QLatin1String("/network-issue") && !gc().isSaving(); }));
            d->router().back();
            QVERIFY(reach(formRoute));
            // The 30 typed before the first save is still there after the way back, so the form
            // was kept and not filled anew from the visit.
            QCOMPARE(value("vialDays"), QStringLiteral("30"));
            // A failed request is recorded too, so the count equals the round. A higher number
            // would mean that the program had repeated the save by itself.
            QCOMPARE(bodiesHolding(QStringLiteral("custom/prescriptionPayment")).size(), round);
        }
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        // The result of this click is not checked, since the save may already have taken the form
        // away.
        d->click(QStringLiteral("formSaveButton")); // a second press while it runs sends nothing more
        QVERIFY(reach(paymentRoute));
        const QList<Json> sent = bodiesHolding(QStringLiteral("custom/prescriptionPayment"));
        // Two failed saves and one successful one; the extra press adds none.
        QCOMPARE(sent.size(), 3);
    }

    // No bill is posted before the balance of its own opening has arrived.
    void staleBillGuard()
    {
        start();
        QVERIFY(open(paymentRoute));
        QVERIFY(listed(&v1::ClinicPaymentController::to));
        // The case visit's balance answers late and large; the acute visit's fails once.
        int failures = 1;
        before = [&](const StandInService::Request& r) -> std::optional<Answer> {
            if (!r.path.endsWith(QLatin1String("custom/getPatientBalance")))
                return std::nullopt;
            const Json b = r.json();
            // The case visit's request carries a transactionId and the acute visit's does not, so
            // this key tells the two openings apart.
            if (b.contains("transactionId")) {
                // 9999 stands out from the sample's balances, so a leak into the other visit's
                // bill can be recognised. The delay of 1200 ms lets the acute visit's form open
                // before this answer arrives.
                Answer a = Answer::json(Json{{"message", "Patient Balance"}, {"data", Json::array({0, 9999})}});
                a.delay = std::chrono::milliseconds(1200);
                return a;
            }
            // The counter goes from 1 to 0 on the first request, which fails; later ones pass
            // through to the clinic, so the retry can succeed.
            if (failures-- > 0)
                return Answer::json(Json{{"message", "NotAcceptableError: Balance not available"}}, 406);
            return std::nullopt;
        };
        QVERIFY(openPaymentForm(caseVisit));
        // Called on the controller rather than through the button, so the refusal has to come from
        // the save itself.
        payments()->saveFormData1();
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("The patient's balance is still loading")); }));

        // Another visit's form opens before the late answer arrives.
        payments()->myFormTab1(QStringLiteral("EDIT"), acuteVisit);
        QVERIFY(d->waitFor([&] { return payments()->balanceState() == QLatin1String("failed"); }));
        payments()->saveFormData1();
        QVERIFY(d->waitFor([&] {
            return toasts.contains(QStringLiteral("The patient's balance could not be loaded: retry before saving"));
        }));
        QVERIFY(d->waitForAnswers()); // the late answer of the first opening comes and is dropped
        // The late 9999 must neither enter the balance nor, as the next check shows, turn the
        // failed state into a ready bill.
        QCOMPARE(payments()->previousBalance(), 0.0);
        QVERIFY(!payments()->isBillReady());
        // Asks again for the visit that is now open. The bill becomes ready without the form being
        // opened anew.
        payments()->retryBalance();
        QVERIFY(d->waitFor([&] { return payments()->isBillReady(); }));
        QVERIFY(payments()->previousBalance() != 9999);
        QCOMPARE(payments()->selectedVisit()->id, acuteVisit);
        // Covers both refused saves above, the one during loading and the one after the failure.
        QVERIFY(bodiesHolding(QStringLiteral("custom/prescriptionPayment")).isEmpty());
        // Read before saving, because the save leaves the form. The same number must then appear
        // in the body as nowNetBalance.
        const double net = payments()->netBalance();
        payments()->saveFormData1();
        QVERIFY(reach(paymentRoute));
        const Json saved = bodiesHolding(QStringLiteral("custom/prescriptionPayment")).last();
        QCOMPARE(saved.at("appointId"), acuteVisit.toStdString());
        QCOMPARE(saved.at("nowNetBalance").get<double>(), net);
    }

    // ---- the pharmacy desk ----

    void pharmacyPollAndClear()
    {
        // Overrides the value from init() and has to come before the program starts, so that
        // polling runs at this pace from the beginning.
        v1::ClinicPharmacyController::pollIntervalMs = 300;
        start();
        QVERIFY(open(pharmacyRoute));
        QVERIFY(listed(&v1::ClinicPharmacyController::to));
        snap(QStringLiteral("pharmacy"));
        // The clinic dispenses after payment: only paid visits.
        const Json sent = bodiesHolding(QStringLiteral("common/getAll"), "isPharmacyDone").first();
        QCOMPARE(js(sent.at("useWhere")),
            js(v1::ClinicPharmacyController::pendingWhere(today(), true, QString())));
        QCOMPARE(sent.at("useMessage"), "Pharmacy Info");
        QCOMPARE(pharmacy()->tab1Title(), QStringLiteral("Pharmacy @ All"));
        const QStringList first = ids(pharmacy());
        QCOMPARE(first, QStringList{paidVisit});
        const QVariantList pills = pharmacy()->rowView(0).value(QStringLiteral("medicines")).toList();
        QCOMPARE(pills.last().toMap().value(QStringLiteral("kind")).toString(), QStringLiteral("vial"));

        // Polls find nothing new: no sound, no reload.
        QSignalSpy beeps(pharmacy(), &v1::ClinicPharmacyController::newPendingVisit);
        // A silent result says something only after polls have really been sent, hence the wait
        // for at least two of them.
        QVERIFY(d->waitFor([&] { return bodiesHolding(QStringLiteral("common/getAll"), "\"useLimit\":1,").size() >= 2; }));
        QCOMPARE(beeps.count(), 0);
        const Json poll = bodiesHolding(QStringLiteral("common/getAll"), "\"useLimit\":1,").last();
        // Sorted by the latest update and limited to one visit, a poll fetches just the most
        // recently changed match and not the whole list.
        QCOMPARE(js(poll.at("useSort")), QStringLiteral(R"({"updatedAt":-1})"));
        QCOMPARE(js(poll.at("useWhere")), js(sent.at("useWhere")));

        // A visit is paid at the desk: the next poll sounds once and reloads.
        const Json paid = ask(QStringLiteral("custom/prescriptionPayment"),
            Json{{"patient", "65f0a1b2c3d4e5f60719b005"}, {"appointId", "65f0a1b2c3d4e5f60718a005"},
                {"appData", {{"vialDays", "15"}, {"paySortId", ""}, {"isPaymentDone", true}}},
                {"debitData", {{"memberId", "65f0a1b2c3d4e5f60719b005"}, {"transAmount", 500.0}, {"transTime", "120000"}}}});
        QCOMPARE(paid.value("message", std::string()), "Payment Saved Successfully");
        QVERIFY(d->waitFor([&] { return beeps.count() == 1; }));
        QVERIFY(d->waitFor([&] { return !pharmacy()->isLoadingTab1() && pharmacy()->tab1Data()->count() == 2; }));
        // Two more polls are awaited after the sound, to show that the same visit does not set it
        // off again.
        const qsizetype polls = bodiesHolding(QStringLiteral("common/getAll"), "\"useLimit\":1,").size();
        QVERIFY(d->waitFor([&] { return bodiesHolding(QStringLiteral("common/getAll"), "\"useLimit\":1,").size() >= polls + 2; }));
        QCOMPARE(beeps.count(), 1);

        // One visit cleared.
        const int row = rowOf(pharmacy(), paidVisit);
        pharmacy()->clearVisit(row);
        QVERIFY(confirm(QStringLiteral("Clear")));
        QVERIFY(d->waitFor([&] { return !bodiesHolding(QStringLiteral("common/updateOne")).isEmpty(); }));
        // The visit's id travels in useUpdateWhere, while useWhere stays an empty object.
        QCOMPARE(js(bodiesHolding(QStringLiteral("common/updateOne")).last()),
            js(Json{{"useModel", "Appointment"}, {"useWhere", Json::object()}, {"useMessage", "Appointment Info"},
                {"useData", {{"isPharmacyDone", true}}}, {"useUpdateWhere", paidVisit.toStdString()}, {"skipMiddleWare", true}}));
        QVERIFY(d->waitFor([&] { return !pharmacy()->isLoadingTab1() && pharmacy()->tab1Data()->count() == 1; }));

        // "Clear All" with a cabin chosen clears every cabin.
        pharmacy()->cabinChosen(QStringLiteral("65a1f0c2e4b0a1b2c3d4b001"));
        // Just the end of loading is awaited, because the chosen cabin may have no pending visit.
        QVERIFY(d->waitFor([&] { return !pharmacy()->isLoadingTab1(); }));
        pharmacy()->clearAll();
        QVERIFY(confirm(QStringLiteral("Clear All")));
        QVERIFY(d->waitFor([&] { return !bodiesHolding(QStringLiteral("custom/clearPharmacy")).isEmpty(); }));
        const Json all = bodiesHolding(QStringLiteral("custom/clearPharmacy")).last();
        // The condition is built with an empty cabin although one is chosen, so the clearing
        // reaches beyond the rows on the screen.
        QCOMPARE(js(all), js(Json{{"useModel", "Appointment"},
                              {"useWhere", v1::ClinicPharmacyController::pendingWhere(today(), true, QString())},
                              {"skipMiddleWare", true}}));
        QVERIFY(d->waitFor([&] { return !pharmacy()->isLoadingTab1() && pharmacy()->tab1Data()->count() == 0; }));
        // Clearing and the reloads after it must leave the poll running, or later payments would
        // go unnoticed.
        QVERIFY(pharmacy()->isPolling());
    }

    // ---- the print list, and the walk of a visit through the desks ----

    void printListRangeAndDocuments()
    {
        start();
        QVERIFY(open(printRoute));
        QVERIFY(listed(&v1::ClinicPrintController::to));
        snap(QStringLiteral("print-list"));
        const Json sent = bodiesHolding(QStringLiteral("common/getAll"), "updatedAt").last();
        // Without a choice by the user the range starts and ends today, so both dates passed to
        // printWhere() are the same.
        QCOMPARE(js(sent), js(Json{{"useModel", "Appointment"}, {"useSort", {{"updatedAt", -1}, {"checkInNumber", -1}}},
                               {"useMessage", "Appointment Info"},
                               {"useWhere", v1::ClinicPrintController::printWhere(today(), today())}, {"useLimit", 1000},
                               {"usePage", 1}}));
        QCOMPARE(prints()->tab1Title(), QStringLiteral("Print & Share"));
        QVERIFY(!ids(prints()).contains(yesterdayVisit));
        // Today's rows show no date; an unpaid visit offers no receipt.
        const QVariantMap unpaid = prints()->rowView(rowOf(prints(), caseVisit));
        QCOMPARE(unpaid.value(QStringLiteral("dateLine")).toString(), QString());
        QCOMPARE(unpaid.value(QStringLiteral("isPaymentDone")).toBool(), false);

        // Two days: yesterday's visit with its date.
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        prints()->dateRangeChosen(yesterday, today());
        QVERIFY(d->waitFor([&] { return !prints()->isLoadingTab1() && rowOf(prints(), yesterdayVisit) >= 0; }));
        // The chosen start date is also kept in the global controller, not just in the print list.
        QCOMPARE(gc().clinicPrintFromDate(), yesterday);
        QCOMPARE(prints()->rowView(rowOf(prints(), yesterdayVisit)).value(QStringLiteral("dateLine")).toString(),
            QDate::currentDate().addDays(-1).toString(QStringLiteral("dd-MMM-yyyy")));

        // The slip of an unpaid visit opens; its receipt does not.
        prints()->openDocument(rowOf(prints(), caseVisit), QStringLiteral("Payment"));
        // Nothing is expected to happen, so there is no event to wait for; the pause gives a wrong
        // navigation time to show.
        QTest::qWait(200);
        QCOMPARE(route(), printRoute);
        // "Medicine" is sent to the service as medicineSlip. The print page asks for the document
        // itself, so the request is awaited after the route has changed.
        prints()->openDocument(rowOf(prints(), caseVisit), QStringLiteral("Medicine"));
        QVERIFY(reach(printRoute + QStringLiteral("/print")));
        QVERIFY(d->waitFor([&] { return !bodiesHolding(QStringLiteral("share/getPdf")).isEmpty(); }));
        const Json pdf = bodiesHolding(QStringLiteral("share/getPdf")).last();
        QCOMPARE(pdf.at("selectedType"), "medicineSlip");
        QCOMPARE(pdf.at("appId"), caseVisit.toStdString());
        // This is the patient's id, the same one the balance request sends as memberId; the
        // visit's own id goes out as appId.
        QCOMPARE(pdf.at("selectedId"), "65f0a1b2c3d4e5f60719b001");
        QCOMPARE(pdf.at("nowBalance"), 0);
    }

    // A prescribed visit is billed and paid, handed out and its receipt re-printed.
    void visitThroughTheDesks()
    {
        start();
        QVERIFY(open(paymentRoute));
        QVERIFY(listed(&v1::ClinicPaymentController::to));
        const int row = rowOf(payments(), caseVisit);
        QVERIFY(row >= 0);
        // This walk presses the items on the screen instead of calling the controller. Their names
        // end in the row number, so the row is looked up first.
        QVERIFY(d->click(QStringLiteral("paymentVisitTap") + QString::number(row)));
        QVERIFY(reach(formRoute));
        QVERIFY(d->waitFor([&] { return payments()->isBillReady(); }));
        // With nothing typed as paid, the icon fills in the whole balance, including any older
        // debt, and leaves 0.0.
        form()->trigger(QStringLiteral("paidAmount"), QStringLiteral("action"));
        QCOMPARE(value("currentBalance"), QStringLiteral("0.0"));
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(paymentRoute));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Payment Saved Successfully")); }));
        const Json saved = bodiesHolding(QStringLiteral("custom/prescriptionPayment")).last();
        QCOMPARE(saved.at("appointId"), caseVisit.toStdString());
        // The payment method was not touched in this test, so the clinic's default must have been
        // preset in the form.
        QCOMPARE(saved.at("creditData1").at("transPaymentMethod"), gc().businessInfo()->defaultPaymentMethod.toStdString());
        QCOMPARE(saved.at("nowNetBalance").get<double>(), 0.0);
        // The debit is the bill of this visit alone, 30 + 200 - 3 = 227. An older balance is not
        // part of it, even though the amount paid covers it.
        QCOMPARE(saved.at("debitData").at("transAmount").get<double>(), 227.0);
        QVERIFY(listed(&v1::ClinicPaymentController::to));
        QVERIFY(rowOf(payments(), caseVisit) < 0);

        // Now the pharmacy hands it out.
        QVERIFY(open(pharmacyRoute));
        // The wait is for this very visit and not just for any row, since the pharmacy already
        // lists another paid one.
        QVERIFY(d->waitFor([&] { return pharmacy() && !pharmacy()->isLoadingTab1() && rowOf(pharmacy(), caseVisit) >= 0; }));
        QVERIFY(d->click(QStringLiteral("pharmacyClear") + QString::number(rowOf(pharmacy(), caseVisit))));
        QVERIFY(confirm(QStringLiteral("Clear")));
        QVERIFY(d->waitFor([&] { return !pharmacy()->isLoadingTab1() && rowOf(pharmacy(), caseVisit) < 0; }));

        // And the receipt is printed again from the print list.
        QVERIFY(open(printRoute));
        QVERIFY(d->waitFor([&] { return prints() && !prints()->isLoadingTab1() && rowOf(prints(), caseVisit) >= 0; }));
        const int printRow = rowOf(prints(), caseVisit);
        // The same visit was unpaid in printListRangeAndDocuments(); now that the payment is
        // stored, its receipt may be opened.
        QCOMPARE(prints()->rowView(printRow).value(QStringLiteral("isPaymentDone")).toBool(), true);
        // The row's options have to be opened first, as the payment entry is pressed from there.
        QVERIFY(d->click(QStringLiteral("printOptions") + QString::number(printRow)));
        QVERIFY(d->click(QStringLiteral("printPayment") + QString::number(printRow)));
        QVERIFY(reach(printRoute + QStringLiteral("/print")));
        QVERIFY(d->waitFor([&] { return !bodiesHolding(QStringLiteral("share/getPdf")).isEmpty(); }));
        // The payment entry asks for a paymentSlip, where the medicine entry asks for a
        // medicineSlip.
        QCOMPARE(bodiesHolding(QStringLiteral("share/getPdf")).last().at("selectedType"), "paymentSlip");
        snap(QStringLiteral("receipt"));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV1Desk)
#include "tst_v1_desk.moc"
