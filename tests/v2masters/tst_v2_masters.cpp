// The v2 master screens on the real program: the list bodies they send, the
// bodies of their saves (new, edit, rights forms), what an invalid form
// shows, the staff password rules and the rights shown in force.
#include "V2Screens.h"

#include "lockedFiles/commonUtils.h"
#include "lockedFiles/formModel.h"
#include "modules/_master/appointmentPayment/AppointmentPaymentController.h"
#include "modules/_master/medicineTags/MedicineTagsController.h"
#include "modules/_master/staffManager/StaffManagerController.h"

using namespace v2screens;

namespace {

// Joined with the tail that the tests pass as `route`: "medicine-tags" becomes
// "/v2-dashboard/master-medicine-tags". The data tables hold the tail alone, so navigation and
// route checks have to add this prefix.
const QString base = QStringLiteral("/v2-dashboard/master-");

// `pages` defaults to null, which is replaced by an empty object below, so a served level has an
// object in both control fields even when no rights are given. A right missing from these objects
// is not the same as one set to false: rightsForms relies on the screen filling in the missing
// ones.
Json level(const char* id, const char* name, int status, Json activity = Json::object(), Json pages = nullptr)
{
    return Json{{"_id", id}, {"accessName", name}, {"status", status},
        {"pageControls", pages.is_null() ? Json::object() : std::move(pages)}, {"activityControls", std::move(activity)}};
}

// The records each list answers with, by model.
Json docsOf(const QString& model)
{
    // open() waits until both tabs of a screen hold at least one record, so each model behind a
    // tab needs a non-empty answer here. Removing a branch makes the tests of that screen fail at
    // open(), before their own checks.
    if (model == QLatin1String("AppointmentType"))
        return Json::array({Json{{"_id", "at1"}, {"name", "New Patient"}, {"appointmentFormat", "WITH_MEDICINE"},
            {"minBeforeHours", 0}, {"maxBeforeHours", 72}, {"isForBookedByStaff", true}, {"bookedByStaffFee", 100.0},
            {"isAdjustBookedByStaffFeeInTotal", false}, {"isForBookedByPatient", false}, {"bookedByPatientFee", 0},
            {"isAdjustBookedByPatientFeeInTotal", false}, {"isForAcute", true}, {"isForBasicChronic", false},
            {"isForAdvanceChronic", true}, {"isForNri", false}, {"isForGeneral", true}, {"isForTemporary", false},
            {"remarks", "First visit"}, {"status", 1}}});
    // Payment methods and patient tags share this model, and only the model name reaches this
    // function. The one "UPI" record therefore answers both lists, whatever valueType the request
    // asks for.
    if (model == QLatin1String("SingleValue"))
        return Json::array({Json{{"_id", "sv1"}, {"valueType", "PAYMENT_METHOD"}, {"valueName", "UPI"}, {"remarks", ""}, {"status", 1}}});
    // editFromRow depends on these values: "Drops" and 2 give the row text "Drops [2 Options]",
    // and the count is read again in the form.
    if (model == QLatin1String("MedicineType"))
        return Json::array({Json{{"_id", "mt1"}, {"name", "Dilution"}, {"dosageDisplay", "Drops"}, {"displayCount", 2}, {"status", 1}}});
    // The three levels cover separate cases: lv-admin, with status 2, must open no form; lv-doc
    // grants allow_prescription; lv-rec stores one refused activity and one refused page, which
    // rightsForms expects to find again in the saved bodies.
    if (model == QLatin1String("BizAccessLevel"))
        return Json::array({level("lv-admin", "Administrator", 2),
            level("lv-doc", "Doctor", 1, Json{{"allow_prescription", true}}),
            level("lv-rec", "Reception", 1, Json{{"edit_data", false}}, Json{{"allPayments", false}})});
    if (model == QLatin1String("BizStaff")) {
        // The first of three staff rows comes from the fixture. staffPasswords waits for a count
        // of 3 and then edits rows by id, so adding or removing a record here means changing those
        // waits as well. st2 has a prescriber's level and st3 does not, which decides whether the
        // limit fields appear in the form.
        Json me = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizStaff.json")).at("data");
        return Json::array({me,
            Json{{"_id", "st2"}, {"staffName", "Dr. Arjun Rao"}, {"staffContact", "9812345670"}, {"profileImage", ""},
                {"accessLevel", level("lv-doc", "Doctor", 1, Json{{"allow_prescription", true}})}, {"newCaseLimit", 8},
                {"followUpLimit", 30}, {"minutesPerSlot", 10}, {"isDirectCheckIn", true}, {"status", 1}},
            Json{{"_id", "st3"}, {"staffName", "Pooja Nair"}, {"staffContact", "9898989898"}, {"profileImage", "p3.png"},
                {"accessLevel", level("lv-rec", "Reception", 1)}, {"newCaseLimit", 0}, {"followUpLimit", 0},
                {"minutesPerSlot", 0}, {"isDirectCheckIn", false}, {"status", 1}}});
    }
    // Any other model gets an empty page, not an error, so lists outside these screens load
    // without a failure.
    return Json::array();
}

} // namespace

// Drives the three master screens through one Session. A test opens a screen with open(), brings
// up the form through the controller or a click, fills the FormModel and then compares the request
// body that arrived. Lists are answered from docsOf() and saves get a fixed success message, so a
// save never changes the served records. Expectations therefore rest on the bodies sent and not on
// what a reloaded list shows.
class TstV2Masters : public QObject {
    Q_OBJECT
    Session s;

    // Asks the locator anew on each call and may give null, which the callers check. After a
    // return from the form page the tests fetch the controller again through this instead of
    // trusting the pointer they held before.
    template <class C>
    C* screen() { return s.d->host().locator().find<C>(); }

    void serve()
    {
        // Lists are answered by a handler because the reply depends on the request body: the tabs
        // post to the same path and differ in "useModel". Returning nullopt means this handler
        // gives no answer for that path.
        s.service->setHandler([](const StandInService::Request& r) -> std::optional<Answer> {
            if (!r.path.endsWith(QLatin1String("general/getAll")))
                return std::nullopt;
            const Json body = r.json();
            // A body without "useModel" yields an empty name, for which docsOf() returns no
            // records.
            const QString model = json::toQString(body.value("useModel", std::string()));
            // "hasNextPage" is false, so page 1 is the whole list. The filter, search and limit of
            // the request are not applied to the records; tests of those must look at the request.
            return Answer::json(Json{{"message", "ok"}, {"data", {{"docs", docsOf(model)}, {"hasNextPage", false}}}});
        });
        // saves() looks for these two messages among the toasts, so the texts here and there must
        // stay equal.
        s.script(QStringLiteral("general/insertOne"), Answer::json(Json{{"message", "Saved successfully"}}));
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Updated successfully"}}), "PUT");
    }

    // The frame, then the screen at `route` with both lists in.
    template <class C>
    C* open(const QString& route, const QVariantMap& arguments = {})
    {
        // The frame comes first: its app bar must exist before the route of the inner screen is
        // entered. A null result from here means that the frame, the route or the lists did not
        // arrive in time.
        s.d->open(QStringLiteral("/v2-dashboard"));
        if (!s.d->waitForItem(QStringLiteral("customAppBar")))
            return nullptr;
        s.d->go(base + route, arguments);
        if (!s.reach(base + route))
            return nullptr;
        C* c = nullptr;
        // The result of this wait is not used; the counts are tested again below, so a timeout
        // ends in nullptr. The lambda looks up the controller on each poll, since it may not be
        // registered yet when the route is reached.
        s.d->waitFor([&] {
            c = screen<C>();
            return c && c->tab1Data()->count() > 0 && c->tab2Data()->count() > 0;
        }, 10000);
        // Tells the reader of a failed run which list is missing and whether it was still loading
        // or had failed, which the caller's bare QVERIFY(c) could not show.
        if (c && (c->tab1Data()->count() == 0 || c->tab2Data()->count() == 0))
            qWarning() << "lists not in:" << c->tab1Data()->count() << c->tab2Data()->count() << c->isLoading(0) << c->isLoading(1) << c->hasFailed(0) << c->hasFailed(1) << s.toasts;
        return c && c->tab1Data()->count() > 0 && c->tab2Data()->count() > 0 ? c : nullptr;
    }

    // Both tabs post to the same path, so the bodies are filtered by model. Their order is kept,
    // which makes last() the newest request for that model.
    QList<Json> listBodies(const char* model) const
    {
        QList<Json> out;
        for (const Json& b : s.bodies(QStringLiteral("general/getAll")))
            if (b.value("useModel", std::string()) == model)
                out.append(b);
        return out;
    }

    // The lookup uses the form key held at the moment of the call. Call it once the form page is
    // reached, and again for each form opened later; staffPasswords renews its pointer in this way
    // after every new form.
    FormModel* openForm() { return FormModel::byKey(gs().formKey()); }

    // Presses the form page's save and waits for the request or its absence.
    bool save(const QString& path, int expected)
    {
        if (!s.d->click(QStringLiteral("formSaveButton")))
            return false;
        // `expected` counts the requests on this path since the test began, not since the click. A
        // second save on the same path must pass 2: with 1 the condition would already be true and
        // the wait would end before the new request arrived.
        return s.d->waitFor([&] { return s.service->requests(api + path).size() >= expected; }, 5000);
    }

    // last() needs a non-empty list, so call this after save() has returned true for the same
    // path.
    Json lastSave(const QString& path) const { return s.bodies(path).last(); }

private slots:
    // Qt Test runs this before each test function and before each row of a data table. Rows
    // therefore do not build on each other, and the counts given to save() start again from 1.
    void init()
    {
        QVERIFY(s.start());
        serve();
    }

    // Runs after each test and row, also after a failed one. A row whose own checks passed still
    // fails here if stop() returns a warning.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // The list bodies of each tab, with a search text holding regular-
    // expression characters where the tab has a search bar.
    void listBodies_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");
        // The raw text holds a dot and an opening parenthesis, both special in a regular
        // expression. Sent without escaping, the dot would match any character and the parenthesis
        // would leave the pattern incomplete.
        const QString rx = QString::fromLatin1("a.b(");
        // A whole object with two field names to fill in. The rows need just its array, so they
        // cut the 7 characters of {"$or": with mid(7) and the closing brace with chopped(1). RX
        // stays in the text until listBodies() replaces it.
        const QString or2 = QString::fromUtf8(R"({"$or":[{"%1":{"$regex":"RX","$options":"i"}},{"%2":{"$regex":"RX","$options":"i"}}]})");
        QTest::newRow("appointment types") << "appointment-payment" << 0 << ""
            << R"({"useModel":"AppointmentType","useSort":"name","useMessage":"Appointment Type","useWhere":{"status":1},"useLimit":30,"usePage":1})";
        QTest::newRow("payment methods") << "appointment-payment" << 1 << ""
            << R"({"useModel":"SingleValue","useSort":"valueName","useMessage":"Payment Method","useWhere":{"status":1,"valueType":"PAYMENT_METHOD"},"useLimit":30,"usePage":1})";
        // Here "$or" follows "valueType", while in the patient tags row it comes first. The order
        // within "useWhere" is compared, so the two rows cannot be brought to one form.
        QTest::newRow("payment methods, search") << "appointment-payment" << 1 << rx
            << QString::fromUtf8(R"({"useModel":"SingleValue","useSort":"valueName","useMessage":"Payment Method","useWhere":{"status":1,"valueType":"PAYMENT_METHOD","$or":%1},"useLimit":30,"usePage":1})")
                   .arg(or2.arg("valueName", "remarks").mid(7).chopped(1));
        QTest::newRow("patient tags, search") << "medicine-tags" << 0 << rx
            << QString::fromUtf8(R"({"useModel":"SingleValue","useSort":"valueName","useMessage":"Patient Tags","useWhere":{"$or":%1,"status":1,"valueType":"PATIENT_TAGS"},"useLimit":30,"usePage":1})")
                   .arg(or2.arg("valueName", "remarks").mid(7).chopped(1));
        QTest::newRow("medicine types, search") << "medicine-tags" << 1 << rx
            << QString::fromUtf8(R"({"useModel":"MedicineType","useSort":"name","useMessage":"Medicine Type","useWhere":{"$or":%1,"status":1},"useLimit":30,"usePage":1})")
                   .arg(or2.arg("name", "dosageDisplay").mid(7).chopped(1));
        QTest::newRow("staff, search") << "staff-manager" << 0 << rx
            << QString::fromUtf8(R"({"useModel":"BizStaff","useSort":"staffName","useMessage":"Staff Info","useWhere":{"$or":%1,"status":1},"useLimit":1000,"usePage":1})")
                   .arg(or2.arg("staffName", "staffContact").mid(7).chopped(1));
        // The filter is "not 0" instead of 1, as a level can have status 2, like the administrator
        // level served above, and must still be listed.
        QTest::newRow("access levels") << "staff-manager" << 1 << ""
            << R"({"useModel":"BizAccessLevel","useSort":"accessName","useMessage":"Access Level","useWhere":{"status":{"$ne":0}},"useLimit":1000,"usePage":1})";
        // A level is searched by its name alone, so the pattern sits directly under "accessName"
        // without an "$or". The key comes before "status", and that order is checked.
        QTest::newRow("access levels, search") << "staff-manager" << 1 << rx
            << R"({"useModel":"BizAccessLevel","useSort":"accessName","useMessage":"Access Level","useWhere":{"accessName":{"$regex":"RX","$options":"i"},"status":{"$ne":0}},"useLimit":1000,"usePage":1})";
    }

    void listBodies()
    {
        QFETCH(QString, route);
        QFETCH(int, tab);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        // The controller type is a template argument and must be known at compile time, so the
        // route text picks one of three calls. The casts give the branches the common base type
        // that the conditional operator needs.
        TabbedListController* c = route == QLatin1String("appointment-payment") ? static_cast<TabbedListController*>(open<AppointmentPaymentController>(route))
            : route == QLatin1String("medicine-tags") ? static_cast<TabbedListController*>(open<MedicineTagsController>(route))
                                                      : static_cast<TabbedListController*>(open<StaffManagerController>(route));
        QVERIFY(c);
        c->setSelectedTab(tab);
        // Lets requests started by opening the screen and changing the tab go out before they are
        // counted. One arriving after the count would end the wait below too early, and last()
        // could then be the wrong body.
        s.d->settle();
        const int before = s.bodies(QStringLiteral("general/getAll")).size();
        if (!search.isEmpty())
            c->setSearchText(tab, search);
        c->resetThenFetchNewData(tab);
        QVERIFY(s.d->waitFor([&] { return s.bodies(QStringLiteral("general/getAll")).size() > before; }));
        // RX: the search text as sent, its dot and parenthesis escaped
        expected.replace(QStringLiteral("RX"), QString::fromLatin1("a\\\\.b\\\\("));
        // "useWhere" in its order; the body's keys in any order.
        const Json sent = s.bodies(QStringLiteral("general/getAll")).last();
        // Parsing removes one level of escaping: the doubled backslashes put in for RX become
        // single ones, so the expected pattern is a\.b\( and matches the typed text literally.
        const Json want = Json::parse(expected.toStdString());
        QCOMPARE(QString::fromStdString(sent.at("useWhere").dump()), QString::fromStdString(want.at("useWhere").dump()));
        // nlohmann::json sorts its keys, so parsing both dumps into it removes the differences in
        // order that the comparison of "useWhere" above keeps.
        QCOMPARE(nlohmann::json::parse(sent.dump()), nlohmann::json::parse(want.dump()));
    }

    // New and edited records of the simple forms: path, method and body.
    void saves_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("tab");
        // An empty id means a new record. It decides the form mode, the path, the HTTP method, the
        // expected toast and whether "useUpdateWhere" is in the body.
        QTest::addColumn<QString>("editId");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("useData");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("new payment method") << "appointment-payment" << 1 << "" << QVariantMap{{"valueName", "Card"}}
            << R"({"valueType":"PAYMENT_METHOD","valueName":"Card","remarks":""})" << true;
        // One field is changed, yet the body holds all three: "UPI" comes from the served record.
        // An edit sends the form's fields as a whole, not the difference.
        QTest::newRow("edited payment method") << "appointment-payment" << 1 << "sv1" << QVariantMap{{"remarks", "GPay"}}
            << R"({"valueType":"PAYMENT_METHOD","valueName":"UPI","remarks":"GPay"})" << true;
        // The number fields of this form go out as text. The served 0 hours become "0", the fee
        // 100.0 becomes "100.0" and the fee 0 becomes "0.0", while the switches stay booleans.
        QTest::newRow("edited appointment type") << "appointment-payment" << 0 << "at1" << QVariantMap{{"maxBeforeHours", "48"}}
            << R"({"name":"New Patient","appointmentFormat":"WITH_MEDICINE","minBeforeHours":"0","maxBeforeHours":"48","isForBookedByStaff":true,"bookedByStaffFee":"100.0","isAdjustBookedByStaffFeeInTotal":false,"isForBookedByPatient":false,"bookedByPatientFee":"0.0","isAdjustBookedByPatientFeeInTotal":false,"isForAcute":true,"isForBasicChronic":false,"isForAdvanceChronic":true,"isForNri":false,"isForGeneral":true,"isForTemporary":false,"remarks":"First visit"})"
            << true;
        QTest::newRow("new patient tag") << "medicine-tags" << 0 << "" << QVariantMap{{"valueName", "Diabetic"}}
            << R"({"valueType":"PATIENT_TAGS","valueName":"Diabetic","remarks":""})" << true;
        // A count of 0 is a valid value: it must pass the form's validation and be sent as the
        // number 0, not be taken for an empty field.
        QTest::newRow("new medicine type, count 0") << "medicine-tags" << 1 << ""
            << QVariantMap{{"name", "Globules"}, {"dosageDisplay", "Pills"}, {"displayCount", 0}}
            << R"({"name":"Globules","dosageDisplay":"Pills","displayCount":0})" << true;
        // A rename carries the name alone, so the rights stored with the level are not part of the
        // request.
        QTest::newRow("renamed level") << "staff-manager" << 1 << "lv-rec" << QVariantMap{{"accessName", "Front Desk"}}
            << R"({"accessName":"Front Desk"})" << false;
        // A new level starts with rights to add, edit and delete data, and the other five are off.
        // They are placed before "accessName", and the comparison in saves() depends on that
        // order.
        QTest::newRow("new level: eight default rights") << "staff-manager" << 1 << "" << QVariantMap{{"accessName", "Pharmacist"}}
            << R"({"activityControls":{"add_data":true,"edit_data":true,"delete_data":true,"edit_file_number":false,"allow_patient_deletion":false,"allow_prescription":false,"allow_prescription_edit":false,"allow_prescription_edit_on_payment":false},"accessName":"Pharmacist"})"
            << false;
    }

    void saves()
    {
        QFETCH(QString, route);
        QFETCH(int, tab);
        QFETCH(QString, editId);
        QFETCH(QVariantMap, values);
        QFETCH(QString, useData);
        QFETCH(bool, reloads);
        TabbedListController* c = route == QLatin1String("appointment-payment") ? static_cast<TabbedListController*>(open<AppointmentPaymentController>(route))
            : route == QLatin1String("medicine-tags") ? static_cast<TabbedListController*>(open<MedicineTagsController>(route))
                                                      : static_cast<TabbedListController*>(open<StaffManagerController>(route));
        QVERIFY(c);
        // Taken before the form opens. The save body is this list request with "useData" added
        // and, for an edit, "useUpdateWhere" after it, so the expected body is built from it in
        // the same order.
        const Json listTemplate = c->fetchTab(tab);
        c->prepareInputForm(editId.isEmpty() ? "NEW" : "EDIT", tab, editId);
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QVERIFY(s.d->waitForItem(QStringLiteral("formSaveButton")));
        // Among the edit rows of the table, the payment method alone must show the delete button:
        // appointment types and the staff screen's forms are excluded, and a new record has
        // nothing to delete.
        QCOMPARE(s.visible(QStringLiteral("formDeleteButton")), !editId.isEmpty() && route != QLatin1String("staff-manager") && !(route == QLatin1String("appointment-payment") && tab == 0));
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY(openForm()->setValue(it.key(), it.value()));
        // Counted before the save, because opening the screen may already have loaded the records.
        // What matters below is whether the number grows afterwards.
        const int recordLoads = s.bodies(QStringLiteral("customize/initialRecords")).size();
        const QString path = editId.isEmpty() ? QStringLiteral("general/insertOne") : QStringLiteral("general/updateOne");
        QVERIFY(save(path, 1));
        const auto request = s.service->requests(api + path).last();
        QCOMPARE(request.method, editId.isEmpty() ? QByteArray("POST") : QByteArray("PUT"));
        Json expected = listTemplate;
        expected["useData"] = Json::parse(useData.toStdString());
        if (!editId.isEmpty())
            expected["useUpdateWhere"] = editId.toStdString();
        // Compares the text of the whole body, so an extra key, a changed type or a different key
        // order fails the row.
        QCOMPARE(QString::fromStdString(request.json().dump()), QString::fromStdString(expected.dump()));
        QVERIFY(s.reach(base + route));
        // The save must lead back to the tab it was started from and not to the first one.
        QCOMPARE(s.d->router().arguments().value("tab").toInt(), tab);
        QTRY_VERIFY(s.toasts.contains(editId.isEmpty() ? "Saved successfully" : "Updated successfully"));
        // The clinic's records are loaded again after the save, or not at all.
        if (reloads) {
            QVERIFY(s.d->waitFor([&] { return s.bodies(QStringLiteral("customize/initialRecords")).size() > recordLoads; }));
        } else {
            // That something did not happen can be checked only after waiting: pending work and
            // open answers are finished first, otherwise a late reload would go unnoticed.
            s.d->settle();
            QVERIFY(s.d->waitForAnswers());
            QCOMPARE(s.bodies(QStringLiteral("customize/initialRecords")).size(), recordLoads);
        }
    }

    // Saving at once shows the validator texts and sends nothing.
    void emptyRequiredFields_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QVariantMap>("errors");
        const QString empty = QStringLiteral("This field cannot be empty.");
        const QString numeric = QStringLiteral("Value must be numeric.");
        // An empty text in this map means that the field must show no error. appointmentFormat is
        // such a case, as a new form already has "WITH_MEDICINE" chosen.
        QTest::newRow("appointment type") << "appointment-payment" << 0
            << QVariantMap{{"name", empty}, {"appointmentFormat", ""}, {"minBeforeHours", numeric},
                   {"maxBeforeHours", numeric}, {"bookedByStaffFee", numeric}, {"bookedByPatientFee", numeric}};
        QTest::newRow("payment method") << "appointment-payment" << 1 << QVariantMap{{"valueName", empty}};
        QTest::newRow("patient tag") << "medicine-tags" << 0 << QVariantMap{{"valueName", empty}};
        QTest::newRow("medicine type") << "medicine-tags" << 1 << QVariantMap{{"name", empty}, {"displayCount", ""}};
        // staffContact reports "must be numeric" even when it is empty, unlike the other three
        // fields, which report that they are empty.
        QTest::newRow("staff") << "staff-manager" << 0
            << QVariantMap{{"accessLevel", empty}, {"staffName", empty}, {"staffContact", numeric}, {"staffPassword", empty}};
        QTest::newRow("access level") << "staff-manager" << 1 << QVariantMap{{"accessName", empty}};
    }

    void emptyRequiredFields()
    {
        QFETCH(QString, route);
        QFETCH(int, tab);
        QFETCH(QVariantMap, errors);
        TabbedListController* c = route == QLatin1String("appointment-payment") ? static_cast<TabbedListController*>(open<AppointmentPaymentController>(route))
            : route == QLatin1String("medicine-tags") ? static_cast<TabbedListController*>(open<MedicineTagsController>(route))
                                                      : static_cast<TabbedListController*>(open<StaffManagerController>(route));
        QVERIFY(c);
        // The add button opens the form of the selected tab, so the tab has to be set before the
        // click.
        c->setSelectedTab(tab);
        QVERIFY(s.d->click(QStringLiteral("addNewButton")));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QVERIFY(s.d->waitForItem(QStringLiteral("formSaveButton")));
        // Clicked directly and not through save(), which waits for a request that must not come
        // here.
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        s.d->settle();
        for (auto it = errors.begin(); it != errors.end(); ++it)
            QCOMPARE(openForm()->error(it.key()), it.value().toString());
        // Leaves a short time for a request sent by mistake to arrive. The saving flag is checked
        // as well, since a refused form must not leave it raised.
        QTest::qWait(100);
        QVERIFY(s.service->requests(api + "general/insertOne").isEmpty());
        QVERIFY(!gs().isSaving());
    }

    void newAppointmentTypeDefaults()
    {
        auto* c = open<AppointmentPaymentController>(QStringLiteral("appointment-payment"));
        QVERIFY(c);
        c->prepareInputForm("NEW", 0);
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        FormModel* f = openForm();
        QCOMPARE(f->value("appointmentFormat").toString(), QStringLiteral("WITH_MEDICINE"));
        // The loops pass the field name as the QVERIFY2 message, so a failure names the field
        // concerned.
        for (const char* n : {"isForAcute", "isForBasicChronic", "isForAdvanceChronic", "isForNri", "isForGeneral", "isForTemporary"})
            QVERIFY2(f->value(n).toBool(), n);
        for (const char* n : {"isForBookedByStaff", "isForBookedByPatient"})
            QVERIFY2(!f->value(n).toBool(), n);
        // Hours and fees start empty and not at 0, so the user has to enter them;
        // emptyRequiredFields expects the numeric error for the same four fields.
        for (const char* n : {"minBeforeHours", "maxBeforeHours", "bookedByStaffFee", "bookedByPatientFee"})
            QVERIFY2(f->value(n).toString().isEmpty(), n);
    }

    // A refused right opens nothing and leaves the reference at "0".
    void refusedRight()
    {
        // The tab argument is given as text here and as a number in editFromRow; both forms must
        // select tab 1.
        auto* c = open<AppointmentPaymentController>(QStringLiteral("appointment-payment"), {{"tab", "1"}});
        QVERIFY(c);
        QCOMPARE(c->selectedTab(), 1);
        // A changed copy of the signed-in member is set back as a whole. Its activityControls are
        // replaced, not merged, so "add_data": false is the one right they hold.
        BizStaff me = *gs().currentStaff();
        me.accessLevel.activityControls = Json{{"add_data", false}};
        gs().setCurrentStaff(me);
        QVERIFY(s.d->click(QStringLiteral("addNewButton")));
        s.d->settle();
        QCOMPARE(s.route(), base + "appointment-payment");
        QCOMPARE(c->formEditReference(), QStringLiteral("0"));
        QVERIFY(s.toasts.contains("Limited Access!"));
    }

    void staffFilterByLevel()
    {
        // Set before the screen opens, so that the staff request made on opening already carries
        // the level.
        gs().setStaffAccessLevelFilter(QStringLiteral("lv-doc"));
        auto* c = open<StaffManagerController>(QStringLiteral("staff-manager"));
        QVERIFY(c);
        QTRY_COMPARE(c->tab1Title(), QStringLiteral("Staff Info @ Doctor"));
        QCOMPARE(listBodies("BizStaff").last().at("useWhere").dump(), std::string(R"({"accessLevel":"lv-doc","status":1})"));
        // An empty id means no level filter. The title changes at once and is compared directly,
        // while the new request needs time and is polled for.
        c->chooseLevelFilter(QString());
        QCOMPARE(c->tab1Title(), QStringLiteral("Staff Info @ All"));
        QTRY_COMPARE(listBodies("BizStaff").last().at("useWhere").dump(), std::string(R"({"status":1})"));
    }


    // The staff form's password: required for a new member; for an edit only
    // after "Change Password", and never sent while that is off.
    void staffPasswords()
    {
        auto* c = open<StaffManagerController>(QStringLiteral("staff-manager"));
        QVERIFY(c);
        c->prepareInputForm("NEW", 0);
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        FormModel* f = openForm();
        // The limits depend on the chosen level, and a new form has none yet. The password switch
        // and the removal of logins make sense for an existing member only.
        QVERIFY(!f->has("enablePassword") && !f->has("removeLogin") && !f->has("newCaseLimit"));
        QVERIFY(!s.visible(QStringLiteral("formDeleteButton")));
        f->setValue("accessLevel", "lv-rec");
        f->setValue("staffName", "Kavita Joshi");
        f->setValue("staffContact", "9876012345");
        // Five characters, one below the minimum. The "abc123" set later has exactly six, so the
        // two values test both sides of the limit.
        f->setValue("staffPassword", "abc12");
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        s.d->settle();
        QCOMPARE(f->error("staffPassword"), QStringLiteral("Value must have a length greater than or equal to 6"));
        f->setValue("staffPassword", "abc123");
        QVERIFY(save(QStringLiteral("general/insertOne"), 1));
        Json body = lastSave(QStringLiteral("general/insertOne"));
        QCOMPARE(body.at("useData").dump(), std::string(R"({"profileImage":"","accessLevel":"lv-rec","staffName":"Kavita Joshi","staffContact":"9876012345","staffPassword":"abc123"})"));
        // Names the field of "useData" that holds the password. The key is also sent with the edit
        // of st3 below, where no password field is present.
        QCOMPARE(body.at("useForPassword"), Json("staffPassword"));
        QVERIFY(s.reach(base + "staff-manager"));

        // Another member, password untouched, logins removed.
        QTRY_VERIFY((c = screen<StaffManagerController>()) && c->tab1Data()->count() == 3 && c->tab2Data()->count() == 3);
        c->prepareInputForm("EDIT", 0, "st3");
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        f = openForm();
        // In an edit the password field is missing from the model until "enablePassword" is
        // ticked, so an untouched password cannot reach the body as an empty text.
        QVERIFY(f->has("enablePassword") && !f->has("staffPassword") && f->has("removeLogin"));
        QVERIFY(!f->has("newCaseLimit")); // not a prescriber's level
        QVERIFY(s.visible(QStringLiteral("formDeleteButton")));
        f->setValue("removeLogin", true);
        QVERIFY(save(QStringLiteral("general/updateOne"), 1));
        body = lastSave(QStringLiteral("general/updateOne"));
        // Ticking removeLogin adds an empty "loginToken" list at the end of the data. There is no
        // "staffPassword" key, and "enablePassword" is sent as false.
        QCOMPARE(body.at("useData").dump(), std::string(R"({"profileImage":"p3.png","accessLevel":"lv-rec","staffName":"Pooja Nair","staffContact":"9898989898","enablePassword":false,"removeLogin":true,"loginToken":[]})"));
        QCOMPARE(body.at("useForPassword"), Json("staffPassword"));
        QCOMPARE(body.at("useUpdateWhere"), Json("st3"));
        QVERIFY(s.reach(base + "staff-manager"));

        // A prescriber: "Change Password" brings the field, unticking hides it again.
        QTRY_VERIFY((c = screen<StaffManagerController>()) && c->tab1Data()->count() == 3 && c->tab2Data()->count() == 3);
        c->prepareInputForm("EDIT", 0, "st2");
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        f = openForm();
        // st2 has allow_prescription in its level, so the limit fields are present and hold the
        // served values, here 8 as text.
        QCOMPARE(f->value("newCaseLimit").toString(), QStringLiteral("8"));
        QVERIFY(f->has("isDirectCheckIn"));
        QVERIFY(s.d->click(QStringLiteral("enablePassword")));
        QTRY_VERIFY(f->has("staffPassword"));
        QVERIFY(s.d->waitForItem(QStringLiteral("staffPassword")));
        f->setValue("staffPassword", "newpass9");
        // The edit of st3 was the first request on this path, so this one is the second.
        QVERIFY(save(QStringLiteral("general/updateOne"), 2));
        body = lastSave(QStringLiteral("general/updateOne"));
        QCOMPARE(body.at("useData").at("staffPassword"), Json("newpass9"));
        // The logins were left alone in this edit, so the key that empties them must be absent:
        // changing a password does not by itself sign the member out through this body.
        QVERIFY(!body.at("useData").contains("loginToken"));

        // The signed-in member's own record: no "Remove All Logins".
        QVERIFY(s.reach(base + "staff-manager"));
        QTRY_VERIFY((c = screen<StaffManagerController>()) && c->tab1Data()->count() == 3);
        c->prepareInputForm("EDIT", 0, "65e0aa11bb22cc33dd44ef10");
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QVERIFY(!openForm()->has("removeLogin"));
    }


    // The rights forms show the rights in force: an untouched save keeps
    // every granted right, the administrator level offers no form.
    void rightsForms()
    {
        auto* c = open<StaffManagerController>(QStringLiteral("staff-manager"));
        QVERIFY(c);
        // Opens the form for activity rights; "PAGE_EDIT_CONTROLS" further down opens the one for
        // page rights. Both save through the same path but fill a different key of "useData".
        c->initControlsForm("lv-rec", "EDIT_CONTROLS");
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QCOMPARE(s.d->item(QStringLiteral("formPageTitle"))->property("text").toString(),
            QStringLiteral("Edit Activity Access Controls [Reception]"));
        QVERIFY(save(QStringLiteral("general/updateOne"), 1));
        Json body = lastSave(QStringLiteral("general/updateOne"));
        // The served level stores just "edit_data": false; the other nine values are defaults
        // filled in by the form. add_data, delete_data and allow_repeat_medicine default to true,
        // the rest to false. If the form showed missing rights as off, an untouched save would
        // take granted rights away.
        QCOMPARE(body.at("useData").dump(), std::string(R"({"activityControls":{"add_data":true,"edit_data":false,"delete_data":true,"edit_file_number":false,"allow_patient_deletion":false,"allow_prescription":false,"allow_prescription_edit":false,"allow_prescription_edit_on_payment":false,"allow_repeat_medicine":true,"allow_edit_medicine_on_repeat":false}})"));
        QCOMPARE(body.at("skipMiddleWare"), Json(true));
        QCOMPARE(body.at("useUpdateWhere"), Json("lv-rec"));

        QVERIFY(s.reach(base + "staff-manager"));
        QTRY_VERIFY((c = screen<StaffManagerController>()) && c->tab2Data()->count() == 3);
        c->initControlsForm("lv-rec", "PAGE_EDIT_CONTROLS");
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QVERIFY(save(QStringLiteral("general/updateOne"), 2));
        body = lastSave(QStringLiteral("general/updateOne"));
        const Json pages = body.at("useData").at("pageControls");
        QCOMPARE(pages.size(), size_t(20));
        // The level stores one page, allPayments, as false. The other 19 are missing from the
        // record and must be saved as true, so a missing page right counts as granted.
        for (auto it = pages.begin(); it != pages.end(); ++it)
            QCOMPARE(it.value(), Json(it.key() != "allPayments"));
        QCOMPARE(body.at("skipMiddleWare"), Json(true));

        // The administrator level: no rename, no rights forms.
        QVERIFY(s.reach(base + "staff-manager"));
        QTRY_VERIFY((c = screen<StaffManagerController>()) && c->tab2Data()->count() == 3);
        // Both calls are made in a row from the list. If either one opened a form, the route
        // compared after settling would no longer be the staff screen.
        c->initControlsForm("lv-admin", "EDIT_CONTROLS");
        c->prepareInputForm("EDIT", 1, "lv-admin");
        s.d->settle();
        QCOMPARE(s.route(), base + "staff-manager");
    }


    // A rights form left without saving does not turn a later rename into a
    // rights save; the flags decide which of the four bodies goes out.
    void levelSaveOrder()
    {
        auto* c = open<StaffManagerController>(QStringLiteral("staff-manager"));
        QVERIFY(c);
        c->initControlsForm("lv-doc", "PAGE_EDIT_CONTROLS");
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QVERIFY(c->pageFormOpen());
        // Leaves the form without a save. The page flag was raised just before, and the steps that
        // follow test that it does not affect a later save.
        QVERIFY(s.d->click(QStringLiteral("formBackButton")));
        QVERIFY(s.reach(base + "staff-manager"));
        QTRY_VERIFY((c = screen<StaffManagerController>()) && c->tab2Data()->count() == 3);
        c->initControlsForm("lv-doc", "PAGE_EDIT_CONTROLS");
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QVERIFY(s.d->click(QStringLiteral("formBackButton")));
        QVERIFY(s.reach(base + "staff-manager"));
        // the same controller instance opens the rename after a rights form
        c = screen<StaffManagerController>();
        QTRY_VERIFY(c && c->tab2Data()->count() == 3);
        // This time the activity form stays open and the rename is prepared directly on top of it,
        // so no step back through the list could lower the flag first.
        c->initControlsForm("lv-doc", "EDIT_CONTROLS");
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QVERIFY(c->activityFormOpen());
        c->prepareInputForm("EDIT", 1, "lv-doc");
        // Both flags must be down before the save: a flag still raised would send rights under
        // "useData" in place of the new name.
        QVERIFY(!c->activityFormOpen() && !c->pageFormOpen());
        openForm()->setValue("accessName", "Consultant");
        QVERIFY(save(QStringLiteral("general/updateOne"), 1));
        const Json body = lastSave(QStringLiteral("general/updateOne"));
        QCOMPARE(body.at("useData").dump(), std::string(R"({"accessName":"Consultant"})"));
        // The rights saves carry "skipMiddleWare", a rename must not. Its absence shows that the
        // plain body was chosen.
        QVERIFY(!body.contains("skipMiddleWare"));
    }


    // A person's walk: a medicine type edited from its row's edit button.
    void editFromRow()
    {
        auto* c = open<MedicineTagsController>(QStringLiteral("medicine-tags"), {{"tab", 1}});
        QVERIFY(c);
        QVERIFY(s.d->waitForItem(QStringLiteral("medicineTypeRow")));
        QVERIFY(s.d->item(QStringLiteral("medicineTypeRow"))->property("subtitle").toString() == QStringLiteral("Drops [2 Options]"));
        // Takes the last edit button, as more than one row may have a button of this name. The
        // count of 2 read from the form below confirms that the medicine type was opened, since
        // the tag record has no such field.
        QVERIFY(s.d->click(s.d->items(QStringLiteral("rowEditButton")).last()));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QCOMPARE(openForm()->value("displayCount").toInt(), 2);
        // The typed text is added to what the field already holds, hence the leading space:
        // "Drops" becomes "Drops Daily".
        QVERIFY(s.d->type(QStringLiteral("dosageDisplay"), QStringLiteral(" Daily")));
        QVERIFY(save(QStringLiteral("general/updateOne"), 1));
        QCOMPARE(lastSave(QStringLiteral("general/updateOne")).at("useData").dump(),
            std::string(R"({"name":"Dilution","dosageDisplay":"Drops Daily","displayCount":2})"));
        QVERIFY(s.reach(base + "medicine-tags"));
        QCOMPARE(s.d->router().arguments().value("tab").toInt(), 1);
    }
};

#include "TestMain.h"
// The test class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after the
// class definition; without it the program would not link.
QUELVO_TEST_MAIN(TstV2Masters)
#include "tst_v2_masters.moc"
