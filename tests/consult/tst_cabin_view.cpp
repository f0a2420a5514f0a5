// The consultation screen's real view against the stand-in service: the
// type-ahead requests, the medicine-days rules and the recall date, the
// review-only switch, the rubric limit, the writing pad's upload and the
// patient-type dialog.
#include "ConsultFixture.h"
#include "TestData.h"

#include "dataModels/medicine_type.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/medicineSlots.h"
#include "pad/PadController.h"
#include "qml/ShownText.h"

#include <QQuickWindow>
#include <QtTest>

using Answer = StandInService::Answer;
using json::Json;

namespace {

// The first visible item below `root` whose objectName starts with `prefix`.
QQuickItem* findPrefix(QQuickItem* root, const QString& prefix)
{
    // A null root is accepted, so a lookup by name that finds nothing can be passed straight in
    // and comes back as null.
    if (!root)
        return nullptr;
    // Depth first, in child order: a child's own name is tested before its subtree, and a whole
    // subtree is searched before the next sibling. The root's own name is not tested, so a search
    // can start from an item that carries the prefix itself and still find one inside it.
    for (QQuickItem* child : root->childItems()) {
        // A hidden child is skipped with everything below it, so a field inside a closed line is
        // not found.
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

// One fixture serves the whole class and init() resets it between tests. Answers, suggestions and
// patient data that a test needs are therefore set in that test before the view is opened. The
// window is shared too, and the tests that resize it set it back to 1600 by 1000 at their end.
class TstCabinView : public QObject {
    Q_OBJECT
    ConsultFixture f;

    ScreenDriver& d() { return f.driver(); }

    // The field of medicine line `id` whose name starts with `kind`
    // ("Medicine_", "Dosage_", "Posology_").
    QQuickItem* lineField(int id, const QString& kind)
    {
        // Lines are named by the slot's id, not by its place in the list. If the line is not on
        // screen the lookup yields null, which findPrefix passes on.
        return findPrefix(d().item(QStringLiteral("medicineLine_") + QString::number(id)), kind);
    }

    static void labelsUnder(QQuickItem* item, QList<QQuickItem*>& out)
    {
        if (!item)
            return;
        // The class is matched by its name because QQuickText is not part of Qt's public headers.
        // Unlike findPrefix, this walk also takes hidden items, and it tests the starting item
        // itself.
        if (item->inherits("QQuickText"))
            out.append(item);
        for (QQuickItem* child : item->childItems())
            labelsUnder(child, out);
    }

    bool typeInto(QQuickItem* item, const QString& text)
    {
        // The driver types by object name, so an item found by prefix is handed over under its
        // full name. A null item gives false, which fails the caller's QVERIFY instead of
        // crashing.
        return item && d().type(item->objectName(), text);
    }

    // Scrolls the page so that the item's top shows near the top.
    void bringIntoView(QQuickItem* item)
    {
        QQuickItem* page = d().item(QStringLiteral("cabinPage"));
        auto* content = page ? page->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!content || !item)
            return;
        // Once the page's own scroll has come to rest.
        qreal last = -1;
        // Two equal readings 250 ms apart count as rest. Starting from -1 makes the loop take at
        // least one reading when the page stands at 0 or further down.
        while (page->property("contentY").toReal() != last) {
            last = page->property("contentY").toReal();
            QTest::qWait(250);
        }
        // The position is taken relative to the page's content, so it does not depend on how far
        // the page is scrolled now. The 20 pixels leave a small margin above the item.
        ScreenDriver::scrollTo(page, item->mapToItem(content, QPointF(0, 0)).y() - 20);
        d().settle();
    }

    // What the controller holds for a type-ahead of the data rows below.
    static QString heldText(CabinPrescriptionController* c, const QString& field)
    {
        // Serves just the three fields named in the data rows. Anything other than the rubric and
        // medicine fields falls through to the posology, so a new row for another field needs its
        // own case here. Line fields are read from the slot at index 0, the line the tests type
        // into.
        if (field == QLatin1String("rubricsHelp"))
            return c->rubricsHelpText();
        MedicineSlot* line = c->medicineSlots()->slotAt(0);
        return field == QLatin1String("Medicine_") ? line->medicine() : line->posology();
    }

    // Medicine lines made so far.
    int madeLines()
    {
        // Counts the items built so far, not the slots in the model, which can be more while lines
        // are still being made. Only direct children are looked at, and a column that does not
        // exist yet counts as 0 lines.
        QQuickItem* column = d().item(QStringLiteral("medicineLines"));
        int made = 0;
        for (QQuickItem* child : column ? column->childItems() : QList<QQuickItem*>())
            made += child->objectName().startsWith(QStringLiteral("medicineLine_")) ? 1 : 0;
        return made;
    }

    CabinPrescriptionController* openView()
    {
        // If opening fails, the null controller is still returned after settling, so the caller
        // has to check it before use. The tests do this with QVERIFY.
        CabinPrescriptionController* c = f.open(ConsultFixture::fromWaiting());
        if (c)
            d().waitForItem(QStringLiteral("cabinPrescriptionView"));
        d().settle();
        return c;
    }

private slots:
    void initTestCase()
    {
        // Chosen before start(), so the setting is in place when the fixture comes up.
        f.realViews = true;
        QVERIFY(f.start());
        d().window()->resize(1600, 1000);
    }
    void cleanupTestCase() { f.stop(); }
    void init() { f.reset(); }

    void typeAheadAsksFromThreeCharacters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("kind");
        QTest::newRow("rubric") << "rubricsHelp" << "RUBRICS";
        QTest::newRow("medicine") << "Medicine_" << "65e0aa11bb22cc33dd44ee70_MEDICINE";
        QTest::newRow("posology") << "Posology_" << "65e0aa11bb22cc33dd44ee70_TIMES";
    }

    void typeAheadAsksFromThreeCharacters()
    {
        QFETCH(QString, field);
        QFETCH(QString, kind);
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        QQuickItem* input = field == QLatin1String("rubricsHelp") ? d().item(field) : lineField(0, field);
        QVERIFY(input);
        const QString path = QStringLiteral("general/typeData");
        QVERIFY(typeInto(input, QStringLiteral("Br")));
        // That nothing is sent cannot be waited for, so the test gives a request 200 ms to show up
        // before it counts none.
        QTest::qWait(200);
        QCOMPARE(f.bodies(path).size(), 0);
        // The third character asks; the typed text matches literally, in lower case.
        QVERIFY(typeInto(input, QStringLiteral("(")));
        QVERIFY(d().waitFor([&] { return f.bodies(path).size() == 1; }));
        // Typed "Br(" is lowered to "br(" and its bracket escaped to "br\(", so that it is not
        // read as a regex group; written as JSON the backslash doubles to "br\\(". This literal
        // escapes it once more for C++. The whole text is compared, so the order of the keys
        // counts as well as their values.
        const std::string expected = "{\"useWhere\":{\"type\":\"" + kind.toStdString()
            + "\",\"value\":{\"$regex\":\"br\\\\(\",\"$options\":\"i\"}},\"useMessage\":\"Type Data\"}";
        QCOMPARE(json::write(f.bodies(path).first()), expected);
        // Choosing a suggestion puts its text into the field and its line.
        QVERIFY(d().waitForItem(QStringLiteral("suggestion1")));
        // Suggestions are numbered from 0, so this is the second one. Taking it instead of the
        // first shows that the row clicked decides the text.
        QVERIFY(d().click(QStringLiteral("suggestion1")));
        QCOMPARE(input->property("text").toString(), QStringLiteral("Bryonia Alba 200"));
        QCOMPARE(heldText(c, field), QStringLiteral("Bryonia Alba 200"));
    }

    void medicineDaysRules_data()
    {
        // An empty message marks a row whose save must go through. With a multiple of 1 the label
        // has no bracket but keeps the space after "Days", so the expected text ends in a space.
        QTest::addColumn<int>("multiple");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");
        QTest::newRow("7 of 5") << 5 << "7" << "Medicine Days (Multiples of 5)" << "Only multiples of 5 are acceptable";
        QTest::newRow("10 of 5") << 5 << "10" << "Medicine Days (Multiples of 5)" << "";
        QTest::newRow("any of 1") << 1 << "7" << "Medicine Days " << "";
    }

    void medicineDaysRules()
    {
        QFETCH(int, multiple);
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QFETCH(QString, message);
        // Set before the view opens, because the labels and the rule come from the patient data
        // loaded with it.
        f.patientInfo["patientType"]["medicineDays"] = multiple;
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        QCOMPARE(c->prescriptionForm()->label("medicineDays"), label);
        QCOMPARE(c->billingForm()->label("dayPrice"),
            QStringLiteral("Medicine Charges per %1 Day(s)").arg(multiple));
        // With no days typed yet, the recall date is today.
        QCOMPARE(c->prescriptionForm()->value("recallDate").toString(), QDate::currentDate().toString(Qt::ISODate));
        // The date moves whether or not the count is acceptable: in the "7 of 5" row it becomes
        // today plus 7, although the save is then refused.
        QVERIFY(d().type(QStringLiteral("medicineDays"), typed));
        // The recall date follows the days.
        QCOMPARE(c->prescriptionForm()->value("recallDate").toString(),
            QDate::currentDate().addDays(typed.toInt()).toString(Qt::ISODate));
        // A medicine, so that only the days can stop the save.
        c->medicineSlots()->slotAt(0)->setMedicine(QStringLiteral("Bryonia Alba 30"));
        QVERIFY(d().click(QStringLiteral("saveButton")));
        // An accepted count is proved by the one save request that goes out. A refused one needs
        // both the error text and, after a pause in which a request could still leave, no request.
        if (message.isEmpty()) {
            QVERIFY(d().waitFor([&] { return f.bodies(QStringLiteral("customize/savePrescription")).size() == 1; }));
        } else {
            QVERIFY(d().waitForItem(QStringLiteral("medicineDaysError")));
            QCOMPARE(d().item(QStringLiteral("medicineDaysError"))->property("text").toString(), message);
            QTest::qWait(200);
            QCOMPARE(f.bodies(QStringLiteral("customize/savePrescription")).size(), 0);
        }
    }

    void reviewOnlySwitchesTheDays()
    {
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        // A count other than 0 is typed first, so that the reset to 0 and the recall date's return
        // from today plus 15 to today can be told from the starting state.
        QVERIFY(d().type(QStringLiteral("medicineDays"), QStringLiteral("15")));
        QVERIFY(d().click(QStringLiteral("isReviewOnly")));
        QVERIFY(c->isReviewOnly());
        QCOMPARE(c->prescriptionForm()->value("medicineDays").toString(), QStringLiteral("0"));
        QVERIFY(!d().item(QStringLiteral("medicineDays"))->isEnabled());
        QVERIFY(!d().item(QStringLiteral("addNewMedicine"))->isEnabled());
        QCOMPARE(c->prescriptionForm()->value("recallDate").toString(), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(d().click(QStringLiteral("isReviewOnly")));
        QVERIFY(!c->isReviewOnly());
        // Switching back leaves the days empty: neither the 0 of the review nor the 15 typed
        // before it comes back.
        QCOMPARE(c->prescriptionForm()->value("medicineDays").toString(), QString());
        QVERIFY(d().item(QStringLiteral("medicineDays"))->isEnabled());
        QVERIFY(d().item(QStringLiteral("addNewMedicine"))->isEnabled());
        // "Add New" appends a line of the chosen type; its close icon hides it.
        const int before = c->medicineSlots()->count();
        QVERIFY(d().click(QStringLiteral("addNewMedicine")));
        QCOMPARE(c->medicineSlots()->count(), before + 1);
        // The old count is the index of the appended slot: with n slots before, the new one sits
        // at index n. Its id is then read from the slot, because the item's name is built from the
        // id.
        const int id = c->medicineSlots()->slotAt(before)->id();
        QVERIFY(d().waitForItem(QStringLiteral("medicineLine_") + QString::number(id)));
        // The inner call finds the posology field, the outer one searches below it for a child
        // whose name begins the same way. That works because findPrefix does not test its root,
        // and the check for "Icon" at the end makes sure that the close icon was found.
        QQuickItem* close = findPrefix(lineField(id, QStringLiteral("Posology_")), QStringLiteral("Posology_"));
        QVERIFY(close && close->objectName().endsWith(QStringLiteral("Icon")));
        QVERIFY(d().click(close));
        // Closing a line does not remove its slot: the slot is still at the same index, marked
        // inactive, while its item can no longer be found on screen. Code that walks the slots
        // must therefore look at isActive().
        QVERIFY(!c->medicineSlots()->slotAt(before)->isActive());
        QVERIFY(!d().item(QStringLiteral("medicineLine_") + QString::number(id)));
    }

    void atMostSixRubrics()
    {
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        // Five rubrics are added through the controller, so that the sixth, the one that reaches
        // the limit, goes through the field and its icon.
        for (int i = 0; i < 5; ++i) {
            c->setRubricsHelpText(QStringLiteral("Rubric %1").arg(i));
            c->addRubric();
        }
        QVERIFY(d().type(QStringLiteral("rubricsHelp"), QStringLiteral("Thirstless")));
        QVERIFY(d().click(QStringLiteral("rubricsHelpIcon")));
        QCOMPARE(c->rubrics().size(), 6);
        QCOMPARE(c->rubrics().last(), QStringLiteral("Thirstless"));
        // Adding the sixth empties the field, disables it and takes its icon away, so a seventh
        // cannot be entered on the screen.
        QCOMPARE(d().item(QStringLiteral("rubricsHelp"))->property("text").toString(), QString());
        QVERIFY(!d().item(QStringLiteral("rubricsHelp"))->isEnabled());
        QVERIFY(!d().item(QStringLiteral("rubricsHelpIcon")));
        // Removing one chip takes the list from six to five, which must open the field again and
        // bring the icon back.
        QVERIFY(d().click(QStringLiteral("rubricChip0")));
        QCOMPARE(c->rubrics().size(), 5);
        QVERIFY(d().waitFor([&] { return d().item(QStringLiteral("rubricsHelp"))->isEnabled(); }));
        QVERIFY(d().item(QStringLiteral("rubricsHelpIcon")));
    }

    // A patient with a long history: the earlier visits are made as the page
    // is scrolled toward them, not all with the screen, and all can be reached.
    void aLongHistoryIsMadeAsItIsScrolledTo()
    {
        Json visits = Json::array();
        for (int i = 0; i < 150; ++i) {
            Json v = f.lastVisit;
            // The number is padded to five digits, so visit 7 ends in "00007" and the id has 24
            // characters, the length of the other ids here. Each visit gets an id of its own,
            // while the rest is copied from the fixture's last visit.
            v["_id"] = QStringLiteral("6650a1b2c3d4e5f6071%1").arg(i, 5, 10, QLatin1Char('0')).toStdString();
            visits.push_back(v);
        }
        // Queued before the view opens, so that the history request made on opening receives the
        // 150 visits.
        f.next(QStringLiteral("general/getAll"), Answer::json(ConsultFixture::page(visits)));
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        // The model holds the full history from the start; what comes later are the row items. The
        // next checks rest on that difference: row 0 exists while row 149 does not.
        QTRY_COMPARE(c->tab1Data()->count(), 150);
        QVERIFY(d().waitForItem(QStringLiteral("historyRow0")));
        d().settle();
        QVERIFY(!d().item(QStringLiteral("historyRow149")));
        QQuickItem* page = d().item(QStringLiteral("cabinPage"));
        QVERIFY(page);
        // To the page's end, again and again: each time more come.
        QVERIFY(d().waitFor([&] {
            ScreenDriver::scrollTo(page, page->property("contentHeight").toReal() - page->height());
            return d().item(QStringLiteral("historyRow149")) != nullptr;
        }));
    }

    void writingPadUploadsItsPage()
    {
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        // The file name in this answer is what the stored entry must carry as its profileImage
        // further down. The answer is queued before the first tap on save, which must not use it
        // up.
        f.next(QStringLiteral("general/media/documents"),
            Answer::json(Json{{"message", "File uploaded successfully"}, {"data", "writing_1718000000.png"}}));
        QVERIFY(d().click(QStringLiteral("bottomTab2")));
        QQuickItem* pad = d().waitForItem(QStringLiteral("writingPad"));
        QVERIFY(pad);
        // The pad scrolls into view half a second after the tap.
        QVERIFY(d().waitFor([&] { return d().item(QStringLiteral("cabinPage"))->property("contentY").toReal() > 100; }));
        // The scroll started by the tab may still be running. This waits for it to rest before it
        // places the pad, so that the window coordinates computed for the stroke stay over the
        // pad.
        bringIntoView(pad);
        // An empty pad saves nothing.
        QVERIFY(d().click(QStringLiteral("padSave")));
        QTest::qWait(200);
        QCOMPARE(f.service().requests(ConsultFixture::apiPath(QStringLiteral("general/media/documents"))).size(), 0);

        // Writing on the pad does not scroll the page.
        const qreal scrolled = d().item(QStringLiteral("cabinPage"))->property("contentY").toReal();
        // Mouse events take window coordinates, so the starting point, 40 pixels in from the pad's
        // corner, is mapped to the scene. Ten moves of 12 by 15 pixels end at 160, 190 on the pad,
        // and the release is at that same point.
        const QPointF from = pad->mapToScene(QPointF(40, 40));
        QTest::mousePress(d().window(), Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(d().window(), (from + QPointF(i * 12, i * 15)).toPoint());
        QTest::mouseRelease(d().window(), Qt::LeftButton, {}, (from + QPointF(120, 150)).toPoint());
        // One press, its moves and one release make a single stroke. The undo and redo below count
        // on exactly that.
        QCOMPARE(c->signatureController()->strokeCount(), 1);
        // (A page that took the stroke would have moved by most of its 150
        // pixels; the last steps of the page's own scroll may still show.)
        QVERIFY(qAbs(d().item(QStringLiteral("cabinPage"))->property("contentY").toReal() - scrolled) < 40);
        // Apart from the drawing, so that no press reads as a double click.
        QTest::qWait(600);
        QVERIFY(d().click(QStringLiteral("padUndo")));
        QVERIFY(d().waitFor([&] { return c->signatureController()->strokeCount() == 0; }));
        QTest::qWait(600);
        // Redo must bring the stroke back before the save, since an empty pad uploads nothing.
        QVERIFY(d().click(QStringLiteral("padRedo")));
        QVERIFY(d().waitFor([&] { return c->signatureController()->strokeCount() == 1; }));
        QTest::qWait(600);

        QVERIFY(d().click(QStringLiteral("padSave")));
        // Storing a page takes two requests: the file first, then an entry that names the stored
        // file. Waiting for the second means that the upload has been made by the time it is
        // counted.
        QVERIFY(d().waitFor([&] { return f.bodies(QStringLiteral("general/insertOne")).size() == 1; }));
        const auto uploads = f.service().requests(ConsultFixture::apiPath(QStringLiteral("general/media/documents")));
        QCOMPARE(uploads.size(), 1);
        const Json insert = f.bodies(QStringLiteral("general/insertOne")).first();
        // The name comes from the answer to the upload, which shows that the entry points to the
        // stored file.
        QCOMPARE(insert.at("useData").at("profileImage"), "writing_1718000000.png");
        QCOMPARE(insert.at("useData").at("entryType"), "Writing");
        // The pad starts anew once the page is stored.
        QVERIFY(d().waitFor([&] { return c->signatureController()->isEmpty() && !c->isSavingSignature(); }));
    }

    // Once its tab has brought it in, the writing pad shows whole with its
    // title, colours and buttons, on a short window too, where the patient's
    // header scrolls away to leave the page its room.
    void writingPadShowsWhole_data()
    {
        // The two heights lie on either side of the 760 pixels at which the header changes its
        // place, so both layouts are covered.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x700") << QSize(1024, 700);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }
    void writingPadShowsWhole()
    {
        QFETCH(QSize, size);
        d().window()->resize(size);
        // A resize need not take effect at once, so the view is opened only when the window
        // reports the new size.
        QVERIFY(d().waitFor([&] { return d().window()->size() == size; }));
        QVERIFY(openView());
        QQuickItem* page = d().item(QStringLiteral("cabinPage"));
        QVERIFY(page);
        const bool shortWindow = size.height() < 760;
        QQuickItem* header = d().item(QStringLiteral("consultHeader"));
        QVERIFY(header);
        // In a short window the header is a descendant of the page and scrolls with it; otherwise
        // it stands outside. With a height of 700 the first holds, with 1000 the second.
        QCOMPARE(page->isAncestorOf(header), shortWindow);
        QVERIFY(d().click(QStringLiteral("bottomTab2")));
        QQuickItem* card = d().waitForItem(QStringLiteral("writingPadCard"));
        QVERIFY(card);
        // The rectangle is mapped to the page itself, not to its content, so 0 to the page's
        // height is the part now on view. Only top and bottom are checked, not the sides.
        const auto inPage = [&](QQuickItem* item) {
            const QRectF r = item->mapRectToItem(page, QRectF(0, 0, item->width(), item->height()));
            return r.top() >= 0 && r.bottom() <= page->height();
        };
        // Polled while the tab's own scroll is still moving the page. The card's top, the clear
        // button and the drawing area are tested together, so a position that shows just some of
        // them does not pass.
        QVERIFY(d().waitFor([&] {
            QQuickItem* clear = d().item(QStringLiteral("padClear"));
            return clear && card->mapToItem(page, QPointF(0, 0)).y() >= 0 && inPage(clear)
                && inPage(d().item(QStringLiteral("writingPad")));
        }));
        d().window()->resize(1600, 1000);
    }

    void patientTypeDialog()
    {
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        QVERIFY(d().click(QStringLiteral("patientTypeButton")));
        QVERIFY(d().waitForItem(QStringLiteral("patientTypeUpdate")));
        // The dialog opens with the patient's current type selected, which is why a tap on update
        // without any choice gives the "same type" message.
        QCOMPARE(d().item(QStringLiteral("patientTypeFrom"))->property("text").toString(), QStringLiteral("BASIC CHRONIC"));
        // Temporary types are not offered.
        for (const QVariant& choice : c->patientTypeChoices())
            QVERIFY(!choice.toMap().value("text").toString().contains(QStringLiteral("Temporary")));
        QVERIFY(d().click(QStringLiteral("patientTypeUpdate")));
        QVERIFY(d().waitFor([&] { return f.toastTexts().contains(QStringLiteral("Selected Type is same as current patient type")); }));
        // A refused update leaves the dialog open and sends nothing; the same dialog is then used
        // for the empty choice and the real change.
        QVERIFY(d().item(QStringLiteral("patientTypeUpdate")));
        QCOMPARE(f.bodies(QStringLiteral("customize/updatePatientType")).size(), 0);

        c->setSelectedPatientType(QString());
        QVERIFY(d().click(QStringLiteral("patientTypeUpdate")));
        QVERIFY(d().waitFor([&] { return f.toastTexts().contains(QStringLiteral("Please select a patient type")); }));
        QVERIFY(d().item(QStringLiteral("patientTypeUpdate")));

        // A type other than the current one is the case that sends the request, and the dialog
        // closes after it.
        c->setSelectedPatientType(QStringLiteral("65e0aa11bb22cc33dd44ee02"));
        QVERIFY(d().click(QStringLiteral("patientTypeUpdate")));
        QVERIFY(d().waitFor([&] { return f.bodies(QStringLiteral("customize/updatePatientType")).size() == 1; }));
        QVERIFY(d().waitFor([&] { return !d().item(QStringLiteral("patientTypeUpdate")); }));
    }

    // The type-aheads by keyboard: Down and Enter put the highlighted
    // suggestion into the field and its line; the focus stays in the field.
    void typeAheadByKeyboard_data() { typeAheadAsksFromThreeCharacters_data(); }
    void typeAheadByKeyboard()
    {
        QFETCH(QString, field);
        // Set before typing, so that both suggestions differ from the typed text and from each
        // other: the result shows which one was taken.
        f.suggestions = {QStringLiteral("Arsenicum Album 30"), QStringLiteral("Arsenicum Album 200")};
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        QQuickItem* input = field == QLatin1String("rubricsHelp") ? d().item(field) : lineField(0, field);
        QVERIFY(typeInto(input, QStringLiteral("ars")));
        QVERIFY(d().waitForItem(QStringLiteral("suggestion1")));
        // One Down lands on the first suggestion, index 0, so no row is highlighted before the key
        // is pressed. Waiting for the second row first makes sure that the list is up when the key
        // arrives.
        d().key(Qt::Key_Down);
        d().key(Qt::Key_Return);
        QCOMPARE(input->property("text").toString(), QStringLiteral("Arsenicum Album 30"));
        QVERIFY(d().waitFor([&] { return !d().item(QStringLiteral("suggestion0")); }));
        // Checked after the list has gone, since its closing is a moment at which the focus could
        // move away.
        QVERIFY(input->hasActiveFocus());
        QCOMPARE(heldText(c, field), QStringLiteral("Arsenicum Album 30"));
    }

    // A medicine line by keyboard: a suggestion picked with Down and Enter,
    // then Tab walks the medicine, its dosage, its posology and the next
    // line's medicine; what is typed lands there.
    void medicineLineTabOrder()
    {
        f.suggestions = {QStringLiteral("Arnica 30"), QStringLiteral("Arnica 200")};
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        MedicineSlotList* lines = c->medicineSlots();
        // The Tab order can be followed into a next line only if there is one, so a second line of
        // the first one's type is added when the view starts with fewer than two.
        if (lines->rowCount() < 2)
            c->addMedicineSlot(lines->slotAt(0)->typeId());
        QVERIFY(d().waitFor([&] { return lineField(1, QStringLiteral("Medicine_")) != nullptr; }));
        QVERIFY(typeInto(lineField(0, QStringLiteral("Medicine_")), QStringLiteral("arn")));
        QVERIFY(d().waitForItem(QStringLiteral("suggestion1")));
        d().key(Qt::Key_Down);
        d().key(Qt::Key_Return);
        QVERIFY(lineField(0, QStringLiteral("Medicine_"))->hasActiveFocus());
        d().key(Qt::Key_Tab);
        QVERIFY(lineField(0, QStringLiteral("Dosage_"))->hasActiveFocus());
        // Unlike type(), typeText() names no field: the keys go where the focus is. The values
        // checked at the end therefore prove that Tab reached the right fields.
        d().typeText(QStringLiteral("4 drops"));
        d().key(Qt::Key_Tab);
        QVERIFY(lineField(0, QStringLiteral("Posology_"))->hasActiveFocus());
        d().typeText(QStringLiteral("TDS"));
        d().key(Qt::Key_Tab);
        QVERIFY(lineField(1, QStringLiteral("Medicine_"))->hasActiveFocus());
        QCOMPARE(lines->slotAt(0)->medicine(), QStringLiteral("Arnica 30"));
        QCOMPARE(lines->slotAt(0)->dosage(), QStringLiteral("4 drops"));
        QCOMPARE(lines->slotAt(0)->posology(), QStringLiteral("TDS"));
    }

    // The lines under the first view of the smallest window, and the billing
    // fields under the visit's charge, come once the screen is drawn with its
    // data: in the turn the loading ends only the first six lines and the
    // charge are there. Then every line comes, in the keyboard's order, and
    // the billing form is whole.
    void linesUnderTheFirstViewComeAfterTheDataIsDrawn()
    {
        Json types = testsupport::readFixture(QStringLiteral("v2/medicine_type.json"));
        // Raises the number of lines above the six that are made at first; ten are expected in the
        // end. The changed list must be in the state before the screen opens.
        types[0]["displayCount"] = 9;
        f.state().setMedicineTypeList(medicineTypeFromMap(types));
        // Goes to the route directly, because openView() waits and settles, and the end of the
        // loading would be past before the signal below is connected.
        d().go(CabinPrescriptionController::route, ConsultFixture::fromWaiting());
        CabinPrescriptionController* c = f.cabin();
        QVERIFY(c && c->isLoading());
        // The starting values are the failing ones: if the signal did not come while connected,
        // the three checks below would not hold.
        int linesAtEnd = -1;
        bool chargeAtEnd = false;
        bool billingEndAtEnd = true;
        // The handler runs inside the signal, so it sees the items as they are in that very turn.
        // A check after waitFor() could come later, when further lines already exist.
        const auto ended = connect(c, &ConsultationBaseController::isLoadingChanged, this, [&] {
            if (c->isLoading())
                return;
            linesAtEnd = madeLines();
            chargeAtEnd = d().item(QStringLiteral("priceValue")) != nullptr;
            billingEndAtEnd = d().item(QStringLiteral("dayPrice")) != nullptr;
        });
        QVERIFY(d().waitFor([&] { return !c->isLoading(); }));
        // The handler writes to this function's local variables, so it must not outlive the part
        // of the test that reads them.
        disconnect(ended);
        QCOMPARE(linesAtEnd, 6);
        QVERIFY(chargeAtEnd);
        QVERIFY(!billingEndAtEnd);
        QVERIFY(d().waitFor([&] { return madeLines() == 10; }));
        QVERIFY(d().waitForItem(QStringLiteral("dayPrice")));
        QVERIFY(d().waitForItem(QStringLiteral("isReviewOnly")));
        QVERIFY(typeInto(lineField(5, QStringLiteral("Posology_")), QStringLiteral("TDS")));
        d().key(Qt::Key_Tab);
        QVERIFY(lineField(6, QStringLiteral("Medicine_"))->hasActiveFocus());
        d().typeText(QStringLiteral("Arnica 30"));
        QCOMPARE(c->medicineSlots()->slotAt(6)->medicine(), QStringLiteral("Arnica 30"));
    }

    // Escape closes "Update Patient Type" without a change.
    void patientTypeDialogClosesOnEscape()
    {
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        QVERIFY(d().click(QStringLiteral("patientTypeButton")));
        QVERIFY(d().waitForItem(QStringLiteral("patientTypeUpdate")));
        d().key(Qt::Key_Escape);
        QVERIFY(d().waitFor([&] { return !d().item(QStringLiteral("patientTypeUpdate")); }));
        QCOMPARE(f.bodies(QStringLiteral("customize/updatePatientType")).size(), 0);
    }

    void balanceChip_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        // Above or at zero the text is "Balance"; below zero it is "Advance Balance", with the
        // minus sign in front of the currency sign. An empty text marks the row in which the
        // window is too narrow for the chip to be shown.
        QTest::newRow("owed") << 450.0 << 1600 << QStringLiteral("Balance ₹450");
        QTest::newRow("advance") << -300.0 << 1600 << QStringLiteral("Advance Balance -₹300");
        QTest::newRow("zero") << 0.0 << 1600 << QStringLiteral("Balance ₹0");
        QTest::newRow("small window") << 450.0 << 500 << QString();
    }

    void balanceChip()
    {
        QFETCH(double, balance);
        QFETCH(int, width);
        QFETCH(QString, text);
        // Set before the view opens, as is the width below, so that the chip is first laid out
        // with both.
        f.balance["balance"] = balance;
        d().window()->resize(width, 900);
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        QQuickItem* chip = d().item(QStringLiteral("balanceText"));
        if (text.isEmpty())
            QVERIFY(!chip);
        else
            QCOMPARE(chip ? chip->property("text").toString() : QString(), text);
        d().window()->resize(1600, 1000);
    }

    // A medicine type's name and dosage from the service are cut before they
    // are laid out in its line's labels.
    void aLineCutsItsTypeTexts()
    {
        CabinPrescriptionController* c = openView();
        QVERIFY(c);
        // 1 << 20 gives 1,048,576 characters, far beyond what a label's line could show.
        const QString big(1 << 20, QLatin1Char('x'));
        MedicineType type;
        type.id = c->medicineSlots()->slotAt(0)->typeId();
        type.name = big;
        type.dosageDisplay = big;
        const int id = c->medicineSlots()->addMedicineSlot(type)->id();
        QVERIFY(d().waitForItem(QStringLiteral("medicineLine_") + QString::number(id)));
        QList<QQuickItem*> labels;
        labelsUnder(d().item(QStringLiteral("medicineLine_") + QString::number(id)), labels);
        // Counts the labels that show either of the long texts. Exactly two, the name and the
        // dosage, must be there; otherwise the size check below could pass simply because the
        // texts were not on screen.
        const qsizetype cut = std::count_if(labels.cbegin(), labels.cend(),
            [](QQuickItem* t) { return t->property("text").toString().startsWith(QStringLiteral("xxx")); });
        QCOMPARE(cut, qsizetype(2));
        for (QQuickItem* t : std::as_const(labels))
            QVERIFY2(t->property("text").toString().size() <= ShownText::line, t->metaObject()->className());
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstCabinView)
#include "tst_cabin_view.moc"
