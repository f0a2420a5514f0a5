/*
 * Supplies the shared follow-up list with what is particular to tentative visits: the record
 * parser, the service path, the filters and the text of each row. The filters are not kept here;
 * they are read from and written to GlobalController, which is looked up afresh on each use. Rows
 * are built on request from the parsed records.
 */
#include "v1/modules/tentativeFollowUps/TentativeFollowUpsController.h"

#include "framework/AppHost.h"
#include "lockedFiles/dateTimeHandler.h"
#include "v1/dataModels/tentative_follow_up.h"
#include "v1/dynamicFiles/globalController.h"

namespace v1 {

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
    // Without a GlobalController the list falls back to today alone, with no prescriber chosen.
    GlobalController* g = gc();
    if (!g)
        return {DateTimeHandler::todayDate(), DateTimeHandler::todayDate(), QString()};
    return {g->tentativeFromDate(), g->tentativeToDate(), g->tentativePrescriberFilter()};
}

void TentativeFollowUpsController::storeRange(const QString& fromDay, const QString& toDay)
{
    // With no GlobalController the choice is dropped, and filters() goes on returning its
    // fallback.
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

std::optional<FollowUpListController::Row> TentativeFollowUpsController::rowAt(int row) const
{
    // The type named here has to match the one given to listParserOf in the constructor. A row
    // with no record yields nullopt.
    const auto* f = recordAt<TentativeFollowUp>(row);
    if (!f)
        return std::nullopt;
    const auto& p = f->patientInfo;
    return Row{.name = p.memberName,
        .favour = p.memberFavourOf + u' ' + p.memberFavourName,
        .place = p.memberDistrict + QStringLiteral(" | ") + p.memberTehsil + QStringLiteral(" | ") + staffName(p.cabin),
        .regNo = p.regNo,
        .profileImage = p.profileImage,
        .contactCode = p.countryCode,
        .contact = p.memberContact,
        .whatsAppCode = p.whatsAppCountryCode,
        .whatsApp = p.whatsAppContact,
        .dates = datesText(f->appointDate, f->vialDays, f->tentativeDate)};
}

} // namespace v1
