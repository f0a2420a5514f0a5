// A doctor's consultation on the real program against the sample clinic over
// real HTTP: a checked-in visit opened from the waiting list gets a medicine
// through the type-ahead, a rubric and a handwritten page, is saved and
// returns to the list; the saved prescription is then corrected on the edit
// screen.
#include "ClinicSession.h"
#include "SampleClinic.h"

#include "dynamicFiles/otherPrescription/OtherPrescriptionController.h"
#include "lockedFiles/medicineSlots.h"
#include "modules/cabinPrescription/CabinPrescriptionController.h"
#include "pad/PadController.h"

#include <QQuickWindow>
#include <QtTest>

using json::Json;

namespace {

// Requests are recorded under their full path, so the short names used in this test, such as
// "general/getAll", are put behind this prefix for a lookup.
const QString api = QStringLiteral("/zorvikHubPro/_api/");
// Harpreet Kaur's visit of the day in the sample clinic.
const QString patientId = QStringLiteral("65f1a2b3c4d5e6f708192b00");
const QString visitId = QStringLiteral("6670b1c2d3e4f50617283a00");

QQuickItem* findPrefix(QQuickItem* root, const QString& prefix)
{
    // A null root gives null, so typeInLine() can pass on a line that is not there. The search
    // goes depth first and leaves out hidden items with all that lies below them.
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName().startsWith(prefix))
            return child;
        if (QQuickItem* found = findPrefix(child, prefix))
            return found;
    }
    return nullptr;
}

} // namespace

// QObject has to come first among the bases, as moc requires. The session base supplies the
// clinic, the service and the driver that the helpers below use.
class TstConsultWalk : public QObject, public ClinicSession {
    Q_OBJECT

    QList<Json> bodies(const QString& path)
    {
        QList<Json> out;
        for (const auto& r : service->requests(api + path))
            out.append(r.json());
        return out;
    }
    // Clicks the first suggestion once it reads `text` (a closing list may
    // still show the last field's).
    bool choose(const QString& text)
    {
        // The item is looked up again on each try, because the list may be rebuilt between two
        // tries and a kept pointer would go stale.
        if (!d->waitFor([&] {
                QQuickItem* first = d->item(QStringLiteral("suggestion0"));
                return first && first->property("text").toString() == text;
            }))
            return false;
        return d->click(QStringLiteral("suggestion0"));
    }
    bool typeInLine(int id, const QString& kind, const QString& text)
    {
        // The field's full name is known only once it is found in its line. A line or field that
        // is not there gives false, with nothing typed.
        QQuickItem* field = findPrefix(d->item(QStringLiteral("medicineLine_") + QString::number(id)), kind);
        return field && d->type(field->objectName(), text);
    }

private slots:
    void initTestCase()
    {
        // The order matters: the clinic is opened first, then the program is started, and signing
        // in needs both.
        QVERIFY(openClinic());
        startProgram();
        QVERIFY(d->isRunning());
        d->window()->resize(1600, 1000);
        QVERIFY(signIn(clinic->sampleAccounts().value(0), QStringLiteral("/v2-dashboard/v2-home")));
    }

    void cleanupTestCase()
    {
        // The session hands back the warnings it gathered as it closes, so a warning from the walk
        // fails the run here even if the steps themselves passed.
        const QStringList warnings = closeClinic();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(u'\n')));
    }

    void prescribeAndCorrect()
    {
        // From the waiting list, as its row opens a checked-in visit.
        d->go(QStringLiteral("/v2-dashboard/cabin-prescription"),
            {{"callBack", "/v2-dashboard/cabin-waiting?tab=1"}, {"initiator", "/cabin-waiting"},
                {"patientId", patientId}, {"appointId", visitId}});
        QVERIFY(reach(QStringLiteral("/v2-dashboard/cabin-prescription")));
        // A QPointer turns null when the controller is deleted, for instance when its screen is
        // left. That is why the wait below tests it before asking whether it is loading.
        QPointer<CabinPrescriptionController> cabin = d->host().locator().find<CabinPrescriptionController>();
        QVERIFY(cabin);
        QVERIFY(d->waitFor([&] { return cabin && !cabin->isLoading(); }, 10000));
        QVERIFY(d->waitForItem(QStringLiteral("cabinPrescriptionView")));
        QCOMPARE(d->item(QStringLiteral("patientName"))->property("text").toString(), QStringLiteral("Harpreet Kaur"));
        QCOMPARE(d->item(QStringLiteral("visitKind"))->property("text").toString(), QStringLiteral("PLANNED VISIT"));
        QVERIFY(d->waitFor([&] { return cabin->tab1Data()->count() == 3; }));

        // A medicine through the type-ahead, its dosage and posology.
        QVERIFY(typeInLine(0, QStringLiteral("Medicine_"), QStringLiteral("bry")));
        // The three letters "bry" are enough to make the type-ahead ask. The choice, not the
        // typing, puts the full name into the slot.
        QVERIFY(choose(QStringLiteral("Bryonia Alba 30")));
        QCOMPARE(cabin->medicineSlots()->slotAt(0)->medicine(), QStringLiteral("Bryonia Alba 30"));
        QVERIFY(typeInLine(0, QStringLiteral("Dosage_"), QStringLiteral("4 drops")));
        QVERIFY(typeInLine(0, QStringLiteral("Posology_"), QStringLiteral("TDS")));
        QCOMPARE(cabin->medicineSlots()->slotAt(0)->dosage(), QStringLiteral("4 drops"));
        // A rubric, the days and a vital.
        QVERIFY(d->type(QStringLiteral("rubricsHelp"), QStringLiteral("thirst")));
        QVERIFY(choose(QStringLiteral("Thirst for cold water")));
        // Choosing a suggestion only fills the field; the icon then adds it to the rubrics.
        QVERIFY(d->click(QStringLiteral("rubricsHelpIcon")));
        QCOMPARE(cabin->rubrics(), QStringList{QStringLiteral("Thirst for cold water")});
        QVERIFY(d->type(QStringLiteral("medicineDays"), QStringLiteral("14")));
        QVERIFY(typeFresh(QStringLiteral("weight"), QStringLiteral("58 kg")));

        // A handwritten note, drawn on the pad and stored as a page.
        QVERIFY(d->click(QStringLiteral("bottomTab2")));
        QQuickItem* pad = d->waitForItem(QStringLiteral("writingPad"));
        QVERIFY(pad);
        // The tab scrolls the page to the pad with a delay. The pause lets that end, because the
        // pad's place in the window is read once, just below.
        QTest::qWait(1000);
        const QPointF from = pad->mapToScene(QPointF(60, 60));
        QTest::mousePress(d->window(), Qt::LeftButton, {}, from.toPoint());
        // The stroke runs 15 pixels to the right per step while its height goes 10, 20, 30, 0 and
        // round again. The twelfth step is at 180, 0, where the button is released.
        for (int i = 1; i <= 12; ++i)
            QTest::mouseMove(d->window(), (from + QPointF(i * 15, (i % 4) * 10)).toPoint());
        QTest::mouseRelease(d->window(), Qt::LeftButton, {}, (from + QPointF(180, 0)).toPoint());
        QCOMPARE(cabin->signatureController()->strokeCount(), 1);
        QVERIFY(d->click(QStringLiteral("padSave")));
        // The page shows up in the list after the upload, so the request can be counted without a
        // further wait.
        QVERIFY(d->waitForItem(QStringLiteral("writingPage0"), 10000));
        const auto uploads = service->requests(api + QStringLiteral("general/media/documents"));
        QCOMPARE(uploads.size(), 1);
        // The file travels as base64 inside the JSON body. Decoded, it must begin with the first
        // four bytes of the PNG signature, so the text carries no prefix before the data.
        QVERIFY(QByteArray::fromBase64(uploads.first().json().at("fileData").get<std::string>().c_str()).startsWith("\x89PNG"));

        // Save: the prescription goes out and the waiting list opens again.
        QVERIFY(d->click(QStringLiteral("saveButton")));
        QVERIFY(reach(QStringLiteral("/v2-dashboard/cabin-waiting")));
        // The "?tab=1" of the callBack given at the start is split off the route and arrives as
        // the argument tab with the text "1".
        QCOMPARE(d->router().arguments(), (QVariantMap{{"tab", "1"}}));
        const QList<Json> saved = bodies(QStringLiteral("customize/savePrescription"));
        QCOMPARE(saved.size(), 1);
        const Json& body = saved.first();
        QCOMPARE(body.at("appointId"), visitId.toStdString());
        // The type's id, name and dosage label come from the line's medicine type, the other three
        // values from what was entered. Comparing the written text fixes the order of the keys
        // too.
        QCOMPARE(json::write(body.at("medicines")),
            R"([{"typeId":"65e0aa11bb22cc33dd44ee70","typeName":"Dilution","dosageDisplay":"Drops","medicine":"Bryonia Alba 30","dosage":"4 drops","posology":"TDS"}])");
        QCOMPARE(body.at("medicineDays"), "14");
        QCOMPARE(body.at("vitals").at("weight"), "58 kg");
        QCOMPARE(json::write(body.at("rubrics")), R"(["Thirst for cold water"])");
        QCOMPARE(body.at("appStatus"), "CHECKOUT");

        // The saved prescription, as the patient's history lists it.
        StandInService::Request list;
        // This request is handed to the clinic directly, past the program, to learn the id under
        // which the prescription was stored. It borrows the headers of a request the program sent,
        // so that it is answered like one of the program's own.
        list.method = "POST";
        list.path = api + QStringLiteral("general/getAll");
        list.headers = uploads.first().headers;
        list.body = QByteArray::fromStdString(json::write(Json{{"useModel", "Prescription"},
            {"useWhere", Json{{"patientId", patientId.toStdString()}}}, {"usePage", 1}}));
        const Json history = json::parse(clinic->handle(list).body);
        // The first entry is taken as the one just saved. The checks on the edit screen for its
        // medicine and its 14 days bear that out.
        const std::string savedId = history.at("data").at("docs").at(0).at("_id").get<std::string>();
        // The history page the correction returns to needs its patient back.
        const QVariant patient = json::toVariant(history.at("data").at("docs").at(0).at("patientId"));

        // Corrected: one more medicine, another day count.
        d->go(QStringLiteral("/v2-dashboard/all-patients/other-prescription"),
            {{"callBack", "/v2-dashboard/all-patients/patient-prescriptions"},
                {"parentCallback", QVariantMap{{"parentBase", "/v2-dashboard/all-patients"}, {"parentTab", "0"},
                                       {"useProfileData", patient}}},
                {"initiator", "/patient-prescriptions"}, {"patientId", patientId},
                {"appointId", QString::fromStdString(savedId)}});
        QPointer<OtherPrescriptionController> edit = d->host().locator().find<OtherPrescriptionController>();
        QVERIFY(edit);
        QVERIFY(d->waitFor([&] { return edit && !edit->isLoading(); }, 10000));
        QVERIFY(d->waitForItem(QStringLiteral("otherPrescriptionView")));
        // One medicine was saved, so one line comes back with id 0, and the line added next is
        // expected as "medicineLine_1".
        QCOMPARE(edit->medicineSlots()->count(), 1);
        QCOMPARE(edit->medicineSlots()->slotAt(0)->medicine(), QStringLiteral("Bryonia Alba 30"));
        QCOMPARE(edit->prescriptionForm()->value("medicineDays").toString(), QStringLiteral("14"));
        QVERIFY(d->click(QStringLiteral("addNewMedicine")));
        QVERIFY(d->waitForItem(QStringLiteral("medicineLine_1")));
        QVERIFY(typeInLine(1, QStringLiteral("Medicine_"), QStringLiteral("Sulphur 200")));
        // The field already holds 14, so the new count has to replace it; typed behind it, the
        // result would be 1421.
        QVERIFY(typeFresh(QStringLiteral("medicineDays"), QStringLiteral("21")));
        QVERIFY(d->click(QStringLiteral("saveButton")));
        QVERIFY(reach(QStringLiteral("/v2-dashboard/all-patients/patient-prescriptions")));
        const QList<Json> updates = bodies(QStringLiteral("general/updateOne"));
        QCOMPARE(updates.size(), 1);
        // The correction goes out as an update of the saved id, not as a second prescription. It
        // carries the full list of medicines, the old line and the new one.
        QCOMPARE(updates.first().at("useUpdateWhere"), savedId);
        QCOMPARE(updates.first().at("useData").at("medicineDays"), "21");
        QCOMPARE(updates.first().at("useData").at("medicines").size(), 2u);
        // The sample clinic keeps the correction.
        const Json after = json::parse(clinic->handle(list).body);
        // The same request is sent once more, so the value is read from the clinic's data and not
        // from the screen. The days went out as the text "21" and come back as a number.
        QCOMPARE(after.at("data").at("docs").at(0).at("medicineDays"), 21);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstConsultWalk)
#include "tst_consult_walk.moc"
