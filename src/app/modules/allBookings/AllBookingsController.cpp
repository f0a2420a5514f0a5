#include "modules/allBookings/AllBookingsController.h"

#include "dataModels/prescription_patient.h"
#include "datetime/Age.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace {

using json::Json;

Json sortOf(const char* key)
{
    Json t = Json::object();
    t["useSort"] = Json{{key, 1}};
    return t;
}

} // namespace

AllBookingsController::AllBookingsController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent)
{
    const ListParser parser = listParserOf<PrescriptionAndPatient>(prescriptionAndPatientFromMap);
    addTab({.title = QStringLiteral("OPD"), .query = sortOf("slotId"), .parser = parser, .path = QStringLiteral("customize/getBookings")});
    addTab({.title = QStringLiteral("Checked-In"), .query = sortOf("checkInNumber"), .parser = parser,
        .path = QStringLiteral("customize/getBookings")});
}

AllBookingsController::~AllBookingsController() = default;

AllBookingsController* AllBookingsController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<AllBookingsController>() : nullptr;
}

void AllBookingsController::startTabs()
{
    filterHelper();
}

void AllBookingsController::filterHelper()
{
    QString suffix = QStringLiteral("All");
    if (auto* state = GlobalStateController::find()) {
        const QString chosen = state->bookingsBookedForFilter();
        for (const BizStaff& staff : state->bizStaffList()) {
            if (staff.id == chosen) {
                suffix = staff.staffName;
                break;
            }
        }
    }
    setTabTitle(0, QStringLiteral("OPD @ ") + suffix);
    setTabTitle(1, QStringLiteral("Checked-In @ ") + suffix);
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void AllBookingsController::chooseDate(const QString& day)
{
    if (day.isEmpty())
        return;
    if (auto* state = GlobalStateController::find())
        state->setBookingsDate(day.left(10));
    filterHelper();
}

void AllBookingsController::chooseBookedFor(const QString& staffId)
{
    if (auto* state = GlobalStateController::find())
        state->setBookingsBookedForFilter(staffId);
    filterHelper();
}

Json AllBookingsController::tabBody(int tab) const
{
    auto* state = GlobalStateController::find();
    const QString bookedFor = state ? state->bookingsBookedForFilter() : QString();
    Json where = Json::object();
    if (tab == 0) {
        where["appDate"] = (state ? state->bookingsDate() : DateTimeHandler::todayDate()).toStdString();
        if (!bookedFor.isEmpty())
            where["bookedFor"] = bookedFor.toStdString();
        where["appStatus"] = "CONFIRMED";
    } else {
        where["appDate"] = DateTimeHandler::todayDate().toStdString();
        if (!bookedFor.isEmpty())
            where["bookedFor"] = bookedFor.toStdString();
        where["appStatus"] = Json{{"$in", Json::array({"CHECKIN", "CABIN"})}};
    }
    const QString search = searchText(tab);
    Json body = Json::object();
    body["useWherePrescription"] = std::move(where);
    body["useWherePatient"] = search.isEmpty() ? Json(nullptr) : Json{{"searchText", search.toStdString()}};
    body["useSort"] = fetchTab(tab).value("useSort", tab == 0 ? Json{{"slotId", 1}} : Json{{"checkInNumber", 1}});
    return body;
}

const PrescriptionAndPatient* AllBookingsController::visitAt(int tab, int row) const
{
    if (tab < 0 || tab > 1)
        return nullptr;
    const QList<PrescriptionAndPatient>& rows = tabData(tab)->records<PrescriptionAndPatient>();
    return row >= 0 && row < rows.size() ? &rows.at(row) : nullptr;
}

QVariantMap AllBookingsController::checkInArguments(const PrescriptionAndPatient& visit)
{
    // A copy of the visit's patient, written and read back.
    const Json patient = Patient::fromMap(visit.patientId.toMap()).toMap();
    return {{QStringLiteral("callBack"), baseRoute() + QStringLiteral("?tab=0")},
        {QStringLiteral("useProfileData"), json::toVariant(patient)},
        {QStringLiteral("initiator"), QStringLiteral("/all-bookings")},
        {QStringLiteral("bookedVia"), QStringLiteral("RECEPTION")},
        {QStringLiteral("checkInNow"), true},
        {QStringLiteral("appointmentId"), visit.id}};
}

bool AllBookingsController::isToday(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    return v && DateTimeHandler::formatDate(v->appDate) == DateTimeHandler::todayDate();
}

void AllBookingsController::openCheckIn(int row)
{
    const PrescriptionAndPatient* v = visitAt(0, row);
    if (!v || !isToday(0, row))
        return;
    if (AppHost* host = AppHost::current())
        host->router().toNamed(baseRoute() + QStringLiteral("/booking-manager"), checkInArguments(*v));
}

void AllBookingsController::removeCheckIn(int row)
{
    if (const PrescriptionAndPatient* v = visitAt(1, row))
        removeCheckInOf(v->id);
}

QCoro::Task<> AllBookingsController::removeCheckInOf(QString visitId)
{
    QPointer<AllBookingsController> self(this);
    const bool ok = co_await commonWidgets::confirmDialog(QStringLiteral("New token number will be issued while re-checkin"),
        QStringLiteral("Remove-Check-In"), true);
    if (!ok || !self || visitId.isEmpty())
        co_return;
    Json body = Json::object();
    body["useModel"] = "Prescription";
    body["useWhere"] = Json::object();
    body["useMessage"] = "Check-In Info";
    body["useData"] = Json{{"appStatus", "CONFIRMED"}};
    body["useUpdateWhere"] = visitId.toStdString();
    body["skipMiddleWare"] = true;
    try {
        const Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("general/updateOne"), QStringLiteral("PUT"), body, true);
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // shown by the REST client; the tab is reloaded all the same
    }
    if (self)
        commonUtils::resetThenFetchNewData(self, 1);
}

QString AllBookingsController::whatsAppNumber(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    return v ? commonUtils::getWhatsAppNumber(v->patientId.whatsapp) : QString();
}

void AllBookingsController::openWhatsAppChat(int tab, int row)
{
    const QString number = whatsAppNumber(tab, row);
    if (!number.isEmpty())
        UrlHelper::launchInBrowser(UrlHelper::whatsAppChatUrl(number, AppSettings::current().whatsAppHost));
}

QString AllBookingsController::todayDatePlaceholder()
{
    return DateTimeHandler::formatDateForDisplay(QDate::currentDate());
}

void AllBookingsController::copyClipboardTemplate(int tab, int row, int templateIndex)
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    auto* state = GlobalStateController::find();
    if (!v || !state || templateIndex < 0 || templateIndex >= state->clipboardList().size())
        return;
    const Patient& p = v->patientId;
    const Clipboard clip = state->clipboardList().at(templateIndex);
    TextTemplateValues values;
    values.regNo = p.regNo;
    values.name = p.name;
    values.favourOf = p.favourOf;
    values.favourName = p.favourName;
    values.contact = p.contact.countryCode + p.contact.number;
    values.age = age::text(age::between(p.dob.date(), QDate::currentDate()));
    values.address = p.address;
    values.tehsil = p.personalInfo.tehsil;
    values.district = p.personalInfo.district;
    values.todayDate = todayDatePlaceholder();
    if (QClipboard* board = QGuiApplication::clipboard())
        board->setText(commonUtils::fillTextTemplate(clip.clipBody, values));
    QPointer<AllBookingsController> self(this);
    const QString text = QStringLiteral("Copied: ") + clip.clipTitle;
    QTimer::singleShot(100, this, [self, text] {
        if (self)
            emit self->copiedSnack(text);
    });
}

QString AllBookingsController::typeLabel(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    if (!v)
        return QString();
    if (auto* state = GlobalStateController::find(); state && v->appType && !v->appType->isEmpty())
        for (const AppointmentType& t : state->appointmentTypeList())
            if (t.id == *v->appType)
                return t.name;
    return QStringLiteral("B: ") + v->bookedVia;
}

QString AllBookingsController::typeAndStaff(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    if (!v)
        return QString();
    QString staff = QStringLiteral("-");
    if (auto* state = GlobalStateController::find())
        for (const BizStaff& s : state->bizStaffList())
            if (s.id == v->bookedFor) {
                staff = s.staffName;
                break;
            }
    return QStringLiteral(" ") + v->patientId.patientType.name + QStringLiteral(" | ") + staff;
}

QString AllBookingsController::dateAndSlot(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    if (!v)
        return QString();
    return DateTimeHandler::formatDateForUser(DateTimeHandler::formatDate(v->appDate)) + dynamicUtils::formatSlotRange(v->slotId);
}
