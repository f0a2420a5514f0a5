// The sample clinic as the cabin queue and the prescription use it: the
// day's queue, the visit entering the cabin, the rubric search and a save
// that moves the visit to the prescribed tab and the patient's history, all
// still reading as the records the screens parse.
#include "SampleClinic.h"
#include "TestData.h"

#include "lockedFiles/appSettings.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/medicine_info.h"
#include "v1/dataModels/member_info.h"

#include <QtTest>

using json::Json;

// Requests go straight to `clinic.handle` in this process, without a socket or the program's
// screens. Qt Test runs the void slots in the order they are declared: `initTestCase` fetches the
// token that `call` then sends, and `queueVisitAndSave` checks a visit out of the shared clinic,
// which a test placed after it would see.
class TstV1RxSample : public QObject {
    Q_OBJECT
    SampleClinic clinic;
    QString token;

    // `path` is relative, such as "common/getAll"; the slash, the v1 segment and "/_api/" are put
    // before it. The answer is there when `handle` returns, so the next call can check the effect
    // of this one.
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
    // Builds one of two filters for today's visits. With an `entryType` the `status` argument is
    // not used: `queueQuery("", "en")` asks for "en" visits that are CHECKIN or CABIN. Without
    // one, `queueQuery("CHECKOUT")` asks for that status, whatever the entry type.
    Json queueQuery(const char* status, const char* entryType = nullptr)
    {
        Json conditions = Json::array({Json{{"appointDate", QDate::currentDate().toString(Qt::ISODate).toStdString()}}});
        if (entryType) {
            conditions.push_back(Json{{"$or", Json::array({Json{{"appStatus", "CHECKIN"}}, Json{{"appStatus", "CABIN"}}})}});
            conditions.push_back(Json{{"entryType", entryType}});
        } else {
            conditions.push_back(Json{{"appStatus", status}});
        }
        conditions.push_back(Json{{"status", 1}});
        return Json{{"useModel", "Appointment"}, {"useSort", "checkInNumber"}, {"useMessage", "Appointment Info"},
            {"useWhere", Json{{"$and", conditions}}}, {"useLimit", 1000}, {"usePage", 1}};
    }
    QList<v1::Appointment> visits(const Json& query)
    {
        return v1::appointmentFromJson(answerOf(call(QStringLiteral("common/getAll"), query))["data"]["docs"]);
    }

private slots:
    void initTestCase()
    {
        StandInService::Request signIn;
        signIn.method = "POST";
        signIn.path = u'/' + AppSettings::current().v2Segment + QStringLiteral("/_api/auth/signIn");
        signIn.body = R"({"countryCode":"+91","regContact":"9876543210","loginUserName":"9876543210","loginPassword":"sample-std"})";
        // The account signs in on the v2 path, yet its token serves the v1 calls. An answer
        // without `data` gives an empty string here, so the check below fails instead of an
        // exception leaving the slot.
        token = json::toQString(answerOf(clinic.handle(signIn)).value("data", std::string()));
        QVERIFY(!token.isEmpty());
    }

    // Returns a value, so Qt Test does not run it as a test although it stands among the private
    // slots. The empty `useWhere` sets no condition; callers pick by `valueType`.
    Json medicineValues()
    {
        return answerOf(call(QStringLiteral("common/getAll"),
            Json{{"useModel", "MedicineInfo"}, {"useWhere", Json::object()}, {"useLimit", 1000}, {"usePage", 1}}))["data"]["docs"];
    }

    void medicineValuesForTheForm()
    {
        const QList<v1::MedicineInfo> values = v1::medicineInfoFromJson(medicineValues());
        QStringList types;
        for (const v1::MedicineInfo& v : values)
            types << v.valueType;
        for (const char* type : {"CABIN MEDICINE", "CABIN POSOLOGY", "SACHIT POSOLOGY", "VIAL REPETITION"})
            QVERIFY2(types.count(QString::fromLatin1(type)) >= 2, type);
    }

    void queueVisitAndSave()
    {
        // Both lists are read before anything changes. `ordinary` stays the baseline: `visit`
        // refers into it, and its size is compared again after the save.
        const QList<v1::Appointment> ordinary = visits(queueQuery("", "en"));
        const QList<v1::Appointment> cases = visits(queueQuery("", "case"));
        QVERIFY(ordinary.size() >= 3);
        QVERIFY(cases.size() >= 1);
        for (const v1::Appointment& a : ordinary)
            QCOMPARE(a.entryType, QStringLiteral("en"));
        // Counted beforehand because the sample may already hold visits checked out today; with 2
        // of them, the tab must show 3 after the save.
        const qsizetype prescribed = visits(queueQuery("CHECKOUT")).size();

        const v1::Appointment& visit = ordinary.at(1);
        const Json member = answerOf(call(QStringLiteral("common/getOne"),
            Json{{"useModel", "MemberInfo"}, {"useWhere", Json{{"_id", visit.patient.id.toStdString()}}}, {"useMessage", "Patient Info"}}));
        QCOMPARE(v1::singlePatientFromMap(member["data"]).id, visit.patient.id);

        const Json entered = answerOf(call(QStringLiteral("custom/updateCabinVisit"),
            Json{{"patient", visit.patient.id.toStdString()}, {"entryType", "Cabin"}, {"appointId", visit.id.toStdString()},
                {"attendCabin", "65a1f0c2e4b0a1b2c3d4b001"}, {"cabinIn", "10:40"}, {"isOldClinic", false}}));
        // The parts are read by position: 0 holds the complaints, 1 a previous visit with its vial
        // medicine, 2 a visit with a cabin medicine. The size is checked first, since indexing a
        // const Json past its end is undefined.
        QCOMPARE(entered["data"].size(), size_t(3));
        QVERIFY(entered["data"][0].contains("complaints"));
        const v1::Appointment previous = v1::Appointment::fromJson(entered["data"][1]);
        QVERIFY(!previous.vialMedicine.isEmpty());
        QVERIFY(v1::Appointment::fromJson(entered["data"][2]).cabinMedicine.has_value());
        // The visit is still at index 1: the "en" filter takes CABIN as well as CHECKIN, so
        // entering the cabin changes its status without removing it from the queue.
        QCOMPARE(visits(queueQuery("", "en")).at(1).appStatus, QStringLiteral("CABIN"));

        const Json rubrics = answerOf(call(QStringLiteral("custom/searchRubrics"), Json{{"searchData", "head"}, {"useMessage", "Rubrics Data"}}));
        QVERIFY(rubrics["data"].size() >= 2);

        const Json values = medicineValues();
        std::string medicine, posology;
        // Takes the first id of each type; the `empty()` tests keep later values of that type from
        // replacing it.
        for (const Json& v : values) {
            if (medicine.empty() && v["valueType"] == "CABIN MEDICINE")
                medicine = v["_id"].get<std::string>();
            if (posology.empty() && v["valueType"] == "VIAL REPETITION")
                posology = v["_id"].get<std::string>();
        }
        // Amounts, days and potency travel as text, as in "50.0" and "15". `save` is not const
        // because the last step sends it again with one field changed.
        Json save{{"cabinMedicine", medicine}, {"cabinPotency", "200"}, {"cabinPosology", posology},
            {"vialMedicine", "Sac Lac"}, {"vialRepeat", posology}, {"vialDays", "15"}, {"appNote", ""},
            {"visitDetails", "Better"}, {"complaints", "Knee pain"}, {"priceValue", "50.0"}, {"dayPrice", "30.0"},
            {"discount", "0.0"}, {"rubrics1", "Sleep, restless"}, {"rubrics2", ""}, {"rubrics3", ""}, {"rubrics4", ""},
            {"rubrics5", ""}, {"rubrics6", ""}, {"history", ""}, {"priceHead", "gen_visit_charges"},
            {"patient", visit.patient.id.toStdString()}, {"nowEntryType", "Cabin"}, {"appointId", visit.id.toStdString()},
            {"attendCabin", "65a1f0c2e4b0a1b2c3d4b001"}, {"appStatus", "CHECKOUT"}, {"cabinOut", "10:55"},
            {"skipMiddleWare", true}};
        const auto saved = call(QStringLiteral("custom/savePrescription"), save);
        QCOMPARE(saved.status, 200);
        // CHECKOUT is outside the queue's filter, so a queue of 3 shrinks to 2 while the
        // prescribed tab grows by one.
        QCOMPARE(visits(queueQuery("", "en")).size(), ordinary.size() - 1);
        const QList<v1::Appointment> done = visits(queueQuery("CHECKOUT"));
        QCOMPARE(done.size(), prescribed + 1);
        QCOMPARE(done.last().cabinPotency, QStringLiteral("200"));
        QCOMPARE(done.last().cabinMedicine->id, QString::fromStdString(medicine));
        QCOMPARE(done.last().rubrics1, QStringLiteral("Sleep, restless"));
        // The patient's history now starts with it.
        const Json history = answerOf(call(QStringLiteral("common/getAll"),
            Json{{"useModel", "Appointment"}, {"useWhere", Json{{"$and", Json::array({Json{{"patient", visit.patient.id.toStdString()}},
                                                         Json{{"status", 1}}, Json{{"appStatus", "CHECKOUT"}}})}}},
                {"useLimit", 2000}, {"usePage", 1}}));
        QCOMPARE(v1::appointmentFromJson(history["data"]["docs"]).first().id, visit.id);
        // A save without a vial medicine is refused.
        save["vialMedicine"] = "";
        QCOMPARE(call(QStringLiteral("custom/savePrescription"), save).status, 406);
    }
};

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(TstV1RxSample)
#include "tst_v1rx_sample.moc"
