// The edit of a saved prescription on its real view against the stand-in
// service: the cabin entry that opens it, the saved visit in the lines and
// the form, the update bodies, the refusals and the return route.
#include "ConsultFixture.h"

#include "lockedFiles/formModel.h"
#include "lockedFiles/medicineSlots.h"

#include <QRegularExpression>
#include <QtTest>

using Answer = StandInService::Answer;
using json::Json;

namespace {

// Keys stand in the same order as in the expected texts of updateBodies, where the sent medicines
// are compared as written JSON, character by character.
Json medicine(const char* name, const char* dosage, const char* posology)
{
    return Json{{"typeId", "65e0aa11bb22cc33dd44ee70"}, {"typeName", "Dilution"}, {"dosageDisplay", "Drops"},
        {"medicine", name}, {"dosage", dosage}, {"posology", posology}};
}

// Collects the keys in the order the map holds them. Json keeps insertion order, so comparing the
// result with a list checks the order of a body's keys as well as their names, and an extra or
// absent key fails too.
std::vector<std::string> keysOf(const Json& map)
{
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace

class TstOtherPrescription : public QObject {
    Q_OBJECT
    ConsultFixture f;

    ScreenDriver& d() { return f.driver(); }
    QList<Json> updates() { return f.bodies(QStringLiteral("general/updateOne")); }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the remaining tests, so none of them runs against a
        // service that did not start.
        QVERIFY(f.start());
        d().window()->resize(1600, 1000);
    }
    void cleanupTestCase() { f.stop(); }
    void init()
    {
        // Qt Test calls init before each data row as well as each plain test, so every row of
        // updateBodies starts from the visit written below.
        f.reset();
        // A saved prescription of three medicines.
        f.currentVisit["appStatus"] = "CHECKOUT";
        // The order counts: the row "one line removed" switches off the first line, so Pulsatilla
        // and Sulphur must be what is left.
        f.currentVisit["medicines"] = Json::array({medicine("Bryonia Alba 30", "4", "TDS"),
            medicine("Pulsatilla 200", "4", "BD"), medicine("Sulphur 200", "2", "Weekly once")});
        // Saved as a number, while the form is expected to hold it as the text "15".
        f.currentVisit["medicineDays"] = 15;
        f.currentVisit["medicineNote"] = "Avoid coffee";
        f.currentVisit["visitDetails"] = "Cough better";
        f.currentVisit["rubrics"] = Json::array({"Cough, dry, night"});
        // The remark is not a form value of its own in these tests: it shows up behind the bar in
        // the label "Medicine Note | Follow-up".
        f.currentVisit["bookingRemarks"] = "Follow-up";
    }

    void opensTheSavedVisit()
    {
        OtherPrescriptionController* c = f.openOther(ConsultFixture::fromHistory());
        QVERIFY(c);
        QVERIFY(d().waitForItem(QStringLiteral("otherPrescriptionView")));
        // The consultation's cabin entry, not from the waiting list.
        const QList<Json> entry = f.bodies(QStringLiteral("customize/updateCabinVisit"));
        // Exactly one request is expected, so an opening that reports the cabin entry twice fails
        // here.
        QCOMPARE(entry.size(), 1);
        QCOMPARE(keysOf(entry.first()),
            (std::vector<std::string>{"patientId", "appointId", "isFromCabinWaiting", "prescribedBy", "cabinIn"}));
        QCOMPARE(entry.first().at("appointId"), "6660a1b2c3d4e5f607182932");
        QCOMPARE(entry.first().at("isFromCabinWaiting").get<bool>(), false);
        QCOMPARE(entry.first().at("prescribedBy"), "65e0aa11bb22cc33dd44ef10");
        // Three filled lines with ids 0 to 2; "Add New" appends id 3.
        QCOMPARE(c->medicineSlots()->count(), 3);
        // The ids follow the position in the list, which is why the line added to three saved ones
        // must get id 3.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(c->medicineSlots()->slotAt(i)->id(), i);
        QCOMPARE(c->medicineSlots()->slotAt(2)->posology(), QStringLiteral("Weekly once"));
        QVERIFY(d().click(QStringLiteral("addNewMedicine")));
        QCOMPARE(c->medicineSlots()->slotAt(3)->id(), 3);
        // The form starts from the saved visit.
        FormModel* form = c->prescriptionForm();
        QCOMPARE(form->value("medicineDays").toString(), QStringLiteral("15"));
        QCOMPARE(form->label("medicineDays"), QStringLiteral("Medicine Days (Multiples of 15)"));
        QCOMPARE(form->label("medicineNote"), QStringLiteral("Medicine Note | Follow-up"));
        QCOMPARE(form->value("medicineNote").toString(), QStringLiteral("Avoid coffee"));
        QCOMPARE(form->value("weight").toString(), QStringLiteral("64 kg"));
        QCOMPARE(form->value("prescriptionMode").toString(), QStringLiteral("TELEPHONIC"));
        QCOMPARE(c->rubrics(), QStringList{QStringLiteral("Cough, dry, night")});
        QCOMPARE(d().item(QStringLiteral("patientName"))->property("text").toString(), QStringLiteral("Asha Verma"));
        // The item lookup gives null for an item that is not there, so this checks that the view
        // shows no balance chip for this visit.
        QVERIFY(!d().item(QStringLiteral("balanceChip")));
        QCOMPARE(c->patientTagNames().size(), 2);
    }

    // Two empty columns steer the test. An empty "medicines" means that no request may go out; if
    // "toast" is empty as well, the refusal must appear as an error at the days field. The text
    // "[]" is different: a request is sent, and its list is empty.
    void updateBodies_data()
    {
        QTest::addColumn<bool>("reviewOnly");
        QTest::addColumn<int>("removeLines");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("medicines"); // JSON of "medicines", or "" for no request
        QTest::addColumn<QString>("toast");
        QTest::newRow("as saved, days typed")
            << false << 0 << "30"
            << R"([{"typeId":"65e0aa11bb22cc33dd44ee70","typeName":"Dilution","dosageDisplay":"Drops","medicine":"Bryonia Alba 30","dosage":"4","posology":"TDS"},{"typeId":"65e0aa11bb22cc33dd44ee70","typeName":"Dilution","dosageDisplay":"Drops","medicine":"Pulsatilla 200","dosage":"4","posology":"BD"},{"typeId":"65e0aa11bb22cc33dd44ee70","typeName":"Dilution","dosageDisplay":"Drops","medicine":"Sulphur 200","dosage":"2","posology":"Weekly once"}])"
            << "Updated Successfully";
        QTest::newRow("one line removed")
            << false << 1 << "15"
            << R"([{"typeId":"65e0aa11bb22cc33dd44ee70","typeName":"Dilution","dosageDisplay":"Drops","medicine":"Pulsatilla 200","dosage":"4","posology":"BD"},{"typeId":"65e0aa11bb22cc33dd44ee70","typeName":"Dilution","dosageDisplay":"Drops","medicine":"Sulphur 200","dosage":"2","posology":"Weekly once"}])"
            << "Updated Successfully";
        // All three saved lines are switched off, so nothing is left to send and the save must
        // stop with the toast.
        QTest::newRow("every line removed") << false << 3 << "15" << "" << "Medicine is Required";
        // The visit still has its three lines, yet a review-only visit must send an empty list and
        // is not refused for lacking medicines.
        QTest::newRow("review only, lines shown") << true << 0 << "15" << "[]" << "Updated Successfully";
        // 20 leaves a remainder of 5 when divided by 15, so the form refuses it; 15 and 30 in the
        // other rows pass.
        QTest::newRow("days not a multiple") << false << 0 << "20" << "" << "";
    }

    // Opens the visit, switches off lines, types the days and the details, and saves. From there a
    // row takes one of two ways: a refusal that sends nothing and stays on the page, or one update
    // whose body is compared in full.
    void updateBodies()
    {
        QFETCH(bool, reviewOnly);
        QFETCH(int, removeLines);
        QFETCH(QString, days);
        QFETCH(QString, medicines);
        QFETCH(QString, toast);
        // Must be set before openOther, because the view takes its state from the saved visit
        // while it opens.
        f.currentVisit["isReviewOnly"] = reviewOnly;
        OtherPrescriptionController* c = f.openOther(ConsultFixture::fromHistory());
        QVERIFY(c);
        for (int i = 0; i < removeLines; ++i)
            c->medicineSlots()->slotAt(i)->setIsActive(false);
        QQuickItem* daysField = d().waitForItem(QStringLiteral("medicineDays"));
        QVERIFY(daysField);
        // The field and the form value are both emptied, so that only the typed characters count:
        // the saved "15" must not mix with a typed "30".
        daysField->setProperty("text", QString());
        c->prescriptionForm()->setValue(QStringLiteral("medicineDays"), QString());
        QVERIFY(d().type(QStringLiteral("medicineDays"), days));
        // The new text begins with the saved words "Cough better", so a leftover of the old text
        // would show up as a repetition in the body.
        d().item(QStringLiteral("visitDetails"))->setProperty("text", QString());
        QVERIFY(d().type(QStringLiteral("visitDetails"), QStringLiteral("Cough better, sleeps well")));
        QVERIFY(d().click(QStringLiteral("saveButton")));
        if (medicines.isEmpty()) {
            if (toast.isEmpty())
                QVERIFY(d().waitForItem(QStringLiteral("medicineDaysError")));
            else
                QVERIFY(d().waitFor([&] { return f.toastTexts().contains(toast); }));
            // Gives a request sent by mistake the time to arrive; without the pause the count of 0
            // could pass too early.
            QTest::qWait(200);
            QCOMPARE(updates().size(), 0);
            QVERIFY(!f.state().isSaving());
            QCOMPARE(f.router().currentRoute(), ConsultFixture::otherRoute);
            return;
        }
        QVERIFY(d().waitFor([&] { return updates().size() == 1; }));
        const Json body = updates().first();
        // The order of the keys is part of the expectation, here and for useData below.
        QCOMPARE(keysOf(body), (std::vector<std::string>{"useModel", "useWhere", "useSort", "useLimit", "useMessage",
                                   "skipMiddleWare", "useUpdateWhere", "useData"}));
        // Putting the values into one array and comparing its text checks values and kinds
        // together: the limit must be the number 1 and not "1", the two conditions empty objects.
        // The last value is the id that the cabin entry sent as appointId.
        QCOMPARE(json::write(Json{body.at("useModel"), body.at("useWhere"), body.at("useSort"), body.at("useLimit"),
                     body.at("useMessage"), body.at("skipMiddleWare"), body.at("useUpdateWhere")}),
            R"(["Prescription",{},{},1,"Prescription",true,"6660a1b2c3d4e5f607182932"])");
        const Json& data = body.at("useData");
        QCOMPARE(keysOf(data), (std::vector<std::string>{"medicines", "medicineDays", "medicineNote", "visitDetails",
                                   "vitals", "rubrics", "prescriptionMode"}));
        QCOMPARE(QString::fromStdString(json::write(data.at("medicines"))), medicines);
        // The days travel as the text typed.
        QCOMPARE(data.at("medicineDays"), days.toStdString());
        QCOMPARE(data.at("visitDetails"), "Cough better, sleeps well");
        // The test types nothing into the vitals, so the update must carry them along unchanged
        // and not drop them.
        QCOMPARE(json::write(data.at("vitals")),
            R"({"weight":"64 kg","height":"162 cm","bp":"128/84","spo2":"98","pulse":"76","temperature":"98.4"})");
        QCOMPARE(json::write(data.at("rubrics")), R"(["Cough, dry, night"])");
        QCOMPARE(data.at("prescriptionMode"), "TELEPHONIC");
        QVERIFY(d().waitFor([&] { return f.toastTexts().contains(toast); }));
        // Waits instead of checking at once, since the saving state may end only after the toast
        // has appeared.
        QVERIFY(d().waitFor([&] { return !f.state().isSaving(); }));
    }

    // The return route depends on where the history page itself was opened from: with a parent it
    // is the history page, carrying the parent's base and tab; without one it is the patient list
    // with its tab.
    void returnRoute_data()
    {
        QTest::addColumn<bool>("withParent");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::newRow("history page's parent") << true << ConsultFixture::historyRoute
                                               << QVariantMap{{"parentBase", "/v2-dashboard/all-patients"}, {"parentTab", "0"}};
        QTest::newRow("list with a tab") << false << QStringLiteral("/v2-dashboard/all-patients") << QVariantMap{{"tab", "2"}};
    }

    void returnRoute()
    {
        QFETCH(bool, withParent);
        QFETCH(QString, route);
        QFETCH(QVariantMap, arguments);
        OtherPrescriptionController* c = f.openOther(ConsultFixture::fromHistory(withParent));
        QVERIFY(c);
        QCOMPARE(c->callBack(), route);
        QCOMPARE(c->callBackArguments(), arguments);
        // Nothing is edited: the visit from init has three lines and 15 days, so it passes the
        // form's checks and the save leads back.
        QVERIFY(d().click(QStringLiteral("saveButton")));
        QVERIFY(d().waitFor([&] { return f.router().currentRoute() == route; }));
        QCOMPARE(f.router().arguments(), arguments);
    }

    void failedOpeningsLeadHome_data()
    {
        QTest::addColumn<bool>("withArguments");
        QTest::newRow("no arguments") << false;
        QTest::newRow("refused entry") << true;
    }

    // Covers two openings that cannot succeed: one without arguments and one whose cabin entry the
    // service answers with 406. Both must end on the home route.
    void failedOpeningsLeadHome()
    {
        QFETCH(bool, withArguments);
        // The refusal has to be queued before the navigation, which is what triggers the request.
        if (withArguments)
            f.next(QStringLiteral("customize/updateCabinVisit"), Answer::json(Json{{"message", "NotAcceptableError: Visit not found"}}, 406));
        d().go(ConsultFixture::otherRoute, withArguments ? ConsultFixture::fromHistory() : QVariantMap());
        QVERIFY(d().waitFor([&] { return f.router().currentRoute() == OtherPrescriptionController::homeRoute; }));
        // Without arguments the controller must leave before it asks the service, hence 0
        // requests; the refused entry counts as 1.
        QCOMPARE(f.bodies(QStringLiteral("customize/updateCabinVisit")).size(), withArguments ? 1 : 0);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstOtherPrescription)
#include "tst_other_prescription.moc"
