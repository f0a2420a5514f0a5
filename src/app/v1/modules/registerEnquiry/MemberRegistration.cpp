/*
 * Fills, watches and saves the patient form for a new or an existing member, working on the list
 * controller's form model. open resets the phone and picture state, loads the record when editing,
 * builds the fields and routes to the form page. Signals from the form and the two phone inputs
 * then keep the file number, the WhatsApp target and the register checkbox in step. saveMember
 * joins the form values with what lives outside them (phones, relation, picture), sends one
 * request, returns to the list and does the follow-up for a new member.
 */
#include "v1/modules/registerEnquiry/MemberRegistration.h"

#include "crash/CrashReporter.h"
#include "datetime/Age.h"
#include "framework/AppHost.h"
#include "launch/Launch.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/decimalText.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/memberFormParts.h"
#include "phone/PhoneInput.h"
#include "phone/PhoneNumber.h"
#include "v1/dataModels/member_info.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"
#include "v1/modules/registerEnquiry/memberSuggestions.h"

#include <QCoro/QCoroTimer>

namespace v1 {

namespace {

const QString formRoute = QStringLiteral("/dashboard/common-area");

QList<FormModel::Option> optionsOf(const QList<DropdownItem>& items)
{
    QList<FormModel::Option> out;
    for (const DropdownItem& i : items)
        out.append({i.value, i.text});
    return out;
}

// An activity right of the signed-in staff member; absent counts as refused.
bool grantedRight(const GlobalController* gc, const char* key)
{
    if (!gc || !gc->currentStaff())
        return false;
    const json::Json* v = json::member(gc->currentStaff()->accessLevel.activityControls, key);
    // The right must be a real boolean true; a text such as "true" is refused.
    return v && v->is_boolean() && v->get<bool>();
}

} // namespace

// Collects the values that a clipboard template can show. The age is worked out from the birth
// date as of today, so the same member gives another text later.
TextTemplateValues memberTemplateValues(const MemberInfo& m)
{
    TextTemplateValues v;
    v.regNo = m.regNo;
    v.name = m.memberName;
    v.favourOf = m.memberFavourOf;
    v.favourName = m.memberFavourName;
    v.contact = m.countryCode + m.memberContact;
    v.age = age::text(age::between(m.memberDob.date(), QDate::currentDate()));
    v.address = m.memberAddress;
    v.tehsil = m.memberTehsil;
    v.district = m.memberDistrict;
    v.todayDate = DateTimeHandler::formatDateForUser(DateTimeHandler::todayDate());
    return v;
}

// The list is both the parent and the source of the form, so this object is destroyed with the
// list and m_list stays valid for its lifetime. The handlers are connected once here; build
// refills the same form without connecting again.
MemberRegistration::MemberRegistration(RegisterEnquiryController& list)
    : QObject(&list)
    , m_list(list)
    , m_contact(new PhoneInput(this))
    , m_whatsApp(new PhoneInput(this))
    , m_imageUpload(new ImageUploadState(this))
{
    FormModel* form = m_list.form();
    connect(form, &FormModel::valueChanged, this, &MemberRegistration::onValueChanged);
    connect(form, &FormModel::actionTriggered, this, &MemberRegistration::onAction);
    // The suggestions are looked up in a task, so the form goes in as a QPointer that turns null
    // if the form is destroyed meanwhile.
    connect(form, &FormModel::suggestionsWanted, this, [this](const QString& name, const QString& text) {
        crash::reportFailures(memberSuggestions::suggest(QPointer<FormModel>(m_list.form()), name, text));
    });
    connect(m_contact, &PhoneInput::changed, this, &MemberRegistration::onContactChanged);
    connect(m_whatsApp, &PhoneInput::changed, this, &MemberRegistration::onWhatsAppChanged);
}

MemberRegistration::~MemberRegistration() = default;

GlobalController* MemberRegistration::gc() const
{
    return GlobalController::to();
}

// The region used for the phone inputs. Without a global controller or business info it is "IN".
QString MemberRegistration::clinicRegion() const
{
    const GlobalController* g = gc();
    if (!g || !g->businessInfo())
        return QStringLiteral("IN");
    return memberForm::clinicRegion(g->businessInfo()->countryCode, g->businessInfo()->businessContact);
}

// Clears what an earlier opening left behind, so that one patient's numbers or picture cannot show
// up in the next form.
void MemberRegistration::reset()
{
    m_isFileNumberEditable = false;
    m_isWhatsAppOnRegisterEnabled = false;
    m_isWhatsAppEdited = false;
    m_whatsAppTarget.clear();
    // While the flag is set, onContactChanged and onWhatsAppChanged return at once. Otherwise the
    // setters below could run them with one field cleared and the other still old.
    m_copyingToWhatsApp = true; // the two fields are set together here
    const QString region = clinicRegion();
    m_contact->setNumber(QString());
    m_contact->setIsoCode(region);
    m_whatsApp->setNumber(QString());
    m_whatsApp->setIsoCode(region);
    m_copyingToWhatsApp = false;
    m_imageUpload->removeImage();
    emit formStateChanged();
}

// Opens the form for a new member, or for the record `editReference` when the mode is "EDIT". A
// missing right ends it without a message, and an unknown record with a toast; in both cases no
// page is opened.
void MemberRegistration::open(const QString& formMode, const QString& editReference)
{
    GlobalController* g = gc();
    reset();
    const bool edit = formMode == QLatin1String("EDIT");
    // Stays null for a new member, and build takes null to mean just that.
    const MemberInfo* member = nullptr;
    QString status = QStringLiteral("UNVERIFIED");
    if (edit) {
        if (!g || !g->isEditAllowed())
            return;
        m_list.setFormEditReference(editReference);
        member = m_list.recordWithId<MemberInfo>(editReference);
        if (!member) {
            commonWidgets::myMaterialBanner(json::Json{{"message", "Patient not found in the list"}}, QStringLiteral("error"));
            return;
        }
        if (!member->profileImage.isEmpty()) {
            m_imageUpload->setFirstImageName(member->profileImage);
            m_imageUpload->setIsFileSelected(true);
        }
        m_isFileNumberEditable = grantedRight(g, "edit_file_number");
        m_favourRelation = member->memberFavourOf;
        // Loading the stored contact must not copy it into the WhatsApp field, nor may loading the
        // WhatsApp number count as typing.
        m_copyingToWhatsApp = true;
        memberForm::loadPhone(*m_contact, member->countryCode, member->memberContact, clinicRegion());
        if (!member->whatsAppContact.isEmpty()) {
            memberForm::loadPhone(*m_whatsApp, member->whatsAppCountryCode, member->whatsAppContact, clinicRegion());
            // A stored WhatsApp number counts as edited, so later changes of the contact do not
            // overwrite it. A member without one still gets the contact copied.
            m_isWhatsAppEdited = true;
        }
        m_copyingToWhatsApp = false;
        status = member->whatsAppStatus;
    } else {
        if (!g || !g->isAddAllowed())
            return;
        m_favourRelation = QStringLiteral("S/O");
    }
    m_isNewMember = !edit;
    m_birthDateLabel = QStringLiteral("Date Of Birth");
    emit formStateChanged();

    // The fields must exist before the next steps, which set marks, labels and enabled states on
    // them by name.
    build(member);
    memberForm::setWhatsAppStatusMark(*m_list.form(), QStringLiteral("whatsAppPhone"), status);
    // The phone handlers were muted during loading, so the target text, "to +" with the calling
    // code and number, is set here instead.
    if (m_whatsApp->isValidMobile())
        setWhatsAppTarget(QStringLiteral("to +") + m_whatsApp->callingCode() + u' ' + m_whatsApp->number());
    afterPhoneChange();

    // Comes before the page arguments are filled, because they carry m_saveAction.
    commonUtils::prepareFormSave(m_saveAction, &m_list, 0, this);

    FormPageArguments a;
    a.callBack = formCallBack(RegisterEnquiryController::baseRoute, 0);
    // The page title is taken from the tab's "useMessage" only when that is a text; otherwise the
    // default title of the arguments remains.
    if (const json::Json* noun = json::member(m_list.fetchTab(0), "useMessage"); noun && noun->is_string())
        a.formTitle = json::toQString(noun->get<std::string>());
    a.formMode = formMode;
    a.formFields = m_list.form();
    a.saveButtonTrigger = m_saveAction;
    a.showDelete = grantedRight(g, "allow_patient_deletion");
    a.fetchTab = m_list.fetchTab(0);
    a.formEditReference = m_list.formEditReference();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(formRoute, a.toRouteArguments());
}

// Fills the form from scratch, card by card, from the record `m` or with the defaults of a new
// member when it is null. The global controller, session state and business info may each be
// absent; the lists are then empty and the defaults fall back.
void MemberRegistration::build(const MemberInfo* m)
{
    using F = FormModel::Field;
    FormModel& f = *m_list.form();
    f.clear();
    GlobalController* g = gc();
    SessionState* state = SessionState::find();
    const std::optional<BusinessInfo> biz = g ? g->businessInfo() : std::nullopt;
    const QString three = QStringLiteral("ThreePart");
    const QString full = QStringLiteral("OnePart");
    const auto text = [](const QString& s) { return QVariant(s); };

    // First card (no title).
    f.add(memberForm::pictureCell(m_imageUpload));
    f.add(F{.name = QStringLiteral("memberName"), .label = QStringLiteral("Name"), .value = text(m ? m->memberName : QString()),
        .validators = {FormModel::required()}, .cell = three});
    F favour{.name = QStringLiteral("memberFavourName"), .label = QStringLiteral("Favour Name"),
        .value = text(m ? m->memberFavourName : QString()), .validators = {FormModel::required()}, .cell = three};
    QVariantList relations;
    if (state)
        for (const DropdownItem& i : state->relationDropdown())
            relations.append(QVariantMap{{QStringLiteral("value"), i.value}, {QStringLiteral("label"), i.text}});
    // The relation sits in the extras of the name field, not in a field of its own. onAction keeps
    // m_favourRelation up to date and saveMember adds it to the values.
    favour.extra = {{QStringLiteral("leadingOptions"), relations}, {QStringLiteral("leadingValue"), m_favourRelation}};
    f.add(favour);

    const QList<DropdownItem> categories = g ? g->patientCategoryDropdown() : QList<DropdownItem>();
    // A sole category is chosen for a new member. With several, the field starts empty and its
    // required check makes the user choose.
    QVariant category;
    if (m)
        category = m->patientCategory.id;
    else if (categories.size() == 1)
        category = categories.first().value;
    f.add(F{.name = QStringLiteral("patientCategory"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Patient Category"),
        .value = category, .options = optionsOf(categories), .validators = {FormModel::required()}, .cell = three});

    // The validator is stored in the form, so it holds a QPointer: if the input is gone, the check
    // fails as missing instead of reading a dead object.
    QPointer<PhoneInput> contact = m_contact;
    F contactCell{.name = QStringLiteral("contactPhone"), .kind = QStringLiteral("phone"), .label = QStringLiteral("Contact"),
        .hint = QStringLiteral("-"),
        .validators = {[contact](const QVariant&) {
            if (!contact || contact->isEmpty())
                return QStringLiteral("Required phone number");
            return contact->isValidMobile() ? QString() : QStringLiteral("Invalid mobile phone number");
        }},
        .cell = three};
    contactCell.extra = {{QStringLiteral("input"), QVariant::fromValue<QObject*>(m_contact)}};
    // Keeps the cell out of the form's values; saveMember takes the code and number from the
    // PhoneInput instead.
    contactCell.inValues = false;
    f.add(contactCell);

    QPointer<PhoneInput> whatsApp = m_whatsApp;
    F whatsAppCell{.name = QStringLiteral("whatsAppPhone"), .kind = QStringLiteral("phone"),
        .label = QStringLiteral("WhatsApp - for sending messages"), .hint = QStringLiteral("-"),
        .validators = {[whatsApp](const QVariant&) {
            // WhatsApp is optional: an empty number passes, while a started but invalid one is
            // refused.
            if (!whatsApp || whatsApp->isEmpty() || whatsApp->isValidMobile())
                return QString();
            return QStringLiteral("Invalid mobile phone number");
        }},
        .cell = three};
    whatsAppCell.extra = {{QStringLiteral("input"), QVariant::fromValue<QObject*>(m_whatsApp)},
        {QStringLiteral("actionIcon"), QStringLiteral("chat")}};
    whatsAppCell.inValues = false;
    f.add(whatsAppCell);

    QString dob;
    // An invalid stored date leaves the cell empty.
    if (m && m->memberDob.date().isValid())
        dob = m->memberDob.date().toString(QStringLiteral("yyyy-MM-dd"));
    f.add(memberForm::dobCell(dob));
    f.add(memberForm::typeAheadCell(memberForm::tehsilField, QStringLiteral("Village/Tehsil"), m ? m->memberTehsil : QString()));
    f.add(memberForm::typeAheadCell(memberForm::districtField, QStringLiteral("District"), m ? m->memberDistrict : QString()));

    const QList<DropdownItem> cabins = g ? g->prescriberDropdown() : QList<DropdownItem>();
    // Same rule as for the category: a sole cabin is preselected for a new member.
    QVariant cabin;
    if (m)
        cabin = m->cabin;
    else if (cabins.size() == 1)
        cabin = cabins.first().value;
    f.add(F{.name = QStringLiteral("cabin"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Doctor Cabin"),
        .value = cabin, .options = optionsOf(cabins), .validators = {FormModel::required()}, .cell = three});

    // The two checkboxes exist only for a new member. Code that works on "whatsappOnRegister" must
    // therefore allow for a form without it.
    if (!m) {
        F wa{.name = QStringLiteral("whatsappOnRegister"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("WhatsApp File Details ") + m_whatsAppTarget, .value = false, .cell = three,
            .enabled = m_isWhatsAppOnRegisterEnabled};
        if (g && g->whatsAppBalance() <= 0)
            wa.extra = {{QStringLiteral("subtitle"), QStringLiteral("Low WhatsApp Balance")}};
        f.add(wa);
        f.add(F{.name = QStringLiteral("giveAppointment"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Give Appointment For Now"), .value = true, .cell = three});
    } else {
        const FormModel::Validator numeric = FormModel::numeric(FormModel::EmptyFails);
        // A day price of -1 or lower gets no field and so is not among the saved form values; 0 is
        // shown and can be edited.
        if (m->dayPrice > -1)
            f.add(F{.name = QStringLiteral("dayPrice"), .label = QStringLiteral("Medicine Day Charges"), .hint = QStringLiteral("-"),
                .value = decimalText(m->dayPrice), .validators = {FormModel::required(), numeric}, .cell = three});
        f.add(F{.name = QStringLiteral("discount"), .label = QStringLiteral("Medicine Discount Percent (%)"),
            .hint = QStringLiteral("-"), .value = decimalText(m->discount), .validators = {FormModel::required(), numeric},
            .cell = three});
    }

    // Second card.
    f.add(memberForm::headingCell(QStringLiteral("additionalInfoCard"), QStringLiteral("Additional Info")));
    // Offered only when the clinic allows old registrations. `biz` can hold a value only if `g` is
    // set, so `g` needs no test inside.
    if (!m && biz && biz->allowOldReg) {
        f.add(F{.name = QStringLiteral("registrationType"), .kind = QStringLiteral("dropdown"),
            .label = QStringLiteral("Registration Type"), .value = QStringLiteral("NEW"),
            .options = optionsOf(g->registrationTypeDropdown()), .validators = {FormModel::required()}, .cell = three});
    }
    // Locked for a new member until the registration type becomes "OLD" (see onValueChanged); when
    // editing, the "edit_file_number" right decides.
    f.add(F{.name = QStringLiteral("regNo"), .label = QStringLiteral("File Number"), .value = text(m ? m->regNo : QString()),
        .cell = three, .enabled = m_isFileNumberEditable});
    if (!m) {
        // The type is chosen only at registration: "BASIC CHRONIC" when the clinic registers
        // chronic patients directly, else "ACUTE".
        f.add(F{.name = QStringLiteral("patientType"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Patient Type"),
            .value = biz && biz->directChronicReg ? QStringLiteral("BASIC CHRONIC") : QStringLiteral("ACUTE"),
            .options = g ? optionsOf(g->patientTypeDropdown()) : QList<FormModel::Option>(),
            .validators = {FormModel::required()}, .cell = three});
    }
    const QString emailMessage = QStringLiteral("This field requires a valid email address.");
    f.add(F{.name = QStringLiteral("memberEmail"), .kind = QStringLiteral("email"), .label = QStringLiteral("Email-Id"),
        .hint = QStringLiteral("name@example.com"), .value = text(m ? m->memberEmail : QString()),
        .validators = {[emailMessage](const QVariant& v) {
            // The email is optional, so the format check runs only on text that was typed.
            return v.toString().isEmpty() ? QString() : FormModel::email(emailMessage)(v);
        }},
        .cell = three});
    f.add(memberForm::typeAheadCell(memberForm::occupationField, QStringLiteral("Occupation"), m ? m->memberOccupation : QString()));
    // Takes a pointer to one of the session state's list getters, so that the missing-state case
    // is handled in one place.
    const auto listOf = [state](const QList<DropdownItem>& (SessionState::*get)() const) {
        return state ? optionsOf((state->*get)()) : QList<FormModel::Option>();
    };
    f.add(F{.name = QStringLiteral("memberBloodGp"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Blood Group"),
        .value = m ? m->memberBloodGp : QStringLiteral("NOT KNOWN"), .options = listOf(&SessionState::bloodGroupDropdown),
        .validators = {FormModel::required()}, .cell = three});
    f.add(F{.name = QStringLiteral("memberMarital"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Marital Status"),
        .value = m ? m->memberMarital : QStringLiteral("NOT KNOWN"), .options = listOf(&SessionState::maritalDropdown),
        .validators = {FormModel::required()}, .cell = three});
    f.add(F{.name = QStringLiteral("preferredLanguage"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Language - for medicine description"),
        .value = m ? m->preferredLanguage : (biz ? biz->preferredLanguage : QString()),
        .options = listOf(&SessionState::languageDropdown), .validators = {FormModel::required()}, .cell = three});

    // Third card.
    f.add(memberForm::headingCell(QStringLiteral("addressInfoCard"), QStringLiteral("Address Info")));
    // A new member starts with the clinic's city, state, country and pin code as the address;
    // without business info it starts empty.
    QString address;
    if (m)
        address = m->memberAddress;
    else if (biz)
        address = biz->city + QStringLiteral(", ") + biz->state + QStringLiteral(", ") + biz->country + QStringLiteral(" - ")
            + biz->pinCode;
    f.add(F{.name = QStringLiteral("memberAddress"), .kind = QStringLiteral("multiline"), .label = QStringLiteral("Address"),
        .value = address, .cell = full});
    F courier{.name = QStringLiteral("courierAddress"), .kind = QStringLiteral("multiline"), .label = QStringLiteral("Courier Address"),
        .value = text(m ? m->courierAddress : QString()), .cell = full};
    // Pressing this icon arrives in onAction as "action" for "courierAddress" and copies the
    // address over.
    courier.extra = {{QStringLiteral("actionIcon"), QStringLiteral("content_copy")},
        {QStringLiteral("actionTip"), QStringLiteral("Copy address to courier address")}};
    f.add(courier);
}

// Changes both the stored flag, which build reads when it makes the field, and the field already
// in the form.
void MemberRegistration::setFileNumberEditable(bool editable)
{
    m_isFileNumberEditable = editable;
    m_list.form()->setEnabled(QStringLiteral("regNo"), editable);
    emit formStateChanged();
}

void MemberRegistration::setWhatsAppTarget(const QString& target)
{
    m_whatsAppTarget = target;
    m_list.form()->setLabel(QStringLiteral("whatsappOnRegister"), QStringLiteral("WhatsApp File Details ") + target);
    emit formStateChanged();
}

// Only two fields have side effects. Choosing "OLD" unlocks the file number and going back to
// "NEW" locks it again. A new birth date lets the helper change the field's label, which is then
// copied to m_birthDateLabel.
void MemberRegistration::onValueChanged(const QString& name)
{
    if (name == QLatin1String("registrationType"))
        setFileNumberEditable(m_list.form()->value(name).toString() == QLatin1String("OLD"));
    else if (name == memberForm::dobField) {
        memberForm::onBirthDateChanged(*m_list.form());
        m_birthDateLabel = m_list.form()->label(name);
        emit formStateChanged();
    }
}

void MemberRegistration::onAction(const QString& name, const QString& action)
{
    if (name == memberForm::dobField && action == QLatin1String("action"))
        memberForm::openManualAgeSheet(QPointer<FormModel>(m_list.form()));
    else if (name == QLatin1String("courierAddress") && action == QLatin1String("action"))
        copyAddressToCourier();
    else if (name == QLatin1String("memberFavourName") && action == QLatin1String("leading")) {
        // The chosen relation is read back from the field's extras, where the form keeps it.
        m_favourRelation = m_list.form()->extra(name, QStringLiteral("leadingValue")).toString();
        emit formStateChanged();
    }
}

// Copies a valid contact to WhatsApp as long as no WhatsApp number was entered or loaded. While
// the contact is incomplete nothing is copied, so WhatsApp keeps the last valid number it was
// given.
void MemberRegistration::onContactChanged()
{
    if (m_copyingToWhatsApp)
        return;
    if (m_contact->isValidMobile() && !m_isWhatsAppEdited) {
        setWhatsAppTarget(QStringLiteral("to +") + m_contact->callingCode() + u' ' + m_contact->number());
        // Without the flag, the copy would look like typing to onWhatsAppChanged, which would set
        // m_isWhatsAppEdited and stop later contact changes from being copied.
        m_copyingToWhatsApp = true;
        m_whatsApp->setIsoCode(m_contact->isoCode());
        m_whatsApp->setNumber(m_contact->number());
        m_copyingToWhatsApp = false;
    }
    // Needed here because the muted WhatsApp handler did not do it for the copied number.
    afterPhoneChange();
    m_list.form()->recheck(QStringLiteral("contactPhone"));
}

// The first valid number typed here ends the copying from the contact. The mark stays when the
// number is cleared later, until reset; an invalid number only empties the target.
void MemberRegistration::onWhatsAppChanged()
{
    if (m_copyingToWhatsApp)
        return;
    if (m_whatsApp->isValidMobile()) {
        m_isWhatsAppEdited = true;
        setWhatsAppTarget(QStringLiteral("to +") + m_whatsApp->callingCode() + u' ' + m_whatsApp->number());
    } else {
        setWhatsAppTarget(QString());
    }
    afterPhoneChange();
    m_list.form()->recheck(QStringLiteral("whatsAppPhone"));
}

// The checkbox can be used only with a balance of at least 1 and a known target. With a balance of
// 0 it stays disabled even for a valid number.
void MemberRegistration::afterPhoneChange()
{
    const GlobalController* g = gc();
    m_isWhatsAppOnRegisterEnabled = g && g->whatsAppBalance() >= 1 && !m_whatsAppTarget.isEmpty();
    m_list.form()->setEnabled(QStringLiteral("whatsappOnRegister"), m_isWhatsAppOnRegisterEnabled);
    emit formStateChanged();
    // Runs after the enabled state is settled, since it reads that state to choose the tick.
    whatsappOnRegister();
}

// Puts the tick back to the clinic's setting, or off while the checkbox is disabled, so a tick
// changed by hand lasts until the next phone change. An edit form has no such field and is left
// alone.
void MemberRegistration::whatsappOnRegister()
{
    FormModel& f = *m_list.form();
    if (f.count() == 0 || !f.has(QStringLiteral("whatsappOnRegister")))
        return;
    const GlobalController* g = gc();
    if (!g || !g->businessInfo())
        return;
    f.setValue(QStringLiteral("whatsappOnRegister"),
        m_isWhatsAppOnRegisterEnabled ? g->businessInfo()->whatsappOnRegister : false);
}

void MemberRegistration::copyAddressToCourier()
{
    FormModel& f = *m_list.form();
    if (!f.has(QStringLiteral("courierAddress")))
        return;
    f.setValue(QStringLiteral("courierAddress"), f.value(QStringLiteral("memberAddress")).toString());
}

// A new member, marked by the edit reference "0", is sent as a flat body with the values at the
// top. With another reference the values go under "useData", next to the model name and the record
// to update. The picture is written first, so a form value with the same key would replace it.
json::Json MemberRegistration::memberSaveBody(const json::Json& values) const
{
    if (m_list.formEditReference() == QLatin1String("0")) {
        json::Json body = json::Json::object();
        body["skipMiddleWare"] = true;
        body["profileImage"] = json::toStd(m_imageUpload->firstImageName());
        for (auto it = values.begin(); it != values.end(); ++it)
            body[it.key()] = it.value();
        return body;
    }
    json::Json data = json::Json::object();
    data["profileImage"] = json::toStd(m_imageUpload->firstImageName());
    for (auto it = values.begin(); it != values.end(); ++it)
        data[it.key()] = it.value();
    json::Json body = json::Json::object();
    body["useModel"] = "MemberInfo";
    body["useUpdateWhere"] = json::toStd(m_list.formEditReference());
    body["useData"] = std::move(data);
    return body;
}

QCoro::Task<> MemberRegistration::saveMember()
{
    // Held as a QPointer in the coroutine, because it is needed after the await, when this object
    // may be gone.
    QPointer<GlobalController> g = gc();
    if (g)
        g->setIsSaving(true);
    FormModel& f = *m_list.form();
    // Must come before the saved values are read below.
    f.save();
    json::Json values = f.jsonValues();
    // The two place fields are checked here with a toast. A blank one sends no request, and the
    // form stays open for correction.
    if (memberForm::isBlank(f.savedValue(memberForm::tehsilField))) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Village/Tehsil is Required"}}, QStringLiteral("error"));
    } else if (memberForm::isBlank(f.savedValue(memberForm::districtField))) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "District is Required"}}, QStringLiteral("error"));
    } else {
        memberForm::setVisitKeys(values, f);
        values["countryCode"] = json::toStd(m_contact->callingCode());
        values["memberContact"] = json::toStd(m_contact->number());
        // An invalid WhatsApp number is saved as empty texts for both code and number. The result
        // is kept in a local, since the step after the save needs it too.
        const bool whatsAppValid = m_whatsApp->isValidMobile();
        const QString whatsAppCode = whatsAppValid ? m_whatsApp->callingCode() : QString();
        const QString whatsAppNumber = whatsAppValid ? m_whatsApp->number() : QString();
        values["whatsAppCountryCode"] = json::toStd(whatsAppCode);
        values["whatsAppContact"] = json::toStd(whatsAppNumber);
        values["memberFavourOf"] = json::toStd(m_favourRelation);

        // The mode, body and tab are taken from the members before the request, because those may
        // not be read once the page has closed.
        const bool isNew = m_list.formEditReference() == QLatin1String("0");
        const json::Json body = memberSaveBody(values);
        const int tab = m_list.selectedTab();
        try {
            // One request per branch: g++ 12 mishandles co_await in a conditional expression.
            const QString path = isNew ? QStringLiteral("custom/saveNewMember") : QStringLiteral("common/updateOne");
            const QString method = isNew ? QStringLiteral("POST") : QStringLiteral("PUT");
            const json::Json answer = co_await BasicApiProvider::jsonApi(path, method, body, true);
            // This controller is closed with the form page; only values held here are used below.
            returnToRoute(RegisterEnquiryController::baseRoute, QVariantMap{{QStringLiteral("tab"), tab}});
            commonWidgets::myMaterialBanner(answer);
            co_await QCoro::sleepFor(std::chrono::milliseconds(500));
            if (isNew) {
                // The follow-up uses the record in the service's answer, not the typed values. An
                // answer that cannot be parsed is reported and skips the follow-up; the member is
                // saved all the same.
                std::optional<MemberInfo> saved;
                try {
                    if (const json::Json* data = json::member(answer, "data"); data && data->is_object())
                        saved = singlePatientFromMap(json::write(*data));
                } catch (...) {
                    commonUtils::reportParseFailure("saveNewMember");
                }
                if (saved && g) {
                    // Only the first template flagged for registration is copied, since a second
                    // copy would replace it on the clipboard.
                    for (const ClipboardManager& clip : g->clipboards()) {
                        if (!clip.isUseOnRegister)
                            continue;
                        launch::copyText(commonUtils::fillTextTemplate(clip.clipBody, memberTemplateValues(*saved)));
                        break;
                    }
                    // The chat opens only when the clinic wants it and the entered WhatsApp number
                    // was valid.
                    if (g->businessInfo() && g->businessInfo()->openWhatsApp && whatsAppValid) {
                        try {
                            UrlHelper::launchInBrowser(
                                UrlHelper::whatsAppChatUrl(saved->whatsAppCountryCode + saved->whatsAppContact));
                        } catch (...) {
                            // A refused link ends the save quietly.
                        }
                    }
                }
            }
        } catch (...) {
            // Shown by the REST client; the form stays open.
        }
    }
    // Reached after a blank field, a success and a failure alike, so the saving state does not
    // stay on. It goes through the local `g` and touches no member.
    if (g)
        g->setIsSaving(false);
}

} // namespace v1
