// The business-settings forms of the frame controller: clinic information,
// presets, WhatsApp rules and the charges per patient type, each shown on the
// generic form page, and the one save that writes any of them and has the v2
// state reload everything from the service.
#include "modules/v2Dashboard/V2DashboardController.h"
#include "lockedFiles/decimalText.h"

#include "crash/CrashReporter.h"
#include "dataModels/biz_info.h"
#include "dataModels/pre_clinic_charges.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/imageUploader.h"
#include "phone/PhoneNumber.h"

#include <QDebug>
#include <QLocale>
#include <QTimer>

#include <cmath>

namespace {

using Field = FormModel::Field;
using Option = FormModel::Option;

// The form page gets settingsRoute as its callback; a successful save goes to homeRoute instead,
// with frameRoute as the page to unwind to.
const QString settingsRoute = QStringLiteral("/v2-dashboard/master-business-setting");
const QString homeRoute = QStringLiteral("/v2-dashboard/v2-home");
const QString frameRoute = QStringLiteral("/v2-dashboard");

// The patient types that have a charge-form flag, in the flags' order.
const QStringList chargeFlagTypes{QStringLiteral("ACUTE"), QStringLiteral("BASIC-CHRONIC"),
    QStringLiteral("ADVANCE-CHRONIC"), QStringLiteral("NRI"), QStringLiteral("GENERAL")};

// The series type that needs an alphabet of its own. It is compared with the stored series when
// the charges form is built and with the chosen one afterwards.
const QString alphaContinuous = QStringLiteral("ALPHANUMERIC_CONTINUOUS");

FormModel::Validator requiredText()
{
    return FormModel::required(QStringLiteral("This field cannot be empty."));
}

// The clinic contact: a valid mobile number of the chosen country.
FormModel::Validator phoneCheck()
{
    // The value of a phone field is the PhoneInput object, not a text. A value of another kind
    // casts to null and is reported like an empty number, and an empty result means that the field
    // is valid.
    return [](const QVariant& v) {
        const auto* phone = qobject_cast<const PhoneInput*>(v.value<QObject*>());
        if (!phone || phone->number().trimmed().isEmpty())
            return QStringLiteral("Required phone number");
        return phone->isValidMobile() ? QString() : QStringLiteral("Invalid mobile phone number");
    };
}

// A titled card's heading: a full-width row with its icon.
Field section(const QString& name, const QString& title, const QString& icon)
{
    // Headings are fields too, so inValues is false to keep them out of the values that are saved.
    return Field{.name = name, .kind = QStringLiteral("heading"), .label = title, .cell = QStringLiteral("OnePart"),
        .extra = {{QStringLiteral("icon"), icon}}, .inValues = false};
}

Field text(const QString& name, const QString& label, const QString& value, const QString& cell,
    QList<FormModel::Validator> validators = {})
{
    // Without validators the field is optional. Where there are some, they run on each change and
    // not only at the save.
    return Field{.name = name, .label = label, .value = value, .validators = std::move(validators), .cell = cell,
        .validateOnChange = true};
}

// A switch has no validators, since both of its positions are valid answers.
Field toggle(const QString& name, const QString& label, bool value)
{
    return Field{.name = name, .kind = QStringLiteral("switch"), .label = label, .value = value,
        .cell = QStringLiteral("ThreePart")};
}

QList<Option> optionsOf(const QList<DropdownItem>& items)
{
    QList<Option> out;
    // The item's value is what gets stored and compared, its text only what is shown.
    for (const DropdownItem& item : items)
        out.append(Option{item.value, item.text});
    return out;
}

Field dropDown(const QString& name, const QString& label, const QString& value, QList<Option> options,
    const QString& cell)
{
    // A stored value that is not among the options is no choice at all.
    bool known = false;
    // With options "CURRENT" and "OVERDRAFT" and a stored "SAVINGS", no option matches and the
    // field opens without a value. The required check then blocks the save until something is
    // chosen. An empty list of options has the same effect.
    for (const Option& o : options)
        known = known || o.value.toString() == value;
    return Field{.name = name, .kind = QStringLiteral("dropdown"), .label = label,
        .value = known ? QVariant(value) : QVariant(), .options = std::move(options),
        .validators = {requiredText()}, .cell = cell, .validateOnChange = true};
}

// A form value for "useData": text as typed, null when there is none.
json::Json textOrNull(const FormModel& form, const QString& name)
{
    // Reads the saved value, not the live one, so form->save() must have run before. A field that
    // was cleared is sent as null and not as an empty text.
    const QVariant v = form.savedValue(name);
    if (!v.isValid() || v.isNull() || v.toString().isEmpty())
        return nullptr;
    return json::toStd(v.toString());
}

json::Json flagOf(const FormModel& form, const QString& name)
{
    // A value that is missing counts as off, because an invalid QVariant converts to false. A
    // switch name that does not match its field would therefore be saved as off without an error.
    return form.savedValue(name).toBool();
}

QString idText(const QVariant& v)
{
    // Unlike textOrNull this gives an empty text where there is no value, since the entries of the
    // charges list are sent as texts throughout.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// One WhatsApp switch: field is its name in the form, key the last part of the path it is stored
// under, and previewTitle the heading of its sample message. A rule with enabled false is still
// shown, but its switch is disabled.
struct WhatsAppRule {
    const char* field;
    const char* label;
    bool enabled;
    const char* previewTitle;
    const char* key;
};

// The order counts. Row i is paired with stored[i] in whatsAppPresetDisplay and with case i in
// previewText, so a row that is added or moved needs the same change in both places.
const WhatsAppRule whatsAppRules[] = {
    {"waOnRegister", "New Patient Registration", true, "New Patient Registration", "onRegister"},
    {"waOnAppointment", "New Appointment", true, "New Appointment", "onAppointment"},
    {"waOnBalanceUpdate", "Balance Reminder on Checkout", true, "Balance Reminder on Checkout", "onBalanceUpdate"},
    {"waOnCalendarModify", "Calendar Modification", false, "Calendar Modification", "onCalendarModify"},
    {"waOnAppointmentReminder", "Appointment Reminder", false, "Appointment Reminder", "onAppointmentReminder"},
    {"waOnBirthday", "Automatic Birthday Wishes", false, "Birthday Wishes", "onBirthday"},
    {"waOnAnniversary", "Automatic Anniversary Wishes", false, "Anniversary Wishes", "onAnniversary"},
};

// The previews' sample patient and clinic number.
const QString sampleName = QStringLiteral("Rahul");
const QString sampleNumber = QStringLiteral("+919876543210");

QString previewText(int rule)
{
    // The number is a row of whatsAppRules. The texts are joined with line breaks, so each empty
    // entry in a list becomes a blank line in the preview.
    switch (rule) {
    case 0:
        return QStringList{QStringLiteral("Dear ") + sampleName + QStringLiteral(","), QString(),
            QStringLiteral("We're delighted to welcome you to Zorvik Clinic. Thank you for choosing us for your "
                           "healthcare needs."),
            QString(), QStringLiteral("Your registration number is: Tw-01"), QString(),
            QStringLiteral("We're committed to providing you with the best possible care. Please don't hesitate to "
                           "contact us if you have any questions or require further assistance at ")
                + sampleNumber,
            QString(), QStringLiteral("Best regards"), QString(), QStringLiteral("Have a great day!")}
            .join(QLatin1Char('\n'));
    case 1:
        return QStringList{QStringLiteral("Your Upcoming Follow-Up Appointment"),
            QStringLiteral("Dear ") + sampleName + QStringLiteral(","), QString(),
            QStringLiteral("This is a friendly reminder that your next follow-up appointment is scheduled for "
                           "01-Aug-2024."),
            QString(), QStringLiteral("Appointment Details:"), QString(), QStringLiteral("Batch: 10am to 12am"),
            QStringLiteral("Please arrive on time for your appointment."), QString(),
            QStringLiteral("If you have any questions or need to reschedule, please contact us at ") + sampleNumber
                + QStringLiteral("."),
            QString(), QStringLiteral("Best regards,"), QStringLiteral("Zorvik Clinic."), QString(),
            QStringLiteral("Have a great day!")}
            .join(QLatin1Char('\n'));
    case 2:
        return QStringList{QStringLiteral("Payment Reminder"), QStringLiteral("Dear ") + sampleName + QStringLiteral(","),
            QString(), QStringLiteral("This is a friendly reminder to clear your pending dues of Rs. 100."), QString(),
            QStringLiteral("We appreciate your prompt attention to this matter."), QString(),
            QStringLiteral("Best regards,"), QStringLiteral("Zorvik Clinic"),
            QStringLiteral("For any queries, please feel free to call us at ") + sampleNumber + QStringLiteral("."),
            QString(), QStringLiteral("Have a great day!")}
            .join(QLatin1Char('\n'));
    // Rows 3 to 6, whose switches are disabled in the table, have no sample message yet.
    default:
        return QStringLiteral("Coming soon...");
    }
}

// Puts the record's id in front, so that the same field can occur once per patient type in one
// form: id "a1" and key "validity" give "a1_validity". The form, the alphabet handling and the
// save all build their names here and must go on doing so.
QString chargeField(const QString& id, const char* key)
{
    return id + QLatin1Char('_') + QLatin1String(key);
}

} // namespace

FormModel* V2DashboardController::businessForm() const
{
    return m_businessForm;
}

bool V2DashboardController::chargeFlag(const QString& typeName) const
{
    // The position in chargeFlagTypes is the index into m_charges: "NRI" is found at 3 and reads
    // the fourth flag. A type outside the list gives -1 and counts as not set.
    const qsizetype i = chargeFlagTypes.indexOf(typeName);
    return i >= 0 && m_charges[size_t(i)];
}

FormModel* V2DashboardController::freshBusinessForm(const QString& kind)
{
    // The page of an earlier form is gone: its form and save go with it (the
    // save when the new one replaces it).
    if (m_businessForm)
        m_businessForm->deleteLater();
    // The old form was only marked for deletion, because a page or a running signal may still hold
    // it; it goes when control returns to the event loop. The new one belongs to the controller.
    m_businessForm = new FormModel(this);
    // The lambda keeps its own copy of the kind, which later decides the path and the body in
    // saveBusinessInfo. The kind given here therefore has to match the fields put into the form.
    commonUtils::prepareFormSave(
        m_businessSave, m_businessForm, this, [this, kind] { crash::reportFailures(saveBusinessInfo(kind)); });
    return m_businessForm;
}

void V2DashboardController::openBusinessForm(const QString& title)
{
    // Expects a form made by freshBusinessForm and already filled, as it passes on the current
    // m_businessForm and m_businessSave.
    FormPageArguments a;
    a.callBack = settingsRoute;
    a.parentCallback = QVariantMap();
    a.formTitle = title;
    a.formMode = QStringLiteral("EDIT");
    a.formFields = m_businessForm;
    a.saveButtonTrigger = m_businessSave;
    // Settings are edited but never deleted or added, so there is no delete button. The fetch tab
    // and the edit reference stay empty because no list stands behind this form; the save finds
    // its record by itself.
    a.showDelete = false;
    a.fetchTab = json::Json::object();
    a.formEditReference = QString();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/v2-dashboard/v2-common-area"), a.toRouteArguments());
}

void V2DashboardController::businessInfoDisplay()
{
    GlobalStateController* state = GlobalStateController::find();
    // Works on a copy. Without a loaded record this is a default one, and the form opens with
    // empty fields; saveBusinessInfo refuses to send such a form because there is no record id.
    const BizInfo biz = state && state->bizInfo() ? *state->bizInfo() : BizInfo{};

    // The chosen logo is kept in the controller and not in the form, so it outlives a closed page.
    // It is cleared first and then set from the record, or a picture from an earlier opening could
    // be saved with this one.
    ImageUploader::removeImage(this);
    if (!biz.profileImage.isEmpty()) {
        setFirstImageName(biz.profileImage);
        setIsFileSelected(true);
    }
    // The stored contact: its country from the calling code, then the number.
    m_clinicPhone->setIsoCode(QStringLiteral("IN"));
    // The record stores the calling code and not the country. Several countries can share a code,
    // as with 1, and then the first region in the list wins. An empty or unknown code leaves the
    // country set above.
    for (const phone::Region& r : phone::regions()) {
        if (QString::number(r.callingCode) == biz.countryCode) {
            m_clinicPhone->setIsoCode(r.iso);
            break;
        }
    }
    // The same PhoneInput serves each opening, so the number is set even when it is empty;
    // otherwise the last typed one would still be there.
    m_clinicPhone->setNumber(biz.businessContact);

    FormModel& form = *freshBusinessForm(QStringLiteral("Clinic"));
    const QString three = QStringLiteral("ThreePart");
    const QString two = QStringLiteral("TwoPart");
    form.add(section(QStringLiteral("clinicLogoCard"), QStringLiteral("Clinic Logo [Best Fit 160px * 80px]"),
        QStringLiteral("image")));
    // The field gets the controller itself as its upload target. Its value is kept out of the
    // form's values, which is why clinicUseData receives the logo's name as a separate argument.
    form.add(Field{.name = QStringLiteral("clinicLogo"), .kind = QStringLiteral("image"),
        .cell = QStringLiteral("OnePart"),
        .extra = {{QStringLiteral("upload"), QVariant::fromValue<QObject*>(this)},
            {QStringLiteral("folder"), logoMediaFolder()}},
        .inValues = false});
    form.add(section(QStringLiteral("clinicInformationCard"), QStringLiteral("Clinic Information"),
        QStringLiteral("local_hospital")));
    form.add(text(QStringLiteral("businessName"), QStringLiteral("Clinic Name"), biz.businessName, three,
        {requiredText()}));
    // The phone object is given twice: as the value, where phoneCheck looks at it, and as an extra
    // under "input", which hands the page the same object to edit.
    form.add(Field{.name = QStringLiteral("businessContact"), .kind = QStringLiteral("phone"),
        .label = QStringLiteral("Clinic Contact"), .hint = QStringLiteral("-"),
        .value = QVariant::fromValue<QObject*>(m_clinicPhone), .validators = {phoneCheck()}, .cell = three,
        .validateOnChange = true, .extra = {{QStringLiteral("input"), QVariant::fromValue<QObject*>(m_clinicPhone)}}});
    form.add(text(QStringLiteral("businessAdditionalContact"), QStringLiteral("Additional Contact"),
        biz.businessAdditionalContact, three));
    form.add(text(QStringLiteral("businessWebsite"), QStringLiteral("Clinic Website"), biz.socialMedia.website, three));
    // The helper builds a plain text field; kind and hint are changed before the field is moved
    // into the form.
    Field email = text(QStringLiteral("businessEmail"), QStringLiteral("Clinic Email-Id"), biz.businessEmail, three,
        {FormModel::email()});
    email.kind = QStringLiteral("email");
    email.hint = QStringLiteral("care@yourclinic.in");
    form.add(std::move(email));
    form.add(text(QStringLiteral("ownerName"), QStringLiteral("Clinic Owner Name"), biz.ownerName, three,
        {requiredText()}));

    form.add(section(QStringLiteral("addressCard"), QStringLiteral("Address"), QStringLiteral("location_on")));
    form.add(text(QStringLiteral("address"), QStringLiteral("Clinic Address"), biz.address.street, three,
        {requiredText()}));
    // The numeric check is told to fail on an empty text, so the postcode is mandatory without a
    // required check of its own.
    Field pin = text(QStringLiteral("pinCode"), QStringLiteral("Postcode"), biz.address.pinCode, three,
        {FormModel::numeric(FormModel::EmptyFails)});
    pin.kind = QStringLiteral("digits");
    form.add(std::move(pin));
    form.add(text(QStringLiteral("city"), QStringLiteral("City"), biz.address.city, three, {requiredText()}));
    form.add(text(QStringLiteral("state"), QStringLiteral("State"), biz.address.state, three, {requiredText()}));
    form.add(text(QStringLiteral("country"), QStringLiteral("Country"), biz.address.country, three, {requiredText()}));
    Field map = text(QStringLiteral("mapLocation"), QStringLiteral("Map Location - \"Location URL\""),
        biz.address.mapLocation, three);
    map.hint = QStringLiteral("https://maps.google.com/?q=30.7046,76.7179");
    form.add(std::move(map));

    form.add(section(QStringLiteral("socialCard"), QStringLiteral("Social"), QStringLiteral("share")));
    // These four differ only in name, label, value and hint. They carry no validators, so each of
    // the links may stay empty.
    auto social = [&](const QString& name, const QString& label, const QString& value, const QString& hint) {
        Field f = text(name, label, value, two);
        f.hint = hint;
        form.add(std::move(f));
    };
    social(QStringLiteral("twitterBusiness"), QStringLiteral("Twitter"), biz.socialMedia.twitter,
        QStringLiteral("https://twitter.com/"));
    social(QStringLiteral("facebookBusiness"), QStringLiteral("Facebook"), biz.socialMedia.facebook,
        QStringLiteral("https://www.facebook.com/"));
    social(QStringLiteral("instagramBusiness"), QStringLiteral("Instagram"), biz.socialMedia.instagram,
        QStringLiteral("https://www.instagram.com/"));
    social(QStringLiteral("whatsappBusiness"), QStringLiteral("Whatsapp"), biz.socialMedia.whatsapp,
        QStringLiteral("https://wa.me/919876543210"));

    form.add(section(QStringLiteral("bankCard"), QStringLiteral("Bank Information"), QStringLiteral("account_balance")));
    form.add(text(QStringLiteral("bankName"), QStringLiteral("Bank Name"), biz.bankDetails.name, three));
    form.add(text(QStringLiteral("branchName"), QStringLiteral("Bank Branch Name"), biz.bankDetails.branchName, three));
    // The required check inside dropDown applies here, so unlike the bank texts around it the
    // account type must be chosen before the form can be saved.
    form.add(dropDown(QStringLiteral("accountType"), QStringLiteral("Account Type"), biz.bankDetails.accountType,
        optionsOf(state ? state->accountTypeDropdown() : QList<DropdownItem>{}), three));
    form.add(text(QStringLiteral("holderName"), QStringLiteral("Account Holder Name"), biz.bankDetails.holderName, three));
    form.add(text(QStringLiteral("accountNumber"), QStringLiteral("Account Number"), biz.bankDetails.accountNumber, three));
    form.add(text(QStringLiteral("ifscCode"), QStringLiteral("Account IFSC"), biz.bankDetails.ifscCode, three));
    form.add(text(QStringLiteral("upiId"), QStringLiteral("UPI ID"), biz.bankDetails.upiId, three));

    // Opened last, when the form holds all its fields.
    openBusinessForm(QStringLiteral("Clinic Information"));
}

void V2DashboardController::softwarePresetDisplay()
{
    GlobalStateController* state = GlobalStateController::find();
    const BizInfo biz = state && state->bizInfo() ? *state->bizInfo() : BizInfo{};
    // A reference into the local copy above, valid until this method returns; the fields take over
    // the values themselves.
    const BusinessSettings& b = biz.businessSettings;
    FormModel& form = *freshBusinessForm(QStringLiteral("Presets"));

    form.add(section(QStringLiteral("generalPresetCard"), QStringLiteral("General Preset"), QStringLiteral("tune")));
    // The names of the switches in this card and the payment card are also the keys under
    // "businessSettings." in presetsUseData. A name changed on one side only would send that
    // setting as off.
    form.add(toggle(QStringLiteral("allowOldReg"), QStringLiteral("Allow Old Registration"), b.allowOldReg));
    form.add(toggle(QStringLiteral("openWhatsApp"), QStringLiteral("Open WhatsApp after Registration"), b.openWhatsApp));
    form.add(toggle(QStringLiteral("mutePharmacyNotify"), QStringLiteral("Disable Notification Sound on Pharmacy"),
        b.mutePharmacyNotify));
    form.add(toggle(QStringLiteral("profileLink"), QStringLiteral("Open Profile Link on Prescription"), b.profileLink));
    form.add(toggle(QStringLiteral("isPopIfWhatsAppNumberMissing"), QStringLiteral("Ask for WhatsApp Number if missing"),
        b.isPopIfWhatsAppNumberMissing));
    form.add(toggle(QStringLiteral("isEnabledSharedBoard"), QStringLiteral("Enable Shared Board on Dashboard"),
        b.isEnabledSharedBoard));

    form.add(section(QStringLiteral("paymentPresetCard"), QStringLiteral("Payment & Repeat Page Preset"),
        QStringLiteral("payments")));
    form.add(toggle(QStringLiteral("gotoBookAppointment"), QStringLiteral("Goto Book Appointment After Payment"),
        b.gotoBookAppointment));
    form.add(toggle(QStringLiteral("editCostPerDay"), QStringLiteral("Edit Cost Per Day on Payment"), b.editCostPerDay));
    form.add(toggle(QStringLiteral("editMedicineDays"), QStringLiteral("Edit Medicine Days on Payment"),
        b.editMedicineDays));
    form.add(toggle(QStringLiteral("pharmacyAfterPayment"), QStringLiteral("Show Medicine in Pharmacy After Payment"),
        b.pharmacyAfterPayment));
    form.add(toggle(QStringLiteral("medicineBeforePaymentOnRepeat"),
        QStringLiteral("Show Medicine before Payment on Repeat Prescription"), b.medicineBeforePaymentOnRepeat));

    form.add(section(QStringLiteral("defaultsCard"), QStringLiteral("Defaults"), QStringLiteral("settings_suggest")));
    const QList<DropdownItem> types = state ? state->patientTypeDropdown() : QList<DropdownItem>{};
    // This list offers the types a temporary patient can get at check-in, so the temporary ones
    // are taken out. The test looks for the word anywhere in the shown text, not in the stored
    // value.
    QList<DropdownItem> notTemporary;
    for (const DropdownItem& item : types)
        if (!item.text.contains(QStringLiteral("TEMPORARY")))
            notTemporary.append(item);
    const QString two = QStringLiteral("TwoPart");
    const DefaultSettings& d = biz.defaultSettings;
    form.add(dropDown(QStringLiteral("patientRegistrationType"), QStringLiteral("Default Patient Registration Type"),
        d.patientRegistrationType, optionsOf(types), two));
    // Options and stored value have to fit: if the record holds one of the types filtered out
    // above, the field opens empty and must be chosen again.
    form.add(dropDown(QStringLiteral("patientTypeIfTemporary"),
        QStringLiteral("Default Patient Type on checkin - if TEMPORARY"), d.patientTypeIfTemporary,
        optionsOf(notTemporary), two));
    form.add(dropDown(QStringLiteral("preferredLanguage"), QStringLiteral("Default Patient Language"),
        d.preferredLanguage, optionsOf(state ? state->languageDropdown() : QList<DropdownItem>{}), two));
    form.add(dropDown(QStringLiteral("paymentMethod"), QStringLiteral("Default Payment Method"), d.paymentMethod,
        optionsOf(state ? state->paymentMethodDropdown() : QList<DropdownItem>{}), two));

    form.add(section(QStringLiteral("emailCard"), QStringLiteral("Send E-Mail"), QStringLiteral("email")));
    // From here on the field names are not the last part of the stored path as above, or belong to
    // another group of settings, so presetsUseData writes these three one by one.
    form.add(toggle(QStringLiteral("emailOnLogin"), QStringLiteral("On Staff Login"),
        biz.notificationSettings.email.onLogin));
    form.add(section(QStringLiteral("printingCard"), QStringLiteral("Printing Rules"), QStringLiteral("print")));
    form.add(toggle(QStringLiteral("printLogo"), QStringLiteral("Show Logo on Print"), biz.printSettings.printLogo));
    form.add(toggle(QStringLiteral("printBankDetails"), QStringLiteral("Show Bank Details on Print"),
        biz.printSettings.printBankDetails));

    openBusinessForm(QStringLiteral("Presets"));
}

void V2DashboardController::whatsAppPresetDisplay()
{
    GlobalStateController* state = GlobalStateController::find();
    const BizInfo biz = state && state->bizInfo() ? *state->bizInfo() : BizInfo{};
    const biz_info::Whatsapp& w = biz.notificationSettings.whatsapp;
    // Lists the stored flags in the order of the rows in whatsAppRules, since the loop below reads
    // both with one index. It needs as many entries as that table has rows.
    const bool stored[] = {w.onRegister, w.onAppointment, w.onBalanceUpdate, w.onCalendarModify,
        w.onAppointmentReminder, w.onBirthday, w.onAnniversary};
    FormModel& form = *freshBusinessForm(QStringLiteral("WhatsApp"));
    form.add(section(QStringLiteral("whatsAppRulesCard"), QStringLiteral("WhatsApp Rules"), QStringLiteral("whatsapp")));
    for (int i = 0; i < int(std::size(whatsAppRules)); ++i) {
        const WhatsAppRule& rule = whatsAppRules[i];
        Field f = toggle(QLatin1String(rule.field), QLatin1String(rule.label), stored[i]);
        // A disabled switch still shows the stored state, and whatsAppUseData sends it along with
        // the others.
        f.enabled = rule.enabled;
        // A switch's hint is its preview, its one option the preview's title.
        f.hint = previewText(i);
        f.options = {Option{QStringLiteral("whatsapp"), QLatin1String(rule.previewTitle)}};
        form.add(std::move(f));
    }
    openBusinessForm(QStringLiteral("WhatsApp Info"));
}

void V2DashboardController::clinicCharges()
{
    GlobalStateController* state = GlobalStateController::find();
    const QList<PreClinicCharges> charges = state ? state->preClinicChargesList() : QList<PreClinicCharges>{};
    const QList<Option> seriesTypes = optionsOf(state ? state->seriesTypeDropdown() : QList<DropdownItem>{});
    FormModel& form = *freshBusinessForm(QStringLiteral("Charges"));
    const QString four = QStringLiteral("FourPart");
    for (const PreClinicCharges& c : charges) {
        // Temporary types have no charges to edit. The same test stands in syncChargeAlphabets and
        // chargesUseData; the three must agree, or the save would send entries for fields that
        // were never built.
        if (c.series == QLatin1String("TEMPORARY"))
            continue;
        // The flag is set from the stored series, so chargeFlag is right before the user touches
        // anything. A type outside chargeFlagTypes still gets its card, but can never show an
        // alphabet field.
        const qsizetype flag = chargeFlagTypes.indexOf(c.name);
        if (flag >= 0)
            setCharge(int(flag), c.series == alphaContinuous);
        form.add(section(c.id + QStringLiteral("_card"), c.name, QStringLiteral("calculate")));
        // Adds one number field for this record. With whole set the kind is "digits", used for day
        // counts; the charges stay plain text fields because they can have decimals. An empty
        // field fails in both cases.
        auto amount = [&](const char* key, const QString& label, const QString& value, bool whole) {
            Field f = text(chargeField(c.id, key), label, value, four, {FormModel::numeric(FormModel::EmptyFails)});
            f.hint = QStringLiteral("-");
            if (whole)
                f.kind = QStringLiteral("digits");
            form.add(std::move(f));
        };
        amount("consultation", QStringLiteral("Consultation Charges"), decimalText(c.consultation), false);
        amount("validity", QStringLiteral("Validity Days"), QString::number(c.validity), true);
        amount("reConsultation", QStringLiteral("Re-Consultation Charges"), decimalText(c.reConsultation), false);
        amount("visitCharges", QStringLiteral("Visit Charges"), decimalText(c.visitCharges), false);
        amount("medicineDays", QStringLiteral("Medicine Days"), QString::number(c.medicineDays), true);
        amount("medicineCharges", QStringLiteral("Medicine Charges"), decimalText(c.medicineCharges), false);
        form.add(dropDown(chargeField(c.id, "series"), QStringLiteral("Series Type"), c.series, seriesTypes,
            QStringLiteral("TwoPart")));
    }
    // Called once by hand, because the signal connected below only reports later changes. Without
    // it, a type already stored as continuous would open without its alphabet field.
    syncChargeAlphabets();
    // The connection hangs on this form and ends when it is deleted, so opening the page again
    // does not pile up calls.
    connect(&form, &FormModel::revisionChanged, this, &V2DashboardController::syncChargeAlphabets);
    openBusinessForm(QStringLiteral("Clinic Charges"));
}

void V2DashboardController::syncChargeAlphabets()
{
    FormModel* form = m_businessForm;
    GlobalStateController* state = GlobalStateController::find();
    // With no form or no state there is nothing to match up.
    if (!form || !state)
        return;
    for (const PreClinicCharges& c : state->preClinicChargesList()) {
        const QString seriesName = chargeField(c.id, "series");
        const qsizetype flag = chargeFlagTypes.indexOf(c.name);
        // The last test also covers a record that came into the state after the form was built: it
        // has no series field here and is passed over.
        if (c.series == QLatin1String("TEMPORARY") || flag < 0 || !form->has(seriesName))
            continue;
        // Uses the live value and not the saved one, so the field appears as soon as the series is
        // chosen. The flag set from it is what chargesUseData later goes by.
        const bool shown = form->value(seriesName).toString() == alphaContinuous;
        setCharge(int(flag), shown);
        const QString alphabet = chargeField(c.id, "useForAlphaContinuous");
        // Added only when it is missing, so an alphabet being typed is not overwritten on the next
        // change. The same tests keep the method from looping if inserting or removing a field
        // raises the form's signal again: the second pass finds nothing to do.
        if (shown && !form->has(alphabet)) {
            Field f = text(alphabet, QStringLiteral("Continuous Alphanumeric - Alphabet"), c.useForAlphaContinuous,
                QStringLiteral("OnePart"), {requiredText()});
            f.hint = QStringLiteral("It will be used as it is with the number adjacent to it.");
            // Placed right behind its series field, so it stays within the card of its own patient
            // type.
            form->insertAfter(seriesName, std::move(f));
        } else if (!shown && form->has(alphabet)) {
            // Removing the field also removes its required check, which would otherwise block the
            // save. What was typed is lost: choosing the continuous series again starts from the
            // stored alphabet.
            form->remove(alphabet);
        }
    }
}

json::Json V2DashboardController::clinicUseData(const FormModel& form, const QString& logoName, const PhoneInput& phone)
{
    json::Json data = json::Json::object();
    // Logo and phone come in as arguments because the form's values do not hold them as texts.
    data["profileImage"] = json::toStd(logoName);
    data["businessName"] = textOrNull(form, QStringLiteral("businessName"));
    // Code and number are read from the same object, so the stored pair always belongs together.
    data["countryCode"] = json::toStd(phone.callingCode());
    data["businessContact"] = json::toStd(phone.number());
    // Stored path on the left, form field on the right. They often differ: the field "address"
    // goes to "address.street" and "bankName" to "bankDetails.name". The dots are part of the key;
    // the object sent is flat.
    const std::pair<const char*, const char*> rest[] = {
        {"businessAdditionalContact", "businessAdditionalContact"},
        {"socialMedia.website", "businessWebsite"},
        {"businessEmail", "businessEmail"},
        {"ownerName", "ownerName"},
        {"address.street", "address"},
        {"address.pinCode", "pinCode"},
        {"address.city", "city"},
        {"address.state", "state"},
        {"address.country", "country"},
        {"address.mapLocation", "mapLocation"},
        {"socialMedia.twitter", "twitterBusiness"},
        {"socialMedia.facebook", "facebookBusiness"},
        {"socialMedia.instagram", "instagramBusiness"},
        {"socialMedia.whatsapp", "whatsappBusiness"},
        {"bankDetails.name", "bankName"},
        {"bankDetails.branchName", "branchName"},
        {"bankDetails.accountType", "accountType"},
        {"bankDetails.holderName", "holderName"},
        {"bankDetails.accountNumber", "accountNumber"},
        {"bankDetails.ifscCode", "ifscCode"},
        {"bankDetails.upiId", "upiId"},
    };
    for (const auto& [path, field] : rest)
        data[path] = textOrNull(form, QLatin1String(field));
    return data;
}

json::Json V2DashboardController::presetsUseData(const FormModel& form)
{
    json::Json data = json::Json::object();
    // One list serves as both field name and stored key, so "allowOldReg" is read from the form
    // and written to "businessSettings.allowOldReg". A new switch needs an entry here as well as
    // in softwarePresetDisplay.
    for (const char* key : {"allowOldReg", "openWhatsApp", "mutePharmacyNotify", "profileLink",
             "isPopIfWhatsAppNumberMissing", "isEnabledSharedBoard", "gotoBookAppointment", "editCostPerDay",
             "editMedicineDays", "pharmacyAfterPayment", "medicineBeforePaymentOnRepeat"})
        data[std::string("businessSettings.") + key] = flagOf(form, QLatin1String(key));
    for (const char* key : {"patientRegistrationType", "patientTypeIfTemporary", "preferredLanguage", "paymentMethod"})
        data[std::string("defaultSettings.") + key] = textOrNull(form, QLatin1String(key));
    data["notificationSettings.email.onLogin"] = flagOf(form, QStringLiteral("emailOnLogin"));
    data["printSettings.printLogo"] = flagOf(form, QStringLiteral("printLogo"));
    data["printSettings.printBankDetails"] = flagOf(form, QStringLiteral("printBankDetails"));
    return data;
}

json::Json V2DashboardController::whatsAppUseData(const FormModel& form)
{
    json::Json data = json::Json::object();
    // Reads by field and writes by key: the switch "waOnRegister" ends up in
    // "notificationSettings.whatsapp.onRegister".
    for (const WhatsAppRule& rule : whatsAppRules)
        data[std::string("notificationSettings.whatsapp.") + rule.key] = flagOf(form, QLatin1String(rule.field));
    return data;
}

json::Json V2DashboardController::chargesUseData(const FormModel& form, const QList<PreClinicCharges>& charges) const
{
    json::Json list = json::Json::array();
    // Gives one entry per record that has a card in the form, each with its id, so the whole list
    // goes out even if a single amount was changed.
    for (const PreClinicCharges& c : charges) {
        if (c.series == QLatin1String("TEMPORARY"))
            continue;
        json::Json entry = json::Json::object();
        entry["id"] = json::toStd(c.id);
        // All values are sent as texts, numbers included: a validity of 30 is shown as "30" and
        // sent as "30".
        for (const char* key :
            {"consultation", "validity", "reConsultation", "medicineDays", "medicineCharges", "visitCharges", "series"})
            entry[key] = json::toStd(idText(form.savedValue(chargeField(c.id, key))));
        // The flag tells whether the alphabet field exists at this moment. When another series is
        // chosen an empty text is sent, so an alphabet stored earlier does not stay behind.
        entry["useForAlphaContinuous"] = chargeFlag(c.name)
            ? json::toStd(idText(form.savedValue(chargeField(c.id, "useForAlphaContinuous"))))
            : std::string();
        list.push_back(std::move(entry));
    }
    return list;
}

QCoro::Task<> V2DashboardController::saveBusinessInfo(QString kind)
{
    // The kind is taken by value, so the coroutine owns it even after the caller's lambda is gone
    // with its form.
    GlobalStateController* state = GlobalStateController::find();
    // One save at a time.
    if (!state || m_savingBusiness)
        co_return;
    QPointer<V2DashboardController> self(this);
    // The form is found through the key in the app-wide state and not through m_businessForm. From
    // here on each early exit clears the saving flag, so the page does not stay busy after a save
    // that was never sent.
    FormModel* form = FormModel::byKey(state->formKey());
    if (!form) {
        state->setIsSaving(false);
        co_return;
    }
    if (!form->validate(true)) {
        state->setIsSaving(false);
        co_return;
    }
    // Takes over the current inputs as the saved values that the body builders read. It has to
    // come after the validation and before any of them is called.
    form->save();

    QString path = QStringLiteral("general/updateOne");
    json::Json body = json::Json::object();
    // Charges have a request of their own that takes the full list, so they need neither a model
    // name nor the id of the clinic's record.
    if (kind == QLatin1String("Charges")) {
        path = QStringLiteral("customize/updatePreClinicCharges");
        body["useData"] = chargesUseData(*form, state->preClinicChargesList());
    } else {
        // Asks the phone object directly, because clinicUseData reads the number from there and
        // not from the form's values.
        if (kind == QLatin1String("Clinic") && !m_clinicPhone->isValidMobile()) {
            commonWidgets::myMaterialBanner(json::Json{{"message", "Invalid Clinic Contact"}}, QStringLiteral("error"));
            state->setIsSaving(false);
            co_return;
        }
        const QString target = state->bizInfo() ? state->bizInfo()->id : QString();
        if (target.isEmpty()) {
            // No update goes out without its record.
            commonWidgets::myMaterialBanner(
                json::Json{{"message", "The clinic's record is not loaded: nothing was saved"}}, QStringLiteral("error"));
            state->setIsSaving(false);
            co_return;
        }
        body["useModel"] = "BizInfo";
        body["useWhere"] = json::Json{{"status", 1}};
        body["useMessage"] = json::toStd(kind + QStringLiteral(" Info"));
        // Anything that is neither "Clinic" nor "Presets" is treated as the WhatsApp form, so a
        // new kind needs a branch of its own here.
        body["useData"] = kind == QLatin1String("Clinic") ? clinicUseData(*form, m_logoName, *m_clinicPhone)
            : kind == QLatin1String("Presets")             ? presetsUseData(*form)
                                                           : whatsAppUseData(*form);
        body["useUpdateWhere"] = json::toStd(target);
    }

    // Set only now, yet no second save can slip in before: nothing above waits, so the method runs
    // from its first test to this line without a break.
    m_savingBusiness = true;
    state->setIsSaving(true);
    // Remembers the outcome, so the clean-up below runs in the same way after success and failure.
    bool sent = false;
    try {
        co_await BasicApiProvider::jsonApi(path, QStringLiteral("PUT"), body, true);
        sent = true;
    } catch (...) {
        // The REST client has shown the failure; the form stays open.
        qInfo().noquote() << "business settings save failed:" << kind;
    }
    // The state is looked up again because it may have gone while the request was running.
    if (GlobalStateController* now = GlobalStateController::find())
        now->setIsSaving(false);
    if (!self)
        co_return;
    // Released before the outcome is looked at, so that after a failure the user can press save
    // again on the open form.
    self->m_savingBusiness = false;
    if (!sent)
        co_return;
    if (AppHost* host = AppHost::current())
        host->router().offNamedUntil(homeRoute, frameRoute);
    // Back on the home, forget the day marker: the route guard then reloads
    // the whole v2 state from the service.
    QTimer::singleShot(600, state, [state] {
        // The state is the timer's context object, so this runs only while it exists. The
        // controller is not used here, as it may be gone by then.
        state->setButtonState(QStringLiteral("idle"));
        // Cleared before the route is opened, because the guard looks at it when the route
        // changes.
        state->setSyncDate(QString());
        if (AppHost* host = AppHost::current())
            host->router().offNamed(homeRoute);
    });
}
