// The sample clinic as the member pages use it: what a payment, a picture and
// a preset save leave behind still reads as the records the pages parse.
#include "SampleClinic.h"
#include "TestData.h"

#include "lockedFiles/appSettings.h"
#include "v1/dataModels/business_info.h"
#include "v1/dataModels/member_media.h"
#include "v1/dataModels/member_transaction.h"

#include <QtTest>

using json::Json;

// Signs in to the sample clinic once, then passes hand-built requests straight to its handler and
// reads the replies through the v1 record parsers. Each test writes something and then fetches it
// again with a separate request, so what it checks is the stored record and not the reply to the
// save. The clinic object and the token live as long as the class, so what one test saves is still
// there for the next. The sign-in has to come first, because call() puts the token on each
// request.
class TstV1MemberSample : public QObject {
    Q_OBJECT
    SampleClinic clinic;
    QString token;
    const QString memberId = QStringLiteral("65a1f0c2e4b0a1b2c3d51001");

    // A non-empty raw replaces the JSON body altogether, which is how the picture upload sends
    // plain bytes. With raw left out, body is written as JSON text.
    StandInService::Answer call(const QString& path, const Json& body, const QByteArray& raw = {})
    {
        StandInService::Request r;
        r.method = "POST";
        r.path = u'/' + AppSettings::current().v1Segment + QStringLiteral("/_api/") + path;
        r.body = raw.isEmpty() ? QByteArray::fromStdString(json::write(body)) : raw;
        r.headers.push_back({"authorization", "Bearer " + token.toLatin1()});
        return clinic.handle(r);
    }
    Json answerOf(const StandInService::Answer& a) { return json::parse(a.body); }
    // Reads the member's entries with status 1 anew on each call, so calling it before and after a
    // save shows what the save added.
    Json ledger()
    {
        return answerOf(call(QStringLiteral("common/getAll"),
            Json{{"useModel", "MemberTransaction"},
                {"useWhere", {{"$and", Json::array({Json{{"memberId", memberId.toStdString()}}, Json{{"status", 1}}})}}},
                {"useMessage", "Ledger Entry"}}));
    }

private slots:
    void initTestCase()
    {
        StandInService::Request signIn;
        signIn.method = "POST";
        signIn.path = u'/' + AppSettings::current().v2Segment + QStringLiteral("/_api/auth/signIn");
        signIn.body = R"({"countryCode":"+91","regContact":"9876543210","loginUserName":"9876543210","loginPassword":"sample-std"})";
        // The sign-in goes through the v2 path, yet its token is used on the v1 paths. A reply
        // without "data" gives an empty token, which stops the run here and not in a later test.
        token = json::toQString(answerOf(clinic.handle(signIn)).value("data", std::string()));
        QVERIFY(!token.isEmpty());
    }

    void paymentIsKeptAndReads()
    {
        // The sample ledger already has entries, so the test counts them first and expects exactly
        // one more afterwards.
        const qsizetype before = v1::memberTransactionFromJson(ledger()["data"]["docs"]).size();
        QVERIFY(before > 0);
        // The clinic's own UPI method, as the payment form offers it.
        std::string upi;
        const Json methods = answerOf(call(QStringLiteral("common/getAll"),
            Json{{"useModel", "PaymentMethod"}, {"useWhere", Json::object()}, {"useLimit", 100}, {"usePage", 1}}));
        // The method is looked up by name because the payment has to carry its _id. If no method
        // is called UPI the string stays empty and the next check fails.
        for (const Json& m : methods["data"]["docs"])
            if (m.value("methodName", std::string()) == "UPI")
                upi = m.value("_id", std::string());
        QVERIFY(!upi.empty());
        Json data{{"profileImage", ""}, {"memberId", memberId.toStdString()}, {"transType", "Credit"},
            {"transDate", "2024-03-05"}, {"transAmount", "750"}, {"transPaymentMethod", upi},
            {"transDescription", "Paid for March medicine"}, {"transSource", "Direct"}, {"transTime", "093005"},
            {"paySortId", "65a1f0c2e4b0a1b2c3d4b001"}};
        const auto saved = call(QStringLiteral("common/insertOne/fetchOne"),
            Json{{"useModel", "MemberTransaction"}, {"useData", data}});
        QCOMPARE(saved.status, 200);
        const QList<v1::MemberTransaction> all = v1::memberTransactionFromJson(ledger()["data"]["docs"]);
        QCOMPARE(all.size(), before + 1);
        auto it = std::find_if(all.begin(), all.end(), [](const auto& e) { return e.transDescription == "Paid for March medicine"; });
        QVERIFY(it != all.end());
        QCOMPARE(it->transAmount, 750.0);
        // The time goes out as the text "093005" and is read as a number, so the leading zero is
        // gone: 93005. The amount "750" likewise comes back as 750.0.
        QCOMPARE(it->transTime, qint64(93005));
        // The save sent the method's id alone, while the ledger returns the method as a record
        // with its name, which the parser must pick up.
        QCOMPARE(it->transPaymentMethod->methodName, QStringLiteral("UPI"));
    }

    void pictureUploadAndEntry()
    {
        // The length is given by hand: one byte for \x89 and eleven for "PNG picture" make 12. The
        // reply's "data" is the stored file name, and the media entry below refers to the picture
        // by that name.
        const auto upload = call(QStringLiteral("general/media/documents"), {}, QByteArray("\x89PNG picture", 12));
        QCOMPARE(upload.status, 200);
        const QString name = json::toQString(answerOf(upload)["data"].get<std::string>());
        QVERIFY(name.startsWith(QStringLiteral("documents_")));
        const Json data{{"profileImage", name.toStdString()}, {"memberId", memberId.toStdString()}, {"entryType", "After"},
            {"mediaDate", "2024-03-05"}, {"remarks", "Skin clear"}};
        QCOMPARE(call(QStringLiteral("common/insertOne"), Json{{"useModel", "MemberMedia"}, {"useData", data}}).status, 200);
        const Json list = answerOf(call(QStringLiteral("common/getAll"),
            Json{{"useModel", "MemberMedia"},
                {"useWhere", {{"$and", Json::array({Json{{"memberId", memberId.toStdString()}}, Json{{"entryType", "After"}},
                                                    Json{{"status", 1}}})}}},
                {"useLimit", 20}, {"usePage", 1}}));
        const QList<v1::MemberMedia> media = v1::memberMediaFromJson(list["data"]["docs"]);
        QVERIFY(std::any_of(media.begin(), media.end(), [&](const auto& m) { return m.profileImage == name; }));
    }

    void presetSaveKeepsTheRecordReadable()
    {
        const Json business = answerOf(call(QStringLiteral("common/getOne"), Json{{"useModel", "BusinessInfo"}}));
        // The update names its target by the _id just read. Numbers are sent as text, as in
        // "450.0" and "10", and must come back as a double and a qint64, while hideSachit is sent
        // as a real boolean.
        const Json save{{"useModel", "BusinessInfo"}, {"useWhere", {{"status", 1}}}, {"useMessage", "Presets Info"},
            {"useData", {{"acuteConsultation", "450.0"}, {"medicineChargeDays", "10"}, {"hideSachit", true}}},
            {"useUpdateWhere", business["data"]["_id"]}};
        QCOMPARE(call(QStringLiteral("common/updateOne"), save).status, 200);
        const Json after = answerOf(call(QStringLiteral("common/getOne"), Json{{"useModel", "BusinessInfo"}}));
        const v1::BusinessInfo info = v1::businessInfoFromJson(after["data"]);
        QCOMPARE(info.acuteConsultation, 450.0);
        QCOMPARE(info.medicineChargeDays, qint64(10));
        QVERIFY(info.hideSachit);
    }
};

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(TstV1MemberSample)
#include "tst_v1_member_sample.moc"
