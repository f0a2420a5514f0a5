/*
 * Lists the enquiries with status 1 and turns a chosen one into a patient registration. Opening an
 * entry finds its record, fills the shared form from it and shows that form on the common form
 * page, whose save action leads through saveTabForm() to saveRegistration(). That method checks
 * the fields, posts the new member with the enquiry's id, returns to the list and loads it again.
 * The form object, the picture state and the file number flag are reused from one enquiry to the
 * next, so openTabForm() resets them first. The second tab stays empty.
 */
#include "v1/modules/patientEnquiry/PatientEnquiryController.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/imageUploader.h"
#include "v1/dataModels/member_enquiry.h"
#include "v1/dynamicFiles/globalController.h"
#include "lockedFiles/memberFormParts.h"
#include "v1/modules/registerEnquiry/memberSuggestions.h"

#include <QRegularExpression>

namespace v1 {

namespace {

// Makes an object with one key that is known only at run time, the building block of the
// conditions in tabBody().
json::Json single(const QString& field, json::Json value)
{
    json::Json f = json::Json::object();
    f[json::toStd(field)] = std::move(value);
    return f;
}

QList<FormModel::Option> optionsOf(const QList<DropdownItem>& items)
{
    QList<FormModel::Option> out;
    for (const DropdownItem& i : items)
        out.append({i.value, i.text});
    return out;
}

// Used both for the tab's search settings and for the "$or" in tabBody(), so the two cannot drift
// apart.
const QStringList searchFields{QStringLiteral("memberName"), QStringLiteral("memberFavourName"), QStringLiteral("memberContact")};

} // namespace

PatientEnquiryController::PatientEnquiryController(QObject* parent)
    : TabbedListController(listQuery::Edition::V1, parent), m_imageUpload(new ImageUploadState(this))
{
    json::Json query = json::Json::object();
    query["useModel"] = "MemberEnquiry";
    query["useWhere"] = json::Json{{"status", 1}};
    query["useSort"] = "memberEntryDate";
    query["useLimit"] = 100;
    query["useMessage"] = "Enquiry Info";
    addTab({.query = query, .parser = listParserOf<MemberEnquiry>(&memberEnquiryFromJson), .searchFields = searchFields});
    // The empty query is enough because fetchTabData() sends nothing for this tab.
    addTab({.query = json::Json::object(), .parser = listParserOf<MemberEnquiry>(&memberEnquiryFromJson)});

    // Connected once here, not in buildForm(): the form object stays the same and is only cleared
    // and refilled, so connecting at each opening would make every handler run several times.
    connect(form(), &FormModel::valueChanged, this, &PatientEnquiryController::onFormValueChanged);
    connect(form(), &FormModel::actionTriggered, this, [this](const QString& name, const QString& action) {
        // Actions of other fields pass through here too; only the birth date's own action opens
        // the age sheet.
        if (name == memberForm::dobField && action == QLatin1String("action"))
            memberForm::openManualAgeSheet(QPointer<FormModel>(form()));
    });
    connect(form(), &FormModel::suggestionsWanted, this, [this](const QString& name, const QString& text) {
        // A signal handler cannot await the look-up, so the coroutine is handed over together with
        // a guarded pointer to the form, which may be gone before the suggestions arrive.
        crash::reportFailures(memberSuggestions::suggest(QPointer<FormModel>(form()), name, text));
    });
}

PatientEnquiryController::~PatientEnquiryController() = default;

// Null without a running AppHost or without a GlobalController in its locator; callers must test
// it.
GlobalController* PatientEnquiryController::gc() const
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

void PatientEnquiryController::onInit()
{
    TabbedListController::onInit();
    setTabTitle(0, QStringLiteral("New Enquiries"));
    setTabTitle(1, QStringLiteral("Medicine Repeat"));
    // Nothing is requested for this tab at the start, so it must not begin in the loading state.
    setLoading(1, false);
}

void PatientEnquiryController::startTabs()
{
    // Tab 1 loads once the screen is ready.
}

void PatientEnquiryController::onReady()
{
    commonUtils::resetThenFetchNewData(this, 0);
}

// Builds the request for the enquiry list from the search text, the tab's template and the current
// page. A search for "ram" gives an "$and" of two parts: an "$or" with one pattern for each of the
// three search fields, and status 1. Without a search text only the status remains.
json::Json PatientEnquiryController::tabBody(int tab) const
{
    if (tab != 0)
        return json::Json::object();
    json::Json parts = json::Json::array();
    const QString text = searchText(0);
    if (!text.isEmpty()) {
        json::Json any = json::Json::array();
        for (const QString& f : searchFields)
            any.push_back(single(f, commonUtils::regexFilter(text)));
        parts.push_back(single(QStringLiteral("$or"), std::move(any)));
    }
    // Added in every case, so the "$and" below has at least one part, which MongoDB requires.
    parts.push_back(single(QStringLiteral("status"), 1));
    const json::Json& tmpl = fetchTab(0);
    json::Json body = json::Json::object();
    // The template's own values win; the literals step in only where a key is missing from it.
    body["useModel"] = tmpl.value("useModel", json::Json("MemberEnquiry"));
    body["useSort"] = tmpl.value("useSort", json::Json("memberEntryDate"));
    body["useMessage"] = tmpl.value("useMessage", json::Json("Enquiry Info"));
    body["useWhere"] = single(QStringLiteral("$and"), std::move(parts));
    body["useLimit"] = 100;
    body["usePage"] = usePage(0);
    return body;
}

QCoro::Task<> PatientEnquiryController::fetchTabData(int tab)
{
    // "Medicine Repeat" lists nothing: its fetch sends nothing, and the list
    // framework then ends its loading with the empty panel.
    if (tab != 0 || !moreData(0))
        co_return;
    // The body is built afresh for each request because the page number and the search text change
    // between calls.
    json::Json body = tabBody(0);
    co_await commonUtils::fetchBodyData(QPointer<TabbedListController>(this), 0, std::move(body),
        QStringLiteral("common/getAll"));
}

// Opens the registration form for one enquiry; the requested mode is ignored because enquiries are
// not created here, and tab 1 has no form. It stops without a form when the user may not edit or
// the enquiry is not among the loaded ones.
void PatientEnquiryController::openTabForm(int tab, const QString&, const QString& editReference)
{
    if (tab != 0)
        return;
    // Clears what the previous enquiry may have left behind: an unlocked file number and a chosen
    // picture, which would otherwise be sent with the wrong patient.
    m_isFileNumberEditable = false;
    m_imageUpload->removeImage();
    GlobalController* g = gc();
    if (!g || !g->isEditAllowed())
        return;
    // Besides finding the record, this reference is what registrationBody() later sends as
    // enquiryId.
    setFormEditReference(editReference);
    // Points to a record of the loaded list, so it is used up by buildForm() before anything here
    // can reload that list.
    const MemberEnquiry* enquiry = recordWithId<MemberEnquiry>(editReference);
    if (!enquiry) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Enquiry not found in the list"}}, QStringLiteral("error"));
        return;
    }
    // The label follows the birth date while a form is edited, so it goes back to its plain text
    // for the next enquiry.
    m_birthDateLabel = QStringLiteral("Date Of Birth");
    emit formStateChanged();
    buildForm(*enquiry);

    // The save action is prepared before it goes into the page's arguments, as the form page
    // triggers it from there.
    commonUtils::prepareFormSave(m_saveAction, this, 0, this);
    FormPageArguments a;
    a.callBack = formCallBack(listRoute, 0);
    a.formTitle = QStringLiteral("Enquiry to Registration");
    a.formMode = QStringLiteral("EDIT");
    a.formFields = form();
    a.saveButtonTrigger = m_saveAction;
    a.showDelete = true;
    a.fetchTab = fetchTab(0);
    a.formEditReference = formEditReference();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/dashboard/common-area"), a.toRouteArguments());
}

// Refills the shared form in display order: the main details from the enquiry, then the additional
// details, then the courier address. Choices come from GlobalController and SessionState; if
// either is missing, its dropdowns are built with no options instead of failing.
void PatientEnquiryController::buildForm(const MemberEnquiry& e)
{
    using F = FormModel::Field;
    FormModel& f = *form();
    f.clear();
    GlobalController* g = gc();
    SessionState* state = SessionState::find();
    const std::optional<BusinessInfo> biz = g ? g->businessInfo() : std::nullopt;
    const QString three = QStringLiteral("ThreePart");
    // Takes the getter as a member pointer so that the test for a missing SessionState is written
    // once for all its dropdowns.
    const auto listOf = [state](const QList<DropdownItem>& (SessionState::*get)() const) {
        return state ? optionsOf((state->*get)()) : QList<FormModel::Option>();
    };

    f.add(memberForm::pictureCell(m_imageUpload));
    f.add(F{.name = QStringLiteral("memberName"), .label = QStringLiteral("Name"), .value = e.memberName,
        .validators = {FormModel::required()}, .cell = three});
    f.add(F{.name = QStringLiteral("memberFavourOf"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Favour Of"),
        .value = e.memberFavourOf, .options = listOf(&SessionState::relationDropdown),
        .validators = {FormModel::required()}, .cell = three});
    f.add(F{.name = QStringLiteral("memberFavourName"), .label = QStringLiteral("Favour Name"), .value = e.memberFavourName,
        .validators = {FormModel::required()}, .cell = three});
    // The numeric rule holds for every clinic; the length rules are added only below.
    QList<FormModel::Validator> contactRules{FormModel::required(),
        FormModel::pattern(QRegularExpression(QStringLiteral("^[0-9]+$")), QStringLiteral("Value must be numeric."))};
    // The clinic's code may be stored with its "+".
    if (biz && QString(biz->countryCode).remove(u'+').trimmed() == QLatin1String("91")) {
        contactRules.append(FormModel::maxLength(10, QStringLiteral("Value must have a length less than or equal to 10")));
        contactRules.append(FormModel::minLength(10, QStringLiteral("Value must have a length greater than or equal to 10")));
    }
    f.add(F{.name = QStringLiteral("memberContact"), .kind = QStringLiteral("digits"), .label = QStringLiteral("Contact"),
        .hint = QStringLiteral("-"), .value = e.memberContact, .validators = contactRules, .cell = three});
    f.add(memberForm::dobCell(QString()));
    f.add(F{.name = QStringLiteral("memberAddress"), .label = QStringLiteral("Address"), .value = e.memberAddress, .cell = three});
    // These two cells get no required rule here; saveRegistration() checks both for blanks before
    // anything is sent.
    f.add(memberForm::typeAheadCell(memberForm::tehsilField, QStringLiteral("Village/Tehsil"), QString()));
    f.add(memberForm::typeAheadCell(memberForm::districtField, QStringLiteral("District"), QString()));
    f.add(F{.name = QStringLiteral("patientCategory"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Patient Category"),
        .options = g ? optionsOf(g->patientCategoryDropdown()) : QList<FormModel::Option>(),
        .validators = {FormModel::required()}, .cell = three});
    f.add(F{.name = QStringLiteral("cabin"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Doctor Cabin"),
        .options = g ? optionsOf(g->prescriberDropdown()) : QList<FormModel::Option>(),
        .validators = {FormModel::required()}, .cell = three});
    f.add(F{.name = QStringLiteral("giveAppointment"), .kind = QStringLiteral("checkbox"),
        .label = QStringLiteral("Give Appointment For Now"), .value = true, .cell = three});

    f.add(memberForm::headingCell(QStringLiteral("additionalInfoCard"), QStringLiteral("Additional Info")));
    // `biz` has a value only when `g` was found, so `g` can be used here without another test.
    // Without this field the file number stays locked, since only a change of registrationType
    // unlocks it.
    if (biz && biz->allowOldReg) {
        f.add(F{.name = QStringLiteral("registrationType"), .kind = QStringLiteral("dropdown"),
            .label = QStringLiteral("Registration Type"), .value = QStringLiteral("NEW"),
            .options = optionsOf(g->registrationTypeDropdown()), .validators = {FormModel::required()}, .cell = three});
    }
    // Starts disabled, because openTabForm() has just cleared the flag; onFormValueChanged()
    // switches it along with the registration type.
    f.add(F{.name = QStringLiteral("regNo"), .label = QStringLiteral("File Number"), .value = QString(), .cell = three,
        .enabled = m_isFileNumberEditable});
    f.add(F{.name = QStringLiteral("patientType"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Patient Type"),
        .value = QStringLiteral("ACUTE"), .options = g ? optionsOf(g->patientTypeDropdown()) : QList<FormModel::Option>(),
        .validators = {FormModel::required()}, .cell = three});
    f.add(F{.name = QStringLiteral("memberAdditionalContact"), .kind = QStringLiteral("digits"),
        .label = QStringLiteral("Additional Contact"), .value = QString(),
        .validators = {[](const QVariant& v) {
            const QString t = v.toString();
            static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
            return t.isEmpty() || digits.match(t).hasMatch() ? QString() : QStringLiteral("Invalid Number");
        }},
        .cell = three});
    f.add(F{.name = QStringLiteral("memberEmail"), .kind = QStringLiteral("email"), .label = QStringLiteral("Email-Id"),
        .hint = QStringLiteral("name@example.com"), .value = e.memberEmail,
        .validators = {[](const QVariant& v) {
            return v.toString().isEmpty() ? QString() : FormModel::email()(v);
        }},
        .cell = three});
    f.add(memberForm::typeAheadCell(memberForm::occupationField, QStringLiteral("Occupation"), QString()));
    f.add(F{.name = QStringLiteral("memberBloodGp"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Blood Group"),
        .value = QStringLiteral("NOT KNOWN"), .options = listOf(&SessionState::bloodGroupDropdown),
        .validators = {FormModel::required()}, .cell = three});
    f.add(F{.name = QStringLiteral("memberMarital"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Marital Status"),
        .value = QStringLiteral("NOT KNOWN"), .options = listOf(&SessionState::maritalDropdown),
        .validators = {FormModel::required()}, .cell = three});
    // Starts with the clinic's preferred language; without clinic data it starts empty, and the
    // required rule asks for a choice.
    f.add(F{.name = QStringLiteral("preferredLanguage"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Language"),
        .value = biz ? biz->preferredLanguage : QString(), .options = listOf(&SessionState::languageDropdown),
        .validators = {FormModel::required()}, .cell = three});

    f.add(memberForm::headingCell(QStringLiteral("addressInfoCard"), QStringLiteral("Address Info")));
    f.add(F{.name = QStringLiteral("courierAddress"), .label = QStringLiteral("Courier Address"), .value = QString(),
        .cell = QStringLiteral("OnePart")});
}

// Keeps dependent fields in step with two others. Choosing "OLD" as registration type unlocks the
// file number and any other choice locks it again; a new birth date is passed to the shared
// helper.
void PatientEnquiryController::onFormValueChanged(const QString& name)
{
    if (name == QLatin1String("registrationType")) {
        m_isFileNumberEditable = form()->value(name).toString() == QLatin1String("OLD");
        form()->setEnabled(QStringLiteral("regNo"), m_isFileNumberEditable);
        emit formStateChanged();
    } else if (name == memberForm::dobField) {
        memberForm::onBirthDateChanged(*form());
        // Read after the helper has run, so that a label it changed is the one taken over.
        m_birthDateLabel = form()->label(name);
        emit formStateChanged();
    }
}

void PatientEnquiryController::callEnquiry(const QString& contact) const
{
    UrlHelper::makePhoneCall(contact);
}

// Merges the form's values with the fields the form does not hold. The order matters: a form field
// with the same key replaces the two set first, while enquiryId is written last and cannot be
// replaced by the form.
json::Json PatientEnquiryController::registrationBody(const json::Json& values) const
{
    json::Json body = json::Json::object();
    body["skipMiddleWare"] = true;
    body["profileImage"] = json::toStd(m_imageUpload->firstImageName());
    for (auto it = values.begin(); it != values.end(); ++it)
        body[it.key()] = it.value();
    body["enquiryId"] = json::toStd(formEditReference());
    return body;
}

QCoro::Task<> PatientEnquiryController::saveTabForm(int formNumber)
{
    if (formNumber == 0) {
        co_await saveRegistration();
        co_return;
    }
    // The forms of the other tabs save nothing.
    if (GlobalController* g = gc()) {
        g->setIsSaving(true);
        g->setIsSaving(false);
    }
}

// Checks, sends and finishes a registration. The saving flag is raised at the start and lowered at
// the single end, which the failed checks, the successful answer and the caught failure all reach.
QCoro::Task<> PatientEnquiryController::saveRegistration()
{
    // Both objects can go away while the request is under way, so they are held by guarded
    // pointers and tested again after it.
    QPointer<GlobalController> g = gc();
    QPointer<PatientEnquiryController> self(this);
    if (g)
        g->setIsSaving(true);
    FormModel& f = *form();
    // The values have to be saved first, because the checks below read them with savedValue().
    f.save();
    json::Json values = f.jsonValues();
    // One message at a time: the district is looked at only when the tehsil is filled in. Neither
    // failure sends anything, and the form stays open.
    if (memberForm::isBlank(f.savedValue(memberForm::tehsilField))) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Village/Tehsil is Required"}}, QStringLiteral("error"));
    } else if (memberForm::isBlank(f.savedValue(memberForm::districtField))) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "District is Required"}}, QStringLiteral("error"));
    } else {
        // Changes `values` in place, so it has to come before registrationBody() copies them.
        memberForm::setVisitKeys(values, f);
        // Made before the wait, since it reads the picture and the edit reference from this
        // controller, which may no longer exist afterwards.
        const json::Json body = registrationBody(values);
        try {
            const json::Json answer =
                co_await BasicApiProvider::jsonApi(QStringLiteral("custom/saveNewMember"), QStringLiteral("POST"), body, true);
            // The host is looked up after the wait instead of being kept across it.
            if (AppHost* host = AppHost::current()) {
                // Going back works only when the list is in the history; otherwise the current
                // page is replaced by the list with its first tab.
                if (host->router().history().contains(listRoute))
                    host->router().backUntil(listRoute);
                else
                    host->router().offNamed(listRoute, QVariantMap{{QStringLiteral("tab"), QStringLiteral("0")}});
            }
            commonWidgets::myMaterialBanner(answer);
            // The selected tab is loaded again from its start, provided this controller outlived
            // the request and the change of page.
            if (self)
                commonUtils::resetThenFetchNewData(self, self->selectedTab());
        } catch (...) {
            // Shown by the REST client; the form stays open.
        }
    }
    if (g)
        g->setIsSaving(false);
}

} // namespace v1
