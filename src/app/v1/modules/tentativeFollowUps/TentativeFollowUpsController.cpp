#include "v1/modules/tentativeFollowUps/TentativeFollowUpsController.h"

#include "framework/AppHost.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "v1/dataModels/tentative_follow_up.h"
#include "v1/dynamicFiles/globalController.h"

namespace v1 {

namespace {
const TentativeFollowUp* followUpAt(const TabbedListController& c, int row)
{
    const RecordListModel* model = c.tabData(0);
    if (!model || row < 0 || row >= model->count())
        return nullptr;
    const auto& rows = model->records<TentativeFollowUp>();
    return row < rows.size() ? &rows[row] : nullptr;
}
} // namespace

TentativeFollowUpsController::TentativeFollowUpsController(QObject* parent)
    : FollowUpListController(listQuery::Edition::V1, listParserOf<TentativeFollowUp>(tentativeFollowUpFromMap),
          QStringLiteral("custom/tentativeAppointments"), parent)
{
}

GlobalController* TentativeFollowUpsController::gc() const
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

FollowUpListController::Filters TentativeFollowUpsController::filters() const
{
    GlobalController* g = gc();
    if (!g)
        return {DateTimeHandler::todayDate(), DateTimeHandler::todayDate(), QString()};
    return {g->tentativeFromDate(), g->tentativeToDate(), g->tentativePrescriberFilter()};
}

void TentativeFollowUpsController::storeRange(const QString& fromDay, const QString& toDay)
{
    if (GlobalController* g = gc()) {
        g->setTentativeFromDate(fromDay);
        g->setTentativeToDate(toDay);
    }
}

void TentativeFollowUpsController::storePrescriber(const QString& staffId)
{
    if (GlobalController* g = gc())
        g->setTentativePrescriberFilter(staffId);
}

QString TentativeFollowUpsController::staffName(const QString& staffId) const
{
    const GlobalController* g = gc();
    return g ? g->staffNameOf(staffId) : QString();
}

QVariantMap TentativeFollowUpsController::followUpRow(int row) const
{
    const TentativeFollowUp* f = followUpAt(*this, row);
    if (!f)
        return {};
    const PatientInfo& p = f->patientInfo;
    const QString cabin = staffName(p.cabin);
    const auto day = [](const DateTime& d) {
        return d.isNull() ? QString() : DateTimeHandler::formatDateForUser(QString::fromStdString(d.toCalendarDateString()));
    };
    return {{QStringLiteral("memberName"), p.memberName},
        {QStringLiteral("favour"), p.memberFavourOf + u' ' + p.memberFavourName},
        {QStringLiteral("place"), p.memberDistrict + QStringLiteral(" | ") + p.memberTehsil + QStringLiteral(" | ") + cabin},
        {QStringLiteral("regNo"), p.regNo}, {QStringLiteral("profileImage"), p.profileImage},
        {QStringLiteral("contact"), p.memberContact},
        {QStringLiteral("whatsApp"), commonUtils::getWhatsAppNumber(p.whatsAppCountryCode, p.whatsAppContact)},
        {QStringLiteral("dates"), day(f->appointDate) + QStringLiteral(" + ") + QString::number(f->vialDays)
                + QStringLiteral(" days = ") + day(f->tentativeDate)}};
}

QString TentativeFollowUpsController::phoneNumberOf(int row) const
{
    const TentativeFollowUp* f = followUpAt(*this, row);
    return f ? phoneNumber(f->patientInfo.countryCode, f->patientInfo.memberContact) : QString();
}

QUrl TentativeFollowUpsController::whatsAppUrlOf(int row) const
{
    const TentativeFollowUp* f = followUpAt(*this, row);
    if (!f)
        return {};
    return chatUrl(commonUtils::getWhatsAppNumber(f->patientInfo.whatsAppCountryCode, f->patientInfo.whatsAppContact));
}

void TentativeFollowUpsController::callPatient(int row) const
{
    const QString number = phoneNumberOf(row);
    if (!number.isEmpty())
        UrlHelper::makePhoneCall(number);
}

void TentativeFollowUpsController::openWhatsApp(int row) const
{
    const QUrl url = whatsAppUrlOf(row);
    if (url.isEmpty())
        return;
    try {
        UrlHelper::launchInBrowser(url);
    } catch (const UrlLaunchError&) {
        // Nothing is shown when the platform cannot open the chat.
    }
}

} // namespace v1
