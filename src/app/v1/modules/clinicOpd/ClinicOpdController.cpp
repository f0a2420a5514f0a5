/*
 * Runs one list of pending, checked-in and in-cabin visits for a span of days and one cabin or
 * all. The days and the cabin live in the GlobalController, so the methods that change them write
 * there first and then reload, and tabFilter reads them back into the conditions. After a load
 * fetchTabData drops the rows that don't match the search text and moves visits with a token to
 * the front. Row methods find their visit through visitAt, and a tap works on today's visits
 * alone.
 */
#include "v1/modules/clinicOpd/ClinicOpdController.h"

#include "datetime/Age.h"
#include "framework/AppHost.h"
#include "launch/Launch.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/clipboard_manager.h"
#include "v1/dataModels/member_info.h"
#include "v1/dataModels/staff_info.h"
#include "v1/dynamicFiles/dateTimelineController.h"
#include "v1/dynamicFiles/dynamic_utils.h"
#include "v1/dynamicFiles/globalController.h"

#include <QTime>
#include <QTimer>

namespace v1 {

namespace {
const QString baseTitle = QStringLiteral("OPD");

// A null date becomes empty text, which can't equal today's, so such a visit takes no tap.
QString dayOf(const DateTime& value)
{
    return value.isNull() ? QString() : DateTimeHandler::formatDate(value);
}
} // namespace

ClinicOpdController::ClinicOpdController(QObject* parent)
    : TabbedListController(listQuery::Edition::V1, parent)
{
    // The template's "useWhere" is left empty because the conditions depend on the filters of the
    // moment; tabFilter builds them.
    json::Json query = json::Json::object();
    query["useModel"] = "Appointment";
    query["useWhere"] = json::Json::object();
    query["useSort"] = "checkInNumber";
    query["useLimit"] = 1000;
    query["useMessage"] = "Appointment Info";
    addTab({.title = QString(), .query = query, .parser = listParserOf<Appointment>(&appointmentFromJson)});
}

// Null when there is no application host or no GlobalController in its locator; callers check and
// fall back.
GlobalController* ClinicOpdController::gc() const
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

void ClinicOpdController::onInit()
{
    TabbedListController::onInit(); // the route argument "tab"
    setTabTitle(0, baseTitle);
    // With this object as the receiver, Qt drops the connection when the controller is destroyed,
    // even if the GlobalController lives on.
    if (GlobalController* g = gc())
        connect(g, &GlobalController::clinicOpdFromDateChanged, this, &ClinicOpdController::dayChanged);
}

void ClinicOpdController::onReady()
{
    filterHelper();
}

bool ClinicOpdController::showsToday() const
{
    const GlobalController* g = gc();
    // Compares the first day of the span alone, which is enough after dayChosen, as that sets both
    // ends to the same day.
    return g && g->clinicOpdFromDate() == DateTimeHandler::todayDate();
}

void ClinicOpdController::filterHelper()
{
    const GlobalController* g = gc();
    const QString name = g ? g->staffNameOf(g->clinicOpdPrescriberFilter()) : QString();
    // The title reads "OPD @ All" when no cabin is chosen and also when the chosen id has no staff
    // name.
    setTabTitle(0, baseTitle + QStringLiteral(" @ ") + (name.isEmpty() ? QStringLiteral("All") : name));
    commonUtils::resetThenFetchNewData(this, 0);
}

void ClinicOpdController::dayChosen(const QString& day)
{
    if (day.isEmpty())
        return; // a cleared date changes nothing
    if (GlobalController* g = gc()) {
        // Both ends get the same day, so the list covers just that one. They have to be stored
        // before filterHelper runs, because tabFilter reads them.
        g->setClinicOpdFromDate(day);
        g->setClinicOpdToDate(day);
        // The date strip may not be there; when it is, it is moved to match the chosen day.
        if (g->clinicOpdDatePicker())
            g->clinicOpdDatePicker()->animateToDate(day);
    }
    filterHelper();
}

void ClinicOpdController::cabinChosen(const QString& staffId)
{
    if (GlobalController* g = gc())
        g->setClinicOpdPrescriberFilter(staffId);
    filterHelper();
}

void ClinicOpdController::searchEdited(const QString& text)
{
    // Typing only stores the text, and the search waits for searchSubmitted. Clearing it reloads
    // at once, because the rows an earlier search dropped are no longer in the model.
    setSearchText(0, text);
    if (text.isEmpty())
        commonUtils::resetThenFetchNewData(this, 0);
}

void ClinicOpdController::searchSubmitted()
{
    // Loads afresh instead of filtering the rows on hand, so a new search also finds visits that
    // the last one removed.
    commonUtils::resetThenFetchNewData(this, 0);
}

// Builds the conditions from its arguments alone. The date range goes in only when both ends are
// given and the cabin only when it isn't empty, while the three queue statuses and status 1 are
// always asked for.
json::Json ClinicOpdController::queueWhere(const QString& fromDate, const QString& toDate, const QString& cabin)
{
    json::Json all = json::Json::array();
    if (!fromDate.isEmpty() && !toDate.isEmpty())
        all.push_back(json::Json{{"$and", json::Json::array({json::Json{{"appointDate", {{"$gte", fromDate.toStdString()}}}},
                                              json::Json{{"appointDate", {{"$lte", toDate.toStdString()}}}}})}});
    if (!cabin.isEmpty())
        all.push_back(json::Json{{"cabin", cabin.toStdString()}});
    all.push_back(json::Json{{"$or", json::Json::array({json::Json{{"appStatus", "PENDING"}},
                                         json::Json{{"appStatus", "CHECKIN"}}, json::Json{{"appStatus", "CABIN"}}})}});
    all.push_back(json::Json{{"status", 1}});
    return json::Json{{"$and", std::move(all)}};
}

json::Json ClinicOpdController::tabFilter(int) const
{
    const GlobalController* g = gc();
    const QString today = DateTimeHandler::todayDate();
    // Without a GlobalController the list falls back to today and all cabins.
    return queueWhere(g ? g->clinicOpdFromDate() : today, g ? g->clinicOpdToDate() : today,
        g ? g->clinicOpdPrescriberFilter() : QString());
}

// Splits the visits in two and joins them again, keeping the given order within each group: tokens
// 0, 3, 0, 5 come out as 3, 5, 0, 0. An empty search text keeps them all.
QList<Appointment> ClinicOpdController::arrangeQueue(const QList<Appointment>& visits, const QString& searchText)
{
    const QString needle = searchText.toLower();
    QList<Appointment> withToken;
    QList<Appointment> without;
    for (const Appointment& a : visits) {
        if (!needle.isEmpty()) {
            // Both sides are in lower case, so the search ignores case; it looks at the member's
            // name, the favour name and the registration number.
            const QString hay = (a.patient.memberName + a.patient.memberFavourName + a.patient.regNo).toLower();
            if (!hay.contains(needle))
                continue;
        }
        (a.checkInNumber != 0 ? withToken : without).append(a);
    }
    return withToken + without;
}

QCoro::Task<> ClinicOpdController::fetchTabData(int tab)
{
    // With nothing more to load, the rows are left as they were last arranged.
    if (!moreData(tab))
        co_return;
    // The controller may be destroyed during the wait below, so members are reached through self
    // afterwards and not before it is checked.
    QPointer<ClinicOpdController> self(this);
    co_await TabbedListController::fetchTabData(tab);
    if (!self)
        co_return;
    RecordListModel* model = self->tabData(0);
    if (!model)
        co_return;
    self->setLoading(0, true);
    // Takes all rows in the model, not just those of the latest page, so tokens from a later page
    // also move ahead of earlier visits without one.
    const QList<Appointment> current = model->count() > 0 ? model->records<Appointment>() : QList<Appointment>();
    // The filtered list replaces the records for good; dropped visits come back with the next
    // reload.
    model->setRecords<Appointment>(arrangeQueue(current, self->searchText(0)));
    self->setLoading(0, false);
}

// The pointer leads into the model's records, which fetchTabData replaces after a load, so don't
// keep it across one. Null for a row out of range.
const Appointment* ClinicOpdController::visitAt(int row) const
{
    const RecordListModel* model = tabData(0);
    if (!model || row < 0 || row >= model->count())
        return nullptr;
    const auto& rows = model->records<Appointment>();
    return row < rows.size() ? &rows[row] : nullptr;
}

QVariantMap ClinicOpdController::visitRow(int row) const
{
    const Appointment* a = visitAt(row);
    if (!a)
        return {};
    const Patient& p = a->patient;
    const GlobalController* g = gc();
    QString staffName = g ? g->staffNameOf(a->cabin) : QString();
    // A visit whose cabin has no known staff name shows "-".
    if (staffName.isEmpty())
        staffName = QStringLiteral("-");
    const QString today = DateTimeHandler::todayDate();
    const QString day = dayOf(a->appointDate);
    QString line4 = staffName;
    // The date is added for visits of other days; today's show the staff name alone.
    if (day != today && !day.isEmpty())
        line4 += QStringLiteral(" | ") + DateTimeHandler::formatDateForUser(day);
    const bool linkOn = g && g->businessInfo() && g->businessInfo()->profileLink;
    const bool hasLink = p.profileLink && !p.profileLink->isEmpty();
    // The token is shown as 0 unless the list is on today, whereas "tappable" goes by the visit's
    // own date. With category "General", time "10:30" and no check-in, "line2" reads " General |
    // 10:30/NA".
    return {{QStringLiteral("id"), a->id}, {QStringLiteral("memberName"), p.memberName},
        {QStringLiteral("favour"), p.memberFavourOf + u' ' + p.memberFavourName},
        {QStringLiteral("onlineFile"), linkOn && hasLink},
        {QStringLiteral("line2"), u' ' + p.patientCategory.categoryName + QStringLiteral(" | ") + a->appointTime + u'/'
                + (a->checkIn.isEmpty() ? QStringLiteral("NA") : a->checkIn)},
        {QStringLiteral("district"), p.memberDistrict}, {QStringLiteral("regNo"), p.regNo},
        {QStringLiteral("isCase"), a->entryType == QLatin1String("case")},
        {QStringLiteral("isTCheckIn"), a->isTCheckIn}, {QStringLiteral("line4"), line4},
        {QStringLiteral("inCabin"), a->appStatus == QLatin1String("CABIN")},
        {QStringLiteral("token"), a->checkInNumber != 0 && showsToday() ? a->checkInNumber : 0},
        {QStringLiteral("tappable"), day == today}, {QStringLiteral("profileImage"), p.profileImage},
        {QStringLiteral("whatsApp"), commonUtils::getWhatsAppNumber(p.whatsAppCountryCode, p.whatsAppContact)}};
}

void ClinicOpdController::tapVisit(int row)
{
    const Appointment* a = visitAt(row);
    if (!a || dayOf(a->appointDate) != DateTimeHandler::todayDate())
        return; // visits of other days take no tap
    RowAction action;
    action.controller = this;
    action.tab = selectedTab();
    // The member is read back from the patient's JSON; if that throws, the tap is dropped before
    // any action starts.
    try {
        action.member = MemberInfo::fromJson(a->patient.toJson());
    } catch (...) {
        return;
    }
    action.date = DateTimeHandler::todayDate();
    action.appStatus = a->appStatus;
    // The check-in time is the moment of the tap on a 24-hour clock, such as "09:05", not the
    // visit's booked time.
    action.checkInTime = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    action.telephonic = false;
    action.whatsAppNumber = commonUtils::getWhatsAppNumber(a->patient.whatsAppCountryCode, a->patient.whatsAppContact);
    action.kind = QStringLiteral("clinicOpd");
    action.prompt = QStringLiteral("Proceed for ") + a->patient.memberName;
    action.labelOrVisitId = a->id;
    // The action is moved into the call and the task isn't awaited, so tapVisit returns without
    // learning the outcome.
    auto task = dynamic_utils::whatsAppMissing(std::move(action));
    (void)task;
}

void ClinicOpdController::openWhatsApp(int row) const
{
    const Appointment* a = visitAt(row);
    if (!a)
        return;
    const QString number = commonUtils::getWhatsAppNumber(a->patient.whatsAppCountryCode, a->patient.whatsAppContact);
    // An empty number means the patient has no chat to open, so no link is built.
    if (number.isEmpty())
        return;
    try {
        UrlHelper::launchInBrowser(UrlHelper::whatsAppChatUrl(number));
    } catch (...) {
        // The platform refused the link; nothing is shown.
    }
}

void ClinicOpdController::copyTemplate(int row, int templateIndex) const
{
    const Appointment* a = visitAt(row);
    const GlobalController* g = gc();
    // A missing visit or a template index out of range leaves the clipboard as it was and shows no
    // banner.
    if (!a || !g || templateIndex < 0 || templateIndex >= g->clipboards().size())
        return;
    const Patient& p = a->patient;
    TextTemplateValues v;
    v.regNo = p.regNo;
    v.name = p.memberName;
    v.favourOf = p.memberFavourOf;
    v.favourName = p.memberFavourName;
    v.contact = p.countryCode + p.memberContact;
    v.age = age::text(age::between(p.memberDob.date(), QDate::currentDate()));
    v.address = p.memberAddress;
    v.tehsil = p.memberTehsil;
    v.district = p.memberDistrict;
    v.todayDate = DateTimeHandler::formatDateForUser(DateTimeHandler::todayDate());
    const ClipboardManager& clip = g->clipboards().at(templateIndex);
    launch::copyText(commonUtils::fillTextTemplate(clip.clipBody, v));
    // Copied because clip refers into the GlobalController's list, which may have changed by the
    // time the banner is shown.
    const QString title = clip.clipTitle;
    QTimer::singleShot(100, [title] {
        commonWidgets::myMaterialBanner(json::Json{{"message", json::toStd(QStringLiteral("Copied: ") + title)}},
            QStringLiteral("info"));
    });
}

} // namespace v1
