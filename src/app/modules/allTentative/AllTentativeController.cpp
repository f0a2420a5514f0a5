#include "modules/allTentative/AllTentativeController.h"

#include "dataModels/all_tentative.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "modules/allBookings/VisitListController.h"

namespace {
const AllTentative* followUpAt(const TabbedListController& c, int row)
{
    const RecordListModel* model = c.tabData(0);
    if (!model)
        return nullptr;
    const auto& rows = model->records<AllTentative>();
    return row >= 0 && row < rows.size() ? &rows[row] : nullptr;
}

QString dayOf(const DateTime& d)
{
    return d.isNull() ? QString() : DateTimeHandler::formatDateForUser(QString::fromStdString(d.toCalendarDateString()));
}
} // namespace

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
    if (!state)
        return {DateTimeHandler::todayDate(), DateTimeHandler::todayDate(), QString()};
    return {state->tentativeFromDate(), state->tentativeToDate(), state->tentativePrescriberFilter()};
}

void AllTentativeController::storeRange(const QString& fromDay, const QString& toDay)
{
    if (auto* state = GlobalStateController::find()) {
        state->setTentativeFromDate(fromDay);
        state->setTentativeToDate(toDay);
    }
}

void AllTentativeController::storePrescriber(const QString& staffId)
{
    if (auto* state = GlobalStateController::find())
        state->setTentativePrescriberFilter(staffId);
}

QString AllTentativeController::staffName(const QString& staffId) const
{
    return AppState::staffName(listQuery::Edition::V2, staffId);
}

QVariantMap AllTentativeController::followUpRow(int row) const
{
    const AllTentative* f = followUpAt(*this, row);
    if (!f)
        return {};
    const PatientInfo& p = f->patientInfo;
    return {{QStringLiteral("name"), p.name},
        {QStringLiteral("favour"), p.favourOf + u' ' + p.favourName},
        {QStringLiteral("place"), p.address + QStringLiteral(" | ") + staffName(p.prescriber)},
        {QStringLiteral("regNo"), p.regNo},
        {QStringLiteral("profileImage"), p.profileImage},
        {QStringLiteral("contact"), p.contact.number},
        {QStringLiteral("whatsApp"), commonUtils::getWhatsAppNumber(p.whatsapp.countryCode, p.whatsapp.number)},
        {QStringLiteral("dates"), dayOf(f->appDate) + QStringLiteral(" + ") + QString::number(f->medicineDays)
                + QStringLiteral(" days = ") + dayOf(f->tentativeDate)}};
}

QString AllTentativeController::phoneNumberOf(int row) const
{
    const AllTentative* f = followUpAt(*this, row);
    return f ? phoneNumber(f->patientInfo.contact.countryCode, f->patientInfo.contact.number) : QString();
}

QUrl AllTentativeController::whatsAppUrlOf(int row) const
{
    const AllTentative* f = followUpAt(*this, row);
    return f ? chatUrl(commonUtils::getWhatsAppNumber(f->patientInfo.whatsapp.countryCode, f->patientInfo.whatsapp.number))
             : QUrl();
}

void AllTentativeController::callPatient(int row) const
{
    const QString number = phoneNumberOf(row);
    if (!number.isEmpty())
        UrlHelper::makePhoneCall(number);
}

void AllTentativeController::openWhatsApp(int row) const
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
