/*
 * Handles the workspace frame's menus, tabs and drawers. The setters emit only on a real change,
 * and the view follows the signals. Tab and menu choices pass through leaveFormThen, and the index
 * or route changes only when its callback runs. Opening the notifications builds a query, starts a
 * fetch and fills the Prescribed list from the answer; m_fetchSerial tells the newest fetch from
 * those it has overtaken.
 */
#include "v1/dynamicFiles/dashboard/DashboardController.h"

#include "framework/AppHost.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/AppResponsiveWidget.h"
#include "lockedFiles/dateTimeHandler.h"
#include "v1/dynamicFiles/globalController.h"

#include <QPointer>

namespace v1 {

DashboardController::DashboardController(QObject* parent) : Controller(parent) {}

DashboardController* DashboardController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<DashboardController>() : nullptr;
}

void DashboardController::setMainTabIndex(int index)
{
    if (m_mainTabIndex == index)
        return;
    m_mainTabIndex = index;
    emit mainTabIndexChanged();
}

void DashboardController::setSideTabIndex(int index)
{
    if (m_sideTabIndex == index)
        return;
    m_sideTabIndex = index;
    emit sideTabIndexChanged();
}

void DashboardController::setIsLoadingSideBarTab1(bool value)
{
    if (m_isLoadingSideBarTab1 == value)
        return;
    m_isLoadingSideBarTab1 = value;
    emit isLoadingSideBarTab1Changed();
}

void DashboardController::openMainLeftDrawer() { emit openDrawerRequested(QStringLiteral("left")); }

void DashboardController::closeDrawers() { emit closeDrawerRequested(); }

void DashboardController::menuButtonClicked()
{
    if (AppResponsiveWidget::isDesktop()) {
        if (GlobalController* gc = GlobalController::to())
            gc->changeValue();
    } else {
        openMainLeftDrawer();
    }
}

void DashboardController::topTabSelected(int index)
{
    // The tab bar shows the current tab until the change is made.
    emit mainTabIndexChanged();
    // The callback may run after the frame is gone, so it holds a QPointer and copies of its
    // values, not references.
    commonWidgets::leaveFormThen([self = QPointer<DashboardController>(this), index] {
        if (!self)
            return;
        self->setMainTabIndex(index);
        if (GlobalController* gc = GlobalController::to())
            gc->topBottomSelected(index);
    });
}

void DashboardController::sideMenuSelected(const QString& key, const QString& route)
{
    if (route.isEmpty())
        return;
    commonWidgets::leaveFormThen([self = QPointer<DashboardController>(this), key, route] {
        if (!self)
            return;
        if (GlobalController* gc = GlobalController::to())
            gc->setSelectedSideKey(key);
        if (AppHost* host = AppHost::current())
            host->router().toNamed(QStringLiteral("/dashboard") + route);
        self->setMainTabIndex(0);
        if (!AppResponsiveWidget::isDesktop())
            self->closeDrawers();
    });
}

json::Json DashboardController::notificationQuery(const QString& day)
{
    // The three conditions are joined with $and, so a visit must match the day, CHECKOUT and
    // status 1 together; -1 sorts cabinOut in descending order.
    json::Json where = json::Json::object();
    where["$and"] = json::Json::array({json::Json{{"appointDate", day.toStdString()}},
        json::Json{{"appStatus", "CHECKOUT"}}, json::Json{{"status", 1}}});
    json::Json body = json::Json::object();
    body["useModel"] = "Appointment";
    body["useWhere"] = std::move(where);
    body["useSort"] = json::Json{{"cabinOut", -1}};
    body["useMessage"] = "Patient Appointment Info";
    return body;
}

void DashboardController::openMainEndDrawer(const QString& mode)
{
    if (m_drawerMode != mode) {
        m_drawerMode = mode;
        emit drawerModeChanged();
    }
    // Only this mode loads data; another mode, such as setting, changes the panel and opens the
    // drawer.
    if (mode == QLatin1String("notify")) {
        m_sideBarTotalTabs = 1;
        m_sideBarTab1Title = QStringLiteral("Prescribed");
        m_fetchSideBarTab1 = notificationQuery(DateTimeHandler::todayDate());
        emit sideBarChanged();
        fetchDataSideBarTab1();
        // A new tab bar: its selection starts on the first tab.
        setSideTabIndex(0);
    }
    emit openDrawerRequested(QStringLiteral("end"));
}

void DashboardController::fetchDataSideBarTab1()
{
    fetchSideBarBodyData(0, m_fetchSideBarTab1);
}

// The body is taken by value, since the coroutine goes on after its caller returns and
// m_fetchSideBarTab1 may be replaced meanwhile.
QCoro::Task<> DashboardController::fetchSideBarBodyData(int tabIndex, json::Json body)
{
    QPointer<DashboardController> self(this);
    // Two quick openings get serials 1 and 2: when the first answer arrives, 1 no longer equals
    // m_fetchSerial, so it neither fills the list nor clears the flag that the second fetch still
    // needs.
    const quint64 serial = ++m_fetchSerial;
    setIsLoadingSideBarTab1(true);
    try {
        // An empty query sends nothing and falls through to clearing the flag.
        if (!body.empty()) {
            const json::Json answer =
                co_await BasicApiProvider::jsonApi(QStringLiteral("common/getAll"), QStringLiteral("POST"), body, true);
            if (self && serial == m_fetchSerial)
                prepareSideBarData(tabIndex, answer);
        }
    } catch (...) {
        // Shown by the REST client; the list stays as it was.
    }
    if (self && serial == self->m_fetchSerial)
        self->setIsLoadingSideBarTab1(false);
}

void DashboardController::prepareSideBarData(int tabIndex, const json::Json& answer)
{
    if (tabIndex != 0)
        return;
    // An answer that gives no records clears the old rows, unlike a failed request, which does not
    // get here and leaves them.
    std::optional<QList<Appointment>> records = commonUtils::apiJsonHelper(appointmentFromJson, answer);
    m_sideBarTab1Data = records ? std::move(*records) : QList<Appointment>{};
    emit sideBarTab1DataChanged();
    // fetchSideBarBodyData clears the flag as well; the setter's equality check keeps the second
    // call silent.
    setIsLoadingSideBarTab1(false);
}

QVariantList DashboardController::sideBarTab1Rows() const
{
    // Builds new maps at each read, so the rows are a snapshot; a change in m_sideBarTab1Data
    // reaches the view only through sideBarTab1DataChanged.
    QVariantList rows;
    rows.reserve(m_sideBarTab1Data.size());
    for (const Appointment& a : m_sideBarTab1Data) {
        rows.append(QVariantMap{
            {QStringLiteral("memberName"), a.patient.memberName},
            {QStringLiteral("memberFavourOf"), a.patient.memberFavourOf},
            {QStringLiteral("memberFavourName"), a.patient.memberFavourName},
            {QStringLiteral("memberDistrict"), a.patient.memberDistrict},
            {QStringLiteral("regNo"), a.patient.regNo},
            {QStringLiteral("profileImage"), a.patient.profileImage},
            {QStringLiteral("entryType"), a.entryType},
            {QStringLiteral("isTCheckIn"), a.isTCheckIn},
        });
    }
    return rows;
}

} // namespace v1
