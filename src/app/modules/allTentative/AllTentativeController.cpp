/*
 * Supplies the follow-up list base with what is particular to tentative visits: the service path,
 * the record parser, the stored filters and the layout of a row. The filters are read from and
 * written to GlobalStateController, so this object keeps no copy of them. The base class works
 * through the overridden methods, and without the app-wide state the stores do nothing.
 */
#include "modules/allTentative/AllTentativeController.h"

#include "dataModels/all_tentative.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/dateTimeHandler.h"
#include "modules/allBookings/VisitListController.h"

AllTentativeController::AllTentativeController(QObject* parent)
    : FollowUpListController(listQuery::Edition::V2, listParserOf<AllTentative>(allTentativeFromMap),
          QStringLiteral("customize/tentativeAppointments"), parent)
{
}

AllTentativeController::~AllTentativeController() = default;

AllTentativeController* AllTentativeController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<AllTentativeController>() : nullptr;
}

FollowUpListController::Filters AllTentativeController::filters() const
{
    auto* state = GlobalStateController::find();
    // Without the state the list falls back to today alone, with an empty prescriber.
    if (!state)
        return {DateTimeHandler::todayDate(), DateTimeHandler::todayDate(), QString()};
    return {state->tentativeFromDate(), state->tentativeToDate(), state->tentativePrescriberFilter()};
}

void AllTentativeController::storeRange(const QString& fromDay, const QString& toDay)
{
    if (auto* state = GlobalStateController::find()) {
        // The two ends are stored one after the other; a filters() call in between would pair the
        // new start with the old end.
        state->setTentativeFromDate(fromDay);
        state->setTentativeToDate(toDay);
    }
}

void AllTentativeController::storePrescriber(const QString& staffId)
{
    if (auto* state = GlobalStateController::find())
        state->setTentativePrescriberFilter(staffId);
}

std::optional<FollowUpListController::Row> AllTentativeController::rowAt(int row) const
{
    const auto* f = recordAt<AllTentative>(row);
    // No record at this index means no row, which the empty optional tells the caller.
    if (!f)
        return std::nullopt;
    const PatientInfo& p = f->patientInfo;
    // The phone and WhatsApp numbers are kept apart, each with its own country code, because they
    // can differ for one patient.
    return Row{.name = p.name,
        .favour = p.favourOf + u' ' + p.favourName,
        .place = p.address + QStringLiteral(" | ") + staffName(p.prescriber),
        .regNo = p.regNo,
        .profileImage = p.profileImage,
        .contactCode = p.contact.countryCode,
        .contact = p.contact.number,
        .whatsAppCode = p.whatsapp.countryCode,
        .whatsApp = p.whatsapp.number,
        .dates = datesText(f->appDate, f->medicineDays, f->tentativeDate)};
}
