/*
 * Runs the patient register: it turns the search texts and filters into one query body, loads the
 * list page by page, and offers the row actions and the medical information form. Filter choices
 * are written to the shared GlobalController and read back by filterHelper and tabBody, while the
 * search texts and the chosen search field live here. A change of filter resets the tab and
 * fetches again, which leads through fetchTabData to tabBody. onInit must restore the search
 * before onReady starts the first fetch. Adding and editing members is handed to
 * MemberRegistration.
 */
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"
#include "v1/modules/registerEnquiry/MemberRegistration.h"
#include "lockedFiles/decimalText.h"

#include "crash/CrashReporter.h"
#include "datetime/Age.h"
#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "launch/Launch.h"
#include "lockedFiles/AppResponsiveWidget.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/storageHelper.h"
#include "phone/PhoneInput.h"
#include "phone/PhoneNumber.h"
#include "v1/dataModels/member_info.h"
#include "v1/dynamicFiles/globalController.h"
#include "lockedFiles/memberFormParts.h"
#include "v1/modules/registerEnquiry/memberSuggestions.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace v1 {

namespace {

const QString formRoute = QStringLiteral("/dashboard/common-area");

json::Json regex(const QString& text)
{
    return commonUtils::regexFilter(text);
}

// Builds a one-key object, the brick of every condition below: single("status", 1) gives
// {"status": 1}, and nesting two calls gives {"memberEntryDate": {"$gte": from}}.
json::Json single(const QString& field, json::Json value)
{
    json::Json f = json::Json::object();
    f[json::toStd(field)] = std::move(value);
    return f;
}

} // namespace

// These names go into the query as keys. The main search tries all of them, and the additional
// search accepts only one of them, so the list also guards what patternChosen and onInit take.
const QStringList RegisterEnquiryController::searchFields{QStringLiteral("regNo"), QStringLiteral("memberContact"),
    QStringLiteral("memberName"), QStringLiteral("whatsAppContact"), QStringLiteral("memberEmail"),
    QStringLiteral("memberFavourName")};

// Sets up the single tab, number 0, and the two form helpers. The medical form is a child of this
// controller, so Qt deletes it together with the controller.
RegisterEnquiryController::RegisterEnquiryController(QObject* parent)
    : TabbedListController(listQuery::Edition::V1, parent),
      m_medicalForm(new FormModel(this))
{
    // This is the tab's template query. tabBody takes the model and message from it but builds the
    // conditions, limit and page anew for each fetch.
    json::Json query = json::Json::object();
    query["useModel"] = "MemberInfo";
    query["useWhere"] = json::Json::object();
    query["useLimit"] = 30;
    query["useMessage"] = "Patient Info";
    addTab({.title = QString(), .query = query, .parser = listParserOf<MemberInfo>(&memberInfoFromJson)});

    m_registration = new MemberRegistration(*this);
    // Passes the form's change signal on, so that a view bound to this controller also hears of
    // changes inside the registration form.
    connect(m_registration, &MemberRegistration::formStateChanged, this, &RegisterEnquiryController::formStateChanged);
}

RegisterEnquiryController::~RegisterEnquiryController() = default;

// Only tab 0 has a form here; for another number the call does nothing.
void RegisterEnquiryController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    if (tab == 0)
        m_registration->open(formMode, editReference);
}

QCoro::Task<> RegisterEnquiryController::saveTabForm(int formNumber)
{
    if (formNumber == 0)
        co_await m_registration->saveMember();
}

// Looks the global controller up afresh on each call and gives null when there is no current host.
// Callers therefore test the result before use.
GlobalController* RegisterEnquiryController::gc() const
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

// ---- start ------------------------------------------------------------------

void RegisterEnquiryController::onInit()
{
    TabbedListController::onInit(); // "tab" argument; nothing is fetched before ready
    setTabTitle(0, QStringLiteral("Patients"));
    // The stored field is a query key: only a field of the search list is taken.
    if (const std::optional<QString> stored = StorageHelper::readText(QStringLiteral("additionalSearchPattern"));
        stored && searchFields.contains(*stored))
        m_additionalSearchPattern = *stored;
    // Without business information the member keeps the value it had before.
    if (GlobalController* g = gc(); g && g->businessInfo())
        m_medicineChargeDays = int(g->businessInfo()->medicineChargeDays);
    // Back from a patient's pages: the search that led there.
    const QVariantMap search = arguments().value(QStringLiteral("search")).toMap();
    // A missing "search" argument gives an empty map and so two empty texts. The keys "text" and
    // "additional" are the same ones that openMemberPage puts into its search map.
    m_searchText = search.value(QStringLiteral("text")).toString();
    m_additionalSearchText = search.value(QStringLiteral("additional")).toString();
    emit searchStateChanged();
}

void RegisterEnquiryController::startTabs()
{
    // The first page comes with onReady's filterHelper.
}

void RegisterEnquiryController::onReady()
{
    // Sets the title and starts the first fetch, which already uses the texts restored in onInit.
    filterHelper();
    // On a mobile width the user's last choice decides, and the second search field stays hidden
    // if none was stored.
    if (AppResponsiveWidget::isMobile(AppResponsiveWidget::applicationWindowWidth())) {
        m_isAdditionalSearchVisible =
            StorageHelper::readBool(QStringLiteral("isAdditionalSearchVisible")).value_or(false);
    } else {
        // On wider windows the field is always shown, and the stored choice is overwritten with
        // true.
        m_isAdditionalSearchVisible = true;
        StorageHelper::write(QStringLiteral("isAdditionalSearchVisible"), true);
    }
    emit searchStateChanged();
}

// ---- list and filters ---------------------------------------------------------

void RegisterEnquiryController::filterHelper()
{
    // The common end of each filter change: it names the chosen staff member in the tab title, or
    // "All" when no name is found, then drops the loaded rows and fetches again. Filters must be
    // written to the global controller before this call, since title and query are read from
    // there.
    const GlobalController* g = gc();
    const QString name = g ? g->staffNameOf(g->registerPrescriberFilter()) : QString();
    setTabTitle(0, QStringLiteral("Patients @ ") + (name.isEmpty() ? QStringLiteral("All") : name));
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void RegisterEnquiryController::setMainSearchText(const QString& text)
{
    // An unchanged text emits nothing, so a view that writes the same text back does not start a
    // round of signals.
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchStateChanged();
}

void RegisterEnquiryController::setAdditionalSearchText(const QString& text)
{
    if (text == m_additionalSearchText)
        return;
    m_additionalSearchText = text;
    emit searchStateChanged();
}

// Typing only stores the text; the fetch waits for searchSubmitted. Clearing the field is the
// exception and brings the full list back at once.
void RegisterEnquiryController::searchEdited(const QString& text)
{
    setMainSearchText(text);
    if (text.isEmpty())
        commonUtils::resetThenFetchNewData(this, 0);
}

void RegisterEnquiryController::additionalSearchEdited(const QString& text)
{
    setAdditionalSearchText(text);
    if (text.isEmpty())
        commonUtils::resetThenFetchNewData(this, 0);
}

void RegisterEnquiryController::searchSubmitted()
{
    commonUtils::resetThenFetchNewData(this, 0);
}

// Takes a new field for the additional search and stores it for the next start. An unknown field
// is ignored, because the name becomes a query key.
void RegisterEnquiryController::patternChosen(const QString& field)
{
    if (!searchFields.contains(field))
        return;
    m_additionalSearchPattern = field;
    StorageHelper::write(QStringLiteral("additionalSearchPattern"), json::toStd(field));
    emit searchStateChanged();
    // With no additional text the field has no part in the query, so the rows would stay the same
    // and no fetch is made.
    if (!m_additionalSearchText.isEmpty())
        commonUtils::resetThenFetchNewData(this, 0);
}

// Changes and stores the visibility only; the texts stay as they are and nothing is fetched.
void RegisterEnquiryController::additionalSearchToggled(bool visible)
{
    m_isAdditionalSearchVisible = visible;
    StorageHelper::write(QStringLiteral("isAdditionalSearchVisible"), visible);
    emit searchStateChanged();
}

void RegisterEnquiryController::cabinChosen(const QString& staffId)
{
    if (GlobalController* g = gc())
        g->setRegisterPrescriberFilter(staffId);
    filterHelper();
}

void RegisterEnquiryController::dateKindChosen(const QString& kind)
{
    if (GlobalController* g = gc())
        g->setRegisterDateFilter(kind);
    filterHelper();
}

// Both ends are set before the one filterHelper call, so a single fetch sees the complete range.
void RegisterEnquiryController::dateRangeChosen(const QString& fromDay, const QString& toDay)
{
    if (GlobalController* g = gc()) {
        g->setRegisterFromDate(fromDay);
        g->setRegisterToDate(toDay);
    }
    filterHelper();
}

// Builds the search part of the query and, if asked, reports the text it rests on. With main text
// "ann" and additional text "98" on memberContact, the result is an $and of two parts: an $or over
// all search fields for "ann", and memberContact matching "98". In that case the reported text is
// "ann" alone.
json::Json RegisterEnquiryController::searchCondition(QString* applied) const
{
    if (!m_searchText.isEmpty()) {
        if (applied)
            *applied = m_searchText;
        json::Json any = json::Json::array();
        for (const QString& f : searchFields)
            any.push_back(single(f, regex(m_searchText)));
        json::Json condition = single(QStringLiteral("$or"), std::move(any));
        if (!m_additionalSearchText.isEmpty()) {
            json::Json both = json::Json::array();
            both.push_back(std::move(condition));
            both.push_back(single(m_additionalSearchPattern, regex(m_additionalSearchText)));
            condition = single(QStringLiteral("$and"), std::move(both));
        }
        return condition;
    }
    // Without a main text, the additional search stands alone on its one field.
    if (!m_additionalSearchText.isEmpty()) {
        if (applied)
            *applied = m_additionalSearchText;
        return single(m_additionalSearchPattern, regex(m_additionalSearchText));
    }
    // Becomes a JSON null, which tabBody takes as no search and leaves out of the conditions.
    return nullptr;
}

// Collects the active conditions into one $and list: entry date, search, cabin and status. A
// filter that is not set adds no entry, so it does not narrow the list.
json::Json RegisterEnquiryController::tabBody(int tab) const
{
    if (tab != 0)
        return TabbedListController::tabBody(tab);
    json::Json parts = json::Json::array();
    if (const GlobalController* g = gc()) {
        const QString from = g->registerFromDate();
        const QString to = g->registerToDate();
        // The date kind and both days must be set; with one of them empty there is no date limit
        // at all. Both ends are inclusive.
        if (!g->registerDateFilter().isEmpty() && !from.isEmpty() && !to.isEmpty()) {
            json::Json range = json::Json::array();
            range.push_back(single(QStringLiteral("memberEntryDate"), single(QStringLiteral("$gte"), json::toStd(from))));
            range.push_back(single(QStringLiteral("memberEntryDate"), single(QStringLiteral("$lte"), json::toStd(to))));
            parts.push_back(single(QStringLiteral("$and"), std::move(range)));
        }
    }
    if (json::Json search = searchCondition(nullptr); !search.is_null())
        parts.push_back(std::move(search));
    if (const GlobalController* g = gc(); g && !g->registerPrescriberFilter().isEmpty())
        parts.push_back(single(QStringLiteral("cabin"), json::toStd(g->registerPrescriberFilter())));
    // Added in every case, so the $and list is never empty even when no filter is set.
    parts.push_back(single(QStringLiteral("status"), 1));

    // The second argument of each value call steps in when the template lacks the key.
    const json::Json& tmpl = fetchTab(0);
    json::Json body = json::Json::object();
    body["useModel"] = tmpl.value("useModel", json::Json("MemberInfo"));
    body["useMessage"] = tmpl.value("useMessage", json::Json("Patient Info"));
    body["useWhere"] = single(QStringLiteral("$and"), std::move(parts));
    body["useLimit"] = 30;
    body["usePage"] = usePage(0);
    return body;
}

// Loads the next page of tab 0 and leaves other tabs to the base class.
QCoro::Task<> RegisterEnquiryController::fetchTabData(int tab)
{
    if (tab != 0) {
        co_await TabbedListController::fetchTabData(tab);
        co_return;
    }
    QString applied;
    // Called only for the text it writes to applied; the condition itself is dropped here and
    // built again in tabBody.
    searchCondition(&applied);
    setSearchText(0, applied);
    // Stops once the tab has no further rows to load. The applied text is recorded before this
    // test, so it is up to date even when no request goes out.
    if (!moreData(0))
        co_return;
    json::Json body = tabBody(0);
    // The QPointer becomes null if the controller is destroyed while the request is under way.
    co_await commonUtils::fetchBodyData(QPointer<TabbedListController>(this), 0, std::move(body),
        QStringLiteral("common/getAll"));
}

// ---- rows ----------------------------------------------------------------------

int RegisterEnquiryController::ageYearsOf(int row) const
{
    const MemberInfo* m = recordAt<MemberInfo>(row);
    // A row without a record counts as age 0.
    return m ? age::between(m->memberDob.date(), QDate::currentDate()).years : 0;
}

// Puts a plus before the country code: "44" and "7700900123" are dialled as +447700900123.
void RegisterEnquiryController::callMember(int row) const
{
    if (const MemberInfo* m = recordAt<MemberInfo>(row))
        UrlHelper::makePhoneCall(QStringLiteral("+") + m->countryCode + m->memberContact);
}

// Opens a page below the register's route with a copy of the member. The route, tab and search
// texts travel along so that the way back can restore the same list.
void RegisterEnquiryController::openMemberPage(int row, const QString& path, const QString& selectedTitle) const
{
    const MemberInfo* m = recordAt<MemberInfo>(row);
    AppHost* host = AppHost::current();
    if (!m || !host)
        return;
    QVariantMap args{{QStringLiteral("parentBase"), baseRoute}, {QStringLiteral("parentTab"), 0},
        {QStringLiteral("useProfileData"), QVariant::fromValue(*m)},
        {QStringLiteral("parentSearch"), QVariantMap{{QStringLiteral("text"), m_searchText},
                                             {QStringLiteral("additional"), m_additionalSearchText}}}};
    if (!selectedTitle.isEmpty())
        args.insert(QStringLiteral("selectedTitle"), selectedTitle);
    host->router().toNamed(baseRoute + path, args);
}

void RegisterEnquiryController::openWhatsApp(int row) const
{
    const MemberInfo* m = recordAt<MemberInfo>(row);
    if (!m || m->whatsAppContact.isEmpty())
        return;
    try {
        UrlHelper::launchInBrowser(UrlHelper::whatsAppChatUrl(m->whatsAppCountryCode + m->whatsAppContact));
    } catch (...) {
        // The platform refused the link; nothing is shown.
    }
}

// Fills the chosen clipboard template with the member's values and copies it. A row without a
// record or an index outside the template list does nothing.
void RegisterEnquiryController::copyTemplate(int row, int templateIndex) const
{
    const MemberInfo* m = recordAt<MemberInfo>(row);
    const GlobalController* g = gc();
    if (!m || !g || templateIndex < 0 || templateIndex >= g->clipboards().size())
        return;
    const ClipboardManager& clip = g->clipboards().at(templateIndex);
    launch::copyText(commonUtils::fillTextTemplate(clip.clipBody, memberTemplateValues(*m)));
    // The title is copied because the banner runs 100 ms later, when the reference to the template
    // may no longer be valid.
    const QString title = clip.clipTitle;
    QTimer::singleShot(100, [title] {
        commonWidgets::myMaterialBanner(json::Json{{"message", json::toStd(QStringLiteral("Copied: ") + title)}}, QStringLiteral("info"));
    });
}

// ---- medical information ------------------------------------------------------------

void RegisterEnquiryController::editMedicalInfo(const QString& memberId)
{
    // An id that is not among the loaded rows gives an empty map, and no form opens.
    const QVariantMap member = recordById(0, memberId);
    if (member.isEmpty())
        return;
    crash::reportFailures(loadMedicalInfo(memberId, member.value(QStringLiteral("memberName")).toString()));
}

// Fetches the patient's medical record, then fills and opens the form. The texts are taken by
// value because the coroutine outlives the caller's arguments across the wait.
QCoro::Task<> RegisterEnquiryController::loadMedicalInfo(QString memberId, QString memberName)
{
    QPointer<RegisterEnquiryController> self(this);
    json::Json body = json::Json::object();
    body["useModel"] = "MedicalRecord";
    body["useWhere"] = json::Json{{"patient", json::toStd(memberId)}};
    body["useMessage"] = "Medical Info";
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("common/getOne"), QStringLiteral("POST"), body, true);
    } catch (...) {
        co_return; // shown by the REST client
    }
    // The controller may have been destroyed during the request, and everything below uses its
    // members.
    if (!self)
        co_return;
    const json::Json* data = json::member(answer, "data");
    if (!data || data->is_null()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "No Data Found"}}, QStringLiteral("error"));
        co_return;
    }
    // Gives a form text for a field of the record: empty when missing or null, a string as it is,
    // and any other type as its JSON text, so the number 12 reads 12.
    const auto textOf = [data](const char* key) {
        const json::Json* v = json::member(*data, key);
        if (!v || v->is_null())
            return QString();
        return v->is_string() ? json::toQString(v->get<std::string>()) : json::toQString(json::write(*v));
    };
    FormModel& f = *m_medicalForm;
    // The same form object serves each patient, so the previous patient's fields must go before
    // new ones are added.
    f.clear();
    f.add({.name = QStringLiteral("complaints"), .kind = QStringLiteral("multiline"), .label = QStringLiteral("Patient Complaints"),
        .value = textOf("complaints"), .cell = QStringLiteral("OnePart")});
    f.add({.name = QStringLiteral("history"), .kind = QStringLiteral("multiline"), .label = QStringLiteral("Medical History"),
        .value = textOf("history"), .cell = QStringLiteral("OnePart")});
    // The save action holds its own copy of the member id, so the form is saved for the patient it
    // was opened for.
    commonUtils::prepareFormSave(
        m_medicalSave, m_medicalForm, this, [this, memberId] { crash::reportFailures(saveMedicalData(memberId)); });
    FormPageArguments a;
    a.callBack = formCallBack(baseRoute, 0);
    a.formTitle = memberName + QStringLiteral("'s Medical Info");
    a.formMode = QStringLiteral("EDIT");
    a.formFields = m_medicalForm;
    a.saveButtonTrigger = m_medicalSave;
    a.showDelete = false;
    a.fetchTab = json::Json::object();
    a.formEditReference = QString();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(formRoute, a.toRouteArguments());
}

// Validates and sends the medical form, and returns to the register on success. Both busy flags
// are cleared after success and failure alike; otherwise further saves would stay blocked.
QCoro::Task<> RegisterEnquiryController::saveMedicalData(QString memberId)
{
    // One save at a time: a repeated press while one is under way sends nothing.
    if (m_medicalSaving)
        co_return;
    QPointer<GlobalController> g = gc();
    const QString key = m_medicalForm->formKey();
    // An invalid form ends here before m_medicalSaving is set, so the user can correct it and
    // press save again.
    if (!commonUtils::validateForm(key, true)) {
        if (g)
            g->setIsSaving(false);
        co_return;
    }
    m_medicalSaving = true;
    if (g)
        g->setIsSaving(true);
    json::Json body = json::Json::object();
    body["patient"] = json::toStd(memberId);
    const json::Json values = m_medicalForm->jsonValues();
    // Puts the form's values beside the patient id under their own field names, such as complaints
    // and history.
    for (auto it = values.begin(); it != values.end(); ++it)
        body[it.key()] = it.value();
    // Read before the wait, so the return leads to the tab that was selected when save was
    // pressed.
    const int tab = selectedTab();
    QPointer<RegisterEnquiryController> self(this);
    try {
        const json::Json answer =
            co_await BasicApiProvider::jsonApi(QStringLiteral("custom/updateMedicalInfo"), QStringLiteral("POST"), body, true);
        returnToRoute(baseRoute, QVariantMap{{QStringLiteral("tab"), tab}});
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; the form stays open with its texts.
    }
    // The flag belongs to this controller and may be written only while it still exists. The
    // global controller has its own lifetime and so its own check.
    if (self)
        self->m_medicalSaving = false;
    if (g)
        g->setIsSaving(false);
}

} // namespace v1
