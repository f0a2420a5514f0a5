// DashboardController: the clinic information and software preset forms of
// the clinic's business record, and their save.
#include "v1/dynamicFiles/dashboard/DashboardController.h"
#include "lockedFiles/decimalText.h"

#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/imageUploader.h"
#include "phone/PhoneInput.h"
#include "phone/PhoneNumber.h"
#include "phone/PhoneValidity.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/dynamicFiles/returnRoute.h"

#include <QTimer>

#include <cmath>

namespace v1 {

namespace {

using F = FormModel::Field;

const QString three = QStringLiteral("ThreePart");
const QString four = QStringLiteral("FourPart");

// Null when no AppHost is running or no GlobalController is registered, so each caller tests the
// result.
GlobalController* globalState()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

// A section title laid out as a field. It is kept out of the form's values, or keys such as
// logoCard would be sent with the record.
F heading(const QString& name, const QString& title)
{
    F f{.name = name, .kind = QStringLiteral("heading"), .label = title, .cell = QStringLiteral("OnePart")};
    f.inValues = false;
    return f;
}

// A plain text field whose name doubles as the key under which businessSaveBody sends it. When
// required is false it gets no validator, so an empty or freely written value passes.
F text(const QString& name, const QString& label, const QString& value, bool required, const QString& cell = three,
    const QString& hint = QString())
{
    F f{.name = name, .label = label, .hint = hint, .value = value, .cell = cell, .validateOnChange = true};
    if (required)
        f.validators = {FormModel::required()};
    return f;
}

// An amount shown through decimalText. The numeric check lets an empty field pass, so clearing a
// charge does not block the save.
F amount(const QString& name, const QString& label, double value)
{
    return F{.name = name, .kind = QStringLiteral("digits"), .label = label, .hint = QStringLiteral("-"),
        .value = decimalText(value), .validators = {FormModel::numeric(FormModel::EmptyPasses)}, .cell = four,
        .validateOnChange = true};
}

// The integer twin of amount: QString::number writes the qint64 exactly, with no trip through
// double.
F whole(const QString& name, const QString& label, qint64 value)
{
    return F{.name = name, .kind = QStringLiteral("digits"), .label = label, .hint = QStringLiteral("-"),
        .value = QString::number(value), .validators = {FormModel::numeric(FormModel::EmptyPasses)}, .cell = four,
        .validateOnChange = true};
}

// A switch holding a bool. With preview it also carries an action icon; pressing it reaches the
// handler in businessForm with the field's name, so that name must be a key of presetPreview for a
// sample to appear.
F toggle(const QString& name, const QString& label, bool on, bool preview = false)
{
    F f{.name = name, .kind = QStringLiteral("switch"), .label = label, .value = on, .cell = three};
    if (preview)
        f.extra = {{QStringLiteral("actionIcon"), QStringLiteral("whatsapp")},
            {QStringLiteral("actionTip"), QStringLiteral("Preview")}, {QStringLiteral("actionColor"), QStringLiteral("green")}};
    return f;
}

QList<FormModel::Option> optionsOf(const QList<DropdownItem>& items)
{
    QList<FormModel::Option> out;
    for (const DropdownItem& i : items)
        out.append({i.value, i.text});
    return out;
}

// The stored value when it is one of the choices (letter case aside), else none.
QVariant choiceOf(const QList<FormModel::Option>& options, const QString& stored)
{
    // Returns the option's own value, not the stored text: stored savings against an option
    // Savings gives Savings, so the dropdown holds a value from its list. The first match wins; an
    // invalid QVariant means none was found, and the field starts unselected.
    for (const FormModel::Option& o : options)
        if (o.value.toString().compare(stored, Qt::CaseInsensitive) == 0)
            return o.value;
    return {};
}

// Makes the address optional: FormModel::email runs only on text that is not blank. The trim
// serves the blank test alone, and the validator receives the value as typed.
QString emailCheck(const QVariant& value)
{
    return value.toString().trimmed().isEmpty() ? QString() : FormModel::email()(value);
}

// Joined into the sample messages at run time, so a change here reaches each sample that shows a
// contact number.
const QString whatsAppClinic = QStringLiteral("+915550137261");

} // namespace

// Made on first use and owned by this controller through the QObject parent, so the pointer stays
// the same between openings and callers must not delete it.
ImageUploadState* DashboardController::imageUpload()
{
    if (!m_logo)
        m_logo = new ImageUploadState(this);
    return m_logo;
}

// Created on demand like the logo state; while m_phoneController is still null, saveBusinessRecord
// refuses a Business save.
PhoneInput* DashboardController::phoneController()
{
    if (!m_phoneController)
        m_phoneController = new PhoneInput(this);
    return m_phoneController;
}

// One form model serves both the clinic page and the presets page, so opening one replaces the
// fields of the other.
FormModel* DashboardController::businessForm()
{
    if (!m_businessForm) {
        m_businessForm = new FormModel(this);
        // Connected inside the creation branch, so it happens once; connecting at each call would
        // show a sample several times for one press.
        connect(m_businessForm, &FormModel::actionTriggered, this, [this](const QString& name, const QString& action) {
            if (action != QLatin1String("action"))
                return;
            const auto preview = presetPreview(name);
            if (!preview.first.isEmpty())
                emit presetPreviewRequested(preview.first, preview.second);
        });
    }
    return m_businessForm;
}

// Looks up the sample by the switch's field name, and gives a pair of empty strings for a name it
// does not know. The names are the strings that softwarePresetDisplay gives to its WhatsApp
// toggles, so a renamed or added switch needs its entry here too.
QPair<QString, QString> DashboardController::presetPreview(const QString& switchName)
{
    static const QHash<QString, QPair<QString, QString>> previews{
        {QStringLiteral("whatsappOnRegister"),
            {QStringLiteral("New Patient Registration"),
                QStringLiteral("Dear Tobin,\n\nWe're delighted to welcome you to Zorvik Clinic. Thank you for choosing us for "
                               "your healthcare needs.\n\nYour registration number is: Tw-01\n\nWe're committed to providing "
                               "you with the best possible care. Please don't hesitate to contact us if you have any "
                               "questions or require further assistance at ")
                    + whatsAppClinic + QStringLiteral("\n\nBest regards\n\nHave a great day!")}},
        {QStringLiteral("whatsappOnApp"),
            {QStringLiteral("New Appointment"),
                QStringLiteral("Your Upcoming Follow-Up Appointment\nDear Tobin,\n\nThis is a friendly reminder that your "
                               "next follow-up appointment is scheduled for 01-Aug-2024.\n\nAppointment Details:\n\nBatch: "
                               "10am to 12am\nPlease arrive on time for your appointment.\n\nIf you have any questions or "
                               "need to reschedule, please contact us at ")
                    + whatsAppClinic + QStringLiteral(".\n\nBest regards,\nZorvik Clinic.\n\nHave a great day!")}},
        {QStringLiteral("whatsappOnCaseApp"),
            {QStringLiteral("New Case Appointment"),
                QStringLiteral("Your Upcoming Case Appointment\nDear Tobin,\n\nThis is a friendly reminder that your case "
                               "appointment is scheduled for 01-Aug-2024 - 10 am.\n\nPlease arrive on time for your "
                               "appointment.\n\nIf you have any questions or need to reschedule, please contact us at ")
                    + whatsAppClinic + QStringLiteral(".\n\nBest regards,\nZorvik Clinic.\n\nHave a great day!")}},
        {QStringLiteral("whatsappIfBalance"),
            {QStringLiteral("Balance Reminder on Checkout"),
                QStringLiteral("Payment Reminder\nDear Tobin,\n\nThis is a friendly reminder to clear your pending dues of "
                               "Rs. 100.\n\nWe appreciate your prompt attention to this matter.\n\nBest regards,\nZorvik "
                               "Clinic\nFor any queries, please feel free to call us at ")
                    + whatsAppClinic + QStringLiteral(".\n\nHave a great day!")}},
        {QStringLiteral("whatsappOnCalendarModify"), {QStringLiteral("Calendar Modification"), QStringLiteral("Coming soon...")}},
        {QStringLiteral("whatsappOnAppReminder"), {QStringLiteral("Appointment Reminder"), QStringLiteral("Coming soon...")}},
        {QStringLiteral("whatsappOnBirthday"), {QStringLiteral("Birthday Wishes"), QStringLiteral("Coming soon...")}},
        {QStringLiteral("whatsappOnAnniversary"), {QStringLiteral("Anniversary Wishes"), QStringLiteral("Coming soon...")}},
    };
    return previews.value(switchName);
}

// Rebuilds the clinic form from the record in GlobalController, then opens the form page with it.
// Nothing is requested from the service here, so the fields show the record as it is held at that
// moment.
void DashboardController::businessInfoDisplay()
{
    GlobalController* g = globalState();
    if (!g || !g->businessInfo()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Clinic information is not loaded"}}, QStringLiteral("error"));
        return;
    }
    // A reference into GlobalController's record, used only within this call; the fields take
    // copies, and the save closure captures this, not b.
    const BusinessInfo& b = *g->businessInfo();
    ImageUploadState* logo = imageUpload();
    // The upload state outlives each opening, so the earlier picture is removed first; otherwise a
    // record without profileImage could still show the one from the last visit.
    ImageUploader::removeImage(logo);
    if (!b.profileImage.isEmpty()) {
        // The stored name is put back as the first image, and businessSaveBody reads
        // firstImageName, so saving without a new upload sends the same name again.
        logo->setFirstImageName(b.profileImage);
        logo->setIsFileSelected(true);
    }
    PhoneInput* contact = phoneController();
    // IN is the starting country and remains when the parse below fails, since that branch sets
    // only the number.
    contact->setIsoCode(QStringLiteral("IN"));
    contact->setNumber(QString());
    // With the country code +91 and the contact 9876543210 the text to parse is +919876543210; a
    // success splits it into country and national number. A failure puts the contact in the field
    // as it is stored.
    if (auto parsed = phone::parseInternational(b.countryCode + b.businessContact, QStringLiteral("IN"))) {
        contact->setIsoCode(parsed->iso);
        contact->setNumber(parsed->national);
    } else {
        contact->setNumber(b.businessContact);
    }

    FormModel& f = *businessForm();
    f.clear();
    f.add(heading(QStringLiteral("logoCard"), QStringLiteral("Business Logo [Best Fit 160px * 80px]")));
    F picture{.name = QStringLiteral("businessLogo"), .kind = QStringLiteral("image"), .cell = QStringLiteral("OnePart")};
    picture.extra = {{QStringLiteral("upload"), QVariant::fromValue<QObject*>(logo)},
        {QStringLiteral("folder"), QStringLiteral("profilePicture")}};
    // The picture is sent as profileImage from the upload state, not as businessLogo, so this
    // field stays out of the values.
    picture.inValues = false;
    f.add(picture);

    f.add(heading(QStringLiteral("businessCard"), QStringLiteral("Business Information")));
    f.add(text(QStringLiteral("businessName"), QStringLiteral("Business Name"), b.businessName, true));
    // The validator may be called long after this method returns; the QPointer turns null if the
    // input is destroyed, and the check then reports an empty field.
    QPointer<PhoneInput> phoneInput = contact;
    // The validator ignores the value it is given and reads the PhoneInput, because the number and
    // its country live there rather than in the field.
    F phoneCell{.name = QStringLiteral("businessContactPhone"), .kind = QStringLiteral("phone"),
        .label = QStringLiteral("Business Contact"), .hint = QStringLiteral("-"),
        .validators = {[phoneInput](const QVariant&) {
            if (!phoneInput || phoneInput->isEmpty())
                return QStringLiteral("This field cannot be empty.");
            return phone::isValidNumberIn(phoneInput->number(), phoneInput->isoCode())
                ? QString()
                : QStringLiteral("Invalid phone number");
        }},
        .cell = three};
    phoneCell.extra = {{QStringLiteral("input"), QVariant::fromValue<QObject*>(contact)}};
    // Left out of the values for the same reason as the picture: businessSaveBody adds countryCode
    // and businessContact from the PhoneInput.
    phoneCell.inValues = false;
    f.add(phoneCell);
    f.add(text(QStringLiteral("businessAdditionalContact"), QStringLiteral("Additional Contact"),
        b.businessAdditionalContact, true));
    f.add(text(QStringLiteral("businessWebsite"), QStringLiteral("Business Website"), b.businessWebsite, false));
    f.add(F{.name = QStringLiteral("businessEmail"), .kind = QStringLiteral("email"), .label = QStringLiteral("Business Email-Id"),
        .hint = QStringLiteral("clinic@example.com"), .value = b.businessEmail, .validators = {emailCheck}, .cell = three,
        .validateOnChange = true});
    f.add(text(QStringLiteral("ownerName"), QStringLiteral("Business Owner Name"), b.ownerName, true));

    f.add(heading(QStringLiteral("addressCard"), QStringLiteral("Address")));
    f.add(text(QStringLiteral("address"), QStringLiteral("Business Address"), b.address, true));
    f.add(F{.name = QStringLiteral("pinCode"), .kind = QStringLiteral("digits"), .label = QStringLiteral("Postcode"),
        .value = b.pinCode, .validators = {FormModel::numeric(FormModel::EmptyPasses)}, .cell = three,
        .validateOnChange = true});
    f.add(text(QStringLiteral("city"), QStringLiteral("City"), b.city, true));
    f.add(text(QStringLiteral("state"), QStringLiteral("State"), b.state, true));
    f.add(text(QStringLiteral("country"), QStringLiteral("Country"), b.country, true));
    f.add(text(QStringLiteral("mapLocation"), QStringLiteral("Map Location - \"Location URL\""), b.mapLocation, false, three,
        QStringLiteral("https://maps.app.goo.gl/...")));

    const QString two = QStringLiteral("TwoPart");
    f.add(heading(QStringLiteral("socialCard"), QStringLiteral("Social")));
    // Each social link with its service's icon (the icon font has no bird or
    // camera logo: the "@" of a handle and a camera stand for them).
    const struct {
        const char* name;
        const char* label;
        QString value;
        const char* hint;
        const char* icon;
    } socials[] = {
        {"twitterBusiness", "Twitter", b.twitterBusiness, "https://twitter.com/", "alternate_email"},
        {"facebookBusiness", "Facebook", b.facebookBusiness, "https://facebook.com/", "facebook"},
        {"instagramBusiness", "Instagram", b.instagramBusiness, "https://instagram.com/", "photo_camera"},
        {"whatsappBusiness", "Whatsapp", b.whatsappBusiness, "https://wa.me/9876543210", "whatsapp"},
    };
    for (const auto& social : socials) {
        F link = text(QString::fromLatin1(social.name), QString::fromLatin1(social.label), social.value, false, two,
            QString::fromLatin1(social.hint));
        link.extra = {{QStringLiteral("leadingIcon"), QString::fromLatin1(social.icon)}};
        f.add(link);
    }

    f.add(heading(QStringLiteral("bankCard"), QStringLiteral("Bank Information")));
    f.add(text(QStringLiteral("bankName"), QStringLiteral("Bank Name"), b.bankName, false));
    f.add(text(QStringLiteral("bankBranchName"), QStringLiteral("Bank Branch Name"), b.bankBranchName, false));
    QList<FormModel::Option> accountTypes;
    if (auto* state = SessionState::find())
        accountTypes = optionsOf(state->accountTypeDropdown());
    // A stored bankType that matches no choice gives an unselected field, and the required check
    // then asks the user to choose before saving.
    f.add(F{.name = QStringLiteral("bankType"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Account Type"),
        .value = choiceOf(accountTypes, b.bankType), .options = accountTypes, .validators = {FormModel::required()},
        .cell = three});
    f.add(text(QStringLiteral("bankHolder"), QStringLiteral("Account Holder Name"), b.bankHolder, false));
    f.add(text(QStringLiteral("bankNumber"), QStringLiteral("Account Number"), b.bankNumber, false));
    f.add(text(QStringLiteral("bankIfsc"), QStringLiteral("Account IFSC"), b.bankIfsc, false));

    f.add(heading(QStringLiteral("invoiceCard"), QStringLiteral("Invoice Info")));
    f.add(text(QStringLiteral("invoiceWishes"), QStringLiteral("Wishes"), b.invoiceWishes, false, two));
    f.add(text(QStringLiteral("businessTagline"), QStringLiteral("Business Tagline"), b.businessTagline, false, two));
    f.add(F{.name = QStringLiteral("termsConditions"), .kind = QStringLiteral("multiline"),
        .label = QStringLiteral("Terms and Conditions (use <br/> to break line)"), .value = b.termsConditions,
        .cell = QStringLiteral("OnePart")});

    // Both display methods hand the same m_businessSave to prepareFormSave, each with its own
    // kind, and that kind decides the checks and the data of the save.
    commonUtils::prepareFormSave(m_businessSave, &f, this, [this] { saveBusinessInfo(QStringLiteral("Business")); });
    FormPageArguments a;
    a.callBack = QStringLiteral("/dashboard/home-page?tab=0");
    a.formTitle = QStringLiteral("Clinic Info");
    // EDIT makes the page title Edit Clinic Info; with showDelete false the delete button stays
    // hidden although the mode is EDIT.
    a.formMode = QStringLiteral("EDIT");
    a.formFields = &f;
    a.saveButtonTrigger = m_businessSave;
    a.showDelete = false;
    a.fetchTab = json::Json::object();
    // There is no list behind this page, so no query template and no reference are passed;
    // deleteRecord refuses an empty reference.
    a.formEditReference = QString();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/dashboard/common-area"), a.toRouteArguments());
}

// Works like businessInfoDisplay on the same form model, with charges, limits and switches in
// place of the clinic's details. It uses neither the logo nor the phone input, and
// businessSaveBody leaves their keys out for Presets.
void DashboardController::softwarePresetDisplay()
{
    GlobalController* g = globalState();
    if (!g || !g->businessInfo()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Clinic information is not loaded"}}, QStringLiteral("error"));
        return;
    }
    const BusinessInfo& b = *g->businessInfo();
    FormModel& f = *businessForm();
    f.clear();
    // One row per charge preset; key is the prefix of the field names, card the visible title.
    struct Preset {
        const char* card;
        const char* key;
        // These doubles are filled by position, so swapping two of them in the table below
        // compiles and puts a charge in the wrong field.
        double consultation, daily, reactivationCharges;
        qint64 reactivationDays;
    };
    const Preset presets[] = {
        {"Acute Preset", "acute", b.acuteConsultation, b.acuteDaily, b.acuteReactivationCharges, b.acuteReactivationDays},
        {"Basic Chronic Preset", "basic", b.basicConsultation, b.basicDaily, b.basicReactivationCharges,
            b.basicReactivationDays},
        {"Advance Chronic Preset", "advance", b.advanceConsultation, b.advanceDaily, b.advanceReactivationCharges,
            b.advanceReactivationDays},
        {"NRI Preset", "nri", b.nriConsultation, b.nriDaily, b.nriReactivationCharges, b.nriReactivationDays},
    };
    for (const Preset& p : presets) {
        // The key acute yields the names acuteCard, acuteConsultation, acuteDaily,
        // acuteReactivationDays and acuteReactivationCharges; apart from the heading's, they are
        // also the keys sent on saving.
        const QString key = QString::fromLatin1(p.key);
        f.add(heading(key + QStringLiteral("Card"), QString::fromLatin1(p.card)));
        f.add(amount(key + QStringLiteral("Consultation"), QStringLiteral("Consultation Charges"), p.consultation));
        f.add(amount(key + QStringLiteral("Daily"), QStringLiteral("Medicine Charges"), p.daily));
        f.add(whole(key + QStringLiteral("ReactivationDays"), QStringLiteral("Re-Activation Days"), p.reactivationDays));
        f.add(amount(key + QStringLiteral("ReactivationCharges"), QStringLiteral("Re-Activation Charges"),
            p.reactivationCharges));
    }
    f.add(heading(QStringLiteral("caseAppCard"), QStringLiteral("Case Appointment Preset")));
    f.add(amount(QStringLiteral("basicCaseAppAdvance"), QStringLiteral("Basic Case Appointment Charges"), b.basicCaseAppAdvance));
    f.add(amount(QStringLiteral("advanceCaseAppAdvance"), QStringLiteral("Advance Case Appointment Charges"),
        b.advanceCaseAppAdvance));
    f.add(whole(QStringLiteral("caseAppFullDayLimit"), QStringLiteral("Full Days Limit"), b.caseAppFullDayLimit));
    f.add(whole(QStringLiteral("caseAppHalfDayLimit"), QStringLiteral("Half Days Limit"), b.caseAppHalfDayLimit));

    f.add(heading(QStringLiteral("generalCard"), QStringLiteral("General Preset")));
    f.add(amount(QStringLiteral("generalVisitCharges"), QStringLiteral("General Visit Charges"), b.generalVisitCharges));
    f.add(whole(QStringLiteral("medicineChargeDays"), QStringLiteral("Medicine Charge Days"), b.medicineChargeDays));
    QList<FormModel::Option> languages;
    if (auto* state = SessionState::find())
        languages = optionsOf(state->languageDropdown());
    f.add(F{.name = QStringLiteral("preferredLanguage"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Default Patient Language"), .value = choiceOf(languages, b.preferredLanguage),
        .options = languages, .validators = {FormModel::required()}, .cell = four});
    // Payment methods come from GlobalController, not from the session; g was checked at the top
    // and nothing here suspends, so it can be used without a second test.
    const QList<FormModel::Option> methods = optionsOf(g->paymentMethodDropdown());
    f.add(F{.name = QStringLiteral("defaultPaymentMethod"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Default Payment Method"), .value = choiceOf(methods, b.defaultPaymentMethod),
        .options = methods, .validators = {FormModel::required()}, .cell = four});
    f.add(toggle(QStringLiteral("askFutureApp"), QStringLiteral("Ask Future Appointment On Payment"), b.askFutureApp));
    f.add(toggle(QStringLiteral("allowOldReg"), QStringLiteral("Allow Old Registration"), b.allowOldReg));
    f.add(toggle(QStringLiteral("editCostPerDay"), QStringLiteral("Edit Cost Per Day on Payment"), b.editCostPerDay));
    f.add(toggle(QStringLiteral("editMedicineDays"), QStringLiteral("Edit Medicine Days on Payment"), b.editMedicineDays));
    f.add(toggle(QStringLiteral("medAfterPay"), QStringLiteral("Show Medicine After Payment"), b.medAfterPay));
    f.add(toggle(QStringLiteral("openWhatsApp"), QStringLiteral("Open WhatsApp after Registration"), b.openWhatsApp));
    f.add(toggle(QStringLiteral("hideSachit"), QStringLiteral("Hide Sachit from prescription"), b.hideSachit));
    f.add(toggle(QStringLiteral("mutePharmacyNotify"), QStringLiteral("Disable Notification Sound on Pharmacy"),
        b.mutePharmacyNotify));
    f.add(toggle(QStringLiteral("directChronicReg"), QStringLiteral("Patient Registration Direct Chronic"), b.directChronicReg));
    f.add(toggle(QStringLiteral("profileLink"), QStringLiteral("Open Profile Link on Prescription"), b.profileLink));
    f.add(toggle(QStringLiteral("isPopIfWhatsAppNumberMissing"), QStringLiteral("Ask for WhatsApp Number if missing"),
        b.isPopIfWhatsAppNumberMissing));
    f.add(toggle(QStringLiteral("isEnabledSharedBoard"), QStringLiteral("Enable Shared Board on Dashboard"),
        b.isEnabledSharedBoard));

    f.add(heading(QStringLiteral("whatsAppCard"), QStringLiteral("WhatsApp Rules")));
    // The last argument turns on the preview icon, and each switch of this group has its entry in
    // presetPreview.
    f.add(toggle(QStringLiteral("whatsappOnRegister"), QStringLiteral("New Patient Registration"), b.whatsappOnRegister, true));
    f.add(toggle(QStringLiteral("whatsappOnApp"), QStringLiteral("New Appointment"), b.whatsappOnApp, true));
    f.add(toggle(QStringLiteral("whatsappOnCaseApp"), QStringLiteral("New Case Appointment"), b.whatsappOnCaseApp, true));
    f.add(toggle(QStringLiteral("whatsappIfBalance"), QStringLiteral("Balance Reminder on Checkout"), b.whatsappIfBalance, true));
    f.add(toggle(QStringLiteral("whatsappOnCalendarModify"), QStringLiteral("Calendar Modification"),
        b.whatsappOnCalendarModify, true));
    f.add(toggle(QStringLiteral("whatsappOnAppReminder"), QStringLiteral("Appointment Reminder"), b.whatsappOnAppReminder, true));
    f.add(toggle(QStringLiteral("whatsappOnBirthday"), QStringLiteral("Automatic Birthday Wishes"), b.whatsappOnBirthday, true));
    f.add(toggle(QStringLiteral("whatsappOnAnniversary"), QStringLiteral("Automatic Anniversary Wishes"),
        b.whatsappOnAnniversary, true));

    f.add(heading(QStringLiteral("emailCard"), QStringLiteral("E-Mail Rules")));
    f.add(toggle(QStringLiteral("emailOnLogin"), QStringLiteral("Staff Login"), b.emailOnLogin));
    f.add(heading(QStringLiteral("printingCard"), QStringLiteral("Printing Rules")));
    f.add(toggle(QStringLiteral("printLogo"), QStringLiteral("Logo"), b.printLogo));
    f.add(toggle(QStringLiteral("printBankDetails"), QStringLiteral("Bank Info"), b.printBankDetails));

    commonUtils::prepareFormSave(m_businessSave, &f, this, [this] { saveBusinessInfo(QStringLiteral("Presets")); });
    FormPageArguments a;
    a.callBack = QStringLiteral("/dashboard/home-page?tab=0");
    a.formTitle = QStringLiteral("Presets Info");
    a.formMode = QStringLiteral("EDIT");
    a.formFields = &f;
    a.saveButtonTrigger = m_businessSave;
    a.showDelete = false;
    a.fetchTab = json::Json::object();
    a.formEditReference = QString();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/dashboard/common-area"), a.toRouteArguments());
}

// Builds the update request without sending it. For Business it starts from the three clinic keys,
// lays the form's values over them, and adds the record's id as the target. For Presets useData
// holds only the form's values.
json::Json DashboardController::businessSaveBody(const QString& kind) const
{
    json::Json data = json::Json::object();
    if (kind == QLatin1String("Business")) {
        data["profileImage"] = (m_logo ? m_logo->firstImageName() : QString()).toStdString();
        // The calling code is stored with its plus sign, for example 91 as +91, the form in which
        // businessInfoDisplay joins it to the contact for parsing.
        data["countryCode"] = (m_phoneController ? u'+' + m_phoneController->callingCode() : QString()).toStdString();
        data["businessContact"] = (m_phoneController ? m_phoneController->number() : QString()).toStdString();
    }
    if (m_businessForm) {
        // A form value would replace a key already set above; none does now, as the form's phone
        // and picture fields have other names and stay out of the values.
        const json::Json values = m_businessForm->jsonValues();
        for (auto it = values.begin(); it != values.end(); ++it)
            data[it.key()] = it.value();
    }
    // Stays empty when the record is not loaded. This method does not report that;
    // saveBusinessRecord looks at the finished body and stops.
    QString id;
    if (GlobalController* g = globalState(); g && g->businessInfo())
        id = g->businessInfo()->id;
    json::Json body = json::Json::object();
    body["useModel"] = "BusinessInfo";
    body["useWhere"] = json::Json{{"status", 1}};
    body["useMessage"] = (kind + QStringLiteral(" Info")).toStdString();
    body["useData"] = std::move(data);
    body["useUpdateWhere"] = id.toStdString();
    return body;
}

// Gives QML a plain void call that starts the save and returns without waiting for the answer. A
// QCoro task begins running when it is called and goes on after its handle is dropped, so
// discarding it does not cancel the save.
void DashboardController::saveBusinessInfo(const QString& kind)
{
    auto task = saveBusinessRecord(kind);
    (void)task;
}

// Checks first, then sends, then cleans up. The kind is copied because the caller's string may be
// gone after the first suspension. The flags are raised only when the checks have passed, so an
// early return has nothing to reset.
QCoro::Task<> DashboardController::saveBusinessRecord(QString kind)
{
    // One save at a time: a second press while one runs sends nothing.
    if (m_savingBusiness || !m_businessForm)
        co_return;
    if (!commonUtils::validateForm(m_businessForm->formKey(), true))
        co_return;
    // Asked of Business only, since the presets form has no phone field; a PhoneInput left from an
    // earlier clinic page must not stop a Presets save.
    if (kind == QLatin1String("Business") && !(m_phoneController && m_phoneController->isValidMobile())) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Invalid Business Contact"}}, QStringLiteral("error"));
        co_return;
    }
    json::Json body = businessSaveBody(kind);
    // An empty target is caught before sending, because the update would otherwise name no record.
    if (body.value("useUpdateWhere", std::string()).empty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Clinic information is not loaded"}}, QStringLiteral("error"));
        co_return;
    }
    // Taken before the suspension: the frame can close during the request, and after that members
    // may be reached only through self.
    QPointer<DashboardController> self(this);
    m_savingBusiness = true;
    GlobalController* g = globalState();
    // While this flag is up, the form page's save button does nothing, as commonButtonClick tests
    // it.
    if (g)
        g->setIsSaving(true);
    // Set only after the await returns without an exception, so the clean-up below can run for
    // both outcomes before they part.
    bool saved = false;
    try {
        co_await BasicApiProvider::jsonApi(QStringLiteral("common/updateOne"), QStringLiteral("PUT"), std::move(body), true);
        saved = true;
    } catch (...) {
        // Shown by the REST client; the form stays open with the user's values.
    }
    // Looked up again instead of reusing g, as the controller registered before the request may no
    // longer exist.
    if ((g = globalState()))
        g->setIsSaving(false);
    if (self)
        self->m_savingBusiness = false;
    if (!saved)
        co_return;
    leaveForHome();
    // The workspace then loads its initial data again (the day marker is
    // cleared, so the guard passes through the splash), the saved record with it.
    QTimer::singleShot(600, [] {
        // The lambda captures nothing and finds the session and the host anew, so it can run even
        // if this controller is destroyed during the 600 ms.
        commonUtils::prepareButtonState(QStringLiteral("idle"));
        if (auto* state = SessionState::find())
            state->setSyncDate(QString());
        if (AppHost* host = AppHost::current())
            host->router().offNamed(QStringLiteral("/dashboard/home-page"));
    });
}

} // namespace v1
