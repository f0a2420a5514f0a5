#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"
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

// An activity right of the signed-in staff member; absent counts as refused.
bool grantedRight(const GlobalController* gc, const char* key)
{
    if (!gc || !gc->currentStaff())
        return false;
    const json::Json* v = json::member(gc->currentStaff()->accessLevel.activityControls, key);
    return v && v->is_boolean() && v->get<bool>();
}

} // namespace

const QStringList RegisterEnquiryController::searchFields{QStringLiteral("regNo"), QStringLiteral("memberContact"),
    QStringLiteral("memberName"), QStringLiteral("whatsAppContact"), QStringLiteral("memberEmail"),
    QStringLiteral("memberFavourName")};

RegisterEnquiryController::RegisterEnquiryController(QObject* parent)
    : TabbedListController(listQuery::Edition::V1, parent),
      m_contact(new PhoneInput(this)),
      m_whatsApp(new PhoneInput(this)),
      m_imageUpload(new ImageUploadState(this)),
      m_medicalForm(new FormModel(this))
{
    json::Json query = json::Json::object();
    query["useModel"] = "MemberInfo";
    query["useWhere"] = json::Json::object();
    query["useLimit"] = 30;
    query["useMessage"] = "Patient Info";
    addTab({.title = QString(), .query = query, .parser = listParserOf<MemberInfo>(&memberInfoFromJson)});

    connect(form(), &FormModel::valueChanged, this, &RegisterEnquiryController::onFormValueChanged);
    connect(form(), &FormModel::actionTriggered, this, &RegisterEnquiryController::onFormAction);
    connect(form(), &FormModel::suggestionsWanted, this, [this](const QString& name, const QString& text) {
        crash::reportFailures(memberSuggestions::suggest(QPointer<FormModel>(form()), name, text));
    });
    connect(m_contact, &PhoneInput::changed, this, &RegisterEnquiryController::onContactChanged);
    connect(m_whatsApp, &PhoneInput::changed, this, &RegisterEnquiryController::onWhatsAppChanged);
}

RegisterEnquiryController::~RegisterEnquiryController() = default;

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
    if (GlobalController* g = gc(); g && g->businessInfo())
        m_medicineChargeDays = int(g->businessInfo()->medicineChargeDays);
    // Back from a patient's pages: the search that led there.
    const QVariantMap search = arguments().value(QStringLiteral("search")).toMap();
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
    filterHelper();
    if (AppResponsiveWidget::isMobile(AppResponsiveWidget::applicationWindowWidth())) {
        m_isAdditionalSearchVisible =
            StorageHelper::readBool(QStringLiteral("isAdditionalSearchVisible")).value_or(false);
    } else {
        m_isAdditionalSearchVisible = true;
        StorageHelper::write(QStringLiteral("isAdditionalSearchVisible"), true);
    }
    emit searchStateChanged();
}

// ---- list and filters ---------------------------------------------------------

void RegisterEnquiryController::filterHelper()
{
    const GlobalController* g = gc();
    const QString name = g ? g->staffNameOf(g->registerPrescriberFilter()) : QString();
    setTabTitle(0, QStringLiteral("Patients @ ") + (name.isEmpty() ? QStringLiteral("All") : name));
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void RegisterEnquiryController::setMainSearchText(const QString& text)
{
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

void RegisterEnquiryController::patternChosen(const QString& field)
{
    if (!searchFields.contains(field))
        return;
    m_additionalSearchPattern = field;
    StorageHelper::write(QStringLiteral("additionalSearchPattern"), json::toStd(field));
    emit searchStateChanged();
    if (!m_additionalSearchText.isEmpty())
        commonUtils::resetThenFetchNewData(this, 0);
}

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

void RegisterEnquiryController::dateRangeChosen(const QString& fromDay, const QString& toDay)
{
    if (GlobalController* g = gc()) {
        g->setRegisterFromDate(fromDay);
        g->setRegisterToDate(toDay);
    }
    filterHelper();
}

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
    if (!m_additionalSearchText.isEmpty()) {
        if (applied)
            *applied = m_additionalSearchText;
        return single(m_additionalSearchPattern, regex(m_additionalSearchText));
    }
    return nullptr;
}

json::Json RegisterEnquiryController::tabBody(int tab) const
{
    if (tab != 0)
        return TabbedListController::tabBody(tab);
    json::Json parts = json::Json::array();
    if (const GlobalController* g = gc()) {
        const QString from = g->registerFromDate();
        const QString to = g->registerToDate();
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
    parts.push_back(single(QStringLiteral("status"), 1));

    const json::Json& tmpl = fetchTab(0);
    json::Json body = json::Json::object();
    body["useModel"] = tmpl.value("useModel", json::Json("MemberInfo"));
    body["useMessage"] = tmpl.value("useMessage", json::Json("Patient Info"));
    body["useWhere"] = single(QStringLiteral("$and"), std::move(parts));
    body["useLimit"] = 30;
    body["usePage"] = usePage(0);
    return body;
}

QCoro::Task<> RegisterEnquiryController::fetchTabData(int tab)
{
    if (tab != 0) {
        co_await TabbedListController::fetchTabData(tab);
        co_return;
    }
    QString applied;
    searchCondition(&applied);
    setSearchText(0, applied);
    if (!moreData(0))
        co_return;
    json::Json body = tabBody(0);
    co_await commonUtils::fetchBodyData(QPointer<TabbedListController>(this), 0, std::move(body),
        QStringLiteral("common/getAll"));
}

// ---- rows ----------------------------------------------------------------------

namespace {

const MemberInfo* memberAt(const RecordListModel* model, int row)
{
    const QList<MemberInfo>& rows = model->records<MemberInfo>();
    return row >= 0 && row < rows.size() ? &rows.at(row) : nullptr;
}

TextTemplateValues templateValues(const MemberInfo& m)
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

} // namespace

int RegisterEnquiryController::ageYearsOf(int row) const
{
    const MemberInfo* m = memberAt(tab1Data(), row);
    return m ? age::between(m->memberDob.date(), QDate::currentDate()).years : 0;
}

void RegisterEnquiryController::callMember(int row) const
{
    if (const MemberInfo* m = memberAt(tab1Data(), row))
        UrlHelper::makePhoneCall(QStringLiteral("+") + m->countryCode + m->memberContact);
}

void RegisterEnquiryController::openMemberPage(int row, const QString& path, const QString& selectedTitle) const
{
    const MemberInfo* m = memberAt(tab1Data(), row);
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
    const MemberInfo* m = memberAt(tab1Data(), row);
    if (!m || m->whatsAppContact.isEmpty())
        return;
    try {
        UrlHelper::launchInBrowser(UrlHelper::whatsAppChatUrl(m->whatsAppCountryCode + m->whatsAppContact));
    } catch (...) {
        // The platform refused the link; nothing is shown.
    }
}

void RegisterEnquiryController::copyTemplate(int row, int templateIndex) const
{
    const MemberInfo* m = memberAt(tab1Data(), row);
    const GlobalController* g = gc();
    if (!m || !g || templateIndex < 0 || templateIndex >= g->clipboards().size())
        return;
    const ClipboardManager& clip = g->clipboards().at(templateIndex);
    launch::copyText(commonUtils::fillTextTemplate(clip.clipBody, templateValues(*m)));
    const QString title = clip.clipTitle;
    QTimer::singleShot(100, [title] {
        commonWidgets::myMaterialBanner(json::Json{{"message", json::toStd(QStringLiteral("Copied: ") + title)}}, QStringLiteral("info"));
    });
}

// ---- registration form ----------------------------------------------------------

QString RegisterEnquiryController::clinicRegion() const
{
    if (const GlobalController* g = gc(); g && g->businessInfo()) {
        const BusinessInfo& b = *g->businessInfo();
        if (auto parsed = phone::parseInternational(b.countryCode + b.businessContact, QStringLiteral("IN")))
            return parsed->iso;
    }
    return QStringLiteral("IN");
}

void RegisterEnquiryController::resetForm()
{
    m_isFileNumberEditable = false;
    m_isWhatsAppOnRegisterEnabled = false;
    m_isWhatsAppEdited = false;
    m_whatsAppTarget.clear();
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

void RegisterEnquiryController::setWhatsAppHint(const QString& status)
{
    QString text = QStringLiteral("FAILED: Number not on WhatsApp");
    QString colour = QStringLiteral("red");
    if (status == QLatin1String("UNVERIFIED")) {
        text = QStringLiteral("UNVERIFIED: Number will be verified within 24hrs of first message");
        colour = QString();
    } else if (status == QLatin1String("VERIFIED")) {
        text = QStringLiteral("VERIFIED: Active WhatsApp Number");
        colour = QStringLiteral("green");
    }
    form()->setExtra(QStringLiteral("whatsAppPhone"), QStringLiteral("actionTip"), text);
    form()->setExtra(QStringLiteral("whatsAppPhone"), QStringLiteral("actionColor"), colour);
}

void RegisterEnquiryController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    if (tab != 0)
        return;
    GlobalController* g = gc();
    resetForm();
    const bool edit = formMode == QLatin1String("EDIT");
    const MemberInfo* member = nullptr;
    QString status = QStringLiteral("UNVERIFIED");
    if (edit) {
        if (!g || !g->isEditAllowed())
            return;
        setFormEditReference(editReference);
        for (const MemberInfo& m : tab1Data()->records<MemberInfo>()) {
            if (m.id == editReference) {
                member = &m;
                break;
            }
        }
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
        m_copyingToWhatsApp = true;
        if (auto c = phone::parseInternational(member->countryCode + member->memberContact, clinicRegion())) {
            m_contact->setIsoCode(c->iso);
            m_contact->setNumber(c->national);
        } else {
            m_contact->setNumber(member->memberContact);
        }
        if (!member->whatsAppContact.isEmpty()) {
            if (auto w = phone::parseInternational(member->whatsAppCountryCode + member->whatsAppContact, clinicRegion())) {
                m_whatsApp->setIsoCode(w->iso);
                m_whatsApp->setNumber(w->national);
            } else {
                m_whatsApp->setNumber(member->whatsAppContact);
            }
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

    buildForm(member);
    setWhatsAppHint(status);
    if (m_whatsApp->isValidMobile())
        setWhatsAppTarget(QStringLiteral("to +") + m_whatsApp->callingCode() + u' ' + m_whatsApp->number());
    afterPhoneChange();

    if (auto* state = SessionState::find())
        state->setFormKey(form()->formKey());
    if (m_saveAction)
        m_saveAction->deleteLater();
    QPointer<TabbedListController> self(this);
    m_saveAction = new FormAction(
        [self] {
            if (self)
                commonUtils::innerPageValidation(self, 0);
        },
        this);

    FormPageArguments a;
    a.callBack = formCallBack(baseRoute, 0);
    if (const json::Json* noun = json::member(fetchTab(0), "useMessage"); noun && noun->is_string())
        a.formTitle = json::toQString(noun->get<std::string>());
    a.formMode = formMode;
    a.formFields = form();
    a.saveButtonTrigger = m_saveAction;
    a.showDelete = grantedRight(g, "allow_patient_deletion");
    a.fetchTab = fetchTab(0);
    a.formEditReference = formEditReference();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(formRoute, a.toRouteArguments());
}

void RegisterEnquiryController::buildForm(const MemberInfo* m)
{
    using F = FormModel::Field;
    FormModel& f = *form();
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
    favour.extra = {{QStringLiteral("leadingOptions"), relations}, {QStringLiteral("leadingValue"), m_favourRelation}};
    f.add(favour);

    const QList<DropdownItem> categories = g ? g->patientCategoryDropdown() : QList<DropdownItem>();
    QVariant category;
    if (m)
        category = m->patientCategory.id;
    else if (categories.size() == 1)
        category = categories.first().value;
    f.add(F{.name = QStringLiteral("patientCategory"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Patient Category"),
        .value = category, .options = optionsOf(categories), .validators = {FormModel::required()}, .cell = three});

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
    contactCell.inValues = false;
    f.add(contactCell);

    QPointer<PhoneInput> whatsApp = m_whatsApp;
    F whatsAppCell{.name = QStringLiteral("whatsAppPhone"), .kind = QStringLiteral("phone"),
        .label = QStringLiteral("WhatsApp - for sending messages"), .hint = QStringLiteral("-"),
        .validators = {[whatsApp](const QVariant&) {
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
    if (m && m->memberDob.date().isValid())
        dob = m->memberDob.date().toString(QStringLiteral("yyyy-MM-dd"));
    f.add(memberForm::dobCell(dob));
    f.add(memberForm::typeAheadCell(memberForm::tehsilField, QStringLiteral("Village/Tehsil"), m ? m->memberTehsil : QString()));
    f.add(memberForm::typeAheadCell(memberForm::districtField, QStringLiteral("District"), m ? m->memberDistrict : QString()));

    const QList<DropdownItem> cabins = g ? g->prescriberDropdown() : QList<DropdownItem>();
    QVariant cabin;
    if (m)
        cabin = m->cabin;
    else if (cabins.size() == 1)
        cabin = cabins.first().value;
    f.add(F{.name = QStringLiteral("cabin"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Doctor Cabin"),
        .value = cabin, .options = optionsOf(cabins), .validators = {FormModel::required()}, .cell = three});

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
        if (m->dayPrice > -1)
            f.add(F{.name = QStringLiteral("dayPrice"), .label = QStringLiteral("Medicine Day Charges"), .hint = QStringLiteral("-"),
                .value = decimalText(m->dayPrice), .validators = {FormModel::required(), numeric}, .cell = three});
        f.add(F{.name = QStringLiteral("discount"), .label = QStringLiteral("Medicine Discount Percent (%)"),
            .hint = QStringLiteral("-"), .value = decimalText(m->discount), .validators = {FormModel::required(), numeric},
            .cell = three});
    }

    // Second card.
    f.add(memberForm::headingCell(QStringLiteral("additionalInfoCard"), QStringLiteral("Additional Info")));
    if (!m && biz && biz->allowOldReg) {
        f.add(F{.name = QStringLiteral("registrationType"), .kind = QStringLiteral("dropdown"),
            .label = QStringLiteral("Registration Type"), .value = QStringLiteral("NEW"),
            .options = optionsOf(g->registrationTypeDropdown()), .validators = {FormModel::required()}, .cell = three});
    }
    f.add(F{.name = QStringLiteral("regNo"), .label = QStringLiteral("File Number"), .value = text(m ? m->regNo : QString()),
        .cell = three, .enabled = m_isFileNumberEditable});
    if (!m) {
        f.add(F{.name = QStringLiteral("patientType"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Patient Type"),
            .value = biz && biz->directChronicReg ? QStringLiteral("BASIC CHRONIC") : QStringLiteral("ACUTE"),
            .options = g ? optionsOf(g->patientTypeDropdown()) : QList<FormModel::Option>(),
            .validators = {FormModel::required()}, .cell = three});
    }
    const QString emailMessage = QStringLiteral("This field requires a valid email address.");
    f.add(F{.name = QStringLiteral("memberEmail"), .kind = QStringLiteral("email"), .label = QStringLiteral("Email-Id"),
        .hint = QStringLiteral("name@example.com"), .value = text(m ? m->memberEmail : QString()),
        .validators = {[emailMessage](const QVariant& v) {
            return v.toString().isEmpty() ? QString() : FormModel::email(emailMessage)(v);
        }},
        .cell = three});
    f.add(memberForm::typeAheadCell(memberForm::occupationField, QStringLiteral("Occupation"), m ? m->memberOccupation : QString()));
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
    courier.extra = {{QStringLiteral("actionIcon"), QStringLiteral("content_copy")},
        {QStringLiteral("actionTip"), QStringLiteral("Copy address to courier address")}};
    f.add(courier);
}

void RegisterEnquiryController::setFileNumberEditable(bool editable)
{
    m_isFileNumberEditable = editable;
    form()->setEnabled(QStringLiteral("regNo"), editable);
    emit formStateChanged();
}

void RegisterEnquiryController::setWhatsAppTarget(const QString& target)
{
    m_whatsAppTarget = target;
    form()->setLabel(QStringLiteral("whatsappOnRegister"), QStringLiteral("WhatsApp File Details ") + target);
    emit formStateChanged();
}

void RegisterEnquiryController::onFormValueChanged(const QString& name)
{
    if (name == QLatin1String("registrationType"))
        setFileNumberEditable(form()->value(name).toString() == QLatin1String("OLD"));
    else if (name == memberForm::dobField) {
        memberForm::onBirthDateChanged(*form());
        m_birthDateLabel = form()->label(name);
        emit formStateChanged();
    }
}

void RegisterEnquiryController::onFormAction(const QString& name, const QString& action)
{
    if (name == memberForm::dobField && action == QLatin1String("action"))
        memberForm::openManualAgeSheet(QPointer<FormModel>(form()));
    else if (name == QLatin1String("courierAddress") && action == QLatin1String("action"))
        copyAddressToCourier();
    else if (name == QLatin1String("memberFavourName") && action == QLatin1String("leading")) {
        m_favourRelation = form()->extra(name, QStringLiteral("leadingValue")).toString();
        emit formStateChanged();
    }
}

void RegisterEnquiryController::onContactChanged()
{
    if (m_copyingToWhatsApp)
        return;
    if (m_contact->isValidMobile() && !m_isWhatsAppEdited) {
        setWhatsAppTarget(QStringLiteral("to +") + m_contact->callingCode() + u' ' + m_contact->number());
        m_copyingToWhatsApp = true;
        m_whatsApp->setIsoCode(m_contact->isoCode());
        m_whatsApp->setNumber(m_contact->number());
        m_copyingToWhatsApp = false;
    }
    afterPhoneChange();
    form()->recheck(QStringLiteral("contactPhone"));
}

void RegisterEnquiryController::onWhatsAppChanged()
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
    form()->recheck(QStringLiteral("whatsAppPhone"));
}

void RegisterEnquiryController::afterPhoneChange()
{
    const GlobalController* g = gc();
    m_isWhatsAppOnRegisterEnabled = g && g->whatsAppBalance() >= 1 && !m_whatsAppTarget.isEmpty();
    form()->setEnabled(QStringLiteral("whatsappOnRegister"), m_isWhatsAppOnRegisterEnabled);
    emit formStateChanged();
    whatsappOnRegister();
}

void RegisterEnquiryController::whatsappOnRegister()
{
    FormModel& f = *form();
    if (f.count() == 0 || !f.has(QStringLiteral("whatsappOnRegister")))
        return;
    const GlobalController* g = gc();
    if (!g || !g->businessInfo())
        return;
    f.setValue(QStringLiteral("whatsappOnRegister"),
        m_isWhatsAppOnRegisterEnabled ? g->businessInfo()->whatsappOnRegister : false);
}

void RegisterEnquiryController::copyAddressToCourier()
{
    FormModel& f = *form();
    if (!f.has(QStringLiteral("courierAddress")))
        return;
    f.setValue(QStringLiteral("courierAddress"), f.value(QStringLiteral("memberAddress")).toString());
}

// ---- saving a member ----------------------------------------------------------------

QCoro::Task<> RegisterEnquiryController::saveTabForm(int formNumber)
{
    if (formNumber == 0)
        co_await saveMember();
}

json::Json RegisterEnquiryController::memberSaveBody(const json::Json& values) const
{
    if (formEditReference() == QLatin1String("0")) {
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
    body["useUpdateWhere"] = json::toStd(formEditReference());
    body["useData"] = std::move(data);
    return body;
}

QCoro::Task<> RegisterEnquiryController::saveMember()
{
    QPointer<GlobalController> g = gc();
    if (g)
        g->setIsSaving(true);
    FormModel& f = *form();
    f.save();
    json::Json values = f.jsonValues();
    if (memberForm::isBlank(f.savedValue(memberForm::tehsilField))) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Village/Tehsil is Required"}}, QStringLiteral("error"));
    } else if (memberForm::isBlank(f.savedValue(memberForm::districtField))) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "District is Required"}}, QStringLiteral("error"));
    } else {
        memberForm::setVisitKeys(values, f);
        values["countryCode"] = json::toStd(m_contact->callingCode());
        values["memberContact"] = json::toStd(m_contact->number());
        const bool whatsAppValid = m_whatsApp->isValidMobile();
        const QString whatsAppCode = whatsAppValid ? m_whatsApp->callingCode() : QString();
        const QString whatsAppNumber = whatsAppValid ? m_whatsApp->number() : QString();
        values["whatsAppCountryCode"] = json::toStd(whatsAppCode);
        values["whatsAppContact"] = json::toStd(whatsAppNumber);
        values["memberFavourOf"] = json::toStd(m_favourRelation);

        const bool isNew = formEditReference() == QLatin1String("0");
        const json::Json body = memberSaveBody(values);
        const int tab = selectedTab();
        try {
            // One request per branch: g++ 12 mishandles co_await in a conditional expression.
            const QString path = isNew ? QStringLiteral("custom/saveNewMember") : QStringLiteral("common/updateOne");
            const QString method = isNew ? QStringLiteral("POST") : QStringLiteral("PUT");
            const json::Json answer = co_await BasicApiProvider::jsonApi(path, method, body, true);
            // This controller is closed with the form page; only values held here are used below.
            returnToRoute(baseRoute, QVariantMap{{QStringLiteral("tab"), tab}});
            commonWidgets::myMaterialBanner(answer);
            co_await QCoro::sleepFor(std::chrono::milliseconds(500));
            if (isNew) {
                std::optional<MemberInfo> saved;
                try {
                    if (const json::Json* data = json::member(answer, "data"); data && data->is_object())
                        saved = singlePatientFromMap(json::write(*data));
                } catch (...) {
                    commonUtils::reportParseFailure("saveNewMember");
                }
                if (saved && g) {
                    for (const ClipboardManager& clip : g->clipboards()) {
                        if (!clip.isUseOnRegister)
                            continue;
                        launch::copyText(commonUtils::fillTextTemplate(clip.clipBody, templateValues(*saved)));
                        break;
                    }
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
    if (g)
        g->setIsSaving(false);
}

// ---- medical information ------------------------------------------------------------

void RegisterEnquiryController::editMedicalInfo(const QString& memberId)
{
    const QVariantMap member = recordById(0, memberId);
    if (member.isEmpty())
        return;
    crash::reportFailures(loadMedicalInfo(memberId, member.value(QStringLiteral("memberName")).toString()));
}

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
    if (!self)
        co_return;
    const json::Json* data = json::member(answer, "data");
    if (!data || data->is_null()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "No Data Found"}}, QStringLiteral("error"));
        co_return;
    }
    const auto textOf = [data](const char* key) {
        const json::Json* v = json::member(*data, key);
        if (!v || v->is_null())
            return QString();
        return v->is_string() ? json::toQString(v->get<std::string>()) : json::toQString(json::write(*v));
    };
    FormModel& f = *m_medicalForm;
    f.clear();
    f.add({.name = QStringLiteral("complaints"), .kind = QStringLiteral("multiline"), .label = QStringLiteral("Patient Complaints"),
        .value = textOf("complaints"), .cell = QStringLiteral("OnePart")});
    f.add({.name = QStringLiteral("history"), .kind = QStringLiteral("multiline"), .label = QStringLiteral("Medical History"),
        .value = textOf("history"), .cell = QStringLiteral("OnePart")});
    if (m_medicalSave)
        m_medicalSave->deleteLater();
    m_medicalSave = new FormAction(
        [self, memberId] {
            if (self)
                crash::reportFailures(self->saveMedicalData(memberId));
        },
        this);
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

QCoro::Task<> RegisterEnquiryController::saveMedicalData(QString memberId)
{
    // One save at a time: a repeated press while one is under way sends nothing.
    if (m_medicalSaving)
        co_return;
    QPointer<GlobalController> g = gc();
    const QString key = m_medicalForm->formKey();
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
    for (auto it = values.begin(); it != values.end(); ++it)
        body[it.key()] = it.value();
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
    if (self)
        self->m_medicalSaving = false;
    if (g)
        g->setIsSaving(false);
}

} // namespace v1
