/*
 * Runs the three lists of today's visits in the cabin queue. A load goes through fetchTabData,
 * which posts the body that tabBody builds from the tab's template, today's date and the cabin
 * filter kept in the GlobalController; choosing another cabin stores it there and reloads all
 * three tabs. The row methods find their visit through visitAt, which gives null for a bad
 * position, and turn it into display values, page arguments, filled text or a chat link.
 */
#include "v1/modules/cabin/CabinController.h"

#include "datetime/Age.h"
#include "framework/AppHost.h"
#include "launch/Launch.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/listQuery.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/business_info.h"
#include "v1/dataModels/member_info.h"
#include "v1/dynamicFiles/globalController.h"

#include <QTimer>

namespace v1 {

namespace {

QString orNa(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("NA") : text;
}

// Keeps ASCII digits alone, since isDigit also accepts the digits of other scripts: "+91 98-76"
// gives "919876".
QString digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            out.append(c);
    return out;
}

} // namespace

MemberInfo memberOfVisit(const Appointment& visit)
{
    return MemberInfo::fromJson(visit.patient.toJson());
}

CabinController::CabinController(QObject* parent) : TabbedListController(listQuery::Edition::V1, parent)
{
    const char* const titles[] = {"Appointments", "Case Appointments", "Prescribed"};
    // The position fixes the meaning in the rest of the class: 0 is ordinary visits, 1 is case
    // appointments, 2 is prescribed ones. The first two sort by token number, the last by the time
    // the patient left the cabin.
    for (int i = 0; i < 3; ++i)
        addTab({.title = QString::fromLatin1(titles[i]),
            .query = listQuery::listTemplate(QStringLiteral("Appointment"),
                json::Json(i == 2 ? "cabinOut" : "checkInNumber"), 1000, QStringLiteral("Appointment Info")),
            .parser = listParserOf<Appointment>(appointmentFromJson)});
    // totalCount is read from the prescribed tab, so a change of that tab has to announce it too.
    connect(this, &TabbedListController::tab3Changed, this, &CabinController::totalCountChanged);
}

// Null when there is no application host or no GlobalController in its locator; callers check
// before use.
GlobalController* CabinController::gc() const
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

QString CabinController::totalCount() const
{
    return QString::number(tabData(2)->count());
}

void CabinController::onInit()
{
    TabbedListController::onInit(); // the route argument "tab"
}

void CabinController::onReady()
{
    // startTabs is overridden to do nothing, so the first load is asked for here.
    filterHelper();
}

void CabinController::filterHelper()
{
    for (int tab = 0; tab < 3; ++tab)
        commonUtils::resetThenFetchNewData(this, tab);
}

void CabinController::cabinChosen(const QString& staffId)
{
    // The filter has to be stored before the reload, because tabBody reads it back from the
    // GlobalController.
    if (GlobalController* g = gc())
        g->setCabinPrescriberFilter(staffId);
    filterHelper();
}

// Joins all conditions under "$and". Tab 0 asks for today's date, a status of CHECKIN or CABIN,
// entry type "en", the chosen cabin if there is one, and status 1; tab 2 replaces the status pair
// and the entry type with CHECKOUT.
json::Json CabinController::tabBody(int tab) const
{
    const json::Json& tmpl = fetchTab(tab);
    json::Json body = json::Json::object();
    // A key the template lacks is left out of the body rather than sent as null.
    for (const char* key : {"useModel", "useSort", "useMessage"})
        if (const json::Json* v = json::member(tmpl, key))
            body[key] = *v;
    json::Json conditions = json::Json::array();
    conditions.push_back(json::Json{{"appointDate", DateTimeHandler::todayDate().toStdString()}});
    if (tab == 2) {
        conditions.push_back(json::Json{{"appStatus", "CHECKOUT"}});
    } else {
        json::Json either = json::Json::array({json::Json{{"appStatus", "CHECKIN"}}, json::Json{{"appStatus", "CABIN"}}});
        conditions.push_back(json::Json{{"$or", std::move(either)}});
        conditions.push_back(json::Json{{"entryType", tab == 0 ? "en" : "case"}});
    }
    const GlobalController* g = gc();
    // An empty filter means all cabins, so no condition is added for it.
    if (g && !g->cabinPrescriberFilter().isEmpty())
        conditions.push_back(json::Json{{"cabin", g->cabinPrescriberFilter().toStdString()}});
    conditions.push_back(json::Json{{"status", 1}});
    body["useWhere"] = json::Json{{"$and", std::move(conditions)}};
    body["useLimit"] = 1000;
    body["usePage"] = usePage(tab);
    return body;
}

QCoro::Task<> CabinController::fetchTabData(int tab)
{
    // Ends without a request for a tab outside 0 to 2 or one that has nothing more to load.
    if (tab < 0 || tab > 2 || !moreData(tab))
        co_return;
    json::Json body = tabBody(tab);
    // The QPointer turns null if the controller is destroyed while the request is under way, where
    // a plain pointer would dangle.
    co_await commonUtils::fetchBodyData(QPointer<TabbedListController>(this), tab, std::move(body),
        QStringLiteral("common/getAll"));
}

// The pointer leads into the tab's own records, so use it at once and don't keep it across a
// reload. Null for a tab or row out of range.
const Appointment* CabinController::visitAt(int tab, int row) const
{
    if (tab < 0 || tab > 2)
        return nullptr;
    const RecordListModel* model = tabData(tab);
    if (!model || row < 0 || row >= model->count())
        return nullptr;
    const auto& visits = model->records<Appointment>();
    return row < visits.size() ? &visits[row] : nullptr;
}

QVariantMap CabinController::cabinRow(int tab, int row) const
{
    const Appointment* v = visitAt(tab, row);
    if (!v)
        return {};
    const Patient& p = v->patient;
    const GlobalController* g = gc();
    // The profile link needs both the clinic's setting and a link on the patient; without business
    // information it counts as off.
    const bool linksOn = g && g->businessInfo() && g->businessInfo()->profileLink;
    // With district "North", category "General", time "10:30" and no check-in, "place" reads "
    // North | General | 10:30/NA", leading space included.
    return {{QStringLiteral("memberName"), p.memberName},
        {QStringLiteral("favour"), p.memberFavourOf + u' ' + p.memberFavourName},
        {QStringLiteral("place"), u' ' + p.memberDistrict + QStringLiteral(" | ") + p.patientCategory.categoryName
                + QStringLiteral(" | ") + v->appointTime + u'/' + orNa(v->checkIn)},
        {QStringLiteral("regNo"), p.regNo}, {QStringLiteral("isCase"), v->entryType == QLatin1String("case")},
        {QStringLiteral("isTCheckIn"), v->isTCheckIn}, {QStringLiteral("profileImage"), p.profileImage},
        {QStringLiteral("hasProfileLink"), linksOn && !p.profileLink.value_or(QString()).isEmpty()},
        {QStringLiteral("token"), v->checkInNumber}, {QStringLiteral("inCabin"), v->appStatus == QLatin1String("CABIN")},
        {QStringLiteral("cabinTimes"), tab == 2 ? QStringLiteral("Cabin : ") + orNa(v->cabinIn) + QStringLiteral(" to ")
                    + orNa(v->cabinOut) : QString()},
        {QStringLiteral("whatsApp"), commonUtils::getWhatsAppNumber(p.whatsAppCountryCode, p.whatsAppContact)}};
}

QVariantMap CabinController::prescriptionArguments(int tab, int row) const
{
    const Appointment* v = visitAt(tab, row);
    // Prescribed visits have no prescription arguments; the empty map tells openVisit not to
    // navigate.
    if (!v || tab > 1)
        return {};
    // For tab 1 "callBack" reads "/dashboard/cabin?tab=1", the form that returnRouteOf splits into
    // route and tab.
    return {{QStringLiteral("callBack"), baseRoute + QStringLiteral("?tab=") + QString::number(tab)},
        {QStringLiteral("useProfileId"), v->patient.id},
        {QStringLiteral("entryType"), v->entryType == QLatin1String("case") ? QStringLiteral("Cabin Case") : QStringLiteral("Cabin")},
        {QStringLiteral("appointId"), v->id}};
}

QVariantMap CabinController::historyArguments(int row) const
{
    // Rows here always belong to the prescribed tab, hence the fixed 2 in the lookup and in
    // "parentTab".
    const Appointment* v = visitAt(2, row);
    if (!v)
        return {};
    return {{QStringLiteral("parentBase"), baseRoute}, {QStringLiteral("parentTab"), 2},
        {QStringLiteral("useProfileData"), QVariant::fromValue(memberOfVisit(*v))}};
}

void CabinController::openVisit(int tab, int row)
{
    AppHost* host = AppHost::current();
    if (!host)
        return;
    // The history branch returns before the prescriber check, so it is open to users who are not
    // prescribers.
    if (tab == 2) {
        const QVariantMap args = historyArguments(row);
        if (!args.isEmpty())
            host->router().toNamed(baseRoute + QStringLiteral("/member-profile"), args);
        return;
    }
    const GlobalController* g = gc();
    if (!g || !g->isPrescriber())
        return;
    const QVariantMap args = prescriptionArguments(tab, row);
    if (!args.isEmpty())
        host->router().toNamed(QStringLiteral("/dashboard/prescription"), args);
}

QString CabinController::filledTemplate(int tab, int row, int templateIndex) const
{
    const Appointment* v = visitAt(tab, row);
    const GlobalController* g = gc();
    if (!v || !g || templateIndex < 0 || templateIndex >= g->clipboards().size())
        return {};
    const Patient& p = v->patient;
    TextTemplateValues values;
    values.regNo = p.regNo;
    values.name = p.memberName;
    values.favourOf = p.memberFavourOf;
    values.favourName = p.memberFavourName;
    values.contact = p.countryCode + p.memberContact;
    // A missing date of birth puts today at both ends, so the template gets the text of a zero age
    // instead of one counted from a null date.
    values.age = p.memberDob.isNull() ? age::text(age::between(QDate::currentDate(), QDate::currentDate()))
                                      : age::text(age::between(p.memberDob.toLocalQDateTime().date(), QDate::currentDate()));
    values.address = p.memberAddress;
    values.tehsil = p.memberTehsil;
    values.district = p.memberDistrict;
    values.todayDate = DateTimeHandler::formatDateForUser(DateTimeHandler::todayDate());
    return commonUtils::fillTextTemplate(g->clipboards().at(templateIndex).clipBody, values);
}

void CabinController::copyTemplate(int tab, int row, int templateIndex) const
{
    const GlobalController* g = gc();
    // Checked here as well as in filledTemplate, because an empty result there would otherwise
    // still overwrite the clipboard, and the title is read from the same list below.
    if (!visitAt(tab, row) || !g || templateIndex < 0 || templateIndex >= g->clipboards().size())
        return;
    launch::copyText(filledTemplate(tab, row, templateIndex));
    const QString title = g->clipboards().at(templateIndex).clipTitle;
    // The title is copied into the lambda, so the banner needs neither this controller nor the
    // template list when the timer fires.
    QTimer::singleShot(100, [title] {
        commonWidgets::myMaterialBanner(json::Json{{"message", json::toStd(QStringLiteral("Copied: ") + title)}},
            QStringLiteral("info"));
    });
}

QUrl CabinController::whatsAppUrlOf(int tab, int row) const
{
    const Appointment* v = visitAt(tab, row);
    if (!v)
        return {};
    const QString number = digitsOf(v->patient.whatsAppCountryCode + v->patient.whatsAppContact);
    // The contact is tested by itself because a country code of "91" with no contact would still
    // leave the digits "91".
    return v->patient.whatsAppContact.isEmpty() || number.isEmpty() ? QUrl() : UrlHelper::whatsAppChatUrl(number);
}

void CabinController::openWhatsApp(int tab, int row) const
{
    const QUrl url = whatsAppUrlOf(tab, row);
    if (url.isEmpty())
        return;
    try {
        UrlHelper::launchInBrowser(url);
    } catch (const UrlLaunchError&) {
        // Nothing is shown when the platform cannot open the chat.
    }
}

} // namespace v1
