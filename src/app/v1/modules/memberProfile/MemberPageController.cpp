/*
 * Carries the common life of a member's page: it reads the route arguments, sets up the tab's
 * query, fetches, opens the form, saves, and finds the way back. onReady drives the start and
 * leaves for home unless parent route, tab and member are all usable; subclasses fill in the
 * title, template and conditions. The arguments packed by parentCallback carry the same keys that
 * onReady reads, so a page reopened from its form or another page restores itself. A save runs
 * from the subclass into sendEntry, which must cope with the page being destroyed while it waits.
 */
#include "v1/modules/memberProfile/MemberPageController.h"

#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/listQuery.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/dynamicFiles/returnRoute.h"

#include <QDate>

namespace v1 {

// m_callBack is built from the member m_childRoute, since the parameter has already been moved
// from; this relies on m_childRoute being declared before it. The image state is a child object
// and is deleted with the controller.
MemberPageController::MemberPageController(QString childRoute, qint64 pageSize, QObject* parent)
    : TabbedListController(listQuery::Edition::V1, parent), m_childRoute(std::move(childRoute)),
      m_pageSize(pageSize), m_callBack(m_childRoute), m_image(new ImageUploadState(this))
{
}

// Accepts the typed value that parentCallback packs, or a map read as JSON. A map that MemberInfo
// cannot parse gives no member instead of an exception, and onReady then leaves for home.
std::optional<MemberInfo> MemberPageController::memberFromArgument(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<MemberInfo>())
        return value.value<MemberInfo>();
    if (value.canConvert<QVariantMap>()) {
        try {
            return MemberInfo::fromJson(json::fromVariant(value));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Goes through text so that numbers and strings are read alike: 2 and " 2 " both give 2, while
// "2.5" or "abc" gives no tab, which is different from tab 0.
std::optional<int> MemberPageController::tabFromArgument(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const int tab = value.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(tab) : std::nullopt;
}

void MemberPageController::onReady()
{
    const QVariantMap& args = arguments();
    const QVariant base = args.value(QStringLiteral("parentBase"));
    const std::optional<int> tab = tabFromArgument(args.value(QStringLiteral("parentTab")));
    std::optional<MemberInfo> member = memberFromArgument(args.value(QStringLiteral("useProfileData")));
    // Checked before any field is set, so a refused page keeps an empty parent base, which goBack
    // also tests.
    if (!base.isValid() || base.isNull() || base.toString().isEmpty() || !tab || !member) {
        leaveForHome();
        return;
    }
    m_parentBase = base.toString();
    m_parentTab = *tab;
    m_parentSearch = args.value(QStringLiteral("parentSearch")).toMap();
    // "/dashboard/cabin" with the child route "/member-profile" becomes
    // "/dashboard/cabin/member-profile", the route a finished save returns to.
    m_callBack = m_parentBase + m_childRoute;
    m_member = std::move(member);
    // The subclass reads its extra arguments before the signal and before pageTitle and
    // pageTemplate, which may use them.
    readPageArguments(args);
    emit memberChanged();

    setTabTitle(0, pageTitle());
    // The template must be on the tab before the fetch below, because tabBody builds each request
    // from it.
    setFetchTab(0, pageTemplate());
    startPage();
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void MemberPageController::startPage()
{
    setIsLoading(false);
}

void MemberPageController::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    emit isLoadingChanged();
}

// Combines the stored template with the subclass's conditions, asked for anew on each request, so
// they follow the current member; usePage picks the page to load.
json::Json MemberPageController::tabBody(int tab) const
{
    json::Json where{{"$and", pageConditions()}};
    return listQuery::listBody(fetchTab(tab), std::move(where), m_pageSize, usePage(tab));
}

// Null when no host is running or no controller is found, so callers test the result.
GlobalController* MemberPageController::gc() const
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

bool MemberPageController::isActivityAllowed(const QString& right) const
{
    GlobalController* g = gc();
    if (!g)
        return true;
    if (right == QLatin1String("edit_data"))
        return g->isEditAllowed();
    if (right == QLatin1String("delete_data"))
        return g->isDeleteAllowed();
    return g->isAddAllowed();
}

// Packs what onReady needs to rebuild the page. The search is left out when empty, and the member
// travels as a typed MemberInfo, which memberFromArgument takes back without parsing.
QVariantMap MemberPageController::parentCallback() const
{
    QVariantMap out{{QStringLiteral("parentBase"), m_parentBase}, {QStringLiteral("parentTab"), m_parentTab}};
    if (!m_parentSearch.isEmpty())
        out.insert(QStringLiteral("parentSearch"), m_parentSearch);
    if (m_member)
        out.insert(QStringLiteral("useProfileData"), QVariant::fromValue(*m_member));
    return out;
}

QVariantMap MemberPageController::memberVariant() const
{
    return m_member ? json::toVariant(m_member->toJson()).toMap() : QVariantMap();
}

// Hands the list its tab and search under "tab" and "search", not under the "parent" names used
// between member pages. An empty base means the arguments were never accepted, so home is the only
// target.
void MemberPageController::goBack()
{
    if (m_parentBase.isEmpty()) {
        leaveForHome();
        return;
    }
    QVariantMap back{{QStringLiteral("tab"), m_parentTab}};
    if (!m_parentSearch.isEmpty())
        back.insert(QStringLiteral("search"), m_parentSearch);
    returnToRoute(m_parentBase, back);
}

bool MemberPageController::allowForm(const QString& formMode, const QString& editReference)
{
    // Clears the previous form's picture even when the right is then refused; callers that show a
    // stored picture set it after this call.
    ImageUploader::removeImage(m_image);
    if (formMode == QLatin1String("EDIT")) {
        if (!isActivityAllowed(QStringLiteral("edit_data")))
            return false;
        setFormEditReference(editReference);
        return true;
    }
    return isActivityAllowed(QStringLiteral("add_data"));
}

void MemberPageController::openMemberForm(const QString& formMode)
{
    // Prepares the save action first, because it is handed to the form page below as its save
    // button trigger.
    commonUtils::prepareFormSave(m_saveAction, this, 0, this);

    FormPageArguments a;
    a.callBack = m_callBack;
    a.parentCallback = parentCallback();
    if (const json::Json* noun = json::member(fetchTab(0), "useMessage"); noun && noun->is_string())
        a.formTitle = json::toQString(noun->get<std::string>());
    a.formMode = formMode;
    a.formFields = form();
    a.saveButtonTrigger = m_saveAction;
    a.showDelete = true;
    a.fetchTab = fetchTab(0);
    a.formEditReference = formEditReference();
    // The form route hangs below the parent list, not below this page:
    // "/dashboard/cabin/common-area".
    if (AppHost* host = AppHost::current())
        host->router().toNamed(m_parentBase + QStringLiteral("/common-area"), a.toRouteArguments());
}

void MemberPageController::setBusy(bool busy)
{
    if (GlobalController* g = gc())
        g->setIsSaving(busy);
    // The form's validation raised the app-wide saving flag; it ends with the save.
    if (!busy) {
        if (auto* state = SessionState::find())
            state->setSaving(false);
    }
}

// Must be called on each early exit of a save after setBusy(true), or the form would stay in its
// saving state.
void MemberPageController::refuseSave(const QString& message)
{
    commonWidgets::myMaterialBanner(json::Json{{"message", message.toStdString()}}, QStringLiteral("error"));
    setBusy(false);
}

// Both parameters are taken by value because a coroutine outlives the caller's temporaries once it
// suspends.
QCoro::Task<> MemberPageController::sendEntry(json::Json useData, QString insertPath)
{
    QPointer<MemberPageController> self(this);
    // Works on a copy, so the data and the update condition never end up in the tab's own query,
    // which later fetches reuse.
    json::Json body = fetchTab(0);
    if (!body.is_object())
        body = json::Json::object();
    body["useData"] = std::move(useData);
    const QString reference = formEditReference();
    const bool isNew = reference == QLatin1String("0");
    if (!isNew)
        body["useUpdateWhere"] = reference.toStdString();
    // Reference "0" means a new entry and any other text names the record to update; a blank one
    // names none and is stopped before the request.
    if (!isNew && reference.trimmed().isEmpty()) {
        refuseSave(QStringLiteral("No record selected"));
        co_return;
    }
    const QString path = isNew ? insertPath : QStringLiteral("common/updateOne");
    const QString method = isNew ? QStringLiteral("POST") : QStringLiteral("PUT");
    // The route and its arguments are copied before the await, as the page may be gone when the
    // answer arrives.
    const QString route = m_callBack;
    const QVariantMap back = parentCallback();
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(path, method, std::move(body), true);
    } catch (...) {
        // Shown by the REST client; the form stays open with its values.
        if (self)
            self->setBusy(false);
        co_return;
    }
    if (self)
        self->setBusy(false);
    // From here on only local copies are used, so the return and the message also work without the
    // page.
    returnToRoute(route, back);
    commonWidgets::myMaterialBanner(answer);
}

// Dates are formatted as they stand, with no time zone conversion. Text is cut to its first ten
// characters, so "2024-03-05T18:30:00" gives "2024-03-05"; text that is no such date gives today,
// just like an empty value.
QString formDay(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDate>() && value.toDate().isValid())
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.metaType() == QMetaType::fromType<QDateTime>() && value.toDateTime().isValid())
        return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString text = value.toString().trimmed();
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : DateTimeHandler::todayDate();
}

// Text is trimmed first, so " null " counts as blank, but the comparison is case-sensitive and
// "NULL" does not.
bool isBlankText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    const QString text = value.toString().trimmed();
    return text.isEmpty() || text == QLatin1String("null");
}

} // namespace v1
