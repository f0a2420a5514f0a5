// The consultation's controller against the stand-in service: the cabin
// entry on opening and what it fills, the guards of the opening, the billing
// head and patient type, the four list fetches and the day groups, written
// pages and report images, the prefill, the profile link, and the save.
#include "ConsultFixture.h"

#include "TestData.h"
#include "dataModels/biz_info.h"
#include "dataModels/media.h"
#include "json/RecordListModel.h"
#include "lockedFiles/basicApiProvider.h"
#include "ShortAnswerLimit.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/medicineSlots.h"
#include "lockedFiles/storageHelper.h"
#include "pad/PadController.h"
#include "richtext/Delta.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

using Answer = StandInService::Answer;
using json::Json;

namespace {
// The expected request bodies further down spell this id out as literal text, so a change here has
// to be made there too, and the fixture's patient has to carry the same id.
const QString patientId = QStringLiteral("65f1a2b3c4d5e6f708192a3b");
// Expected as prescribedBy both in the cabin entry and in the saved prescription.
const QString staffId = QStringLiteral("65e0aa11bb22cc33dd44ef10");

// Builds one media record in the form the list fetches return. The image name is derived from the
// id, so "m1" gives "m1.jpeg", and status 1 matches the filter those fetches send.
Json mediaDoc(const char* id, const char* date, const char* type)
{
    return Json{{"_id", id}, {"patientId", patientId.toStdString()}, {"mediaDate", date}, {"profileImage", std::string(id) + ".jpeg"},
        {"remarks", "Report"}, {"entryType", type}, {"status", 1}};
}
} // namespace

// One fixture serves all the tests and is reset before each of them. A test changes the patient,
// visit or queued answers first and opens the screen afterwards, because the opening is what reads
// them.
class TstCabin : public QObject {
    Q_OBJECT
    ConsultFixture f;

    // Sets the medicine straight on the line at the given row. The row has to exist already, so
    // this is called only after the screen has been opened and its lines have been laid out.
    void fillLine(CabinPrescriptionController* c, int row, const char* medicine)
    {
        c->medicineSlots()->slotAt(row)->setMedicine(QString::fromLatin1(medicine));
    }

private slots:
    // Qt Test runs no test function when this check fails, so a service that does not start shows
    // up as one failure here.
    void initTestCase() { QVERIFY(f.start()); }
    void cleanupTestCase() { f.stop(); }
    // Qt Test calls this before each test function and again before each data row, so one row's
    // requests, toasts and overrides do not reach the next.
    void init() { f.reset(); }

    void cabinEntryOnOpening_data()
    {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<bool>("fromWaiting");
        QTest::newRow("waiting list") << ConsultFixture::fromWaiting() << true;
        QTest::newRow("patient register") << ConsultFixture::fromRegister() << false;
        // Coming from the waiting list is not enough for the flag: without a visit id the entry is
        // expected to say false, as from the register.
        QTest::newRow("waiting list without a visit id") << ConsultFixture::fromWaiting(QString()) << false;
    }

    void cabinEntryOnOpening()
    {
        QFETCH(QVariantMap, arguments);
        QFETCH(bool, fromWaiting);
        CabinPrescriptionController* c = f.open(arguments);
        QVERIFY(c);
        // The opening reports the cabin entry exactly once; a repeated request would fail here.
        const QList<Json> sent = f.bodies(QStringLiteral("customize/updateCabinVisit"));
        QCOMPARE(sent.size(), 1);
        const Json& b = sent.first();
        std::vector<std::string> keys;
        // The keys are collected in the order the body holds them and compared as a vector, so a
        // key that is added, dropped or moved fails the test.
        for (auto it = b.begin(); it != b.end(); ++it)
            keys.push_back(it.key());
        QCOMPARE(keys, (std::vector<std::string>{"patientId", "appointId", "isFromCabinWaiting", "prescribedBy", "cabinIn"}));
        QCOMPARE(b.at("patientId"), patientId.toStdString());
        // A missing argument reads as an empty string, so in the row without a visit id the key is
        // still expected in the body, with "" as its value.
        QCOMPARE(b.at("appointId"), arguments.value("appointId").toString().toStdString());
        QCOMPARE(b.at("isFromCabinWaiting").get<bool>(), fromWaiting);
        QCOMPARE(b.at("prescribedBy"), staffId.toStdString());
        // Only the shape is checked, since the time itself differs from run to run. Both parts
        // need two digits: "09:05" passes, "9:05" does not.
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d$").match(QString::fromStdString(b.at("cabinIn").get<std::string>())).hasMatch());
    }

    // Walks through what one ordinary opening from the waiting list leaves behind: the way back,
    // the patient, the note, the medicine lines, the last dose card and the billing amounts.
    void openingFillsTheVisit()
    {
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        QCOMPARE(c->callBack(), QStringLiteral("/v2-dashboard/cabin-waiting"));
        // These arguments are handed back to the waiting list after a save; the save test checks
        // that the router receives the same map.
        QCOMPARE(c->callBackArguments(), (QVariantMap{{"tab", "1"}}));
        QCOMPARE(c->useProfileData()->name, QStringLiteral("Asha Verma"));
        QCOMPARE(c->patientInfoText(), QStringLiteral("Asha Verma W/O Rakesh Verma"));
        QCOMPARE(c->discount(), 10.0);
        QCOMPARE(c->patientHistory(), QStringLiteral("Asthma in childhood"));
        // The editor holds the complaints as a document, so they are compared as plain text. The
        // line break that ends the document in the saved body does not appear here.
        QCOMPARE(f.state().noteEditorController()->toPlainText(), QStringLiteral("Headache since 3 days"));
        QCOMPARE(c->profileLink(), QStringLiteral("https://docs.example.in/d/abc123"));
        QCOMPARE(c->selectedMedicineType(), QStringLiteral("65e0aa11bb22cc33dd44ee70"));
        // displayCount lines of each type: 3 Dilution, 1 Globules.
        QCOMPARE(c->medicineSlots()->count(), 4);
        // Rows count from 0 and follow the order of the types: rows 0 to 2 are the three Dilution
        // lines, so row 3 is the single Globules line.
        QCOMPARE(c->medicineSlots()->slotAt(3)->typeName(), QStringLiteral("Globules"));
        // The id of a freshly laid out line equals its row.
        QCOMPARE(c->medicineSlots()->slotAt(3)->id(), 3);
        // The last visit's cabin medicines only.
        const QVariantList dose = c->lastCabinDoseCard().value("medicines").toList();
        QCOMPARE(dose.size(), 1);
        QCOMPARE(dose.first().toMap().value("medicine").toString(), QStringLiteral("Nux Vomica 200"));
        QCOMPARE(c->lastCabinDoseCard().value("date").toString(), QStringLiteral("20-May-2024"));
        QCOMPARE(c->patientInfoCard().value("patientType").toString(), QStringLiteral("BASIC CHRONIC PATIENT"));
        // Only the beginning is compared, because the age itself grows with the current date.
        QVERIFY(c->patientInfoCard().value("age").toString().startsWith("Years: "));
        // The billing head from the balance answer and the patient's type.
        const QList<Json> balance = f.bodies(QStringLiteral("customize/getPatientBalance"));
        QCOMPARE(balance.size(), 1);
        // The body is compared as written text, so the order of the fields counts as well as their
        // values.
        QCOMPARE(json::write(balance.first()),
            R"({"patientId":"65f1a2b3c4d5e6f708192a3b","patientTypeId":"65e0aa11bb22cc33dd44ee01"})");
        QCOMPARE(c->billingPriceHead(), QStringLiteral("re_consultation"));
        QCOMPARE(c->priceHeadName(), QStringLiteral("Re-consultation"));
        QCOMPARE(c->priceValue(), 250.0);
        QCOMPARE(c->dayPrice(), 12.5);
        QCOMPARE(c->medicineDaysMultiple(), 15);
        QCOMPARE(c->patientBalance(), 450.0);
        QCOMPARE(c->selectedPatientType(), QStringLiteral("65e0aa11bb22cc33dd44ee01"));
        // The form holds amounts as text with one decimal, so the number 250.0 must read "250.0"
        // and not "250".
        QCOMPARE(c->billingForm()->value("priceValue").toString(), QStringLiteral("250.0"));
        QCOMPARE(c->prescriptionForm()->value("weight").toString(), QStringLiteral("64 kg"));
        // The shared state has to point at the form of this opening.
        QCOMPARE(f.state().formKey(), c->prescriptionForm()->formKey());
        // Only the end of the address is compared, which leaves the part in front of the database
        // folder open.
        QCOMPARE(c->displayTimelineImage().endsWith("/clinic_db/profilePicture/1710312345678.jpeg"), true);
        // No template matches: nothing copied.
        QCOMPARE(f.toastTexts(), QStringList());
    }

    // Runs three openings in one test, with a reset between them so that the stored pen, the
    // overrides and the recorded requests of one do not colour the next.
    void openingGuards()
    {
        // No arguments: straight to the v2 home.
        f.driver().go(CabinPrescriptionController::route, {});
        // The change of page happens through the event loop, so the route is waited for and not
        // read at once.
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == CabinPrescriptionController::homeRoute; }));
        // The missing arguments are noticed before anything is sent: not even a cabin entry may
        // have gone out.
        QVERIFY(f.service().requests().isEmpty());

        // No medicine types, a stored pen index out of range, a review-only
        // visit, a first visit, complaints that are not a document.
        f.reset();
        f.state().setMedicineTypeList({});
        // An index with no pen behind it must fall back to index 0, which is black, as checked
        // below.
        StorageHelper::write(QStringLiteral("strokeColor"), 7);
        // A review-only visit prescribes no medicine, which is why its days field is expected to
        // start at "0" below.
        f.currentVisit["isReviewOnly"] = true;
        // Without a last visit there is no dose to show, so the dose card has to be empty, not
        // filled with blanks.
        f.lastVisit = nullptr;
        f.patientInfo["complaints"] = "Old plain note";
        // An empty image name must lead to the picture built into the program (a "qrc:/" address),
        // not to a server address with no file at its end.
        f.patientInfo["profileImage"] = "";
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        QCOMPARE(c->selectedMedicineType(), QString());
        QCOMPARE(c->medicineSlots()->count(), 0);
        QCOMPARE(c->signatureController()->penColor(), QColor(Qt::black));
        QCOMPARE(c->penColorIndex(), 0);
        QVERIFY(c->isReviewOnly());
        QCOMPARE(c->prescriptionForm()->value("medicineDays").toString(), QStringLiteral("0"));
        QVERIFY(c->lastCabinDoseCard().isEmpty());
        QVERIFY(c->displayTimelineImage().startsWith("qrc:/"));
        // Kept as plain text, never replaced by an empty document.
        QCOMPARE(f.state().noteEditorController()->toPlainText(), QStringLiteral("Old plain note"));

        f.reset();
        // The counterpart to the index 7 above: 3 is in range, so the stored pen is used and not
        // the black fallback.
        StorageHelper::write(QStringLiteral("strokeColor"), 3);
        c = f.open(ConsultFixture::fromRegister());
        QVERIFY(c);
        // The number is read as alpha, red, green, blue; the leading FF makes the pen fully
        // opaque.
        QCOMPARE(c->signatureController()->penColor(), QColor::fromRgba(0xFFE44D31));

        // A cabin entry that fails gives way to the home.
        f.reset();
        // Queues a single answer for this request ahead of the usual one. It has to be queued
        // before the page is entered, since the entry is sent during the opening.
        f.next(QStringLiteral("customize/updateCabinVisit"), Answer::json(Json{{"message", "NotAcceptableError: Visit not found"}}, 406));
        f.driver().go(CabinPrescriptionController::route, ConsultFixture::fromWaiting());
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == CabinPrescriptionController::homeRoute; }));
    }

    // Checks which template is chosen for the patient text, how its placeholders are filled, and
    // that the result reaches the clipboard both on opening and on request.
    void clipboardTemplate()
    {
        Clipboard t;
        t.id = "c1";
        t.clipTitle = "Visit";
        // The name stands in the template twice on purpose: replacing only the first occurrence
        // would leave a placeholder in the text and fail the comparison below.
        t.clipBody = "[PATIENT_FULL_NAME] ([REGISTRATION_NUMBER]) - [PATIENT_FULL_NAME] [PATIENT_CONTACT]";
        t.isUseOnPrescriptionExists = true;
        Clipboard first = t;
        first.id = "c0";
        first.clipBody = "New patient [PATIENT_FULL_NAME]";
        // This entry has the similar flag isUseOnPrescription set but not
        // isUseOnPrescriptionExists. It stands first in the list, so choosing by position or by
        // the wrong flag would give "New patient Asha Verma".
        first.isUseOnPrescriptionExists = false;
        first.isUseOnPrescription = true;
        f.state().setClipboardList({first, t});
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        const QString filled = QStringLiteral("Asha Verma (BC-1024) - Asha Verma 919876543210");
        QCOMPARE(c->patientInfoText(), filled);
        // The opening itself has already copied the text; copyPatientInfo has not been called yet.
        QCOMPARE(QGuiApplication::clipboard()->text(), filled);
        // Emptied first, or the text left over from the opening would make the next check pass
        // even if copyPatientInfo did nothing.
        QGuiApplication::clipboard()->clear();
        c->copyPatientInfo();
        QCOMPARE(QGuiApplication::clipboard()->text(), filled);
        QTRY_VERIFY(f.toastTexts().contains(QStringLiteral("Patient Info Copied")));
    }

    // Two web schemes are accepted; a script, a local file and a program's own scheme are refused.
    void profileLinkOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://docs.example.in/d/abc123" << true;
        QTest::newRow("http") << "http://docs.example.in/d/abc123" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom handler") << "ms-word:ofe|u|https://x" << false;
    }

    // The same link is tried on both paths that can open it, first during the opening and then
    // through the card, so the scheme check has to hold on each.
    void profileLinkOpensOnlyWebAddresses()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        Json biz = testsupport::readFixture(QStringLiteral("v2/biz_info.json"));
        // The setting has to be on for the opening to deal with the link by itself; the stored
        // link alone is enough for the card text but is not what this test is after.
        biz["businessSettings"]["profileLink"] = true;
        f.state().setBizInfo(bizInfoFromMap(biz));
        f.patientInfo["profileLink"] = link.toStdString();
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        // A refused link does not send the user away: the consultation stays the current page.
        QCOMPARE(f.router().currentRoute(), CabinPrescriptionController::route);
        // Comparing the whole list shows that an accepted link is opened once, and that a refused
        // one leaves no trace.
        QCOMPARE(f.openedLinks, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
        if (!opened)
            QVERIFY(f.toastTexts().contains(QStringLiteral("Could not launch ") + link));
        // The opening went on: the lists were asked for.
        QCOMPARE(f.listBodies(QStringLiteral("After")).size(), 1);
        QVERIFY(c->patientInfoCard().value("showProfileLink").toBool());
        // The dialog is for patients without a link. A link that is present but refused does not
        // bring it up.
        QCOMPARE(c->isProfileLinkDialogOpen(), false);
        // The card's "Visit" applies the same check.
        f.openedLinks.clear();
        c->visitProfileLink();
        QCOMPARE(f.openedLinks.size(), opened ? 1 : 0);
    }

    // Follows the dialog from its automatic opening on a first visit without a link, through an
    // empty entry and a failed update, to the stored link and a cancelled edit.
    void profileLinkDialog()
    {
        Json biz = testsupport::readFixture(QStringLiteral("v2/biz_info.json"));
        biz["businessSettings"]["profileLink"] = true;
        f.state().setBizInfo(bizInfoFromMap(biz));
        f.lastVisit = nullptr; // a first visit
        f.patientInfo["profileLink"] = "";
        CabinPrescriptionController* c = f.open(ConsultFixture::fromRegister());
        QVERIFY(c);
        QCOMPARE(f.openedLinks, (QList<QUrl>{QUrl("https://docs.example.in/new")}));
        QVERIFY(c->isProfileLinkDialogOpen());
        // With no link stored there is nothing to visit, so the card hides that action.
        QVERIFY(!c->patientInfoCard().value("showVisitLink").toBool());

        // Empty: the field's message, nothing sent.
        c->updateProfileLink();
        // The message is waited for, since it may appear only after the call has returned.
        QTRY_COMPARE(c->profileLinkForm()->error("profileLink"), QStringLiteral("This field cannot be empty."));
        QVERIFY(f.bodies(QStringLiteral("general/updateOne")).isEmpty());

        // A failure keeps the dialog and the old link.
        f.next(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "NotAcceptableError: Patient not found"}}, 406));
        // The capitals matter: they show that the address is sent and kept exactly as typed,
        // because a path can be case-sensitive.
        const QString link = QStringLiteral("https://Docs.Example.in/d/NewDoc");
        c->profileLinkForm()->setValue("profileLink", link);
        c->updateProfileLink();
        QTRY_COMPARE(f.bodies(QStringLiteral("general/updateOne")).size(), 1);
        // What follows checks that nothing changed, and that cannot be waited for. The short pause
        // gives the failed answer time to be handled first.
        QTest::qWait(50);
        QVERIFY(c->isProfileLinkDialogOpen());
        QCOMPARE(c->profileLink(), QString());

        // The field still holds the link after the failure, so the second try needs no new typing.
        // The queued 406 is used up and the usual answer applies.
        c->updateProfileLink();
        QTRY_VERIFY(!c->isProfileLinkDialogOpen());
        const QList<Json> sent = f.bodies(QStringLiteral("general/updateOne"));
        // Neighbouring string literals are joined by the compiler, so the break inside the address
        // adds nothing to the expected text.
        QCOMPARE(json::write(sent.last()),
            R"({"useModel":"Patient","useWhere":{},"useSort":"name","useLimit":1,"useMessage":"Patient Info",)"
            R"("useData":{"profileLink":"https:/)" R"(/Docs.Example.in/d/NewDoc"},"useUpdateWhere":"65f1a2b3c4d5e6f708192a3b","skipMiddleWare":true})");
        QCOMPARE(c->profileLink(), link); // never case-changed
        QVERIFY(f.toastTexts().contains(QStringLiteral("Updated Successfully")));

        c->addProfileLink();
        // Opening the dialog again starts from the link just stored, not from an empty field.
        QCOMPARE(c->profileLinkForm()->value("profileLink").toString(), link);
        c->cancelProfileLink();
        QVERIFY(!c->isProfileLinkDialogOpen());
    }

    // The history filter depends on whether the opening had a visit id. With one, "$ne" keeps the
    // visit being written out of its own history; without one there is nothing to leave out.
    void tabFetchBodies_data()
    {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("historyWhere");
        QTest::newRow("planned visit leaves itself out") << ConsultFixture::fromWaiting()
            << R"({"patientId":"65f1a2b3c4d5e6f708192a3b","_id":{"$ne":"6660a1b2c3d4e5f607182932"},"status":1,"appStatus":"CHECKOUT"})";
        QTest::newRow("direct visit lists every visit") << ConsultFixture::fromRegister()
            << R"({"patientId":"65f1a2b3c4d5e6f708192a3b","status":1,"appStatus":"CHECKOUT"})";
    }

    // Pins the four list requests of one opening as written text: a single history fetch and one
    // media fetch for each of the three kinds.
    void tabFetchBodies()
    {
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, historyWhere);
        QVERIFY(f.open(arguments));
        const QList<Json> history = f.listBodies(QString());
        QCOMPARE(history.size(), 1);
        QCOMPARE(QString::fromStdString(json::write(history.first())),
            R"({"useModel":"Prescription","useSort":{"appDate":-1},"useMessage":"Timeline Info","useWhere":)" + historyWhere
                + R"(,"useLimit":2000,"usePage":1})");
        for (const char* type : {"Writing", "Before", "After"}) {
            const QList<Json> media = f.listBodies(QString::fromLatin1(type));
            QCOMPARE(media.size(), 1);
            // The three media requests differ only in entryType, which takes the place of %1. They
            // ask for 500 records a page, against 2000 for the history.
            QCOMPARE(QString::fromStdString(json::write(media.first())),
                QStringLiteral(R"({"useModel":"Media","useSort":{"mediaDate":-1},"useMessage":"Media Info",)"
                               R"("useWhere":{"patientId":"65f1a2b3c4d5e6f708192a3b","entryType":"%1","status":1},)"
                               R"("useLimit":500,"usePage":1})").arg(QString::fromLatin1(type)));
        }
    }

    // Checks that images of one day share a group, and that a later page is merged into the groups
    // already there instead of starting the same day again.
    void reportDayGroups()
    {
        // Page 1 of the before reports: two on one day, one on another; page 2
        // adds one to the first day and a third day.
        const Json page1 = ConsultFixture::page(Json::array({mediaDoc("m1", "2024-06-12T00:00:00.000Z", "Before"),
                                                    mediaDoc("m2", "2024-06-12T00:00:00.000Z", "Before"),
                                                    mediaDoc("m3", "2024-06-10T00:00:00.000Z", "Before")}),
            true, 2);
        const Json page2 = ConsultFixture::page(Json::array({mediaDoc("m4", "2024-06-12T00:00:00.000Z", "Before"),
            mediaDoc("m5", "2024-05-01T00:00:00.000Z", "Before")}));
        // Answers in request order: history, written pages, before reports.
        f.next(QStringLiteral("general/getAll"), Answer::json(ConsultFixture::page(Json::array())));
        // All four lists use the same request name, so queued answers are told apart only by
        // order. The empty ones for history and written pages are needed for page1 to reach the
        // before reports.
        f.next(QStringLiteral("general/getAll"), Answer::json(ConsultFixture::page(Json::array())));
        f.next(QStringLiteral("general/getAll"), Answer::json(page1));
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        // The rows are read by index below, so the groups have to be there first.
        QTRY_COMPARE(c->beforeReportDays()->count(), 2);
        // Returns the image ids of one day in the order the group holds them, so the comparisons
        // cover both membership and order.
        auto groupIds = [&](int row) {
            QStringList out;
            for (const Media& m : c->beforeReportDays()->records<MediaCombo>().at(row).mediaItems)
                out.append(m.id);
            return out;
        };
        QCOMPARE(groupIds(0), (QStringList{"m1", "m2"}));
        QCOMPARE(groupIds(1), (QStringList{"m3"}));
        // The images were queued for the before reports alone; none may turn up in the other list.
        QCOMPARE(c->afterReportDays()->count(), 0);

        f.next(QStringLiteral("general/getAll"), Answer::json(page2));
        // 2 stands for the before reports here and 3 for the after reports in deleteMedia, whereas
        // selectBottomTab uses 3 and 4 for the same two. The numbers are not interchangeable.
        c->loadMore(2);
        QTRY_COMPARE(c->beforeReportDays()->count(), 3);
        // m4 has the date of the first group and joins it at the end, while m5 has a new date and
        // becomes the third group: two groups and two further images make three groups, not four.
        QCOMPARE(groupIds(0), (QStringList{"m1", "m2", "m4"}));
        QCOMPARE(groupIds(2), (QStringList{"m5"}));
        // The second request must ask for the next page, or the first three images would come
        // again.
        QCOMPARE(f.listBodies(QStringLiteral("Before")).last().at("usePage"), 2);
    }

    // Goes through both answers of the confirmation: cancelling must send nothing, and confirming
    // must mark the image as deleted and fetch its list again.
    void mediaDeleteAndReload()
    {
        f.next(QStringLiteral("general/getAll"), Answer::json(ConsultFixture::page(Json::array())));
        f.next(QStringLiteral("general/getAll"), Answer::json(ConsultFixture::page(Json::array())));
        f.next(QStringLiteral("general/getAll"), Answer::json(ConsultFixture::page(Json::array())));
        // The fourth answer in the queue is the one the after reports receive. The three empty
        // ones before it are used up by the other lists.
        f.next(QStringLiteral("general/getAll"),
            Answer::json(ConsultFixture::page(Json::array({mediaDoc("a1", "2024-06-12T00:00:00.000Z", "After")}))));
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        QTRY_COMPARE(c->afterReportDays()->count(), 1);

        // "Cancel" sends nothing.
        c->deleteMedia(3, QStringLiteral("a1"));
        // deleteMedia only asks at first; the request depends on the button, so the dialog has to
        // be on screen before it can be clicked.
        QVERIFY(f.driver().waitForItem(QStringLiteral("confirmCancelButton")));
        QCOMPARE(f.driver().item(QStringLiteral("confirmMessage"))->property("text").toString(),
            QStringLiteral("You won't be able to revert this!"));
        QVERIFY(f.driver().click(QStringLiteral("confirmCancelButton")));
        // A request that must not be sent cannot be waited for, so a short time is allowed for it
        // to show up.
        QTest::qWait(50);
        QVERIFY(f.bodies(QStringLiteral("general/updateOne")).isEmpty());

        // "Delete": the soft delete, then the list again without the image.
        c->deleteMedia(3, QStringLiteral("a1"));
        QVERIFY(f.driver().waitForItem(QStringLiteral("confirmOkButton")));
        QVERIFY(f.driver().click(QStringLiteral("confirmOkButton")));
        QTRY_COMPARE(f.bodies(QStringLiteral("general/updateOne")).size(), 1);
        // Nothing is removed from the database by this request: the record is kept with status 0,
        // which the lists' filter on status 1 then leaves out.
        QCOMPARE(json::write(f.bodies(QStringLiteral("general/updateOne")).first()),
            R"({"useModel":"Media","useWhere":{},"useMessage":"Media Entry","useData":{"status":0},"useUpdateWhere":"a1","skipMiddleWare":true,"isDelete":true})");
        // One request from the opening and one from the reload after the deletion.
        QTRY_COMPARE(f.listBodies(QStringLiteral("After")).size(), 2);
        QTRY_COMPARE(c->afterReportDays()->count(), 0);
        QVERIFY(f.toastTexts().contains(QStringLiteral("Updated Successfully")));
    }

    void writtenPagesAndReports()
    {
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        // No uploaded file name: nothing sent.
        c->setIsSavingSignature(true);
        // The caller raises the saving flag before this call, as the line above does.
        // saveWritingData has to lower it on the refused path too, or the pad would stay busy.
        c->saveWritingData();
        QTRY_VERIFY(!c->isSavingSignature());
        QVERIFY(f.toastTexts().contains(QStringLiteral("Media File is Required")));
        QVERIFY(f.bodies(QStringLiteral("general/insertOne")).isEmpty());

        // Something has to be drawn before the save, or the check below that the pad is empty
        // would prove nothing.
        c->signatureController()->beginStroke({1, 1});
        c->signatureController()->extendStroke({9, 9});
        c->setWritingImageName(QStringLiteral("1718000000000.png"));
        c->setIsSavingSignature(true);
        c->saveWritingData();
        QTRY_VERIFY(!c->isSavingSignature());
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(QString::fromStdString(json::write(f.bodies(QStringLiteral("general/insertOne")).first())),
            QStringLiteral(R"({"useModel":"Media","useWhere":{},"useData":{"profileImage":"1718000000000.png",)"
                           R"("patientId":"65f1a2b3c4d5e6f708192a3b","entryType":"Writing","mediaDate":"%1"}})").arg(today));
        // A successful save clears both the strokes and the file name, so the next page starts
        // blank and cannot be stored under the old image.
        QVERIFY(c->signatureController()->isEmpty());
        QCOMPARE(c->writingImageName(), QString());
        // The first request belongs to the opening; the second shows that the list was fetched
        // again with the new page.
        QTRY_COMPARE(f.listBodies(QStringLiteral("Writing")).size(), 2);

        // Report images take the kind of the selected bottom tab.
        c->selectBottomTab(3);
        // The kind has to be taken from the tab at the time of the call. The tab changes right
        // after it, possibly before the first save has finished.
        c->saveMediaData(QStringLiteral("r1.jpeg"));
        c->selectBottomTab(4);
        c->saveMediaData(QStringLiteral("r2.jpeg"));
        // One written page and two report images. The refused save at the start sent nothing and
        // does not count.
        QTRY_COMPARE(f.bodies(QStringLiteral("general/insertOne")).size(), 3);
        // The two saves travel side by side: they may arrive in either order.
        QMap<QString, QString> kinds;
        // Keying by image name makes the check independent of the order of arrival. The written
        // page lands in the map too but is not looked up.
        for (const Json& insert : f.bodies(QStringLiteral("general/insertOne"))) {
            const Json& data = insert.at("useData");
            kinds.insert(QString::fromStdString(data.value("profileImage", std::string())),
                QString::fromStdString(data.value("entryType", std::string())));
        }
        QCOMPARE(kinds.value(QStringLiteral("r1.jpeg")), QStringLiteral("Before"));
        QCOMPARE(kinds.value(QStringLiteral("r2.jpeg")), QStringLiteral("After"));

        // A pen swatch: stored, and an empty pad with that pen.
        c->choosePenColor(2);
        // The position of the swatch is stored, not its colour. Comparing with an optional also
        // fails when nothing was stored at all.
        QCOMPARE(StorageHelper::readWhole(QStringLiteral("strokeColor")), std::optional<qint64>(2));
        QCOMPARE(c->signatureController()->penColor(), QColor::fromRgba(0xFF4DB424));
        QVERIFY(c->signatureController()->isEmpty());
    }

    // Changes the patient type and follows the effect on the prices, then checks an answer without
    // data and amounts typed by hand.
    void billingHeadAndPatientType()
    {
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        // No matching charges entry: nothing sent, the busy flag down.
        c->setSelectedPatientType(QStringLiteral("unknown"));
        // The type has to be found in the charges list, because the request takes its name and
        // series from there. With an unknown id there is nothing to send.
        c->toggleChronic();
        QTest::qWait(50);
        QVERIFY(f.bodies(QStringLiteral("customize/updatePatientType")).isEmpty());
        QVERIFY(!f.state().isSaving());

        // Starts from the fixture's patient, so that the answer is a whole patient record in which
        // only the type and the billing differ.
        Json changed = f.patientInfo;
        changed["patientType"] = testsupport::readFixture(QStringLiteral("v2/pre_clinic_charges.json")).at(0);
        changed["billing"]["priceHead"] = "gen_visit_charges";
        changed["billing"]["priceValue"] = 120;
        // A day price of -1 stands for no price of the patient's own, so the type's rate must be
        // used instead, as checked below.
        changed["billing"]["dayPrice"] = -1;
        f.next(QStringLiteral("customize/updatePatientType"),
            Answer::json(Json{{"message", "Patient Type Updated"}, {"data", changed}}));
        // Changed only now, after the opening has used the first balance. The amount of 150
        // differs from the patient's own 120, so the test can tell which of the two wins.
        f.balance = Json{{"balance", -200}, {"eligibleFor", Json{{"name", "GENERAL VISIT"}, {"type", "gen_visit_charges"}, {"amount", 150}}},
            {"bookingFee", 0}};
        c->setSelectedPatientType(QStringLiteral("65e0aa11bb22cc33dd44ee02"));
        c->setUpdateFileNumber(false);
        c->toggleChronic();
        QTRY_VERIFY(f.toastTexts().contains(QStringLiteral("Patient Type Updated")));
        QVERIFY(!f.state().isSaving());
        const Json sent = f.bodies(QStringLiteral("customize/updatePatientType")).first();
        // The expected body is built and written in the same way as the sent one. The
        // alphaContinuous value is read from the charges entry, so the test follows the test data.
        QCOMPARE(QString::fromStdString(json::write(sent)),
            QString::fromStdString(json::write(Json{{"pId", patientId.toStdString()}, {"patientType", "65e0aa11bb22cc33dd44ee02"},
                {"updateFileNumber", false}, {"patientSeries", "ALPHA_CONTINUOUS"}, {"patientTypeName", "ACUTE"},
                {"alphaContinuous", changed["patientType"]["useForAlphaContinuous"]}, {"skipMiddleWare", true}})));
        // The balance is asked for again after the change, and with the new type's id; the old one
        // would bring the wrong price head.
        QCOMPARE(f.bodies(QStringLiteral("customize/getPatientBalance")).last().at("patientTypeId"), "65e0aa11bb22cc33dd44ee02");
        QCOMPARE(c->useProfileData()->patientType.name, QStringLiteral("ACUTE"));
        // Own general-visit price; day price from the type; the card's fields follow.
        QCOMPARE(c->priceValue(), 120.0);
        const double typeRate = changed["patientType"]["medicineCharges"].get<double>();
        QCOMPARE(c->dayPrice(), typeRate);
        QCOMPARE(c->billingForm()->value("priceValue").toString(), QStringLiteral("120.0"));
        // The negative balance is kept as it came, not cut off at 0.
        QCOMPARE(c->patientBalance(), -200.0);

        // A balance answer without data changes nothing.
        f.next(QStringLiteral("customize/getPatientBalance"), Answer::json(Json{{"message", "No balance"}}));
        // setPriceHead is a coroutine; waitFor keeps the event loop running until it ends. It
        // reports true even though the answer carried no data.
        QVERIFY(QCoro::waitFor(c->setPriceHead(QStringLiteral("toggleChronic"))));
        QCOMPARE(c->priceValue(), 120.0);
        QCOMPARE(c->billingPriceHead(), QStringLiteral("gen_visit_charges"));

        // Typing into the billing card sets the amounts; text that is no number counts as 0.
        c->billingForm()->setValue("dayPrice", QStringLiteral("40.5"));
        // The form and the amounts are linked in both directions: earlier the controller filled
        // the form, here the form sets the amount, with no save in between.
        QCOMPARE(c->dayPrice(), 40.5);
        c->billingForm()->setValue("discount", QStringLiteral("abc"));
        QCOMPARE(c->discount(), 0.0);
    }

    void prefillFromHistory()
    {
        Json visit = f.lastVisit;
        // The fixture's last visit serves as the only entry of the history, so its id and
        // medicines are known to the checks below.
        f.next(QStringLiteral("general/getAll"), Answer::json(ConsultFixture::page(Json::array({visit}))));
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        // The visit is looked up by its id, so it has to be in the loaded list before it can be
        // prefilled.
        QTRY_COMPARE(c->tab1Data()->count(), 1);
        const int before = c->medicineSlots()->count();
        c->prefillFromHistory(QStringLiteral("6650a1b2c3d4e5f607180001"));
        c->prefillFromHistory(QStringLiteral("6650a1b2c3d4e5f607180001"));
        // Lines are switched off, not taken out. An opening like this one lays out 4 lines; the
        // two calls bring that to 8, of which only 2 are active, so pressing twice does not
        // prescribe twice.
        QCOMPARE(c->medicineSlots()->count(), before + 4);
        QCOMPARE(c->medicineSlots()->activeCount(), 2);
        // The last of the added lines: with 4 lines before, this is row 7.
        QCOMPARE(c->medicineSlots()->slotAt(before + 3)->medicine(), QStringLiteral("Bryonia 30"));
        QCOMPARE(c->prescriptionForm()->value("medicineNote").toString(), QStringLiteral("Before food"));
        QVERIFY(f.toastTexts().contains(QStringLiteral("Selected prescription has been prefilled")));
        // An id that matches no staff member gives a general word instead of an empty name.
        QCOMPARE(c->prescriberName(QStringLiteral("nobody")), QStringLiteral("Doctor"));
    }

    // Takes one visit through two refusals and then a full save, and checks the body, the way back
    // and the busy flag. Each refusal must leave the screen ready for the next try.
    void saveFromAFilledVisit()
    {
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        // Only empty, removed or "null" lines: refused.
        fillLine(c, 1, "null");
        fillLine(c, 2, "Removed 30");
        // The name stays on the line; being switched off is what excludes it.
        c->medicineSlots()->slotAt(2)->setIsActive(false);
        c->saveFormData();
        QTRY_VERIFY(f.toastTexts().contains(QStringLiteral("Medicine is Required")));
        QVERIFY(f.bodies(QStringLiteral("customize/savePrescription")).isEmpty());
        QVERIFY(!f.state().isSaving());

        // A days entry that is not a multiple: the field's message, nothing sent.
        c->prescriptionForm()->setValue("medicineDays", QStringLiteral("7"));
        fillLine(c, 0, "Arnica 200");
        c->saveFormData();
        QTRY_COMPARE(c->prescriptionForm()->error("medicineDays"), QStringLiteral("Only multiples of 15 are acceptable"));
        QVERIFY(f.bodies(QStringLiteral("customize/savePrescription")).isEmpty());

        // 30 is two times 15, so it passes the check that refused 7.
        c->prescriptionForm()->setValue("medicineDays", QStringLiteral("30"));
        c->prescriptionForm()->setValue("visitDetails", QStringLiteral("Sleep better"));
        c->setRubricsHelpText(QStringLiteral("Fear of dark"));
        c->addRubric();
        c->billingForm()->setValue("prescriptionMode", QStringLiteral("VIDEO"));
        // The screen has to raise its busy flag within the first call, before any answer arrives;
        // that is what makes the second call do nothing.
        c->saveFormData();
        c->saveFormData(); // a second press while the first runs sends nothing
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ConsultFixture::waiting; }));
        const QList<Json> sent = f.bodies(QStringLiteral("customize/savePrescription"));
        QCOMPARE(sent.size(), 1);
        const Json& b = sent.first();
        // Of the four lines only row 0 is sent: row 1 holds "null", row 2 is switched off and row
        // 3 is empty.
        QCOMPARE(QString::fromStdString(json::write(b.at("medicines"))),
            R"([{"typeId":"65e0aa11bb22cc33dd44ee70","typeName":"Dilution","dosageDisplay":"Drops","medicine":"Arnica 200","dosage":"","posology":""}])");
        QCOMPARE(b.at("appointId"), "6660a1b2c3d4e5f607182932");
        // The days travel as text, not as a number.
        QCOMPARE(b.at("medicineDays"), "30");
        QCOMPARE(b.at("visitDetails"), "Sleep better");
        QCOMPARE(b.at("vitals").at("weight"), "64 kg");
        QCOMPARE(b.at("rubrics"), Json::array({"Fear of dark"}));
        QCOMPARE(b.at("prescriptionMode"), "VIDEO");
        QCOMPARE(b.at("prescribedBy"), staffId.toStdString());
        // The key must be absent, not false; only a review-only visit sends it.
        QVERIFY(!b.contains("isPaymentDone"));
        const Json& info = b.at("patientInformation");
        QVERIFY(!info.contains("history")); // not on the History tab
        // The complaints are sent as a string that itself contains the document's JSON, so the
        // comparison is with written text and not with an array.
        QCOMPARE(info.at("complaints"), json::write(Json::array({Json{{"insert", "Headache since 3 days\n"}}})));
        // The dot is part of the key's name: patientInformation has a flat field
        // "billing.priceHead", not an object called billing.
        QCOMPARE(info.at("billing.priceHead"), "re_consultation");
        QCOMPARE(info.at("billing.priceValue").get<double>(), 250.0);
        QCOMPARE(b.at("directNew").at("appDate"), QDate::currentDate().toString(Qt::ISODate).toStdString());
        // The page returned to gets the arguments kept since the opening, which select the tab the
        // user came from.
        QCOMPARE(f.router().arguments(), (QVariantMap{{"tab", "1"}}));
        QTRY_VERIFY(f.toastTexts().contains(QStringLiteral("Prescription Saved")));
        QVERIFY(!f.state().isSaving());
    }

    // A save that fails on the way (a server error, no answer, a closed
    // connection) leaves the filled prescription under the failure page;
    // back on it, everything typed is there and a new save sends it once.
    void failedSaveKeepsTheFilledPrescription_data()
    {
        QTest::addColumn<Answer>("failure");
        QTest::addColumn<QString>("toast");
        QTest::newRow("server error") << Answer::json(Json{{"message", "Database unavailable"}}, 500) << "Database unavailable";
        QTest::newRow("no answer") << Answer::stalled() << "Server Not Available!";
        QTest::newRow("connection closed") << Answer::dropped() << "Server Not Available!";
    }
    void failedSaveKeepsTheFilledPrescription()
    {
        QFETCH(Answer, failure);
        QFETCH(QString, toast);
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        QVERIFY(c);
        fillLine(c, 0, "Arnica 200");
        c->prescriptionForm()->setValue("medicineDays", QStringLiteral("30"));
        c->prescriptionForm()->setValue("visitDetails", QStringLiteral("Sleep better"));
        c->setRubricsHelpText(QStringLiteral("Fear of dark"));
        c->addRubric();
        c->billingForm()->setValue("prescriptionMode", QStringLiteral("VIDEO"));
        // Only one failure is queued, so the later save meets the service's usual answer.
        f.next(QStringLiteral("customize/savePrescription"), failure);
        // Created after the opening, so the pages before it load with the normal limits. Without
        // it the row with no answer would have to wait out the full time.
        ShortAnswerLimit limit; // only the failing save waits a short time
        c->saveFormData();
        c->saveFormData();
        QTRY_VERIFY(f.toastTexts().contains(toast));
        QTRY_VERIFY(!f.state().isSaving());
        limit.lift(); // the retry and the pages after it get the run's own limits
        // The second press added no request, even though the first one was going to fail.
        QCOMPARE(f.bodies(QStringLiteral("customize/savePrescription")).size(), 1);
        // These failures lead to a page of their own, unlike a 406 refusal, which leaves the user
        // on the consultation.
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/network-issue"));
        f.router().back();
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == CabinPrescriptionController::route; }));
        // The same object must still be there. A controller built anew would have lost the entries
        // checked next.
        QCOMPARE(f.cabin(), c);
        QCOMPARE(c->medicineSlots()->slotAt(0)->medicine(), QStringLiteral("Arnica 200"));
        QCOMPARE(c->prescriptionForm()->value("visitDetails").toString(), QStringLiteral("Sleep better"));
        QCOMPARE(c->billingForm()->value("prescriptionMode").toString(), QStringLiteral("VIDEO"));

        c->saveFormData();
        c->saveFormData();
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ConsultFixture::waiting; }));
        const QList<Json> sent = f.bodies(QStringLiteral("customize/savePrescription"));
        // One failed request and one that succeeded; each pair of presses sent a single body.
        QCOMPARE(sent.size(), 2);
        // The rubric appears once: the failed try neither dropped it nor added it again.
        QCOMPARE(sent.at(1).at("rubrics"), Json::array({"Fear of dark"}));
    }

    // What the doctor typed on the History tab is still there after a look
    // at another tab: coming back does not put the loaded history back.
    void typedHistoryOutlivesTabChanges()
    {
        CabinPrescriptionController* c = f.open(ConsultFixture::fromRegister());
        QVERIFY(c);
        c->selectBottomTab(1);
        // The fill comes with a delay. The edit has to wait for it, or the loaded text could
        // arrive afterwards.
        QTRY_COMPARE(c->prescriptionForm()->value("history").toString(), QStringLiteral("Asthma in childhood"));
        c->prescriptionForm()->edit("history", QStringLiteral("Asthma in childhood; eczema"));
        c->selectBottomTab(0);
        c->selectBottomTab(1);
        // The History tab's own fill comes half a second after the tap: a
        // timer started after it, and due later, runs after it however
        // loaded the machine is.
        bool filled = false;
        // 600 ms is later than the half second after which the tab's fill is due, so the check
        // below looks at the field when an unwanted fill would already have happened.
        QTimer::singleShot(600, this, [&] { filled = true; });
        QTRY_VERIFY(filled);
        QCOMPARE(c->prescriptionForm()->value("history").toString(), QStringLiteral("Asthma in childhood; eczema"));
    }

    // Covers the two cases the other save tests leave out: a save made on the History tab, which
    // includes the history, and a review-only visit, which needs no medicine.
    void saveFromTheHistoryTabAndReviewOnly()
    {
        f.currentVisit["isReviewOnly"] = true;
        CabinPrescriptionController* c = f.open(ConsultFixture::fromRegister());
        QVERIFY(c);
        c->selectBottomTab(1);
        // Waits for the delayed fill so that it cannot come after the new text and replace it.
        QTRY_COMPARE(c->prescriptionForm()->value("history").toString(), QStringLiteral("Asthma in childhood"));
        c->prescriptionForm()->setValue("history", QStringLiteral("Asthma in childhood; eczema"));
        // A failed save keeps the screen and lowers the busy flag.
        f.next(QStringLiteral("customize/savePrescription"), Answer::json(Json{{"message", "NotAcceptableError: Visit closed"}}, 406));
        c->saveFormData();
        QTRY_VERIFY(f.toastTexts().contains(QStringLiteral("Visit closed")));
        QTRY_VERIFY(!f.state().isSaving());
        // A refusal by the service leaves the user on the consultation, where the same save can be
        // tried again.
        QCOMPARE(f.router().currentRoute(), CabinPrescriptionController::route);

        // The queued refusal is used up. This save can only go out because the busy flag was
        // lowered after the first.
        c->saveFormData();
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == QStringLiteral("/v2-dashboard/all-patients"); }));
        const Json b = f.bodies(QStringLiteral("customize/savePrescription")).last();
        // A visit opened from the register has no planned appointment; the key is sent with an
        // empty value.
        QCOMPARE(b.at("appointId"), "");
        // The same empty list is refused with "Medicine is Required" on an ordinary visit;
        // review-only lifts that check.
        QCOMPARE(b.at("medicines"), Json::array());
        QCOMPARE(b.at("medicineDays"), "0");
        // A review-only visit has nothing to pay or hand out, so both steps are sent as done
        // already.
        QCOMPARE(b.at("isPaymentDone"), true);
        QCOMPARE(b.at("isPharmacyDone"), true);
        // Sent because the History tab is the selected one at the time of the save; from another
        // tab the key is left out.
        QCOMPARE(b.at("patientInformation").at("history"), "Asthma in childhood; eczema");
        QCOMPARE(f.router().arguments(), (QVariantMap{{"tab", "0"}}));
    }
};

#include "TestMain.h"
// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
QUELVO_TEST_MAIN(TstCabin)
#include "tst_cabin.moc"
