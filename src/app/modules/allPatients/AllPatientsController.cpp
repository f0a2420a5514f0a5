/*
 * Runs the patient register: it turns the search texts, tags and shared filters into a query, and
 * starts the actions of a patient card. A filter change is stored first and then followed by a
 * refetch, for which tabBody and tabFilter build the request from the stored values. Card actions
 * look up the loaded patient by row and either open another route or start a coroutine that asks
 * the server first. The registration form and the repeat prescription are handed to two helper
 * objects, whose change signals are passed on.
 */
#include "modules/allPatients/AllPatientsController.h"
#include "modules/allPatients/PatientRegistration.h"
#include "lockedFiles/decimalText.h"

#include "dataModels/patient.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/storageHelper.h"
#include "datetime/Age.h"
#include "json/Record.h"
#include "dataModels/complaints.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listRecipes.h"
#include "richtext/Delta.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/searchableDropDown.h"
#include "lockedFiles/sharedActions.h"
#include "phone/PhoneInput.h"
#include "phone/PhoneNumber.h"
#include "lockedFiles/memberFormParts.h"

#include <QCoro/QCoroTimer>
#include <QJSValue>

#include <QTextDocument>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace {

using json::Json;

Json contains(const QString& text)
{
    return commonUtils::regexFilter(text);
}

// Without a running AppHost the navigation is silently skipped.
void go(const QString& route, const QVariantMap& arguments)
{
    if (AppHost* host = AppHost::current())
        host->router().toNamed(route, arguments);
}

Json complaintsBody(const QString& patientId)
{
    Json body = Json::object();
    body["patient"] = patientId.toStdString();
    return body;
}

} // namespace

QString AllPatientsController::medicineDaysValidator(const QString& value, qint64 unit)
{
    return consultCore::medicineDaysError(value, unit);
}

AllPatientsController::AllPatientsController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent)
{
    // tabBody reads just the model and the message from this template and writes the limit of 30
    // itself, so a new page size has to be set there too.
    Json tmpl = Json::object();
    tmpl["useModel"] = "Patient";
    tmpl["useWhere"] = Json::object();
    tmpl["useLimit"] = 30;
    tmpl["useMessage"] = "Patient Info";
    addTab({.title = QStringLiteral("Patients"), .query = std::move(tmpl), .parser = listParserOf<Patient>(patientFromMap)});

    // Both helpers must exist once the constructor ends, because the getters in the header call
    // them without a null check. The repeat gets a callback for the tab, not a number, so it sees
    // the tab that is selected at the time it asks.
    m_repeat = new RepeatPrescription(baseRoute(), [this] { return selectedTab(); }, this);
    // The screen binds to properties of this controller, so the helper's signals have to be
    // repeated here or the bound values would go stale.
    connect(m_repeat, &RepeatPrescription::repeatChanged, this, &AllPatientsController::repeatChanged);
    connect(m_repeat, &RepeatPrescription::calculationChanged, this, &AllPatientsController::calculationChanged);
    connect(m_repeat, &RepeatPrescription::isMedicineEditingChanged, this, &AllPatientsController::isMedicineEditingChanged);

    m_registration = new PatientRegistration(*this);
    connect(m_registration, &PatientRegistration::formStateChanged, this, &AllPatientsController::formStateChanged);
}

AllPatientsController::~AllPatientsController() = default;

void AllPatientsController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    // Tab 0 is the one tab there is; another index opens nothing, and saveTabForm ignores other
    // form numbers in the same way.
    if (tab == 0)
        m_registration->open(formMode, editReference);
}

QCoro::Task<> AllPatientsController::saveTabForm(int formNumber)
{
    if (formNumber == 0)
        co_await m_registration->savePatient();
}

AllPatientsController* AllPatientsController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<AllPatientsController>() : nullptr;
}

const QStringList& AllPatientsController::allowedSearchFields()
{
    // These names become keys of the query in tabFilter, and the dotted ones reach into nested
    // records. onInit and chooseAdditionalField both check against this list, so a new field has
    // to be added here before it can be chosen or restored.
    static const QStringList fields{QStringLiteral("regNo"), QStringLiteral("contact.number"), QStringLiteral("name"),
        QStringLiteral("whatsapp.number"), QStringLiteral("personalInfo.email"), QStringLiteral("favourName")};
    return fields;
}

void AllPatientsController::onInit()
{
    // The stored field name becomes a query key: only a known patient field
    // is taken.
    const QString stored = StorageHelper::readText(QStringLiteral("additionalSearchPatternV2")).value_or(QString());
    // A stored name that is not in the list counts as no choice, and tabFilter then leaves the
    // additional text out. The field is set before the base class starts, so a query made from
    // there on already sees it.
    m_additionalSearchField = allowedSearchFields().contains(stored) ? stored : QString();
    TabbedListController::onInit();
}

void AllPatientsController::startTabs()
{
    filterHelper();
}

void AllPatientsController::applyWindowWidth(int width)
{
    bool visible = true;
    // At 767 the stored choice decides, and hidden is the default; at 768 the field is shown. The
    // wide case also stores true, so a window that is narrow later starts with the field visible
    // until it is toggled.
    if (width < 768) {
        visible = StorageHelper::readBool(QStringLiteral("isAdditionalSearchVisible")).value_or(false);
    } else {
        StorageHelper::write(QStringLiteral("isAdditionalSearchVisible"), true);
    }
    if (visible != m_isAdditionalSearchVisible) {
        m_isAdditionalSearchVisible = visible;
        emit isAdditionalSearchVisibleChanged();
    }
}

void AllPatientsController::filterHelper()
{
    auto* state = GlobalStateController::find();
    // Without the app-wide state the title is built as if no prescriber were chosen.
    setTabTitle(0, dynamicUtils::prescriberTitle(QStringLiteral("Patients"),
        state ? state->patientsPrescriberFilter() : QString()));
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void AllPatientsController::mainSearchEdited(const QString& text)
{
    // The text is kept while it is typed, although the reload waits for submitSearch. As tabFilter
    // reads this member, a reload for another reason, such as a tag chip, already searches for the
    // unfinished text.
    m_mainSearchText = text;
    emit searchStateChanged();
    if (text.isEmpty())
        commonUtils::resetThenFetchNewData(this, 0);
}

void AllPatientsController::additionalSearchEdited(const QString& text)
{
    m_additionalSearchText = text;
    emit searchStateChanged();
    if (text.isEmpty())
        commonUtils::resetThenFetchNewData(this, 0);
}

void AllPatientsController::submitSearch()
{
    commonUtils::resetThenFetchNewData(this, 0);
}

void AllPatientsController::chooseAdditionalField(const QString& field)
{
    // The name may come from the screen, so one outside the list is ignored and neither stored nor
    // used as a query key.
    if (!allowedSearchFields().contains(field))
        return;
    m_additionalSearchField = field;
    StorageHelper::write(QStringLiteral("additionalSearchPatternV2"), field.toStdString());
    emit searchStateChanged();
    // Without an additional text tabFilter ignores the field, so the result would be the same and
    // no reload is needed.
    if (!m_additionalSearchText.isEmpty())
        commonUtils::resetThenFetchNewData(this, 0);
}

void AllPatientsController::toggleTag(const QString& tagId)
{
    if (m_tagFilter.contains(tagId))
        m_tagFilter.removeAll(tagId);
    else
        m_tagFilter.append(tagId);
    emit tagFilterChanged();
    filterHelper();
}

void AllPatientsController::choosePrescriberFilter(const QString& staffId)
{
    // The filter has to be in the shared state before filterHelper runs, since the title and the
    // query are both built from there.
    if (auto* state = GlobalStateController::find())
        state->setPatientsPrescriberFilter(staffId);
    filterHelper();
}

void AllPatientsController::chooseDateFilter(const QString& kind)
{
    // The kind by itself does not narrow the list: tabFilter adds the date condition once the kind
    // and both dates are set.
    if (auto* state = GlobalStateController::find())
        state->setPatientsDateFilter(kind);
    filterHelper();
}

void AllPatientsController::chooseDateRange(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return; // a cleared range changes nothing
    if (auto* state = GlobalStateController::find()) {
        state->setPatientsFromDate(from);
        state->setPatientsToDate(to);
    }
    filterHelper();
}

void AllPatientsController::toggleAdditionalSearch()
{
    // This changes the visibility alone. The additional text and field stay as they are, and
    // tabFilter keeps applying them.
    m_isAdditionalSearchVisible = !m_isAdditionalSearchVisible;
    StorageHelper::write(QStringLiteral("isAdditionalSearchVisible"), m_isAdditionalSearchVisible);
    emit isAdditionalSearchVisibleChanged();
}

Json AllPatientsController::tabFilter(int) const
{
    // Keys in a fixed order: date, search, prescriber, tags, status.
    Json where = Json::object();
    if (auto* state = GlobalStateController::find()) {
        // The bounds take in both end days in full: the same day as start and end runs from
        // 00:00:00.000 to 23:59:59.999, in UTC as the Z says.
        if (!state->patientsDateFilter().isEmpty() && !state->patientsFromDate().isEmpty()
            && !state->patientsToDate().isEmpty()) {
            Json range = Json::object();
            range["$gte"] = (state->patientsFromDate() + QStringLiteral("T00:00:00.000Z")).toStdString();
            range["$lte"] = (state->patientsToDate() + QStringLiteral("T23:59:59.999Z")).toStdString();
            where["createdAt"] = std::move(range);
        }
    }
    // The additional search needs a text and a field; one without the other adds no condition.
    const bool extra = !m_additionalSearchText.isEmpty() && !m_additionalSearchField.isEmpty();
    if (!m_mainSearchText.isEmpty()) {
        Json any = Json::array();
        for (const char* field : {"regNo", "name", "favourName", "contact.number", "whatsapp.number", "personalInfo.email"})
            any.push_back(Json{{field, contains(m_mainSearchText)}});
        Json orMap = Json{{"$or", std::move(any)}};
        // With "ali" as the main text and "12" for regNo, the query becomes $and of two parts: the
        // $or over six fields for "ali", and regNo for "12". Without the additional part the $or
        // stands directly in the filter, and without a main text the additional field does.
        if (extra) {
            Json both = Json::array();
            both.push_back(std::move(orMap));
            both.push_back(Json{{m_additionalSearchField.toStdString(), contains(m_additionalSearchText)}});
            where["$and"] = std::move(both);
        } else {
            where["$or"] = std::move(orMap["$or"]);
        }
    } else if (extra) {
        where[m_additionalSearchField.toStdString()] = contains(m_additionalSearchText);
    }
    if (auto* state = GlobalStateController::find()) {
        if (!state->patientsPrescriberFilter().isEmpty())
            where["prescriber"] = state->patientsPrescriberFilter().toStdString();
    }
    // With two tags chosen, $in matches a patient who has at least one of them, so more tags widen
    // the list.
    if (!m_tagFilter.isEmpty()) {
        Json ids = Json::array();
        for (const QString& id : m_tagFilter)
            ids.push_back(id.toStdString());
        where["tags"] = Json{{"$in", std::move(ids)}};
    }
    where["status"] = 1;
    return where;
}

Json AllPatientsController::tabBody(int tab) const
{
    // The search text of this query decides whether the list shows its
    // loading row.
    auto* self = const_cast<AllPatientsController*>(this);
    // The base class keeps one search text per tab while this screen has two, so the main text is
    // passed on if there is one, else the additional text. The method is const for the base class,
    // hence the cast to store it.
    self->setSearchText(0, !m_mainSearchText.isEmpty() ? m_mainSearchText : m_additionalSearchText);
    const Json& tmpl = fetchTab(tab);
    Json body = Json::object();
    body["useModel"] = tmpl.value("useModel", Json("Patient"));
    body["useMessage"] = tmpl.value("useMessage", Json("Patient Info"));
    body["useWhere"] = tabFilter(tab);
    body["useLimit"] = 30;
    body["usePage"] = usePage(tab);
    return body;
}

// ---- the patient card ---------------------------------------------------------

QVariantMap AllPatientsController::bookingArguments(const QVariantMap& patient, const QString& bookedVia, bool checkInNow)
{
    return {{QStringLiteral("callBack"), baseRoute() + QStringLiteral("?tab=0")},
        {QStringLiteral("useProfileData"), patient},
        {QStringLiteral("initiator"), QStringLiteral("/all-patients")},
        {QStringLiteral("bookedVia"), bookedVia},
        {QStringLiteral("checkInNow"), checkInNow},
        {QStringLiteral("appointmentId"), QStringLiteral("0")}};
}

void AllPatientsController::openBookingManager(int row, const QString& bookedVia, bool checkInNow)
{
    const Patient* p = recordAt<Patient>(row);
    if (!p)
        return;
    // The patient goes along as a map made now, so the booking page does not rely on the row
    // staying loaded.
    go(baseRoute() + QStringLiteral("/booking-manager"), bookingArguments(rec::toVariantMap(*p), bookedVia, checkInNow));
}

void AllPatientsController::startDirectConsultation(int row)
{
    if (const Patient* p = recordAt<Patient>(row))
        directConsultation(p->id);
}

// The id is taken by value because the coroutine outlives the call that started it, and a reload
// may replace the row meanwhile. The same holds for the other coroutines here that take a patient
// id.
QCoro::Task<> AllPatientsController::directConsultation(QString patientId)
{
    // The controller may be deleted while the answer is awaited. The pointer turns null in that
    // case, and it must be checked after the wait before members are used.
    QPointer<AllPatientsController> self(this);
    Json where = Json::object();
    where["patientId"] = patientId.toStdString();
    where["appDate"] = DateTimeHandler::todayDate().toStdString();
    where["status"] = 1;
    where["appStatus"] = Json{{"$in", Json::array({"CONFIRMED", "CHECKIN", "CABIN"})}};
    Json body = Json::object();
    body["useModel"] = "Prescription";
    body["useMessage"] = "Appointment Info";
    body["useWhere"] = std::move(where);
    Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QString::fromUtf8("general/getOne"), QString::fromUtf8("POST"), body, true);
    } catch (...) {
        co_return; // shown by the REST client
    }
    if (!self)
        co_return;
    const Json data = answer.is_object() ? answer.value("data", Json()) : Json();
    // The server's "no visit found" may arrive as null, as an empty object or as an empty list;
    // each of them lets the consultation open. A visit of today that is confirmed, checked in or
    // in the cabin stops it with the banner.
    const bool empty = data.is_null() || (data.is_object() && data.empty()) || (data.is_array() && data.empty());
    if (!empty) {
        commonWidgets::myMaterialBanner(Json{{"message", "Already in OPD"}}, QString::fromUtf8("error"));
        co_return;
    }
    go(QString::fromUtf8("/v2-dashboard/cabin-prescription"),
        {{QString::fromUtf8("callBack"), baseRoute() + QString::fromUtf8("?tab=") + QString::number(self->selectedTab())},
            {QString::fromUtf8("initiator"), QString::fromUtf8("/all-patients")},
            {QString::fromUtf8("patientId"), patientId},
            {QString::fromUtf8("appointId"), QString()}});
}

void AllPatientsController::openPatientChild(int row, const QString& childPath)
{
    static const QStringList children{QStringLiteral("/patient-prescriptions"), QStringLiteral("/patient-media"),
        QStringLiteral("/patient-accounts")};
    const Patient* p = recordAt<Patient>(row);
    // The path is appended to the base route, so just the three known children are let through.
    if (!p || !children.contains(childPath))
        return;
    go(baseRoute() + childPath, {{QStringLiteral("parentBase"), baseRoute()}, {QStringLiteral("parentTab"), 0},
                                    {QStringLiteral("useProfileData"), rec::toVariantMap(*p)}});
}

void AllPatientsController::repeatPrescription(int row)
{
    if (const Patient* p = recordAt<Patient>(row)) {
        // A QCoro task starts running at the call and goes on after its handle is dropped, so
        // nothing has to keep it here.
        auto task = chooseRepeatPrescription(p->id);
        (void)task;
    }
}

void AllPatientsController::editPatient(int row)
{
    if (const Patient* p = recordAt<Patient>(row))
        prepareInputForm(QStringLiteral("EDIT"), 0, p->id);
}

void AllPatientsController::callPatient(int row)
{
    const Patient* p = recordAt<Patient>(row);
    if (!p || p->contact.number.isEmpty())
        return;
    // The plus sign is added here: code 44 and number 123 give "+44123".
    UrlHelper::makePhoneCall(QStringLiteral("+") + p->contact.countryCode + p->contact.number);
}

QString AllPatientsController::whatsAppNumber(int row) const
{
    const Patient* p = recordAt<Patient>(row);
    return p ? commonUtils::getWhatsAppNumber(p->whatsapp) : QString();
}

void AllPatientsController::openWhatsAppChat(int row)
{
    const QString number = whatsAppNumber(row);
    if (number.isEmpty())
        return;
    UrlHelper::launchInBrowser(UrlHelper::whatsAppChatUrl(number, AppSettings::current().whatsAppHost));
}

int AllPatientsController::ageYears(int row) const
{
    const Patient* p = recordAt<Patient>(row);
    // A missing row gives 0, the same value as for a child under one year.
    return p ? age::between(p->dob.date(), QDate::currentDate()).years : 0;
}

void AllPatientsController::copyPatientTemplate(int row, int templateIndex)
{
    const Patient* p = recordAt<Patient>(row);
    auto* state = GlobalStateController::find();
    // Nothing is copied or announced unless the row, the app-wide state and the template all
    // exist.
    if (!p || !state || templateIndex < 0 || templateIndex >= state->clipboardList().size())
        return;
    const Clipboard clip = state->clipboardList().at(templateIndex);
    TextTemplateValues v;
    v.regNo = p->regNo;
    v.name = p->name;
    v.favourOf = p->favourOf;
    v.favourName = p->favourName;
    v.contact = p->contact.countryCode + p->contact.number;
    v.age = age::text(age::between(p->dob.date(), QDate::currentDate()));
    v.address = p->address;
    v.tehsil = p->personalInfo.tehsil;
    v.district = p->personalInfo.district;
    v.todayDate = QDate::currentDate().toString(QStringLiteral("dd-MMM-yyyy"));
    if (QClipboard* board = QGuiApplication::clipboard())
        board->setText(commonUtils::fillTextTemplate(clip.clipBody, v));
    QPointer<AllPatientsController> self(this);
    const QString text = QStringLiteral("Copied: ") + clip.clipTitle;
    QTimer::singleShot(100, this, [self, text] {
        if (self)
            emit self->copiedSnack(text);
    });
}

// ---- medical information -------------------------------------------------------

void AllPatientsController::editMedicalInfo(int row)
{
    // Id and name are copied into the coroutine, so the form title can still be built after the
    // wait if the row has gone.
    if (const Patient* p = recordAt<Patient>(row))
        loadMedicalInfo(p->id, p->name);
}

QCoro::Task<> AllPatientsController::loadMedicalInfo(QString patientId, QString patientName)
{
    QPointer<AllPatientsController> self(this);
    Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(QString::fromUtf8("customize/getPatientComplaints"),
            QString::fromUtf8("POST"), complaintsBody(patientId), true);
    } catch (...) {
        co_return; // shown by the REST client
    }
    if (self)
        self->openMedicalForm(answer, patientId, patientName);
}

void AllPatientsController::openMedicalForm(const Json& answer, const QString& patientId, const QString& patientName)
{
    // An answer that is no object is caught first, since value() on other JSON kinds throws.
    if (!answer.is_object() || answer.value("data", Json()).is_null()) {
        commonWidgets::myMaterialBanner(Json{{"message", "No Data Found"}}, QStringLiteral("error"));
        return;
    }
    std::optional<PatientComplaints> record = commonUtils::apiSingleJsonHelper(patientComplaintsFromMap, answer);
    if (!record)
        return;
    auto* state = GlobalStateController::find();
    // The complaints are edited in the app-wide note editor, not in the form model. It is filled
    // before the form opens, and saveMedicalData reads the text back from it, so both must use the
    // same editor.
    if (!state || !state->noteEditorController())
        return;
    // Stored text that is not a Delta document is shown as plain text, so
    // that saving keeps it.
    richtext::load(*state->noteEditorController(), record->complaints);

    // One form model is kept for later openings and owned by this controller. It is cleared and
    // refilled each time, so that no values of the previous patient remain.
    if (!m_medicalForm)
        m_medicalForm = new FormModel(this);
    {
        FormModel::Rebuild rebuild(m_medicalForm);
        m_medicalForm->clear();
        m_medicalForm->add({.name = QStringLiteral("complaintsEditor"), .kind = QStringLiteral("richtext"),
            .hint = QStringLiteral("Description"), .cell = QStringLiteral("OnePart")});
        m_medicalForm->add({.name = QStringLiteral("history"), .kind = QStringLiteral("multiline"),
            .label = QStringLiteral("Medical History"), .value = record->history, .cell = QStringLiteral("OnePart")});
    }
    // The patient's id is captured by value: the save button writes to the patient for whom the
    // form was opened, whatever row is selected later.
    commonUtils::prepareFormSave(m_medicalSave, m_medicalForm, this, [this, patientId] { saveMedicalData(patientId); });

    FormPageArguments a;
    a.callBack = baseRoute() + QStringLiteral("?tab=0");
    a.formTitle = patientName + QStringLiteral("'s Medical Info");
    a.formMode = QStringLiteral("EDIT");
    a.formFields = m_medicalForm;
    a.saveButtonTrigger = m_medicalSave;
    a.showDelete = false;
    a.fetchTab = Json::object();
    a.formEditReference = QString();
    go(QStringLiteral("/v2-dashboard/v2-common-area"), a.toRouteArguments());
}

QCoro::Task<> AllPatientsController::saveMedicalData(QString patientId)
{
    QPointer<AllPatientsController> self(this);
    FormModel* form = m_medicalForm;
    auto* state = GlobalStateController::find();
    if (!form || !state || patientId.isEmpty())
        co_return;
    // The fields are saved before they are checked, because savedValue below reads what this step
    // stored. The exits up to here come before the saving flag is set, so they leave nothing to
    // undo.
    form->save();
    if (!form->validate(true))
        co_return;
    listRecipes::setSaving(listQuery::Edition::V2, true);
    Json data = Json::object();
    data["history"] = form->savedValue(QString::fromUtf8("history")).toString().toStdString();
    // The complaints are read before the wait, so later changes in the shared editor do not reach
    // this request.
    data["complaints"] = richtext::toDelta(*state->noteEditorController()).toStdString();
    Json body = Json::object();
    body["useModel"] = "Patient";
    body["useUpdateWhere"] = patientId.toStdString();
    body["useMessage"] = "Patient Complaint";
    body["skipMiddleWare"] = true;
    body["useData"] = std::move(data);
    try {
        const Json answer = co_await BasicApiProvider::jsonApi(QString::fromUtf8("general/updateOne"), QString::fromUtf8("PUT"), body, true);
        // Leaving the form and showing the answer happen if the controller still exists; the
        // update has reached its answer in either case.
        if (self) {
            if (AppHost* host = AppHost::current())
                host->router().offNamed(baseRoute(), {{QString::fromUtf8("tab"), self->selectedTab()}});
            commonWidgets::myMaterialBanner(answer);
        }
    } catch (...) {
        // shown by the REST client; the form stays open
    }
    // This runs after success and after failure, because the handler above swallows the error. It
    // does not go through the controller, so the flag is cleared even if that was deleted during
    // the wait; otherwise the app would stay in its saving state.
    listRecipes::setSaving(listQuery::Edition::V2, false);
}
