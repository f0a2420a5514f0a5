/*
 * Sets up tab 0 of the shared tabbed list to read PendingPayments records from its own service
 * path, and turns a record into row text, a phone call or a navigation. The base class does the
 * fetching; this code supplies the request body and, once the rows are in, puts their count into
 * the tab title. The row methods look the record up by index when called and do nothing, or return
 * an empty map, when there is none.
 */
#include "modules/allPendingPayment/AllPendingPaymentController.h"

#include "dataModels/pending_payments.h"
#include "datetime/Age.h"
#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/commonUtils.h"

#include <QPointer>

namespace {

using json::Json;

} // namespace

AllPendingPaymentController::AllPendingPaymentController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent)
{
    // The query stays an empty object because tabBody builds the whole body without reading it.
    addTab({.title = QString(),
        .query = Json::object(),
        .parser = listParserOf<PendingPayments>(pendingPaymentsFromMap),
        .path = QStringLiteral("customize/pendingPayments"),
        .deletable = false});
}

AllPendingPaymentController* AllPendingPaymentController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<AllPendingPaymentController>() : nullptr;
}

void AllPendingPaymentController::onInit()
{
    // A starting title only: fetchTabData replaces it with the count after a load.
    setTabTitle(0, QStringLiteral("Pending Payments"));
    TabbedListController::onInit();
}

Json AllPendingPaymentController::tabBody(int tab) const
{
    // The service matches the text itself; as everywhere a search is sent,
    // it is escaped so that it matches literally.
    const QString text = searchText(tab);
    Json body = Json::object();
    // An empty search sends the key with null instead of leaving it out.
    body["useWherePatient"] =
        text.isEmpty() ? Json(nullptr) : Json{{"searchText", commonUtils::escapeRegex(text).toStdString()}};
    return body;
}

QCoro::Task<> AllPendingPaymentController::fetchTabData(int tab)
{
    // With nothing more to load, the title keeps the count of the last fetch.
    if (!moreData(tab))
        co_return;
    // The controller can be destroyed while the request is under way; the pointer is then null and
    // the title is left alone.
    QPointer<AllPendingPaymentController> self(this);
    co_await TabbedListController::fetchTabData(tab);
    if (self)
        self->setTabTitle(tab, QString::number(self->tabData(tab)->count()) + QStringLiteral(" Patient(s) with Pending Balance"));
}

void AllPendingPaymentController::openPatientChild(int row, const QString& childPath)
{
    static const QStringList children{QStringLiteral("/patient-prescriptions"), QStringLiteral("/patient-accounts")};
    const PendingPayments* r = recordAt<PendingPayments>(row);
    // Only the two listed child routes are opened; another path is ignored, as is a row without a
    // record.
    if (!r || !children.contains(childPath))
        return;
    const QVariantMap arguments{{QStringLiteral("parentBase"), baseRoute()}, {QStringLiteral("parentTab"), selectedTab()},
        {QStringLiteral("useProfileData"), rec::toVariantMap(r->patientId)}};
    if (AppHost* host = AppHost::current())
        host->router().toNamed(baseRoute() + childPath, arguments);
}

void AllPendingPaymentController::callPatient(int row)
{
    const PendingPayments* r = recordAt<PendingPayments>(row);
    if (!r || r->patientId.contact.number.isEmpty())
        return;
    UrlHelper::makePhoneCall(QStringLiteral("+") + r->patientId.contact.countryCode + r->patientId.contact.number);
}

QVariantMap AllPendingPaymentController::rowView(int row) const
{
    const PendingPayments* r = recordAt<PendingPayments>(row);
    if (!r)
        return {};
    const Patient& p = r->patientId;
    // The age is worked out anew on each call, from the date part of the birth date up to this
    // machine's current day.
    const int years = age::between(p.dob.date(), QDate::currentDate()).years;
    return {{QStringLiteral("name"), p.name},
        {QStringLiteral("favour"), QStringList{p.favourOf, p.favourName}.join(u' ').trimmed()},
        {QStringLiteral("details"), AppState::staffName(listQuery::Edition::V2, p.prescriber) + QStringLiteral(" | ") + p.patientType.name
                + QStringLiteral(" | ") + QString::number(years) + QStringLiteral(" Yrs")},
        {QStringLiteral("contact"), p.contact.number},
        {QStringLiteral("regNo"), p.regNo},
        {QStringLiteral("balance"), commonUtils::indianPriceFormat(r->balance)},
        {QStringLiteral("profileImage"), p.profileImage}};
}
