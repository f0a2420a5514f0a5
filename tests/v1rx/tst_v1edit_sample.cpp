// The sample clinic as the edit of a saved prescription uses it: the visit
// request of an edit answers the edited visit with values of the clinic's
// masters, and the edit's save rewrites that visit in the patient's history
// without adding one.
#include "SampleClinic.h"
#include "TestData.h"

#include "lockedFiles/appSettings.h"
#include "v1/dataModels/appointment.h"

#include <QtTest>

using json::Json;

// Signs in once, then works through plain requests with no screen involved. The test reads the
// patient's history, opens its second visit for editing, saves changed values and reads the
// history again. It compares the two lists by position, so the newest-first order asked for in
// history() must hold on both reads. The token set in initTestCase is shared by the later calls.
class TstV1EditSample : public QObject {
    Q_OBJECT
    SampleClinic clinic;
    QString token;

    // Needs the token from initTestCase, because the header is built from it on each call. The
    // path is given without its version prefix, so "common/getAll" becomes the v1 address of that
    // name.
    StandInService::Answer call(const QString& path, const Json& body)
    {
        StandInService::Request r;
        r.method = "POST";
        r.path = u'/' + AppSettings::current().v1Segment + QStringLiteral("/_api/") + path;
        r.body = QByteArray::fromStdString(json::write(body));
        r.headers.push_back({"authorization", "Bearer " + token.toLatin1()});
        return clinic.handle(r);
    }
    Json answerOf(const StandInService::Answer& a) { return json::parse(a.body); }
    QList<v1::Appointment> history(const std::string& patient)
    {
        // Restricts the list to finished visits of status 1. Together with the descending sort on
        // appointDate, index 0 is the newest visit.
        const Json where{{"$and", Json::array({Json{{"patient", patient}}, Json{{"status", 1}}, Json{{"appStatus", "CHECKOUT"}}})}};
        return v1::appointmentFromJson(answerOf(call(QStringLiteral("common/getAll"),
            Json{{"useModel", "Appointment"}, {"useSort", Json{{"appointDate", -1}}}, {"useMessage", "Timeline Info"},
                {"useWhere", where}, {"useLimit", 2000}, {"usePage", 1}}))["data"]["docs"]);
    }

private slots:
    void initTestCase()
    {
        // Sign-in lives under the v2 segment and has no token yet, so it cannot go through call().
        StandInService::Request signIn;
        signIn.method = "POST";
        signIn.path = u'/' + AppSettings::current().v2Segment + QStringLiteral("/_api/auth/signIn");
        signIn.body = R"({"countryCode":"+91","regContact":"9876543210","loginUserName":"9876543210","loginPassword":"sample-std"})";
        token = json::toQString(answerOf(clinic.handle(signIn)).value("data", std::string()));
        QVERIFY(!token.isEmpty());
    }

    void editOfAStoredVisit()
    {
        const Json members = answerOf(call(QStringLiteral("common/getAll"),
            Json{{"useModel", "MemberInfo"}, {"useWhere", Json{{"status", 1}}}, {"useLimit", 30}, {"usePage", 1}}))["data"]["docs"];
        QVERIFY(!members.empty());
        const std::string patient = members[0]["_id"].get<std::string>();
        const QList<v1::Appointment> before = history(patient);
        // The visit at index 1 is edited, so three visits leave a newer one at index 0 and an
        // older one at index 2.
        QVERIFY(before.size() >= 3);
        const v1::Appointment& stored = before.at(1);

        const Json opened = answerOf(call(QStringLiteral("custom/updateCabinVisit"),
            Json{{"patient", patient}, {"entryType", "Edit"}, {"appointId", stored.id.toStdString()}}));
        // Index 1 holds the previous medicine visit and index 3 the visit being edited.
        QCOMPARE(opened["data"].size(), size_t(4));
        const v1::Appointment edited = v1::Appointment::fromJson(opened["data"][3]);
        QCOMPARE(edited.id, stored.id);
        // The medicine visit before it, not a newer one.
        const v1::Appointment previous = v1::Appointment::fromJson(opened["data"][1]);
        QVERIFY(previous.id != stored.id);
        QVERIFY(previous.appointDate.toCalendarDateString() <= stored.appointDate.toCalendarDateString());
        // The cabin medicine is one the prescription form offers.
        QVERIFY(edited.cabinMedicine.has_value());
        const Json values = answerOf(call(QStringLiteral("common/getAll"),
            Json{{"useModel", "MedicineInfo"}, {"useWhere", Json::object()}, {"useLimit", 1000}, {"usePage", 1}}))["data"]["docs"];
        bool offered = false;
        std::string repetition;
        // One pass does two jobs: it looks for the edited visit's medicine and keeps the first
        // vial repetition id for the save below.
        for (const Json& v : values) {
            offered = offered || v["_id"].get<std::string>() == edited.cabinMedicine->id.toStdString();
            if (repetition.empty() && v["valueType"] == "VIAL REPETITION")
                repetition = v["_id"].get<std::string>();
        }
        QVERIFY(offered);

        // Numbers travel as text, so "30" for vialDays is read back as the integer 30. The empty
        // strings clear fields, which the checks on rubrics2 and sachitMedicine rely on.
        Json save{{"cabinMedicine", edited.cabinMedicine->id.toStdString()}, {"cabinPotency", "1M"},
            {"cabinPosology", edited.cabinPosology ? Json(edited.cabinPosology->id.toStdString()) : Json(repetition)},
            {"sachitMedicine", ""}, {"vialMedicine", "Sac Lac"}, {"vialRepeat", repetition}, {"vialDays", "30"},
            {"appNote", "Corrected"}, {"visitDetails", "Better"}, {"complaints", "Knee pain"}, {"priceValue", "50.0"},
            {"dayPrice", "30.0"}, {"discount", "0.0"}, {"rubrics1", "Sleep, restless"}, {"rubrics2", ""}, {"rubrics3", ""},
            {"rubrics4", ""}, {"rubrics5", ""}, {"rubrics6", ""}, {"history", ""}, {"priceHead", "gen_visit_charges"},
            {"patient", patient}, {"nowEntryType", "Edit"}, {"appointId", stored.id.toStdString()}, {"skipMiddleWare", true}};
        const auto saved = call(QStringLiteral("custom/savePrescription"), save);
        QCOMPARE(saved.status, 200);
        const QList<v1::Appointment> after = history(patient);
        // An equal count together with the same id at index 1 shows that the visit was rewritten
        // in its place.
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.at(1).id, stored.id);
        QCOMPARE(after.at(1).cabinPotency, QStringLiteral("1M"));
        QCOMPARE(after.at(1).vialDays, qint64(30));
        QCOMPARE(after.at(1).rubrics1, QStringLiteral("Sleep, restless"));
        QCOMPARE(after.at(1).rubrics2, QString());
        QCOMPARE(after.at(1).sachitMedicine, QString());
        // The save body carries no appStatus, so the stored one has to survive.
        QCOMPARE(after.at(1).appStatus, stored.appStatus);

        // An unknown visit is refused.
        save["appointId"] = "65a1f0c2e4b0a1b2c3d6ffff";
        // Only appointId differs from the body accepted above, so the 406 comes from the id.
        QCOMPARE(call(QStringLiteral("custom/savePrescription"), save).status, 406);
    }
};

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(TstV1EditSample)
#include "tst_v1edit_sample.moc"
