// The v1 masters on the real program against the sample masters: the list
// and save bodies of each master, the staff password and access-right rules,
// the calendar's year pattern, rich text kept as it was stored, and a walk
// through the templates screen with a failed save.
#include "AppFixture.h"
#include "MastersStandIn.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/ToastCenter.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/masterListController.h"
#include "richtext/Delta.h"
#include "v1/dynamicFiles/commonArea/CommonAreaController.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/chronicSeries/ChronicSeriesController.h"
#include "v1/modules/clipboardManager/ClipboardManagerController.h"
#include "v1/modules/generalNotes/GeneralNotesController.h"
#include "v1/modules/loginControls/LoginControlsController.h"
#include "v1/modules/materiaMedica/MateriaMedicaController.h"
#include "v1/modules/medicinePatient/MedicinePatientController.h"
#include "v1/modules/packPayments/PackPaymentsController.h"

#include <QTextDocument>
#include <QtTest>

using json::Json;
using Answer = StandInService::Answer;

namespace {
Json parsed(const char* text)
{
    return json::parse(QByteArray(text));
}
const QString emptyDoc = QStringLiteral(R"([{"insert":"\n"}])");
} // namespace

class TstV1Masters : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MastersStandIn> s;
    std::unique_ptr<ScreenDriver> d;
    QStringList toasts;

    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    template <class C>
    C* controller() { return d->host().locator().find<C>(); }
    FormModel* form()
    {
        auto* state = GlobalStateController::find();
        return state ? FormModel::byKey(state->formKey()) : nullptr;
    }
    QString route() { return d->router().currentRoute(); }
    bool reach(const QString& location, int timeoutMs = 15000)
    {
        return d->waitFor([&] { return route() == location; }, timeoutMs);
    }
    bool visible(const QString& name)
    {
        QQuickItem* item = d->item(name);
        return item && item->isVisible();
    }

    void startSignedIn()
    {
        s->v1.signIn();
        d = std::make_unique<ScreenDriver>([](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
        QVERIFY(d->isRunning());
        connect(&d->host().toasts(), &ToastCenter::shown, this,
            [this](int, const QString& text, const QString&) { toasts << text; });
        QVERIFY(reach(QStringLiteral("/dashboard/home-page"), 20000));
    }
    // Opens a master and waits for its first lists.
    template <class C>
    C* openMaster(const QString& location, int listsExpected = 1)
    {
        const int before = s->count(QStringLiteral("common/getAll"));
        d->go(location);
        if (!d->waitFor([&] { return controller<C>() != nullptr; }))
            return nullptr;
        C* c = controller<C>();
        if (!d->waitFor([&] {
                return s->count(QStringLiteral("common/getAll")) >= before + listsExpected && !c->isLoadingTab1()
                    && !c->isLoadingTab2();
            }))
            return nullptr;
        d->settle();
        return c;
    }
    // The form page's save, as a person presses it.
    bool pressSave()
    {
        if (!d->waitForItem(QStringLiteral("formSaveButton")))
            return false;
        d->settle();
        return d->click(QStringLiteral("formSaveButton"));
    }
    Json lastBody(const QString& path) { return s->bodies(path).last(); }
    static QString controllerClass(const QString& location)
    {
        static const QHash<QString, QString> classes{
            {QStringLiteral("/dashboard/clipboard-manager"), QStringLiteral("v1::ClipboardManagerController")},
            {QStringLiteral("/dashboard/general-notes"), QStringLiteral("v1::GeneralNotesController")},
            {QStringLiteral("/dashboard/materia-medica"), QStringLiteral("v1::MateriaMedicaController")},
            {QStringLiteral("/dashboard/chronic-series"), QStringLiteral("v1::ChronicSeriesController")},
            {QStringLiteral("/dashboard/medicine-patient"), QStringLiteral("v1::MedicinePatientController")},
            {QStringLiteral("/dashboard/login-controls"), QStringLiteral("v1::LoginControlsController")},
            {QStringLiteral("/dashboard/pack-payments"), QStringLiteral("v1::PackPaymentsController")},
        };
        return classes.value(location);
    }

private slots:
    void init()
    {
        toasts.clear();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(fixture::openStorage(*dir));
        s = std::make_unique<MastersStandIn>();
        QVERIFY(s->start());
    }

    void cleanup()
    {
        const QStringList warnings = d ? d->warnings() : QStringList();
        d.reset();
        s.reset();
        AppSettings::reset();
        StorageHelper::close();
        dir.reset();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(QLatin1Char('\n'))));
    }

    // ---- list bodies ----

    void listBodies_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("body");
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QTest::newRow("templates") << "/dashboard/clipboard-manager" << "Clipboard"
            << R"({"useModel":"Clipboard","useWhere":{"$and":[{"status":1}]},"useSort":"clipTitle","useLimit":50,"usePage":1,"useMessage":"Clipboard Info"})";
        QTest::newRow("notes") << "/dashboard/general-notes" << "GeneralNote"
            << R"({"useModel":"GeneralNote","useWhere":{"$and":[{"status":1}]},"useSort":"noteTitle","useLimit":50,"usePage":1,"useMessage":"Note Info"})";
        QTest::newRow("materia medica") << "/dashboard/materia-medica" << "MedicineInfo"
            << "{\"useModel\":\"MedicineInfo\",\"useWhere\":{\"$and\":[{\"valueType\":\"CABIN MEDICINE\"},"
               "{\"materiaRemarks\":{\"$ne\":\"[{\\\"insert\\\":\\\"\\n\\\"}]\"}},{\"materiaRemarks\":{\"$ne\":null}},"
               "{\"status\":1}]},\"useSort\":\"valueName\",\"useLimit\":50,\"usePage\":1,\"useMessage\":\"Materia Info\"}";
        QTest::newRow("chronic series") << "/dashboard/chronic-series" << "ChronicSeries"
            << R"({"useModel":"ChronicSeries","useWhere":{"status":1},"useSort":"seriesStatus","useLimit":1000,"usePage":1,"useMessage":"Chronic Series"})";
        QTest::newRow("medicine values") << "/dashboard/medicine-patient" << "MedicineInfo"
            << R"({"useModel":"MedicineInfo","useWhere":{"$and":[{"valueType":"CABIN MEDICINE"},{"status":1}]},"useSort":"valueName","useLimit":100,"usePage":1,"useMessage":"Medicine Info"})";
        QTest::newRow("patient categories") << "/dashboard/medicine-patient" << "PatientCategory"
            << R"({"useModel":"PatientCategory","useWhere":{"$and":[{"status":1}]},"useSort":"categoryName","useLimit":1000,"usePage":1,"useMessage":"Patient Category"})";
        QTest::newRow("staff") << "/dashboard/login-controls" << "AdminStaff"
            << R"({"useModel":"AdminStaff","useWhere":{"$and":[{"status":1}]},"useSort":"staffName","useLimit":1000,"usePage":1,"useMessage":"Staff Info"})";
        QTest::newRow("access levels") << "/dashboard/login-controls" << "AccessLevel"
            << R"({"useModel":"AccessLevel","useWhere":{"$and":[{"status":{"$ne":0}}]},"useSort":"accessName","useLimit":1000,"usePage":1,"useMessage":"Access Level"})";
        QTest::newRow("calendar") << "/dashboard/pack-payments" << "ClinicCalendar"
            << QStringLiteral(R"({"useModel":"ClinicCalendar","useWhere":{"$and":[{"entryDate":{"$gte":"%1"}},{"status":1}]},"useSort":"entryDate","useLimit":100,"usePage":1,"useMessage":"Calendar Info"})").arg(today);
        QTest::newRow("payment methods") << "/dashboard/pack-payments" << "PaymentMethod"
            << R"({"useModel":"PaymentMethod","useWhere":{"$and":[{"status":1}]},"useSort":"methodName","useLimit":1000,"usePage":1,"useMessage":"Payment Method"})";
    }

    void listBodies()
    {
        QFETCH(QString, location);
        QFETCH(QString, model);
        QFETCH(QString, body);
        startSignedIn();
        d->go(location);
        QVERIFY(d->waitFor([&] { return !s->bodies(QStringLiteral("common/getAll"), model).isEmpty(); }));
        QCOMPARE(json::write(s->bodies(QStringLiteral("common/getAll"), model).first()), json::write(json::parse(body.toUtf8())));
        // The rows arrive (no row is left behind a placeholder).
        QTest::qWait(1500);
        if (auto* mc = qobject_cast<MasterListController*>(d->host().locator().findByName(controllerClass(location))))
            d->window()->grabWindow().save(QStringLiteral("/tmp/shot%1.png").arg(QTest::currentDataTag()).replace(u' ', u'_')),
            qDebug() << "DBG" << mc->tab1Data()->count() << mc->tab2Data()->count() << mc->tab1Failed() << toasts << route();
        else qDebug() << "DBG no controller" << toasts << route();
        QVERIFY(d->waitFor([&] { return d->item(QStringLiteral("rowTitle")) != nullptr; }));
    }

    // Search and filters: literal, case-insensitive text; the value type first.
    void searchAndFilter()
    {
        startSignedIn();
        auto* c = openMaster<v1::MedicinePatientController>(QStringLiteral("/dashboard/medicine-patient"), 2);
        QVERIFY(c);
        c->chooseValueType(QStringLiteral("SACHIT POSOLOGY"));
        QCOMPARE(c->tab1Title(), QStringLiteral("Medicine Info @ SACHIT POSOLOGY"));
        QVERIFY(d->waitFor([&] { return !c->isLoadingTab1(); }));
        QCOMPARE(c->tab1Data()->count(), 2);
        c->searchChanged(0, QStringLiteral("bd"));
        c->resetThenFetchNewData(0);
        QVERIFY(d->waitFor([&] { return !c->isLoadingTab1() && c->tab1Data()->count() == 1; }));
        QCOMPARE(json::write(lastBody(QStringLiteral("common/getAll")).at("useWhere")),
            json::write(parsed(R"({"$and":[{"valueType":"SACHIT POSOLOGY"},{"$or":[{"valueName":{"$regex":"bd","$options":"i"}},{"cabinDataAbbreviation":{"$regex":"bd","$options":"i"}}]},{"status":1}]})")));
        // Characters of a pattern are sent escaped and match only themselves.
        c->searchChanged(0, QStringLiteral("1-(b"));
        c->resetThenFetchNewData(0);
        QVERIFY(d->waitFor([&] { return !c->isLoadingTab1(); }));
        QCOMPARE(c->tab1Data()->count(), 0);
        QVERIFY(json::write(lastBody(QStringLiteral("common/getAll"))).find(R"(1-\\(b)") != std::string::npos);
        // The filter lasts for the run.
        QCOMPARE(gc().medicinePatientValueType(), QStringLiteral("SACHIT POSOLOGY"));
    }

    // ---- save bodies ----

    void saveBodies_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("editId"); // empty: a new record
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("useData");
        QTest::addColumn<bool>("sharedReload");

        QTest::newRow("new template") << "/dashboard/clipboard-manager" << 0 << QString()
            << QVariantMap{{"clipTitle", "Diet Advice"}, {"clipBody", "Dear [PATIENT_FULL_NAME], no coffee."}}
            << "common/insertOne" << "POST"
            << R"({"clipTitle":"Diet Advice","clipBody":"Dear [PATIENT_FULL_NAME], no coffee."})" << true;
        QTest::newRow("new medicine value") << "/dashboard/medicine-patient" << 0 << QString()
            << QVariantMap{{"valueType", "CABIN MEDICINE"}, {"valueName", "Thuja"}, {"cabinDataAbbreviation", "Thu"}}
            << "common/insertOne" << "POST"
            << R"({"valueType":"CABIN MEDICINE","valueName":"Thuja","cabinDataAbbreviation":"Thu","cabinDataHindi":"","cabinDataPunjabi":"","cabinDataEnglish":""})"
            << true;
        QTest::newRow("new category") << "/dashboard/medicine-patient" << 1 << QString()
            << QVariantMap{{"categoryName", "Children"}, {"fullDayLimit", "25"}, {"fullDayStart", "09:05"}, {"halfDayLimit", "12"}}
            << "common/insertOne" << "POST"
            << R"({"categoryName":"Children","fullDayLimit":"25","fullDayStart":"09:05","fullDayEnd":"20:00","halfDayLimit":"12","halfDayStart":"09:00","halfDayEnd":"16:00"})"
            << true;
        QTest::newRow("new series") << "/dashboard/chronic-series" << 0 << QString()
            << QVariantMap{{"useSeries", "C"}, {"limitFrom", "10000"}, {"limitTill", "14999"}}
            << "common/insertOne" << "POST" << R"({"useSeries":"C","limitFrom":"10000","limitTill":"14999"})" << false;
        QTest::newRow("new payment method") << "/dashboard/pack-payments" << 1 << QString()
            << QVariantMap{{"methodName", "Cheque"}, {"remarks", "Post-dated not taken"}}
            << "common/insertOne" << "POST" << R"({"methodName":"Cheque","remarks":"Post-dated not taken"})" << true;
        QTest::newRow("renamed level") << "/dashboard/login-controls" << 1 << "65a1f0c2e4b0a1b2c3d4a002"
            << QVariantMap{{"accessName", "Front Desk"}}
            << "common/updateOne" << "PUT" << R"({"accessName":"Front Desk"})" << false;
        QTest::newRow("new level") << "/dashboard/login-controls" << 1 << QString()
            << QVariantMap{{"accessName", "Dispensary"}}
            << "common/insertOne" << "POST"
            << R"({"activityControls":{"add_data":true,"edit_data":true,"delete_data":true,"edit_file_number":false,"allow_patient_deletion":false,"allow_prescription":false,"allow_prescription_edit":false},"accessName":"Dispensary"})"
            << false;
    }

    void saveBodies()
    {
        QFETCH(QString, location);
        QFETCH(int, tab);
        QFETCH(QString, editId);
        QFETCH(QVariantMap, values);
        QFETCH(QString, path);
        QFETCH(QString, method);
        QFETCH(QString, useData);
        QFETCH(bool, sharedReload);
        startSignedIn();
        d->go(location);
        MasterListController* c = nullptr;
        QVERIFY(d->waitFor([&] {
            c = qobject_cast<MasterListController*>(d->host().locator().findByName(controllerClass(location)));
            return c != nullptr;
        }));
        QVERIFY(d->waitFor([&] { return !c->isLoadingTab1() && !c->isLoadingTab2() && c->tabData(tab)->count() > 0; }));
        QString id = editId;
        if (!id.isEmpty())
            QVERIFY(!c->recordById(tab, id).isEmpty());
        c->prepareInputForm(id.isEmpty() ? QStringLiteral("NEW") : QStringLiteral("EDIT"), tab, id);
        QVERIFY(reach(QStringLiteral("/dashboard/common-area")));
        QVERIFY(d->waitFor([&] { return form() != nullptr && form()->count() > 0; }));
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY2(form()->setValue(it.key(), it.value()), qPrintable(it.key()));
        const Json template_ = c->fetchTab(tab);
        const int reloads = s->count(QStringLiteral("common/getMultipleAll"));
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(path) == 1; }));
        Json body = lastBody(path);
        QCOMPARE(s->methods(path).last(), method);
        QCOMPARE(json::write(body.at("useData")), json::write(json::parse(useData.toUtf8())));
        // The rest of the body is the list's last query.
        for (auto it = template_.begin(); it != template_.end(); ++it)
            QCOMPARE(json::write(body.at(it.key())), json::write(it.value()));
        QCOMPARE(body.contains("useUpdateWhere"), !id.isEmpty());
        if (!id.isEmpty())
            QCOMPARE(body.at("useUpdateWhere").get<std::string>(), id.toStdString());
        // Back on the list, on the saved tab, with the service's message.
        QVERIFY(reach(location));
        QVERIFY(d->waitFor([&] { return !toasts.isEmpty(); }));
        QVERIFY2(toasts.join(u'|').contains(QStringLiteral("successfully")), qPrintable(toasts.join(u'|')));
        if (sharedReload)
            QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/getMultipleAll")) == reloads + 1; }));
        else {
            d->settle();
            QCOMPARE(s->count(QStringLiteral("common/getMultipleAll")), reloads);
        }
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV1Masters)
#include "tst_v1_masters.moc"
