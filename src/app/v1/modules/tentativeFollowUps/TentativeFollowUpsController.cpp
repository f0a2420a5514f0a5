#include "v1/modules/tentativeFollowUps/TentativeFollowUpsController.h"

#include "framework/AppHost.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "v1/dataModels/tentative_follow_up.h"
#include "v1/dynamicFiles/globalController.h"

namespace v1 {

namespace {
const QString baseTitle = QStringLiteral("Tentative Follow Ups");

QString digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            out.append(c);
    return out;
}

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
    : TabbedListController(listQuery::Edition::V1, parent)
{
    addTab({.title = QString(), .query = json::Json::object(),
        .parser = listParserOf<TentativeFollowUp>(tentativeFollowUpFromMap),
        .path = QStringLiteral("custom/tentativeAppointments")});
}

GlobalController* TentativeFollowUpsController::gc() const
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

void TentativeFollowUpsController::onInit()
{
    TabbedListController::onInit(); // the route argument "tab"
    setTabTitle(0, baseTitle);
}

void TentativeFollowUpsController::onReady()
{
    filterHelper();
}

void TentativeFollowUpsController::filterHelper()
{
    QString name;
    if (GlobalController* g = gc()) {
        const QString cabin = g->tentativePrescriberFilter();
        for (const StaffInfo& s : g->staffRecords())
            if (!cabin.isEmpty() && s.id == cabin) {
                name = s.staffName;
                break;
            }
    }
    setTabTitle(0, baseTitle + QStringLiteral(" @ ") + (name.isEmpty() ? QStringLiteral("All") : name));
    commonUtils::resetThenFetchNewData(this, 0);
}

void TentativeFollowUpsController::dateRangeChosen(const QString& fromDay, const QString& toDay)
{
    if (fromDay.isEmpty() || toDay.isEmpty())
        return; // a cleared range changes nothing
    if (GlobalController* g = gc()) {
        g->setTentativeFromDate(fromDay);
        g->setTentativeToDate(toDay);
    }
    filterHelper();
}

void TentativeFollowUpsController::cabinChosen(const QString& staffId)
{
    if (GlobalController* g = gc())
        g->setTentativePrescriberFilter(staffId);
    filterHelper();
}

json::Json TentativeFollowUpsController::tabBody(int) const
{
    json::Json body = json::Json::object();
    GlobalController* g = gc();
    body["fromDate"] = (g ? g->tentativeFromDate() : DateTimeHandler::todayDate()).toStdString();
    body["toDate"] = (g ? g->tentativeToDate() : DateTimeHandler::todayDate()).toStdString();
    if (g && !g->tentativePrescriberFilter().isEmpty())
        body["attendCabin"] = g->tentativePrescriberFilter().toStdString();
    return body;
}

QCoro::Task<> TentativeFollowUpsController::fetchTabData(int tab)
{
    QPointer<TentativeFollowUpsController> self(this);
    co_await TabbedListController::fetchTabData(tab);
    if (self)
        self->setTotalCount(QString::number(self->tabData(0)->count()));
}

void TentativeFollowUpsController::setTotalCount(const QString& count)
{
    if (m_totalCount == count)
        return;
    m_totalCount = count;
    emit totalCountChanged();
}

QVariantMap TentativeFollowUpsController::followUpRow(int row) const
{
    const TentativeFollowUp* f = followUpAt(*this, row);
    if (!f)
        return {};
    const PatientInfo& p = f->patientInfo;
    QString cabin;
    if (GlobalController* g = gc())
        for (const StaffInfo& s : g->staffRecords())
            if (s.id == p.cabin) {
                cabin = s.staffName;
                break;
            }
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
    if (!f || f->patientInfo.memberContact.isEmpty())
        return {};
    // Country codes are stored with or without their "+".
    return u'+' + digitsOf(f->patientInfo.countryCode) + digitsOf(f->patientInfo.memberContact);
}

QUrl TentativeFollowUpsController::whatsAppUrlOf(int row) const
{
    const TentativeFollowUp* f = followUpAt(*this, row);
    if (!f)
        return {};
    const QString number =
        digitsOf(commonUtils::getWhatsAppNumber(f->patientInfo.whatsAppCountryCode, f->patientInfo.whatsAppContact));
    return number.isEmpty() ? QUrl() : UrlHelper::whatsAppChatUrl(number);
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
