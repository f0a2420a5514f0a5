#include "modules/allPatients/AllPatientsController.h"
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

const Patient* patientAt(const TabbedListController* c, int row)
{
    const QList<Patient>& rows = c->tabData(0)->records<Patient>();
    return row >= 0 && row < rows.size() ? &rows.at(row) : nullptr;
}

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
    Json tmpl = Json::object();
    tmpl["useModel"] = "Patient";
    tmpl["useWhere"] = Json::object();
    tmpl["useLimit"] = 30;
    tmpl["useMessage"] = "Patient Info";
    addTab({.title = QStringLiteral("Patients"), .query = std::move(tmpl), .parser = listParserOf<Patient>(patientFromMap)});

    m_repeat = new RepeatPrescription(baseRoute(), [this] { return selectedTab(); }, this);
    connect(m_repeat, &RepeatPrescription::repeatChanged, this, &AllPatientsController::repeatChanged);
    connect(m_repeat, &RepeatPrescription::calculationChanged, this, &AllPatientsController::calculationChanged);
    connect(m_repeat, &RepeatPrescription::isMedicineEditingChanged, this, &AllPatientsController::isMedicineEditingChanged);

    m_contactPhone = new PhoneInput(this);
    m_whatsappPhone = new PhoneInput(this);
    m_imageUpload = new ImageUploadState(this);
    connect(form(), &FormModel::valueChanged, this, &AllPatientsController::onRegistrationValueChanged);
    connect(form(), &FormModel::actionTriggered, this, &AllPatientsController::onRegistrationAction);
    connect(form(), &FormModel::suggestionsWanted, this, [this](const QString& name, const QString& text) {
        auto task = suggest(name, text);
        (void)task;
    });
    if (auto* state = GlobalStateController::find())
        connect(state, &GlobalStateController::whatsAppBalanceChanged, this, [this] {
            // "Low WhatsApp Balance" follows the balance while the form is open.
            auto* s = GlobalStateController::find();
            if (s && form()->has(QStringLiteral("whatsappOnRegister")))
                form()->setExtra(QStringLiteral("whatsappOnRegister"), QStringLiteral("subtitle"),
                    s->whatsAppBalance() <= 0 ? QStringLiteral("Low WhatsApp Balance") : QString());
        });
    connect(m_contactPhone, &PhoneInput::changed, this, &AllPatientsController::onContactChanged);
    connect(m_whatsappPhone, &PhoneInput::changed, this, &AllPatientsController::onWhatsappChanged);
}

AllPatientsController::~AllPatientsController() = default;

AllPatientsController* AllPatientsController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<AllPatientsController>() : nullptr;
}

const QStringList& AllPatientsController::allowedSearchFields()
{
    static const QStringList fields{QStringLiteral("regNo"), QStringLiteral("contact.number"), QStringLiteral("name"),
        QStringLiteral("whatsapp.number"), QStringLiteral("personalInfo.email"), QStringLiteral("favourName")};
    return fields;
}

void AllPatientsController::onInit()
{
    // The stored field name becomes a query key: only a known patient field
    // is taken.
    const QString stored = StorageHelper::readText(QStringLiteral("additionalSearchPatternV2")).value_or(QString());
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
    setTabTitle(0, dynamicUtils::prescriberTitle(QStringLiteral("Patients"),
        state ? state->patientsPrescriberFilter() : QString()));
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void AllPatientsController::mainSearchEdited(const QString& text)
{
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
    if (!allowedSearchFields().contains(field))
        return;
    m_additionalSearchField = field;
    StorageHelper::write(QStringLiteral("additionalSearchPatternV2"), field.toStdString());
    emit searchStateChanged();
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
    if (auto* state = GlobalStateController::find())
        state->setPatientsPrescriberFilter(staffId);
    filterHelper();
}

void AllPatientsController::chooseDateFilter(const QString& kind)
{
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
    m_isAdditionalSearchVisible = !m_isAdditionalSearchVisible;
    StorageHelper::write(QStringLiteral("isAdditionalSearchVisible"), m_isAdditionalSearchVisible);
    emit isAdditionalSearchVisibleChanged();
}

Json AllPatientsController::tabFilter(int) const
{
    // Keys in a fixed order: date, search, prescriber, tags, status.
    Json where = Json::object();
    if (auto* state = GlobalStateController::find()) {
        if (!state->patientsDateFilter().isEmpty() && !state->patientsFromDate().isEmpty()
            && !state->patientsToDate().isEmpty()) {
            Json range = Json::object();
            range["$gte"] = (state->patientsFromDate() + QStringLiteral("T00:00:00.000Z")).toStdString();
            range["$lte"] = (state->patientsToDate() + QStringLiteral("T23:59:59.999Z")).toStdString();
            where["createdAt"] = std::move(range);
        }
    }
    const bool extra = !m_additionalSearchText.isEmpty() && !m_additionalSearchField.isEmpty();
    if (!m_mainSearchText.isEmpty()) {
        Json any = Json::array();
        for (const char* field : {"regNo", "name", "favourName", "contact.number", "whatsapp.number", "personalInfo.email"})
            any.push_back(Json{{field, contains(m_mainSearchText)}});
        Json orMap = Json{{"$or", std::move(any)}};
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

// ---- the registration form -------------------------------------------------------

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");

QList<FormModel::Option> optionsOf(const QList<DropdownItem>& items)
{
    QList<FormModel::Option> out;
    for (const DropdownItem& i : items)
        out.append({i.value, i.text});
    return out;
}

// An activity right of the signed-in staff member; absent counts as refused.
bool grantedRight(const char* key)
{
    auto* state = GlobalStateController::find();
    if (!state || !state->currentStaff())
        return false;
    const Json* v = json::member(state->currentStaff()->accessLevel.activityControls, key);
    return v && v->is_boolean() && v->get<bool>();
}

FormModel::Validator requiredField()
{
    return FormModel::required(QStringLiteral("This field cannot be empty."));
}

// Text of a saved value: "" for absent or null.
QString savedText(const FormModel& form, const QString& name)
{
    const QVariant v = form.savedValue(name);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QStringList idsOf(const QVariant& value)
{
    QVariant v = value;
    if (v.userType() == qMetaTypeId<QJSValue>())
        v = v.value<QJSValue>().toVariant();
    QStringList ids;
    for (const QVariant& id : v.toList())
        if (!id.toString().isEmpty())
            ids << id.toString();
    return ids;
}

const QString contactField = QStringLiteral("contact");
const QString whatsappField = QStringLiteral("whatsapp");
const QString tagsField = QStringLiteral("tags");

} // namespace

void AllPatientsController::setBirthDateLabel(const QString& label)
{
    if (label == m_birthDateLabel)
        return;
    m_birthDateLabel = label;
    if (form()->has(QStringLiteral("dob")))
        form()->setLabel(QStringLiteral("dob"), label);
    emit formStateChanged();
}

QString AllPatientsController::clinicRegion() const
{
    if (auto* state = GlobalStateController::find(); state && state->bizInfo()) {
        const BizInfo& b = *state->bizInfo();
        if (auto parsed = phone::parseInternational(b.countryCode + b.businessContact, QStringLiteral("IN")))
            return parsed->iso;
    }
    return QStringLiteral("IN");
}

void AllPatientsController::resetRegistrationForm()
{
    m_formTags.clear();
    m_fileNumberEditable = false;
    m_registerMessageAllowed = false;
    m_whatsappTargetText.clear();
    m_whatsappEnteredSeparately = false;
    m_programmaticPhone = true;
    const QString region = clinicRegion();
    m_contactPhone->setNumber(QString());
    m_contactPhone->setIsoCode(region);
    m_whatsappPhone->setNumber(QString());
    m_whatsappPhone->setIsoCode(region);
    m_programmaticPhone = false;
    m_imageUpload->removeImage();
    emit formStateChanged();
}

void AllPatientsController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    if (tab != 0)
        return;
    resetRegistrationForm();
    const bool edit = formMode == QLatin1String("EDIT");
    const Patient* patient = nullptr;
    QString status = QStringLiteral("UNVERIFIED");
    if (edit) {
        if (!isActivityAllowed(QStringLiteral("edit_data")))
            return;
        for (const Patient& p : tabData(0)->records<Patient>()) {
            if (p.id == editReference) {
                patient = &p;
                break;
            }
        }
        if (!patient) {
            commonWidgets::myMaterialBanner(Json{{"message", "Patient not found in the list"}}, QStringLiteral("error"));
            return;
        }
        setFormEditReference(editReference);
        if (!patient->profileImage.isEmpty()) {
            m_imageUpload->setFirstImageName(patient->profileImage);
            m_imageUpload->setIsFileSelected(true);
        }
        m_fileNumberEditable = grantedRight("edit_file_number");
        m_favourOf = patient->favourOf;
        if (auto* state = GlobalStateController::find(); state && patient->tags.is_array()) {
            const QVariantList options = state->patientTagOptions();
            for (const Json& t : patient->tags) {
                const QString id = t.is_string() ? json::toQString(t.get<std::string>()) : QString();
                for (const QVariant& o : options)
                    if (!id.isEmpty() && o.value<SearchableDropDown>().id == id) {
                        m_formTags << id;
                        break;
                    }
            }
        }
        m_programmaticPhone = true;
        if (auto c = phone::parseInternational(patient->contact.countryCode + patient->contact.number, clinicRegion())) {
            m_contactPhone->setIsoCode(c->iso);
            m_contactPhone->setNumber(c->national);
        } else {
            m_contactPhone->setNumber(patient->contact.number);
        }
        if (!patient->whatsapp.number.isEmpty()) {
            if (auto w = phone::parseInternational(patient->whatsapp.countryCode + patient->whatsapp.number, clinicRegion())) {
                m_whatsappPhone->setIsoCode(w->iso);
                m_whatsappPhone->setNumber(w->national);
            } else {
                m_whatsappPhone->setNumber(patient->whatsapp.number);
            }
            m_whatsappEnteredSeparately = true;
        }
        m_programmaticPhone = false;
        if (!patient->whatsapp.status.isEmpty())
            status = patient->whatsapp.status;
    } else {
        if (!isActivityAllowed(QStringLiteral("add_data")))
            return;
        m_favourOf = QStringLiteral("S/O");
    }
    m_birthDateLabel = QStringLiteral("Date Of Birth");
    emit formStateChanged();

    buildRegistrationForm(patient);
    setWhatsAppStatusMark(status);
    if (patient && patient->dob.date().isValid())
        setBirthDateLabel(sharedActions::birthDateLabel(patient->dob.date(), QDate::currentDate()).value_or(m_birthDateLabel));

    if (auto* state = GlobalStateController::find())
        state->setFormKey(form()->formKey());
    if (m_patientSave)
        m_patientSave->deleteLater();
    QPointer<AllPatientsController> self(this);
    m_patientSave = new FormAction(
        [self] {
            if (self)
                commonUtils::innerPageValidation(self, 0);
        },
        this);

    FormPageArguments a;
    a.callBack = baseRoute() + QStringLiteral("?tab=0");
    if (const Json* noun = json::member(fetchTab(0), "useMessage"); noun && noun->is_string())
        a.formTitle = json::toQString(noun->get<std::string>());
    a.formMode = formMode;
    a.formFields = form();
    a.saveButtonTrigger = m_patientSave;
    a.showDelete = grantedRight("allow_patient_deletion");
    a.fetchTab = fetchTab(0);
    a.formEditReference = formEditReference();
    go(QStringLiteral("/v2-dashboard/v2-common-area"), a.toRouteArguments());
}

void AllPatientsController::buildRegistrationForm(const Patient* p)
{
    using F = FormModel::Field;
    FormModel& f = *form();
    f.clear();
    auto* state = GlobalStateController::find();
    const std::optional<BizInfo> biz = state ? state->bizInfo() : std::nullopt;
    const QString three = QStringLiteral("ThreePart");
    const QString full = QStringLiteral("OnePart");
    const auto listOf = [state](const QList<DropdownItem>& (GlobalStateController::*get)() const) {
        return state ? optionsOf((state->*get)()) : QList<FormModel::Option>();
    };

    // First group (no title).
    F picture{.name = QStringLiteral("profilePicture"), .kind = QStringLiteral("image"), .cell = full};
    picture.extra = {{QStringLiteral("upload"), QVariant::fromValue<QObject*>(m_imageUpload)},
        {QStringLiteral("folder"), QStringLiteral("profilePicture")}};
    picture.inValues = false;
    f.add(picture);
    f.add(F{.name = QStringLiteral("name"), .label = QStringLiteral("Name"), .value = p ? p->name : QString(),
        .validators = {requiredField()}, .cell = three, .validateOnChange = true});
    F favour{.name = QStringLiteral("favourName"), .label = QStringLiteral("Favour Name"), .value = p ? p->favourName : QString(),
        .validators = {requiredField()}, .cell = three, .validateOnChange = true};
    QVariantList relations;
    if (state)
        for (const DropdownItem& i : state->relationDropdown())
            relations.append(QVariantMap{{QStringLiteral("value"), i.value}, {QStringLiteral("label"), i.text}});
    favour.extra = {{QStringLiteral("leadingOptions"), relations}, {QStringLiteral("leadingValue"), m_favourOf}};
    f.add(favour);

    F dob{.name = QStringLiteral("dob"), .kind = QStringLiteral("date"), .label = m_birthDateLabel,
        .value = p && p->dob.date().isValid() ? p->dob.date().toString(dayFormat) : QString(),
        .validators = {requiredField()}, .cell = three, .validateOnChange = true};
    dob.extra = {{QStringLiteral("lastDate"), QDate::currentDate().toString(dayFormat)},
        {QStringLiteral("actionIcon"), QStringLiteral("cake")}, {QStringLiteral("actionTip"), QStringLiteral("Manual Age")}};
    f.add(dob);

    QPointer<PhoneInput> contact = m_contactPhone;
    F contactCell{.name = contactField, .kind = QStringLiteral("phone"), .label = QStringLiteral("Contact"),
        .hint = QStringLiteral("-"),
        .validators = {[contact](const QVariant&) {
            if (!contact || contact->isEmpty())
                return QStringLiteral("Required phone number");
            return contact->isValidMobile() ? QString() : QStringLiteral("Invalid mobile phone number");
        }},
        .cell = three, .validateOnChange = true};
    contactCell.extra = {{QStringLiteral("input"), QVariant::fromValue<QObject*>(m_contactPhone)}};
    contactCell.inValues = false;
    f.add(contactCell);

    QPointer<PhoneInput> whatsApp = m_whatsappPhone;
    F whatsAppCell{.name = whatsappField, .kind = QStringLiteral("phone"),
        .label = QStringLiteral("WhatsApp - for sending messages"), .hint = QStringLiteral("-"),
        .validators = {[whatsApp](const QVariant&) {
            if (!whatsApp || whatsApp->isEmpty() || whatsApp->isValidMobile())
                return QString();
            return QStringLiteral("Invalid mobile phone number");
        }},
        .cell = three, .validateOnChange = true};
    whatsAppCell.extra = {{QStringLiteral("input"), QVariant::fromValue<QObject*>(m_whatsappPhone)},
        {QStringLiteral("actionIcon"), QStringLiteral("whatsapp")}};
    whatsAppCell.inValues = false;
    f.add(whatsAppCell);

    F tags{.name = tagsField, .label = QStringLiteral("Patient Tags"), .hint = QStringLiteral("Choose multiple options"),
        .value = QVariant(m_formTags), .cell = three, .component = QStringLiteral("qrc:/Quelvo/MultiSelectField.qml"),
        .context = state ? state->patientTagOptions() : QVariantList()};
    tags.inValues = false;
    f.add(tags);

    const QList<DropdownItem> prescribers = state ? state->prescriberDropdown() : QList<DropdownItem>();
    QVariant prescriber;
    if (p)
        prescriber = p->prescriber;
    else if (prescribers.size() == 1)
        prescriber = prescribers.first().value;
    f.add(F{.name = QStringLiteral("prescriber"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Prescriber"),
        .value = prescriber, .options = optionsOf(prescribers), .validators = {requiredField()}, .cell = three,
        .validateOnChange = true});

    if (!p) {
        F wa{.name = QStringLiteral("whatsappOnRegister"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("WhatsApp File Details ") + m_whatsappTargetText, .value = false, .cell = three,
            .enabled = m_registerMessageAllowed};
        if (!state || state->whatsAppBalance() <= 0)
            wa.extra = {{QStringLiteral("subtitle"), QStringLiteral("Low WhatsApp Balance")}};
        f.add(wa);
        f.add(F{.name = QStringLiteral("giveAppointment"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Give Appointment For Now"), .value = true, .cell = three});
    } else {
        if (p->billing.dayPrice > -1)
            f.add(F{.name = QStringLiteral("dayPrice"), .label = QStringLiteral("Medicine Day Charges"), .hint = QStringLiteral("-"),
                .value = decimalText(p->billing.dayPrice), .validators = {FormModel::numeric(FormModel::EmptyFails)},
                .cell = three, .validateOnChange = true});
        f.add(F{.name = QStringLiteral("discount"), .label = QStringLiteral("Medicine Discount Percent (%)"),
            .hint = QStringLiteral("-"), .value = decimalText(p->billing.discount),
            .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = three,
            .validateOnChange = true});
    }

    // Second group.
    F heading2{.name = QStringLiteral("additionalInfoCard"), .kind = QStringLiteral("heading"),
        .label = QStringLiteral("Additional Info"), .cell = full};
    heading2.inValues = false;
    f.add(heading2);
    if (!p && biz && biz->businessSettings.allowOldReg) {
        f.add(F{.name = QStringLiteral("registrationType"), .kind = QStringLiteral("dropdown"),
            .label = QStringLiteral("Registration Type"), .value = QStringLiteral("NEW"),
            .options = listOf(&GlobalStateController::registrationTypeDropdown), .validators = {requiredField()},
            .cell = three, .validateOnChange = true});
    }
    f.add(F{.name = QStringLiteral("regNo"), .label = QStringLiteral("File Number"), .value = p ? p->regNo : QString(),
        .cell = three, .enabled = m_fileNumberEditable});
    if (!p) {
        f.add(F{.name = QStringLiteral("patientType"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Patient Type"),
            .value = biz ? biz->defaultSettings.patientRegistrationType : QString(),
            .options = listOf(&GlobalStateController::patientTypeDropdown), .validators = {requiredField()}, .cell = three,
            .validateOnChange = true});
    }
    const QString emailMessage = QStringLiteral("This field requires a valid email address.");
    f.add(F{.name = QStringLiteral("email"), .kind = QStringLiteral("email"), .label = QStringLiteral("Email-Id"),
        .hint = QStringLiteral("name@example.com"), .value = p ? p->personalInfo.email : QString(),
        .validators = {[emailMessage](const QVariant& v) {
            return v.toString().isEmpty() ? QString() : FormModel::email(emailMessage)(v);
        }},
        .cell = three, .validateOnChange = true});
    const auto typeAhead = [&](const char* name, const char* label, const QString& text) {
        F t{.name = QString::fromLatin1(name), .kind = QStringLiteral("typeahead"), .label = QString::fromLatin1(label),
            .hint = QStringLiteral("-"), .value = text, .cell = three};
        t.extra = {{QStringLiteral("suggestions"), QStringList()}};
        f.add(t);
    };
    typeAhead("tehsilHelp", "Village/Tehsil", p ? p->personalInfo.tehsil : QString());
    typeAhead("districtHelp", "District", p ? p->personalInfo.district : QString());
    typeAhead("occupationHelp", "Occupation", p ? p->personalInfo.occupation : QString());
    f.add(F{.name = QStringLiteral("bloodGp"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Blood Group"),
        .value = p ? p->personalInfo.bloodGp : QStringLiteral("NOT KNOWN"), .options = listOf(&GlobalStateController::bloodGroupDropdown),
        .validators = {requiredField()}, .cell = three, .validateOnChange = true});
    f.add(F{.name = QStringLiteral("marital"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Marital Status"),
        .value = p ? p->personalInfo.marital : QStringLiteral("NOT KNOWN"), .options = listOf(&GlobalStateController::maritalDropdown),
        .validators = {requiredField()}, .cell = three, .validateOnChange = true});
    f.add(F{.name = QStringLiteral("preferredLanguage"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Language - for cabin medicine description"),
        .value = p ? p->personalInfo.preferredLanguage : (biz ? biz->defaultSettings.preferredLanguage : QString()),
        .options = listOf(&GlobalStateController::languageDropdown), .validators = {requiredField()}, .cell = three,
        .validateOnChange = true});

    // Third group.
    F heading3{.name = QStringLiteral("addressInfoCard"), .kind = QStringLiteral("heading"),
        .label = QStringLiteral("Address Info"), .cell = full};
    heading3.inValues = false;
    f.add(heading3);
    QString address;
    if (p) {
        address = p->address;
    } else if (biz) {
        const Address& a = biz->address;
        if (!a.city.isEmpty())
            address = a.city + QStringLiteral(", ");
        address += a.state + QStringLiteral(", ") + a.country;
        if (!a.pinCode.isEmpty())
            address += QStringLiteral(" - ") + a.pinCode;
    }
    F addressCell{.name = QStringLiteral("address"), .kind = QStringLiteral("multiline"), .label = QStringLiteral("Address"),
        .value = address, .cell = full};
    addressCell.extra = {{QStringLiteral("lines"), 3}};
    f.add(addressCell);
    F courier{.name = QStringLiteral("courierAddress"), .kind = QStringLiteral("multiline"),
        .label = QStringLiteral("Courier Address"), .value = p ? p->courierAddress : QString(), .cell = full};
    courier.extra = {{QStringLiteral("actionIcon"), QStringLiteral("content_copy")},
        {QStringLiteral("actionTip"), QStringLiteral("Copy address to courier address")}, {QStringLiteral("lines"), 3}};
    f.add(courier);
}

void AllPatientsController::setWhatsAppStatusMark(const QString& status)
{
    QString text = QStringLiteral("FAILED: Number not on WhatsApp");
    QString colour = QStringLiteral("red");
    if (status == QLatin1String("UNVERIFIED")) {
        text = QStringLiteral("UNVERIFIED: Number will be verified within 24hrs of first message");
        colour.clear();
    } else if (status == QLatin1String("VERIFIED")) {
        text = QStringLiteral("VERIFIED: Active WhatsApp Number");
        colour = QStringLiteral("green");
    }
    form()->setExtra(whatsappField, QStringLiteral("actionTip"), text);
    form()->setExtra(whatsappField, QStringLiteral("actionColor"), colour);
}

void AllPatientsController::setWhatsappTargetText(const QString& text)
{
    m_whatsappTargetText = text;
    if (form()->has(QStringLiteral("whatsappOnRegister")))
        form()->setLabel(QStringLiteral("whatsappOnRegister"), QStringLiteral("WhatsApp File Details ") + text);
    emit formStateChanged();
}

void AllPatientsController::setFileNumberEditable(bool editable)
{
    m_fileNumberEditable = editable;
    form()->setEnabled(QStringLiteral("regNo"), editable);
    emit formStateChanged();
}

void AllPatientsController::onRegistrationValueChanged(const QString& name)
{
    FormModel& f = *form();
    if (!f.has(QStringLiteral("favourName")))
        return; // another form of this controller
    if (name == QLatin1String("registrationType")) {
        setFileNumberEditable(f.value(name).toString() == QLatin1String("OLD"));
    } else if (name == QLatin1String("dob")) {
        const QDate day = QDate::fromString(f.value(name).toString(), dayFormat);
        sharedActions::onBirthDateChanged(this, day);
    } else if (name == tagsField) {
        m_formTags = idsOf(f.value(name));
        emit formStateChanged();
    }
}

void AllPatientsController::onRegistrationAction(const QString& name, const QString& action)
{
    if (name == QLatin1String("dob") && action == QLatin1String("action"))
        memberForm::openManualAgeSheet(QPointer<FormModel>(form()), QStringLiteral("dob"));
    else if (name == QLatin1String("courierAddress") && action == QLatin1String("action"))
        copyAddressToCourier();
    else if (name == QLatin1String("favourName") && action == QLatin1String("leading")) {
        m_favourOf = form()->extra(name, QStringLiteral("leadingValue")).toString();
        emit formStateChanged();
    }
}

void AllPatientsController::onContactChanged()
{
    if (m_programmaticPhone || !form()->has(contactField))
        return;
    if (m_contactPhone->isValidMobile() && !m_whatsappEnteredSeparately) {
        setWhatsappTargetText(QStringLiteral("to +") + m_contactPhone->callingCode() + u' ' + m_contactPhone->number());
        m_programmaticPhone = true;
        m_whatsappPhone->setIsoCode(m_contactPhone->isoCode());
        m_whatsappPhone->setNumber(m_contactPhone->number());
        m_programmaticPhone = false;
    }
    afterPhoneRule();
    form()->recheck(contactField);
}

void AllPatientsController::onWhatsappChanged()
{
    if (m_programmaticPhone || !form()->has(whatsappField))
        return;
    if (m_whatsappPhone->isValidMobile()) {
        m_whatsappEnteredSeparately = true;
        setWhatsappTargetText(QStringLiteral("to +") + m_whatsappPhone->callingCode() + u' ' + m_whatsappPhone->number());
    } else {
        setWhatsappTargetText(QString());
    }
    afterPhoneRule();
    form()->recheck(whatsappField);
}

void AllPatientsController::afterPhoneRule()
{
    auto* state = GlobalStateController::find();
    m_registerMessageAllowed = state && state->whatsAppBalance() > 0 && !m_whatsappTargetText.isEmpty();
    if (form()->has(QStringLiteral("whatsappOnRegister")))
        form()->setEnabled(QStringLiteral("whatsappOnRegister"), m_registerMessageAllowed);
    emit formStateChanged();
    if (formEditReference() == QLatin1String("0"))
        whatsappOnRegister();
}

void AllPatientsController::whatsappOnRegister()
{
    FormModel& f = *form();
    if (f.count() == 0)
        return;
    f.save();
    auto* state = GlobalStateController::find();
    if (!f.has(QStringLiteral("whatsappOnRegister")) || !state || !state->bizInfo())
        return;
    f.setValue(QStringLiteral("whatsappOnRegister"),
        m_registerMessageAllowed ? state->bizInfo()->notificationSettings.whatsapp.onRegister : false);
}

void AllPatientsController::copyAddressToCourier()
{
    FormModel& f = *form();
    if (!f.has(QStringLiteral("courierAddress")))
        return;
    f.save();
    f.setValue(QStringLiteral("courierAddress"), savedText(f, QStringLiteral("address")));
}

QCoro::Task<> AllPatientsController::suggest(QString cellName, QString text)
{
    static const QHash<QString, QString> kinds{{QStringLiteral("tehsilHelp"), QStringLiteral("TEHSIL")},
        {QStringLiteral("districtHelp"), QStringLiteral("DISTRICT")}, {QStringLiteral("occupationHelp"), QStringLiteral("OCCUPATION")}};
    QPointer<FormModel> f = form();
    const QString kind = kinds.value(cellName);
    if (!f || kind.isEmpty() || !f->has(cellName))
        co_return;
    if (text.size() < 3) {
        f->setExtra(cellName, QStringLiteral("suggestions"), QStringList());
        co_return;
    }
    const QStringList found = co_await commonUtils::searchTypeaHead(commonUtils::typeAheadFilter(kind, text));
    // An answer for a text the field no longer holds is dropped.
    if (f && f->has(cellName) && f->value(cellName).toString() == text)
        f->setExtra(cellName, QStringLiteral("suggestions"), found);
}

Json AllPatientsController::patientBody(const Json& formValues) const
{
    const FormModel& f = *form();
    Json body = formValues.is_object() ? formValues : Json::object();
    const auto valueOr = [&](const char* key) {
        const Json* v = json::member(body, key);
        return v ? *v : Json();
    };
    Json personal = Json::object();
    personal["email"] = valueOr("email");
    personal["tehsil"] = json::toStd(savedText(f, QStringLiteral("tehsilHelp")));
    personal["district"] = json::toStd(savedText(f, QStringLiteral("districtHelp")));
    personal["occupation"] = json::toStd(savedText(f, QStringLiteral("occupationHelp")));
    personal["bloodGp"] = valueOr("bloodGp");
    personal["marital"] = valueOr("marital");
    personal["preferredLanguage"] = valueOr("preferredLanguage");
    body["personalInfo"] = std::move(personal);
    for (const char* key : {"tehsilHelp", "districtHelp", "occupationHelp", "email", "bloodGp", "marital", "preferredLanguage"})
        body.erase(key);

    const QDateTime now = QDateTime::currentDateTime();
    body["appointDate"] = json::toStd(now.date().toString(dayFormat));
    body["appointTime"] = json::toStd(now.time().toString(QStringLiteral("HH:mm")));
    body["checkIn"] = json::toStd(now.time().toString(QStringLiteral("HH:mm")));
    const QDate birth = QDate::fromString(savedText(f, QStringLiteral("dob")), dayFormat);
    body["dob"] = json::toStd(DateTimeHandler::formatDate(birth));

    body["contact"] = Json{{"countryCode", json::toStd(m_contactPhone->callingCode())},
        {"number", json::toStd(m_contactPhone->number())}};
    if (m_whatsappPhone->isValidMobile())
        body["whatsapp"] = Json{{"countryCode", json::toStd(m_whatsappPhone->callingCode())},
            {"number", json::toStd(m_whatsappPhone->number())}};
    else
        body["whatsapp"] = Json{{"countryCode", json::toStd(m_contactPhone->callingCode())}, {"number", ""}};

    body["favourOf"] = json::toStd(m_favourOf);
    Json tags = Json::array();
    for (const QString& id : m_formTags)
        tags.push_back(json::toStd(id));
    body["tags"] = std::move(tags);
    body["relatives"] = Json::array();

    if (formEditReference() == QLatin1String("0")) {
        const QString typeId = json::toQString(valueOr("patientType").is_string() ? valueOr("patientType").get<std::string>() : std::string());
        std::optional<PreClinicCharges> charge;
        if (auto* state = GlobalStateController::find())
            for (const PreClinicCharges& c : state->preClinicChargesList())
                if (c.id == typeId) {
                    charge = c;
                    break;
                }
        body["patientSeries"] = charge ? Json(json::toStd(charge->series)) : Json();
        body["patientTypeName"] = charge ? Json(json::toStd(charge->name)) : Json();
        body["alphaContinuous"] = charge ? Json(json::toStd(charge->useForAlphaContinuous)) : Json();
    } else {
        const Json dayPrice = valueOr("dayPrice");
        if (!dayPrice.is_null())
            body["billing.dayPrice"] = dayPrice.is_string() ? dayPrice : Json(json::write(dayPrice));
        const Json discount = valueOr("discount");
        body["billing.discount"] = discount.is_string() ? discount : (discount.is_null() ? Json("") : Json(json::write(discount)));
    }
    return body;
}

QCoro::Task<> AllPatientsController::saveTabForm(int formNumber)
{
    if (formNumber == 0)
        co_await savePatient();
}

QCoro::Task<> AllPatientsController::savePatient()
{
    QPointer<AllPatientsController> self(this);
    listRecipes::setSaving(listQuery::Edition::V2, true);
    FormModel& f = *form();
    f.save();
    const Json body = patientBody(f.jsonValues());
    const bool isNew = formEditReference() == QLatin1String("0");
    const bool whatsAppValid = m_whatsappPhone->isValidMobile();
    const bool giveAppointment = isNew && f.savedValue(QStringLiteral("giveAppointment")).toBool();
    const QString image = m_imageUpload->firstImageName();
    const int tab = selectedTab();
    Json request = Json::object();
    if (isNew) {
        request["skipMiddleWare"] = true;
        request["profileImage"] = json::toStd(image);
        for (auto it = body.begin(); it != body.end(); ++it)
            request[it.key()] = it.value();
    } else {
        Json data = Json::object();
        data["profileImage"] = json::toStd(image);
        for (auto it = body.begin(); it != body.end(); ++it)
            data[it.key()] = it.value();
        request["useModel"] = "Patient";
        request["useUpdateWhere"] = json::toStd(formEditReference());
        request["useData"] = std::move(data);
    }
    Json answer;
    try {
        // One request per branch: g++ 12 mishandles co_await in a conditional expression.
        const QString path = isNew ? QStringLiteral("customize/newPatient") : QStringLiteral("general/updateOne");
        const QString method = isNew ? QStringLiteral("POST") : QStringLiteral("PUT");
        answer = co_await BasicApiProvider::jsonApi(path, method, std::move(request), true);
    } catch (...) {
        // Shown by the REST client; the form stays open with its values.
        listRecipes::setSaving(listQuery::Edition::V2, false);
        co_return;
    }
    if (AppHost* host = AppHost::current())
        host->router().offNamed(baseRoute(), {{QStringLiteral("tab"), tab}});
    commonWidgets::myMaterialBanner(answer);
    listRecipes::setSaving(listQuery::Edition::V2, false);
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    if (!isNew)
        co_return;
    std::optional<Patient> saved;
    try {
        saved = commonUtils::apiSingleJsonHelper(singlePatientFromMap, answer);
    } catch (...) {
        saved.reset();
    }
    if (!saved)
        co_return; // the register and the toast are already shown
    auto* state = GlobalStateController::find();
    if (!state)
        co_return;
    for (const Clipboard& clip : state->clipboardList()) {
        if (!clip.isUseOnRegister)
            continue;
        TextTemplateValues v;
        v.regNo = saved->regNo;
        v.name = saved->name;
        v.favourOf = saved->favourOf;
        v.favourName = saved->favourName;
        v.contact = saved->contact.countryCode + saved->contact.number;
        v.age = age::text(age::between(saved->dob.date(), QDate::currentDate()));
        v.address = saved->address;
        v.tehsil = saved->personalInfo.tehsil;
        v.district = saved->personalInfo.district;
        v.todayDate = QDate::currentDate().toString(QStringLiteral("dd-MMM-yyyy"));
        if (QClipboard* board = QGuiApplication::clipboard())
            board->setText(commonUtils::fillTextTemplate(clip.clipBody, v));
        break;
    }
    if (state->bizInfo() && state->bizInfo()->businessSettings.openWhatsApp && whatsAppValid) {
        QString number = saved->whatsapp.countryCode + saved->whatsapp.number;
        number.remove(u'+');
        try {
            UrlHelper::launchInBrowser(UrlHelper::whatsAppChatUrl(number, AppSettings::current().whatsAppHost));
        } catch (...) {
            // A refused link ends the follow-up quietly.
        }
    }
    if (giveAppointment)
        go(baseRoute() + QStringLiteral("/booking-manager"),
            bookingArguments(rec::toVariantMap(*saved), QStringLiteral("RECEPTION"), true));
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
    const Patient* p = patientAt(this, row);
    if (!p)
        return;
    go(baseRoute() + QStringLiteral("/booking-manager"), bookingArguments(rec::toVariantMap(*p), bookedVia, checkInNow));
}

void AllPatientsController::startDirectConsultation(int row)
{
    if (const Patient* p = patientAt(this, row))
        directConsultation(p->id);
}

QCoro::Task<> AllPatientsController::directConsultation(QString patientId)
{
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
    const Patient* p = patientAt(this, row);
    if (!p || !children.contains(childPath))
        return;
    go(baseRoute() + childPath, {{QStringLiteral("parentBase"), baseRoute()}, {QStringLiteral("parentTab"), 0},
                                    {QStringLiteral("useProfileData"), rec::toVariantMap(*p)}});
}

void AllPatientsController::repeatPrescription(int row)
{
    if (const Patient* p = patientAt(this, row)) {
        auto task = chooseRepeatPrescription(p->id);
        (void)task;
    }
}

void AllPatientsController::editPatient(int row)
{
    if (const Patient* p = patientAt(this, row))
        prepareInputForm(QStringLiteral("EDIT"), 0, p->id);
}

void AllPatientsController::callPatient(int row)
{
    const Patient* p = patientAt(this, row);
    if (!p || p->contact.number.isEmpty())
        return;
    UrlHelper::makePhoneCall(QStringLiteral("+") + p->contact.countryCode + p->contact.number);
}

QString AllPatientsController::whatsAppNumber(int row) const
{
    const Patient* p = patientAt(this, row);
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
    const Patient* p = patientAt(this, row);
    return p ? age::between(p->dob.date(), QDate::currentDate()).years : 0;
}

void AllPatientsController::copyPatientTemplate(int row, int templateIndex)
{
    const Patient* p = patientAt(this, row);
    auto* state = GlobalStateController::find();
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
    if (const Patient* p = patientAt(this, row))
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
    QPointer<AllPatientsController> self(this);
    if (!answer.is_object() || answer.value("data", Json()).is_null()) {
        commonWidgets::myMaterialBanner(Json{{"message", "No Data Found"}}, QStringLiteral("error"));
        return;
    }
    std::optional<PatientComplaints> record = commonUtils::apiSingleJsonHelper(patientComplaintsFromMap, answer);
    if (!record)
        return;
    auto* state = GlobalStateController::find();
    if (!state || !state->noteEditorController())
        return;
    // Stored text that is not a Delta document is shown as plain text, so
    // that saving keeps it.
    richtext::load(*state->noteEditorController(), record->complaints);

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
    state->setFormKey(m_medicalForm->formKey());
    if (m_medicalSave)
        m_medicalSave->deleteLater();
    m_medicalSave = new FormAction(
        [self, patientId] {
            if (self)
                self->saveMedicalData(patientId);
        },
        this);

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
    form->save();
    if (!form->validate(true))
        co_return;
    listRecipes::setSaving(listQuery::Edition::V2, true);
    Json data = Json::object();
    data["history"] = form->savedValue(QString::fromUtf8("history")).toString().toStdString();
    data["complaints"] = richtext::toDelta(*state->noteEditorController()).toStdString();
    Json body = Json::object();
    body["useModel"] = "Patient";
    body["useUpdateWhere"] = patientId.toStdString();
    body["useMessage"] = "Patient Complaint";
    body["skipMiddleWare"] = true;
    body["useData"] = std::move(data);
    try {
        const Json answer = co_await BasicApiProvider::jsonApi(QString::fromUtf8("general/updateOne"), QString::fromUtf8("PUT"), body, true);
        if (self) {
            if (AppHost* host = AppHost::current())
                host->router().offNamed(baseRoute(), {{QString::fromUtf8("tab"), self->selectedTab()}});
            commonWidgets::myMaterialBanner(answer);
        }
    } catch (...) {
        // shown by the REST client; the form stays open
    }
    listRecipes::setSaving(listQuery::Edition::V2, false);
}
