#include "ConsultFixture.h"

#include "TestData.h"
#include "dataModels/biz_info.h"
#include "dataModels/biz_staff.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"
#include "dynamicFiles/otherPrescription/OtherPrescriptionBinding.h"
#include "modules/cabinPrescription/CabinPrescriptionBinding.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QImage>

using json::Json;

namespace {

// Children carry only their own segment: /all-patients below /v2-dashboard is reached as
// /v2-dashboard/all-patients, so the fixture's route constants must follow this nesting.
QList<Route> routes(bool realViews)
{
    const QString platform = QStringLiteral("Quelvo.Platform");
    const QString page = QStringLiteral("PlaceholderView");
    Route cabin = Route(QStringLiteral("/cabin-prescription"));
    // Only the cabin screen has a light view to switch to; the other-prescription route below
    // shows its module view in both modes.
    if (realViews)
        cabin.view<CabinPrescriptionController>(QStringLiteral("Quelvo"), QStringLiteral("CabinPrescriptionView"));
    else
        cabin.view<CabinPrescriptionController>(QUrl(QStringLiteral("qrc:/consult/TestCabinView.qml")));
    cabin.binding(CabinPrescriptionBinding{});
    return {
        Route(QStringLiteral("/splash")).view(platform, page),
        Route(QStringLiteral("/network-issue")).view(platform, page),
        Route(QStringLiteral("/login")).view(platform, page),
        Route(ConsultFixture::home).view(platform, page),
        Route(QStringLiteral("/v2-dashboard")).view(platform, page).children({
            cabin,
            Route(QStringLiteral("/cabin-waiting")).view(platform, page),
            Route(QStringLiteral("/all-patients")).view(platform, page).children({
                Route(QStringLiteral("/other-prescription"))
                    .view<OtherPrescriptionController>(QStringLiteral("Quelvo"), QStringLiteral("OtherPrescriptionView"))
                    .binding(OtherPrescriptionBinding{}),
                Route(QStringLiteral("/patient-prescriptions")).view(platform, page),
            }),
            Route(QStringLiteral("/v2-home")).view(platform, page),
        }),
    };
}

QString token()
{
    const Json claims{{"_id", "65e0aa11bb22cc33dd44ef10"}, {"newDbName", "clinic_db"}, {"isV2", true},
        {"iat", QDateTime::currentSecsSinceEpoch()}};
    return testsupport::makeToken(claims);
}

Json answerOf(Json data, const char* message)
{
    return Json{{"message", message}, {"data", std::move(data)}};
}

} // namespace

// The order matters: the service is started before its address goes into the settings, and storage
// and settings are in place before the driver brings up the app. After a false result the fixture
// must not be used.
bool ConsultFixture::start()
{
    if (!m_dir.isValid() || !m_service.start())
        return false;
    if (!StorageHelper::open(m_dir.path()))
        return false;
    AppSettings settings = AppSettings::fromBuild();
    settings.serviceHost = m_service.baseUrl().toString();
    settings.documentServiceUrl = QStringLiteral("https://docs.example.in/new");
    AppSettings::override(settings);
    // realViews is read inside this callback, so a change after start() has no effect on the
    // routes. m_state is filled here too, and the return value below tests it.
    m_driver = std::make_unique<ScreenDriver>(
        [this](AppHost& host) {
            host.router().setRoutes(routes(realViews));
            host.router().setFallback(QStringLiteral("/splash"));
            m_state = GlobalStateController::registerIn(host.locator());
        },
        home);
    // The catcher writes straight into openedLinks and has no parent, so stop() has to delete it.
    // Qt finds its slot by the name open.
    m_linkCatcher = new LinkCatcher(&openedLinks);
    QDesktopServices::setUrlHandler(QStringLiteral("http"), m_linkCatcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), m_linkCatcher, "open");
    return m_driver->isRunning() && m_state;
}

void ConsultFixture::stop()
{
    // Both schemes are released while the receiver still exists; it is deleted after that.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    delete m_linkCatcher;
    m_linkCatcher = nullptr;
    m_driver.reset();
    m_state = nullptr;
    // Storage and settings go last, so whatever the app does while the driver is destroyed still
    // finds them.
    StorageHelper::close();
    AppSettings::reset();
}

void ConsultFixture::reset()
{
    // The previous screen is left and settled first, so requests it makes on the way out come
    // before the service, the queues and the links are cleared.
    m_driver->open(home);
    m_driver->settle();
    m_service.reset();
    m_next.clear();
    openedLinks.clear();

    patientInfo = testsupport::readFixture(QStringLiteral("v2/patient_single.json"));
    // The complaints are a string that itself holds JSON; in the raw literal \n stays a backslash
    // and an n, which the inner JSON reads as a line break.
    patientInfo["complaints"] = R"([{"insert":"Headache since 3 days\n"}])";
    patientInfo["history"] = "Asthma in childhood";
    currentVisit = testsupport::readFixture(QStringLiteral("v2/prescription_patient.json")).at(0);
    currentVisit["appStatus"] = "CABIN";
    // Both visits start from the same document, so the earlier one gets its own id, date and
    // status to tell the two apart.
    lastVisit = testsupport::readFixture(QStringLiteral("v2/prescription_patient.json")).at(0);
    lastVisit["_id"] = "6650a1b2c3d4e5f607180001";
    lastVisit["appDate"] = "2024-05-20T00:00:00.000Z";
    lastVisit["appStatus"] = "CHECKOUT";
    lastVisit["medicineNote"] = "Before food";
    lastVisit["medicines"] = Json::array({
        Json{{"typeId", "t-cabin"}, {"typeName", "Cabin Dose"}, {"dosageDisplay", "Drops"}, {"medicine", "Nux Vomica 200"},
            {"dosage", "4"}, {"posology", "Once"}},
        Json{{"typeId", "65e0aa11bb22cc33dd44ee70"}, {"typeName", "Dilution"}, {"dosageDisplay", "Drops"},
            {"medicine", "Bryonia 30"}, {"dosage", "4"}, {"posology", "TDS"}},
    });
    balance = testsupport::readFixture(QStringLiteral("v2/patient_balance.json"));
    suggestions = {QStringLiteral("Bryonia Alba 30"), QStringLiteral("Bryonia Alba 200")};

    m_service.setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
        // Queued answers go first, one per request and in the order queued. After two next() calls
        // on a path, the third request gets the default again.
        auto it = m_next.find(r.path);
        if (it != m_next.end() && !it->empty()) {
            StandInService::Answer a = it->front();
            it->pop_front();
            return a;
        }
        if (r.path == apiPath(QStringLiteral("customize/updateCabinVisit"))) {
            return StandInService::Answer::json(answerOf(Json{{"patientInfo", patientInfo},
                {"lastAppointInfo", lastVisit}, {"currentAppointmentInfo", currentVisit}}, "Cabin entry updated"));
        }
        if (r.path.startsWith(QStringLiteral("/zorvikHubPro/_media/"))) {
            // Any stored picture: a small grey square.
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            return StandInService::Answer::text(png, 200, "image/png");
        }
        if (r.path == apiPath(QStringLiteral("general/typeData"))) {
            Json docs = Json::array();
            for (const QString& word : suggestions)
                docs.push_back(Json{{"value", word.toStdString()}});
            return StandInService::Answer::json(answerOf(Json{{"docs", docs}}, "Type Data"));
        }
        if (r.path == apiPath(QStringLiteral("customize/getPatientBalance")))
            return StandInService::Answer::json(answerOf(balance, "Patient Balance"));
        // Visit and image lists share this path, so both are empty with no next page unless a test
        // queues documents.
        if (r.path == apiPath(QStringLiteral("general/getAll")))
            return StandInService::Answer::json(page(Json::array()));
        if (r.path == apiPath(QStringLiteral("general/insertOne")))
            return StandInService::Answer::json(answerOf(Json::object(), "Media Info Added"));
        if (r.path == apiPath(QStringLiteral("general/updateOne")))
            return StandInService::Answer::json(answerOf(Json::object(), "Updated Successfully"));
        if (r.path == apiPath(QStringLiteral("customize/savePrescription")))
            return StandInService::Answer::json(answerOf(Json::object(), "Prescription Saved"));
        return std::nullopt;
    });

    StorageHelper::eraseAll(StorageHelper::mainStoreName);
    // Written after the erase, which would otherwise remove the token again.
    StorageHelper::write(QStringLiteral("token"), token().toStdString());
    commonUtils::prepareBaseUrls();
    // The state object lives from start() to stop(), so values one test changed would reach the
    // next unless set back here.
    m_state->setIsSessionClosed(false);
    m_state->setIsSaving(false);
    m_state->setConnectionStatus(1);
    m_state->setCurrentStaff(singleBizStaffFromMap(testsupport::readFixture(QStringLiteral("v2/biz_staff_single.json"))));
    Json biz = testsupport::readFixture(QStringLiteral("v2/biz_info.json"));
    biz["businessSettings"]["profileLink"] = false;
    m_state->setBizInfo(bizInfoFromMap(biz));
    m_state->setMedicineTypeList(medicineTypeFromMap(testsupport::readFixture(QStringLiteral("v2/medicine_type.json"))));
    m_state->setClipboardList({});
    m_state->setAppointmentTypeList(
        appointmentTypeFromMap(testsupport::readFixture(QStringLiteral("v2/appointment_type.json"))));
    m_state->setPreClinicChargesList(
        preClinicChargesFromMap(testsupport::readFixture(QStringLiteral("v2/pre_clinic_charges.json"))));
    m_state->setBizStaffList(bizStaffFromMap(testsupport::readFixture(QStringLiteral("v2/biz_staff.json"))));
    // Done last, so messages raised by the steps above are gone too.
    m_driver->host().toasts().closeAll();
}

QStringList ConsultFixture::toastTexts()
{
    return m_driver->host().toasts().texts();
}

CabinPrescriptionController* ConsultFixture::cabin()
{
    return m_driver->host().locator().find<CabinPrescriptionController>();
}

CabinPrescriptionController* ConsultFixture::open(const QVariantMap& arguments)
{
    m_driver->go(CabinPrescriptionController::route, arguments);
    CabinPrescriptionController* c = cabin();
    if (!c)
        return nullptr;
    // The controller may be destroyed while the waits run, for instance if its route is left. The
    // guard then turns null, which ends both waits and makes the result null.
    QPointer<CabinPrescriptionController> guard(c);
    m_driver->waitFor([&] { return !guard || !guard->isLoading(); }, 10000);
    // The tabs load under flags of their own, so they are awaited after the main one.
    m_driver->waitFor([&] { return !guard || (!guard->isLoadingTab1() && !guard->isLoadingTab2()); }, 5000);
    return guard;
}

OtherPrescriptionController* ConsultFixture::other()
{
    return m_driver->host().locator().find<OtherPrescriptionController>();
}

OtherPrescriptionController* ConsultFixture::openOther(const QVariantMap& arguments)
{
    m_driver->go(otherRoute, arguments);
    OtherPrescriptionController* c = other();
    if (!c)
        return nullptr;
    QPointer<OtherPrescriptionController> guard(c);
    m_driver->waitFor([&] { return !guard || !guard->isLoading(); }, 10000);
    m_driver->settle();
    return guard;
}

// With a parent, the way back is the history route and parentCallback names the page behind it;
// without one, the way back is tab 2 of the register and parentCallback is absent.
QVariantMap ConsultFixture::fromHistory(bool withParent)
{
    QVariantMap args{{"callBack", withParent ? historyRoute : QStringLiteral("/v2-dashboard/all-patients?tab=2")},
        {"initiator", "/patient-prescriptions"}, {"patientId", "65f1a2b3c4d5e6f708192a3b"},
        {"appointId", "6660a1b2c3d4e5f607182932"}};
    if (withParent)
        args.insert("parentCallback", QVariantMap{{"parentBase", "/v2-dashboard/all-patients"}, {"parentTab", "0"}});
    return args;
}

QVariantMap ConsultFixture::fromWaiting(const QString& appointId)
{
    return {{"callBack", "/v2-dashboard/cabin-waiting?tab=1"}, {"initiator", "/cabin-waiting"},
        {"patientId", "65f1a2b3c4d5e6f708192a3b"}, {"appointId", appointId}};
}

QVariantMap ConsultFixture::fromRegister()
{
    return {{"callBack", "/v2-dashboard/all-patients?tab=0"}, {"initiator", "/all-patients"},
        {"patientId", "65f1a2b3c4d5e6f708192a3b"}, {"appointId", ""}};
}

// The parts are joined as they stand, so the path has no leading slash: general/getAll becomes
// /zorvikHubPro/_api/general/getAll.
QString ConsultFixture::apiPath(const QString& path)
{
    return QStringLiteral("/zorvikHubPro/_api/") + path;
}

void ConsultFixture::next(const QString& path, const StandInService::Answer& answer)
{
    m_next[apiPath(path)].push_back(answer);
}

QList<Json> ConsultFixture::bodies(const QString& path)
{
    QList<Json> out;
    for (const auto& r : m_service.requests(apiPath(path)))
        out.append(r.json());
    return out;
}

QList<Json> ConsultFixture::listBodies(const QString& entryType)
{
    QList<Json> out;
    for (const Json& b : bodies(QStringLiteral("general/getAll"))) {
        const Json& where = b.at("useWhere");
        const bool media = where.contains("entryType");
        // An empty entryType selects bodies whose filter has no such key; otherwise the key must
        // be there and equal.
        if (entryType.isEmpty() ? !media : (media && where.at("entryType") == entryType.toStdString()))
            out.append(b);
    }
    return out;
}

Json ConsultFixture::page(const Json& docs, bool hasNextPage, int nextPage)
{
    // nextPage is written only when there is a further page; with hasNextPage false the number
    // passed in is dropped.
    Json data{{"docs", docs}, {"hasNextPage", hasNextPage}};
    if (hasNextPage)
        data["nextPage"] = nextPage;
    return Json{{"message", "Fetched"}, {"data", data}};
}
