/*
 * Drives the form that registers a new patient or edits an existing one, using the form model
 * owned by the list controller. Opening clears the per-form state, loads the patient when editing,
 * builds the cells and then routes to the shared form page. Phone numbers, image, tags and the
 * relation prefix live in members beside the form, kept up to date by the change handlers, and are
 * merged with the saved form values when the request body is made. Later steps read the edit
 * reference "0" as a new patient. Saving sends the request, returns to the list and, for a new
 * patient, runs the clipboard, chat and booking follow-ups.
 */
#include "modules/allPatients/PatientRegistration.h"

#include "dataModels/patient.h"
#include "datetime/Age.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "json/Record.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/decimalText.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/memberFormParts.h"
#include "lockedFiles/searchableDropDown.h"
#include "lockedFiles/sharedActions.h"
#include "modules/allPatients/AllPatientsController.h"
#include "phone/PhoneInput.h"
#include "phone/PhoneNumber.h"

#include <QClipboard>
#include <QCoro/QCoroTimer>
#include <QGuiApplication>
#include <QJSValue>

using json::Json;

namespace {

// Opens a named route with its arguments; without a current host the call does nothing.
void go(const QString& route, const QVariantMap& arguments)
{
    if (AppHost* host = AppHost::current())
        host->router().toNamed(route, arguments);
}

// One format for writing dates into the form and parsing them back. The "dob" cell is filled with
// it in build() and read with it in onValueChanged() and patientBody(), so a change here has to
// suit all of them.
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

// Keeps the order of the items and puts the value first and the text second in each option.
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
    // The type is tested before get<bool>(), so a missing key or a value such as the string "true"
    // counts as refused instead of being converted.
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

// Turns the value of the tags cell into a list of ids. Empty entries are dropped, while order and
// duplicates are kept.
QStringList idsOf(const QVariant& value)
{
    QVariant v = value;
    // A value set from QML can arrive wrapped as a QJSValue; it is unwrapped first so that
    // toList() below works on an ordinary variant.
    if (v.userType() == qMetaTypeId<QJSValue>())
        v = v.value<QJSValue>().toVariant();
    QStringList ids;
    for (const QVariant& id : v.toList())
        if (!id.toString().isEmpty())
            ids << id.toString();
    return ids;
}

// Cell names shared by build() and the change handlers, so that has() and recheck() address the
// same cells that were added.
const QString contactField = QStringLiteral("contact");
const QString whatsappField = QStringLiteral("whatsapp");
const QString tagsField = QStringLiteral("tags");

} // namespace

// The list controller is the QObject parent, so it deletes this object along with itself. The
// phone inputs and the upload state are in turn children of this object and last across many
// openings of the form; reset() empties them instead of creating new ones.
PatientRegistration::PatientRegistration(AllPatientsController& list)
    : QObject(&list)
    , m_list(list)
{
    m_contactPhone = new PhoneInput(this);
    m_whatsappPhone = new PhoneInput(this);
    m_imageUpload = new ImageUploadState(this);
    FormModel* form = m_list.form();
    connect(form, &FormModel::valueChanged, this, &PatientRegistration::onValueChanged);
    connect(form, &FormModel::actionTriggered, this, &PatientRegistration::onAction);
    // The lookup runs on by itself: dropping the QCoro task does not cancel the coroutine.
    // suggest() takes its strings by value because these references may end before the answer
    // arrives.
    connect(form, &FormModel::suggestionsWanted, this, [this](const QString& name, const QString& text) {
        auto task = suggest(name, text);
        (void)task;
    });
    // The subscription is made once, and only if the global state already exists when this object
    // is constructed.
    if (auto* state = GlobalStateController::find())
        connect(state, &GlobalStateController::whatsAppBalanceChanged, this, [this] {
            // "Low WhatsApp Balance" follows the balance while the form is open.
            auto* s = GlobalStateController::find();
            // The checkbox is added only for a new patient, so its presence is checked before the
            // subtitle is changed. A balance of 0 or less shows the warning; a positive one clears
            // it.
            if (s && m_list.form()->has(QStringLiteral("whatsappOnRegister")))
                m_list.form()->setExtra(QStringLiteral("whatsappOnRegister"), QStringLiteral("subtitle"),
                    s->whatsAppBalance() <= 0 ? QStringLiteral("Low WhatsApp Balance") : QString());
        });
    connect(m_contactPhone, &PhoneInput::changed, this, &PatientRegistration::onContactChanged);
    connect(m_whatsappPhone, &PhoneInput::changed, this, &PatientRegistration::onWhatsappChanged);
}

PatientRegistration::~PatientRegistration() = default;

// Stores the caption and updates the date cell if there is one. The stored copy matters because
// build() takes the caption of a new cell from it.
void PatientRegistration::setBirthDateLabel(const QString& label)
{
    if (label == m_birthDateLabel)
        return;
    m_birthDateLabel = label;
    if (m_list.form()->has(QStringLiteral("dob")))
        m_list.form()->setLabel(QStringLiteral("dob"), label);
    emit formStateChanged();
}

// Gives the region used to start or read phone numbers. Without clinic data it falls back to "IN";
// otherwise it is worked out from the clinic's country code and business contact.
QString PatientRegistration::clinicRegion() const
{
    auto* state = GlobalStateController::find();
    if (!state || !state->bizInfo())
        return QStringLiteral("IN");
    return memberForm::clinicRegion(state->bizInfo()->countryCode, state->bizInfo()->businessContact);
}

// Brings the per-form members back to their starting values. The relation prefix and the birth
// date caption are not touched here; open() assigns them itself.
void PatientRegistration::reset()
{
    m_formTags.clear();
    m_fileNumberEditable = false;
    m_registerMessageAllowed = false;
    m_whatsappTargetText.clear();
    m_whatsappEnteredSeparately = false;
    // While this flag is set, onContactChanged() and onWhatsappChanged() return at once. Without
    // it, clearing the inputs could be taken for typing and alter the message text or the
    // checkbox.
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

// Opens the form; a mode of exactly "EDIT" loads an existing patient and any other mode starts a
// new one. Each branch checks its own activity right and returns before anything is built or
// routed.
void PatientRegistration::open(const QString& formMode, const QString& editReference)
{
    // Runs before the right is checked, so even a refused opening leaves the inputs and tags
    // empty.
    reset();
    const bool edit = formMode == QLatin1String("EDIT");
    const Patient* patient = nullptr;
    // Used for a new patient and for a stored patient whose WhatsApp status is empty.
    QString status = QStringLiteral("UNVERIFIED");
    if (edit) {
        if (!m_list.isActivityAllowed(QStringLiteral("edit_data")))
            return;
        patient = m_list.recordWithId<Patient>(editReference);
        if (!patient) {
            commonWidgets::myMaterialBanner(Json{{"message", "Patient not found in the list"}}, QStringLiteral("error"));
            return;
        }
        m_list.setFormEditReference(editReference);
        // savePatient() sends firstImageName() on every save, so the stored name is loaded here;
        // otherwise an edit that leaves the picture alone would submit without it.
        if (!patient->profileImage.isEmpty()) {
            m_imageUpload->setFirstImageName(patient->profileImage);
            m_imageUpload->setIsFileSelected(true);
        }
        m_fileNumberEditable = grantedRight("edit_file_number");
        m_favourOf = patient->favourOf;
        // Only tags still found among the current options are taken over. With stored tags "a" and
        // "b" and options holding just "b", the form starts with "b" alone, and that list is what
        // patientBody() sends.
        if (auto* state = GlobalStateController::find(); state && patient->tags.is_array()) {
            const QVariantList options = state->patientTagOptions();
            for (const Json& t : patient->tags) {
                const QString id = t.is_string() ? json::toQString(t.get<std::string>()) : QString();
                for (const QVariant& o : options)
                    if (!id.isEmpty() && o.value<SearchableDropDown>().id == id) {
                        m_formTags << id;
                        // Stops at the first matching option, so an id listed twice among the
                        // options is added once per stored tag.
                        break;
                    }
            }
        }
        // Loading goes on under the flag so that filling the contact does not also copy it into
        // the WhatsApp input.
        m_programmaticPhone = true;
        memberForm::loadPhone(*m_contactPhone, patient->contact.countryCode, patient->contact.number, clinicRegion());
        if (!patient->whatsapp.number.isEmpty()) {
            memberForm::loadPhone(*m_whatsappPhone, patient->whatsapp.countryCode, patient->whatsapp.number, clinicRegion());
            // A stored WhatsApp number counts as entered on its own, which keeps a later change of
            // the contact from overwriting it.
            m_whatsappEnteredSeparately = true;
        }
        m_programmaticPhone = false;
        if (!patient->whatsapp.status.isEmpty())
            status = patient->whatsapp.status;
    } else {
        if (!m_list.isActivityAllowed(QStringLiteral("add_data")))
            return;
        m_favourOf = QStringLiteral("S/O");
    }
    // Set before build(), which gives the date cell this caption.
    m_birthDateLabel = QStringLiteral("Date Of Birth");
    emit formStateChanged();

    build(patient);
    // These two steps change cells, so they have to follow build(), which clears the form and adds
    // the cells anew.
    memberForm::setWhatsAppStatusMark(*m_list.form(), whatsappField, status);
    // The caption depends on the birth date and today's date; when no special caption comes back,
    // the default one stays.
    if (patient && patient->dob.date().isValid())
        setBirthDateLabel(sharedActions::birthDateLabel(patient->dob.date(), QDate::currentDate()).value_or(m_birthDateLabel));

    commonUtils::prepareFormSave(m_patientSave, &m_list, 0, this);

    FormPageArguments a;
    a.callBack = AllPatientsController::baseRoute() + QStringLiteral("?tab=0");
    // The title is taken from the first tab only when the entry is a string; otherwise the page
    // arguments keep their own default.
    if (const Json* noun = json::member(m_list.fetchTab(0), "useMessage"); noun && noun->is_string())
        a.formTitle = json::toQString(noun->get<std::string>());
    a.formMode = formMode;
    a.formFields = m_list.form();
    a.saveButtonTrigger = m_patientSave;
    a.showDelete = grantedRight("allow_patient_deletion");
    a.fetchTab = m_list.fetchTab(0);
    a.formEditReference = m_list.formEditReference();
    go(QStringLiteral("/v2-dashboard/v2-common-area"), a.toRouteArguments());
}

// Refills the form from scratch, with a null patient meaning a new registration. The tags, the
// relation prefix, the birth date caption and the file number permission must already be set,
// because the cells copy them as they are created.
void PatientRegistration::build(const Patient* p)
{
    using F = FormModel::Field;
    FormModel& f = *m_list.form();
    f.clear();
    auto* state = GlobalStateController::find();
    // The global state may be absent. The clinic data is then empty, dropdowns get no options, and
    // defaults taken from the clinic are left blank.
    const std::optional<BizInfo> biz = state ? state->bizInfo() : std::nullopt;
    const QString three = QStringLiteral("ThreePart");
    const QString full = QStringLiteral("OnePart");
    // Takes a pointer to one of the state's list getters, so every dropdown using it handles a
    // missing state in one place and gets an empty option list.
    const auto listOf = [state](const QList<DropdownItem>& (GlobalStateController::*get)() const) {
        return state ? optionsOf((state->*get)()) : QList<FormModel::Option>();
    };

    // First group (no title).
    F picture{.name = QStringLiteral("profilePicture"), .kind = QStringLiteral("image"), .cell = full};
    picture.extra = {{QStringLiteral("upload"), QVariant::fromValue<QObject*>(m_imageUpload)},
        {QStringLiteral("folder"), QStringLiteral("profilePicture")}};
    // The picture is held by the upload state, so its cell is kept out of the form values;
    // savePatient() adds the image name itself.
    picture.inValues = false;
    f.add(picture);
    f.add(F{.name = QStringLiteral("name"), .label = QStringLiteral("Name"), .value = p ? p->name : QString(),
        .validators = {requiredField()}, .cell = three, .validateOnChange = true});
    F favour{.name = QStringLiteral("favourName"), .label = QStringLiteral("Favour Name"), .value = p ? p->favourName : QString(),
        .validators = {requiredField()}, .cell = three, .validateOnChange = true};
    // The relation choices form the leading part of the favour name cell. The chosen one is not
    // part of the cell's value: onAction() copies it into m_favourOf, and patientBody() sends it
    // from there.
    QVariantList relations;
    if (state)
        for (const DropdownItem& i : state->relationDropdown())
            relations.append(QVariantMap{{QStringLiteral("value"), i.value}, {QStringLiteral("label"), i.text}});
    favour.extra = {{QStringLiteral("leadingOptions"), relations}, {QStringLiteral("leadingValue"), m_favourOf}};
    f.add(favour);

    // An invalid stored date leaves the cell blank, so the required check asks for one. Today is
    // passed as the last date, and the cell's action button leads through onAction() to the manual
    // age sheet.
    F dob{.name = QStringLiteral("dob"), .kind = QStringLiteral("date"), .label = m_birthDateLabel,
        .value = p && p->dob.date().isValid() ? p->dob.date().toString(dayFormat) : QString(),
        .validators = {requiredField()}, .cell = three, .validateOnChange = true};
    dob.extra = {{QStringLiteral("lastDate"), QDate::currentDate().toString(dayFormat)},
        {QStringLiteral("actionIcon"), QStringLiteral("cake")}, {QStringLiteral("actionTip"), QStringLiteral("Manual Age")}};
    f.add(dob);

    // The validator is kept by the form, which this object does not own. A QPointer turns null if
    // the input is destroyed first, and the check then reports a missing number instead of reading
    // a dead object.
    QPointer<PhoneInput> contact = m_contactPhone;
    F contactCell{.name = contactField, .kind = QStringLiteral("phone"), .label = QStringLiteral("Contact"),
        .hint = QStringLiteral("-"),
        .validators = {[contact](const QVariant&) {
            // An empty QString means the check passed. A blank number and a malformed one get
            // different messages, so emptiness is tested first.
            if (!contact || contact->isEmpty())
                return QStringLiteral("Required phone number");
            return contact->isValidMobile() ? QString() : QStringLiteral("Invalid mobile phone number");
        }},
        .cell = three, .validateOnChange = true};
    contactCell.extra = {{QStringLiteral("input"), QVariant::fromValue<QObject*>(m_contactPhone)}};
    // The number stays in the PhoneInput; patientBody() writes "contact" from there, split into
    // calling code and number.
    contactCell.inValues = false;
    f.add(contactCell);

    QPointer<PhoneInput> whatsApp = m_whatsappPhone;
    F whatsAppCell{.name = whatsappField, .kind = QStringLiteral("phone"),
        .label = QStringLiteral("WhatsApp - for sending messages"), .hint = QStringLiteral("-"),
        .validators = {[whatsApp](const QVariant&) {
            // Unlike the contact, this number is optional: blank passes, and only a number that
            // was typed but is not a valid mobile is rejected.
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
    // The selection is mirrored into m_formTags by onValueChanged(), and the request takes it from
    // that list.
    tags.inValues = false;
    f.add(tags);

    const QList<DropdownItem> prescribers = state ? state->prescriberDropdown() : QList<DropdownItem>();
    // A new patient gets the prescriber filled in only when there is exactly one. With none or
    // several the value stays unset, and the required check makes the user choose.
    QVariant prescriber;
    if (p)
        prescriber = p->prescriber;
    else if (prescribers.size() == 1)
        prescriber = prescribers.first().value;
    f.add(F{.name = QStringLiteral("prescriber"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Prescriber"),
        .value = prescriber, .options = optionsOf(prescribers), .validators = {requiredField()}, .cell = three,
        .validateOnChange = true});

    // The two checkboxes exist only for a new patient and the billing cells only for an existing
    // one, which is why other methods test has() before touching them.
    if (!p) {
        F wa{.name = QStringLiteral("whatsappOnRegister"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("WhatsApp File Details ") + m_whatsappTargetText, .value = false, .cell = three,
            .enabled = m_registerMessageAllowed};
        // A missing global state is treated like an empty balance.
        if (!state || state->whatsAppBalance() <= 0)
            wa.extra = {{QStringLiteral("subtitle"), QStringLiteral("Low WhatsApp Balance")}};
        f.add(wa);
        f.add(F{.name = QStringLiteral("giveAppointment"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Give Appointment For Now"), .value = true, .cell = three});
    } else {
        // A day price of -1 hides the cell, while 0 still shows it. When the cell is absent,
        // patientBody() finds no "dayPrice" and leaves the billing entry out of the update.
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
    // Offered only when the clinic allows old registrations. Choosing "OLD" unlocks the file
    // number through onValueChanged(); without this cell the file number of a new patient stays
    // locked.
    if (!p && biz && biz->businessSettings.allowOldReg) {
        f.add(F{.name = QStringLiteral("registrationType"), .kind = QStringLiteral("dropdown"),
            .label = QStringLiteral("Registration Type"), .value = QStringLiteral("NEW"),
            .options = listOf(&GlobalStateController::registrationTypeDropdown), .validators = {requiredField()},
            .cell = three, .validateOnChange = true});
    }
    f.add(F{.name = QStringLiteral("regNo"), .label = QStringLiteral("File Number"), .value = p ? p->regNo : QString(),
        .cell = three, .enabled = m_fileNumberEditable});
    // The value is an id that patientBody() looks up among the clinic charges to fill in the
    // series and the name.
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
            // Lets a blank email through and applies the format check only to text that was
            // entered.
            return v.toString().isEmpty() ? QString() : FormModel::email(emailMessage)(v);
        }},
        .cell = three, .validateOnChange = true});
    // Adds a text cell with an empty suggestion list that suggest() fills later. The names passed
    // in must match the keys of its lookup table, or no search is made for them.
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
    // A new patient starts with the clinic's own area. City "Pune", state "Maharashtra", country
    // "India" and pin "411001" give "Pune, Maharashtra, India - 411001"; with city and pin empty
    // it is "Maharashtra, India".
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
    // The action button on this cell reaches copyAddressToCourier() by way of onAction().
    courier.extra = {{QStringLiteral("actionIcon"), QStringLiteral("content_copy")},
        {QStringLiteral("actionTip"), QStringLiteral("Copy address to courier address")}, {QStringLiteral("lines"), 3}};
    f.add(courier);
}

// Keeps the text that names the receiver of the registration message. It is more than a caption:
// afterPhoneRule() allows the message only while this text is not empty, so set it before calling
// that method.
void PatientRegistration::setWhatsappTargetText(const QString& text)
{
    m_whatsappTargetText = text;
    if (m_list.form()->has(QStringLiteral("whatsappOnRegister")))
        m_list.form()->setLabel(QStringLiteral("whatsappOnRegister"), QStringLiteral("WhatsApp File Details ") + text);
    emit formStateChanged();
}

// Changes the stored permission and the live cell together, so that a later build() and the form
// on screen agree.
void PatientRegistration::setFileNumberEditable(bool editable)
{
    m_fileNumberEditable = editable;
    m_list.form()->setEnabled(QStringLiteral("regNo"), editable);
    emit formStateChanged();
}

void PatientRegistration::onValueChanged(const QString& name)
{
    FormModel& f = *m_list.form();
    if (!f.has(QStringLiteral("favourName")))
        return; // another form of this controller
    if (name == QLatin1String("registrationType")) {
        setFileNumberEditable(f.value(name).toString() == QLatin1String("OLD"));
    } else if (name == QLatin1String("dob")) {
        // A blank or unreadable text gives an invalid QDate, which is passed on to the shared
        // handler as it is.
        const QDate day = QDate::fromString(f.value(name).toString(), dayFormat);
        sharedActions::onBirthDateChanged(&m_list, day);
    } else if (name == tagsField) {
        m_formTags = idsOf(f.value(name));
        emit formStateChanged();
    }
}

void PatientRegistration::onAction(const QString& name, const QString& action)
{
    if (name == QLatin1String("dob") && action == QLatin1String("action"))
        memberForm::openManualAgeSheet(QPointer<FormModel>(m_list.form()), QStringLiteral("dob"));
    else if (name == QLatin1String("courierAddress") && action == QLatin1String("action"))
        copyAddressToCourier();
    else if (name == QLatin1String("favourName") && action == QLatin1String("leading")) {
        // The new choice is read back from the cell's extra data, because the action carries only
        // the names of the cell and the action.
        m_favourOf = m_list.form()->extra(name, QStringLiteral("leadingValue")).toString();
        emit formStateChanged();
    }
}

// Copies a valid contact number to the WhatsApp input until a WhatsApp number has been entered on
// its own. Changes made by the code itself are skipped, as are those that come while the form has
// no contact cell.
void PatientRegistration::onContactChanged()
{
    if (m_programmaticPhone || !m_list.form()->has(contactField))
        return;
    if (m_contactPhone->isValidMobile() && !m_whatsappEnteredSeparately) {
        // With calling code 91 and number 9876543210 the text becomes "to +91 9876543210".
        setWhatsappTargetText(QStringLiteral("to +") + m_contactPhone->callingCode() + u' ' + m_contactPhone->number());
        // The flag covers the copy. Without it, onWhatsappChanged() would take the copied number
        // for one typed by the user, and the mirroring would end after the first valid contact.
        m_programmaticPhone = true;
        m_whatsappPhone->setIsoCode(m_contactPhone->isoCode());
        m_whatsappPhone->setNumber(m_contactPhone->number());
        m_programmaticPhone = false;
    }
    // The message rule is applied even when nothing was copied, since the balance may have changed
    // in the meantime.
    afterPhoneRule();
    m_list.form()->recheck(contactField);
}

void PatientRegistration::onWhatsappChanged()
{
    if (m_programmaticPhone || !m_list.form()->has(whatsappField))
        return;
    if (m_whatsappPhone->isValidMobile()) {
        // Stays set until the next reset(). Clearing the field later empties the target text but
        // does not make it follow the contact again.
        m_whatsappEnteredSeparately = true;
        setWhatsappTargetText(QStringLiteral("to +") + m_whatsappPhone->callingCode() + u' ' + m_whatsappPhone->number());
    } else {
        setWhatsappTargetText(QString());
    }
    afterPhoneRule();
    m_list.form()->recheck(whatsappField);
}

// Decides whether a registration message can be sent: there must be a balance above 0 and a target
// text. A balance of 5 with an empty text still disables the checkbox.
void PatientRegistration::afterPhoneRule()
{
    auto* state = GlobalStateController::find();
    m_registerMessageAllowed = state && state->whatsAppBalance() > 0 && !m_whatsappTargetText.isEmpty();
    if (m_list.form()->has(QStringLiteral("whatsappOnRegister")))
        m_list.form()->setEnabled(QStringLiteral("whatsappOnRegister"), m_registerMessageAllowed);
    emit formStateChanged();
    // Only a new patient has its tick set again; when editing, the rule ends with the enabled
    // state.
    if (m_list.formEditReference() == QLatin1String("0"))
        whatsappOnRegister();
}

// Sets the checkbox to the clinic's default when a message is allowed and clears it otherwise. As
// this follows each phone change that passes the handlers, a tick set by hand before such a change
// is replaced.
void PatientRegistration::whatsappOnRegister()
{
    FormModel& f = *m_list.form();
    if (f.count() == 0)
        return;
    f.save();
    auto* state = GlobalStateController::find();
    if (!f.has(QStringLiteral("whatsappOnRegister")) || !state || !state->bizInfo())
        return;
    f.setValue(QStringLiteral("whatsappOnRegister"),
        m_registerMessageAllowed ? state->bizInfo()->notificationSettings.whatsapp.onRegister : false);
}

void PatientRegistration::copyAddressToCourier()
{
    FormModel& f = *m_list.form();
    if (!f.has(QStringLiteral("courierAddress")))
        return;
    // savedText() reads saved values, so the form is saved first; otherwise an address just typed
    // would not be the one copied.
    f.save();
    f.setValue(QStringLiteral("courierAddress"), savedText(f, QStringLiteral("address")));
}

// Searches suggestions for one of the three type-ahead cells. Both strings are taken by value
// because the coroutine still needs them after it has been suspended.
QCoro::Task<> PatientRegistration::suggest(QString cellName, QString text)
{
    static const QHash<QString, QString> kinds{{QStringLiteral("tehsilHelp"), QStringLiteral("TEHSIL")},
        {QStringLiteral("districtHelp"), QStringLiteral("DISTRICT")}, {QStringLiteral("occupationHelp"), QStringLiteral("OCCUPATION")}};
    // The form may be destroyed while the search is running, so it is held by a QPointer and
    // tested again after the wait.
    QPointer<FormModel> f = m_list.form();
    // A cell name not in the table gives an empty kind, which ends the call below without a
    // search.
    const QString kind = kinds.value(cellName);
    if (!f || kind.isEmpty() || !f->has(cellName))
        co_return;
    // Two characters clear the old suggestions; the search starts with the third.
    if (text.size() < 3) {
        f->setExtra(cellName, QStringLiteral("suggestions"), QStringList());
        co_return;
    }
    const QStringList found = co_await commonUtils::searchTypeaHead(commonUtils::typeAheadFilter(kind, text));
    // An answer for a text the field no longer holds is dropped.
    if (f && f->has(cellName) && f->value(cellName).toString() == text)
        f->setExtra(cellName, QStringLiteral("suggestions"), found);
}

// Builds the request body from the given form values and the members kept outside the form. The
// form must have been saved beforehand, as savePatient() does, because several entries are read
// through savedText().
Json PatientRegistration::patientBody(const Json& formValues) const
{
    const FormModel& f = *m_list.form();
    Json body = formValues.is_object() ? formValues : Json::object();
    // Gives JSON null for a missing key, so callers need not tell an absent cell from one without
    // a value.
    const auto valueOr = [&](const char* key) {
        const Json* v = json::member(body, key);
        return v ? *v : Json();
    };
    // The personal fields are gathered into one nested object. They have to be read before the
    // erase below, which removes their flat copies from the body, including the "Help" names used
    // only by the form.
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

    // The clock is read once, so the date and both times belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    body["appointDate"] = json::toStd(now.date().toString(dayFormat));
    body["appointTime"] = json::toStd(now.time().toString(QStringLiteral("HH:mm")));
    body["checkIn"] = json::toStd(now.time().toString(QStringLiteral("HH:mm")));
    // The form holds the date as yyyy-MM-dd; it is parsed first and then rewritten in the format
    // of DateTimeHandler.
    const QDate birth = QDate::fromString(savedText(f, QStringLiteral("dob")), dayFormat);
    body["dob"] = json::toStd(DateTimeHandler::formatDate(birth));

    body["contact"] = Json{{"countryCode", json::toStd(m_contactPhone->callingCode())},
        {"number", json::toStd(m_contactPhone->number())}};
    // Without a valid WhatsApp number the entry is still sent, with the contact's calling code and
    // an empty number. A contact under code 91 gives countryCode "91" and number "".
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

    // The chosen patient type is matched by id against the clinic charges, and the first match
    // supplies series, name and numbering setting. If nothing matches, all three are sent as null.
    if (m_list.formEditReference() == QLatin1String("0")) {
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
        // The dot is part of the key: this makes a single flat entry, not a nested billing object.
        // Text goes through unchanged and a number is written as text, so 12.5 becomes "12.5".
        if (!dayPrice.is_null())
            body["billing.dayPrice"] = dayPrice.is_string() ? dayPrice : Json(json::write(dayPrice));
        const Json discount = valueOr("discount");
        // Unlike the day price, the discount is sent even when it has no value, as an empty
        // string.
        body["billing.discount"] = discount.is_string() ? discount : (discount.is_null() ? Json("") : Json(json::write(discount)));
    }
    return body;
}

// Sends the form and handles what follows. The saving mark set here has to be cleared on both the
// failing and the successful path, or it would stay on.
QCoro::Task<> PatientRegistration::savePatient()
{
    listRecipes::setSaving(listQuery::Edition::V2, true);
    FormModel& f = *m_list.form();
    f.save();
    const Json body = patientBody(f.jsonValues());
    // This and the next values are read before the request is sent. While it runs the form could
    // be opened again, and reset() would clear the inputs they come from.
    const bool isNew = m_list.formEditReference() == QLatin1String("0");
    const bool whatsAppValid = m_whatsappPhone->isValidMobile();
    const bool giveAppointment = isNew && f.savedValue(QStringLiteral("giveAppointment")).toBool();
    const QString image = m_imageUpload->firstImageName();
    const int tab = m_list.selectedTab();
    // A new patient is sent as one flat object. An edit wraps the same body in "useData" beside
    // the model name and the id to update. In both, the body is copied after the image name, so it
    // would win if a key occurred twice.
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
        request["useUpdateWhere"] = json::toStd(m_list.formEditReference());
        request["useData"] = std::move(data);
    }
    // Declared outside the try block because the banner and the follow-ups below still need it.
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
    // From here on only locals and global helpers are used, not members, so the rest still works
    // if this object is deleted during the route change or the pause. Keep it that way when adding
    // steps.
    if (AppHost* host = AppHost::current())
        host->router().offNamed(AllPatientsController::baseRoute(), {{QStringLiteral("tab"), tab}});
    commonWidgets::myMaterialBanner(answer);
    listRecipes::setSaving(listQuery::Edition::V2, false);
    // The follow-ups for a new patient start half a second after the return to the list; an edit
    // ends here.
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    if (!isNew)
        co_return;
    std::optional<Patient> saved;
    // An answer that cannot be read as a patient only cancels the follow-ups. By then the request
    // has already succeeded, so nothing is reported as failed.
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
    // Fills the first template marked for use on registration with the saved patient's data and
    // puts it on the clipboard. The loop ends there, so further marked templates are ignored.
    for (const Clipboard& clip : state->clipboardList()) {
        if (!clip.isUseOnRegister)
            continue;
        TextTemplateValues v;
        v.regNo = saved->regNo;
        v.name = saved->name;
        v.favourOf = saved->favourOf;
        v.favourName = saved->favourName;
        // Calling code and number are joined without a separator.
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
    // Uses the validity noted before the request, while the number itself comes from the saved
    // patient.
    if (state->bizInfo() && state->bizInfo()->businessSettings.openWhatsApp && whatsAppValid) {
        QString number = saved->whatsapp.countryCode + saved->whatsapp.number;
        // The chat link gets the number without a plus sign: "+91" and "9876543210" become
        // "919876543210".
        number.remove(u'+');
        try {
            UrlHelper::launchInBrowser(UrlHelper::whatsAppChatUrl(number, AppSettings::current().whatsAppHost));
        } catch (...) {
            // A refused link ends the follow-up quietly.
        }
    }
    // Opens the booking page last, with the saved patient as its argument, if the appointment box
    // was ticked when the save began.
    if (giveAppointment)
        go(AllPatientsController::baseRoute() + QStringLiteral("/booking-manager"),
            AllPatientsController::bookingArguments(rec::toVariantMap(*saved), QStringLiteral("RECEPTION"), true));
}
