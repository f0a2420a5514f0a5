/*
 * Controls a dashboard: its side bar lists, end drawer, tab controllers, date box, and the state
 * of a charge form and an upload. Opening the end drawer in "notify" mode stores a query and a row
 * parser, then starts a coroutine that posts the query and puts the parsed answer into the tab's
 * list model. Each side bar tab carries its own query, loading flag and request serial, so a late
 * answer cannot overwrite a newer one. Setters compare first and emit their change signal only
 * when a value really differs.
 */
#include "modules/v2Dashboard/V2DashboardController.h"

#include "crash/CrashReporter.h"
#include "dataModels/appointment_type.h"
#include "dataModels/prescription_patient.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "theme/themeService.h"

#include <QPointer>
#include <QVariantAnimation>

V2DashboardController::V2DashboardController(QObject* parent)
    : Controller(parent), m_clinicPhone(new PhoneInput(this))
{
    // The controller is the parent of each model, so the raw pointers stay valid for its whole
    // life.
    for (SideBarTab& tab : m_sideBar)
        tab.data = new RecordListModel(this);
    m_sideBar[0].title = QStringLiteral("Notify 1");
    m_sideBar[1].title = QStringLiteral("Notify 2");
}

V2DashboardController::~V2DashboardController() = default;

// Returns null when no host is running, so callers must check the result.
V2DashboardController* V2DashboardController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<V2DashboardController>() : nullptr;
}

void V2DashboardController::onInit()
{
    m_tabControllerSideBar = new TabController(1, this);
    m_zoomAnimationController = new QVariantAnimation(this);
    m_zoomAnimationController->setDuration(200);
    m_zoomAnimationController->setStartValue(0.0);
    m_zoomAnimationController->setEndValue(1.0);
    // As many tabs as the menu has top entries.
    int topEntries = 0;
    // With three entries at "Top" among five, the main bar gets three tabs.
    for (const ConnectedScreen& entry : GlobalStateController::buildMenuDefinition())
        topEntries += entry.position == QStringLiteral("Top") ? 1 : 0;
    m_tabControllerMainBar = new TabController(topEntries, this);
}

void V2DashboardController::onClose()
{
    // The pointer is still null if onInit() never ran.
    if (m_zoomAnimationController)
        m_zoomAnimationController->stop();
    delete m_tabControllerSideBar;
    // openMainEndDrawer() reads this pointer to dispose of the previous controller, so it must not
    // dangle after the delete.
    m_tabControllerSideBar = nullptr;
    // The main bar's tab controller stays until the object goes: views still
    // bound to it are torn down after the route closes.
}

void V2DashboardController::openMainLeftDrawer()
{
    emit openLeftDrawerRequested();
}

void V2DashboardController::openMainEndDrawer(const QString& mode)
{
    // Only the signal depends on a change of mode. Reopening in the same mode still rebuilds the
    // query and fetches again.
    if (m_endDrawerMode != mode) {
        m_endDrawerMode = mode;
        emit endDrawerModeChanged();
    }
    if (mode == QStringLiteral("notify")) {
        m_sideBarTabCount = 1;
        m_sideBar[0].title = QStringLiteral("Prescribed");
        // The parser has to be in place before the answer arrives, because prepareSideBarData()
        // drops an answer that has no parser.
        sideBarTab1DataModel = listParserOf<PrescriptionAndPatient>(prescriptionAndPatientFromMap);
        json::Json query = json::Json::object();
        query["useModel"] = "Prescription";
        json::Json where = json::Json::object();
        where["appDate"] = json::toStd(DateTimeHandler::todayDate());
        where["appStatus"] = "CHECKOUT";
        where["status"] = 1;
        query["useWhere"] = std::move(where);
        query["useSort"] = json::Json{{"cabinOut", -1}};
        query["useMessage"] = "Patient Appointment Info";
        m_sideBar[0].query = std::move(query);
        emit sideBarChanged();
        fetchDataSideBarTab1();
        // The earlier tab controller is not used any more.
        TabController* old = m_tabControllerSideBar;
        // The new controller is stored and announced before the old one is released, and
        // deleteLater() keeps the old one alive until control returns to the event loop, so bound
        // views can switch over first.
        m_tabControllerSideBar = new TabController(m_sideBarTabCount, this);
        emit tabControllerSideBarChanged();
        if (old)
            old->deleteLater();
    }
    emit openEndDrawerRequested();
}

void V2DashboardController::fetchDataSideBarTab1()
{
    crash::reportFailures(fetchSideBarBodyData(0, m_sideBar[0].query));
}

void V2DashboardController::fetchDataSideBarTab2()
{
    crash::reportFailures(fetchSideBarBodyData(1, m_sideBar[1].query));
}

// The tab must already be 0 or 1; fetchSideBarBodyData() and prepareSideBarData() check that
// before calling.
void V2DashboardController::setSideBarLoading(int tab, bool loading)
{
    if (m_sideBar[size_t(tab)].loading == loading)
        return;
    m_sideBar[size_t(tab)].loading = loading;
    emit sideBarChanged();
}

// Takes the query by value so that the coroutine owns its copy; reopening the drawer may replace
// the stored query while a request is waiting.
QCoro::Task<> V2DashboardController::fetchSideBarBodyData(int tab, json::Json query)
{
    if (tab < 0 || tab > 1)
        co_return;
    // The controller can be destroyed during the co_await. The pointer then turns null, and the
    // coroutine must leave before it touches a member.
    QPointer<V2DashboardController> self(this);
    // If two fetches of a tab overlap, they hold, say, serials 1 and 2. When the answer to 1 comes
    // in, the tab's serial is 2, so it is dropped and the loading flag is left to request 2.
    const quint64 serial = ++m_sideBar[size_t(tab)].serial;
    setSideBarLoading(tab, true);
    std::optional<json::Json> answer;
    // A null or empty query sends nothing; the answer stays unset and the loading flag is cleared
    // again below.
    if (query.is_object() && !query.empty()) {
        try {
            answer = co_await BasicApiProvider::jsonApi(QStringLiteral("general/getAll"), QStringLiteral("POST"), query, true);
        } catch (...) {
            // The REST client has shown the failure; the list keeps what it held.
        }
    }
    if (!self)
        co_return;
    // Only the newest request of the tab decides what it shows.
    if (serial != self->m_sideBar[size_t(tab)].serial)
        co_return;
    if (answer)
        self->prepareSideBarData(tab, *answer);
    // Also covers a failed request or an unusable answer, where prepareSideBarData() has not
    // cleared the flag.
    self->setSideBarLoading(tab, false);
}

void V2DashboardController::prepareSideBarData(int tab, const json::Json& answer)
{
    if (tab < 0 || tab > 1)
        return;
    const ListParser& parser = tab == 0 ? sideBarTab1DataModel : sideBarTab2DataModel;
    if (!parser)
        return;
    auto page = commonUtils::apiJsonHelper(parser, answer);
    if (!page)
        return;
    RecordListModel* data = m_sideBar[size_t(tab)].data;
    // Clearing waits until parsing has succeeded, so an answer that can't be used leaves the old
    // rows in place.
    data->clear();
    page->appendTo(*data);
    setSideBarLoading(tab, false);
}

// Gives the name of the first type whose id matches the visit's. With no type set or no match, it
// falls back to the booking channel: a bookedVia of "Web" gives "B: Web".
QString V2DashboardController::bookingText(const PrescriptionAndPatient& visit, const QList<AppointmentType>& types)
{
    if (visit.appType) {
        for (const AppointmentType& type : types) {
            if (type.id == *visit.appType)
                return type.name;
        }
    }
    return QStringLiteral("B: ") + visit.bookedVia;
}

QString V2DashboardController::sideBarBookingText(int index) const
{
    const QList<PrescriptionAndPatient>& visits = m_sideBar[0].data->records<PrescriptionAndPatient>();
    // A view may ask for a row that a refresh has just removed; it gets an empty text.
    if (index < 0 || index >= visits.size())
        return {};
    GlobalStateController* state = GlobalStateController::find();
    return bookingText(visits.at(index), state ? state->appointmentTypeList() : QList<AppointmentType>{});
}

QVariantMap V2DashboardController::dateBoxTexts(const QDateTime& now)
{
    // The local date itself: reading today's date text as a UTC day would
    // show the day before west of Greenwich.
    static const DatePattern day(QStringLiteral("dd"));
    static const DatePattern month(QStringLiteral("MMM"));
    static const DatePattern year(QStringLiteral("y"));
    const QDateTime local = now.toLocalTime();
    return {{QStringLiteral("day"), day.format(local)},
        {QStringLiteral("monthYear"), month.format(local) + QStringLiteral(" - ") + year.format(local)}};
}

QVariantMap V2DashboardController::dateBox() const
{
    return dateBoxTexts(QDateTime::currentDateTime());
}

void V2DashboardController::changeThemeMode(int index)
{
    ThemeService().changeThemeMode(index);
}

// One signal serves all the charges, so listeners must read them again to learn which one changed.
void V2DashboardController::setCharge(int i, bool v)
{
    if (m_charges[size_t(i)] == v)
        return;
    m_charges[size_t(i)] = v;
    emit chargeFormChanged();
}

// The name, the selected flag and the uploading flag share uploadChanged(), so a listener should
// read all three again.
void V2DashboardController::setFirstImageName(const QString& name)
{
    if (m_logoName == name)
        return;
    m_logoName = name;
    emit uploadChanged();
}

void V2DashboardController::setIsFileSelected(bool selected)
{
    if (m_isFileSelected == selected)
        return;
    m_isFileSelected = selected;
    emit uploadChanged();
}

void V2DashboardController::setIsFileUploading(bool uploading)
{
    if (m_isFileUploading == uploading)
        return;
    m_isFileUploading = uploading;
    emit uploadChanged();
}
