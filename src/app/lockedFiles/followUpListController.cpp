/*
 * Runs a one-tab list of follow-ups filtered by a date range and an optional prescriber. A filter
 * choice is stored first, then filterHelper rebuilds the title and refetches tab 0, whose request
 * body tabBody makes from the stored filters. After a fetch the total is taken from the rows now
 * held. The row functions turn a parsed row into display values, a phone number or a chat address,
 * and give an empty result when there is no such row.
 */
#include "lockedFiles/followUpListController.h"

#include "datetime/DateTime.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/sharedActions.h"

namespace {
const QString baseTitle = QStringLiteral("Tentative Follow Ups");

// isDigit also accepts digits of other scripts, so the second test keeps ASCII ones only: "(0)
// 12-34" gives "01234".
QString digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            out.append(c);
    return out;
}
} // namespace

FollowUpListController::FollowUpListController(listQuery::Edition edition, ListParser parser, QString path, QObject* parent)
    : TabbedListController(edition, parent)
{
    // The tab's own query is empty because tabBody supplies the whole body at request time.
    addTab({.title = QString(), .query = json::Json::object(), .parser = std::move(parser), .path = std::move(path)});
}

FollowUpListController::~FollowUpListController() = default;

void FollowUpListController::onInit()
{
    TabbedListController::onInit(); // the route argument "tab"
    setTabTitle(0, baseTitle);
}

void FollowUpListController::onReady()
{
    // Starts the first load, with the title already matching whatever filters are set.
    filterHelper();
}

QString FollowUpListController::staffName(const QString& staffId) const
{
    return AppState::staffName(edition(), staffId);
}

QString FollowUpListController::followUpTitle(const QString& staffName)
{
    return baseTitle + QStringLiteral(" @ ") + (staffName.isEmpty() ? QStringLiteral("All") : staffName);
}

// Call it after the filters are stored: both the title and the new request read them. No
// prescriber gives "Tentative Follow Ups @ All".
void FollowUpListController::filterHelper()
{
    const QString prescriber = filters().prescriber;
    setTabTitle(0, followUpTitle(prescriber.isEmpty() ? QString() : staffName(prescriber)));
    commonUtils::resetThenFetchNewData(this, 0);
}

void FollowUpListController::dateRangeChosen(const QString& fromDay, const QString& toDay)
{
    // Half a range changes nothing: the stored dates stay and no request is made.
    if (fromDay.isEmpty() || toDay.isEmpty())
        return;
    storeRange(fromDay, toDay);
    filterHelper();
}

void FollowUpListController::prescriberChosen(const QString& staffId)
{
    storePrescriber(staffId);
    filterHelper();
}

json::Json FollowUpListController::followUpBody(const Filters& filters, const char* prescriberKey)
{
    json::Json body = json::Json::object();
    body["fromDate"] = filters.fromDate.toStdString();
    body["toDate"] = filters.toDate.toStdString();
    // Without a prescriber the key is left out entirely, so the body holds just the two dates. The
    // key's name is passed in because it comes from prescriberKey().
    if (!filters.prescriber.isEmpty())
        body[prescriberKey] = filters.prescriber.toStdString();
    return body;
}

json::Json FollowUpListController::tabBody(int) const
{
    return followUpBody(filters(), prescriberKey());
}

QCoro::Task<> FollowUpListController::fetchTabData(int tab)
{
    QPointer<FollowUpListController> self(this);
    co_await TabbedListController::fetchTabData(tab);
    // The controller may be destroyed during the fetch, hence the check. The total is the number
    // of rows loaded in tab 0, not a figure read from the service's answer.
    if (self)
        self->setTotalCount(QString::number(self->tabData(0)->count()));
}

void FollowUpListController::setTotalCount(const QString& count)
{
    // An unchanged count emits no signal, so bound views are not refreshed for nothing.
    if (m_totalCount == count)
        return;
    m_totalCount = count;
    emit totalCountChanged();
}

// Code "+91" and number "98-76" give "+919876". A number without digits gives an empty text even
// when there is a country code, so a bare code is never dialled.
QString FollowUpListController::phoneNumber(const QString& countryCode, const QString& number)
{
    const QString digits = digitsOf(number);
    return digits.isEmpty() ? QString() : u'+' + digitsOf(countryCode) + digits;
}

QUrl FollowUpListController::chatUrl(const QString& whatsAppText)
{
    const QString digits = digitsOf(whatsAppText);
    // An empty QUrl stands for "no chat possible"; openWhatsApp tests for it before launching.
    return digits.isEmpty() ? QUrl() : sharedActions::followUpChatUrl(digits);
}

// Joins both days around the interval, as in "<visit day> + 7 days = <tentative day>". A null date
// leaves its place empty while the rest of the text stays.
QString FollowUpListController::datesText(const DateTime& visitDay, qint64 days, const DateTime& tentativeDay)
{
    const auto day = [](const DateTime& d) {
        return d.isNull() ? QString() : DateTimeHandler::formatDateForUser(QString::fromStdString(d.toCalendarDateString()));
    };
    return day(visitDay) + QStringLiteral(" + ") + QString::number(days) + QStringLiteral(" days = ") + day(tentativeDay);
}

QVariantMap FollowUpListController::followUpRow(int row) const
{
    const std::optional<Row> r = rowAt(row);
    if (!r)
        return {};
    return {{QStringLiteral("name"), r->name}, {QStringLiteral("favour"), r->favour},
        {QStringLiteral("place"), r->place}, {QStringLiteral("regNo"), r->regNo},
        {QStringLiteral("profileImage"), r->profileImage}, {QStringLiteral("contact"), r->contact},
        {QStringLiteral("whatsApp"), commonUtils::getWhatsAppNumber(r->whatsAppCode, r->whatsApp)},
        {QStringLiteral("dates"), r->dates}};
}

QString FollowUpListController::phoneNumberOf(int row) const
{
    const std::optional<Row> r = rowAt(row);
    return r ? phoneNumber(r->contactCode, r->contact) : QString();
}

QUrl FollowUpListController::whatsAppUrlOf(int row) const
{
    const std::optional<Row> r = rowAt(row);
    return r ? chatUrl(commonUtils::getWhatsAppNumber(r->whatsAppCode, r->whatsApp)) : QUrl();
}

void FollowUpListController::callPatient(int row) const
{
    // The number is empty for a missing row as well as for a contact without digits, so one test
    // covers both cases.
    const QString number = phoneNumberOf(row);
    if (!number.isEmpty())
        UrlHelper::makePhoneCall(number);
}

void FollowUpListController::openWhatsApp(int row) const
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
