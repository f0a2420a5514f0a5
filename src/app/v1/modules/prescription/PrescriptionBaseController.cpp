// The shared state and steps of the v1 prescription screens.
#include "v1/modules/prescription/PrescriptionBaseController.h"
#include "lockedFiles/decimalText.h"

#include "datetime/Age.h"
#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "json/RecordListModel.h"
#include "lockedFiles/sharedActions.h"
#include "lockedFiles/AppResponsiveWidget.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonConstants.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/listQuery.h"
#include "lockedFiles/storageHelper.h"
#include "v1/dataModels/business_info.h"
#include "v1/dataModels/member_media.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/memberMedicalInfo/MemberMedicalInfoController.h"
#include "v1/modules/prescription/prescriptionRules.h"

#include <QDateTime>
#include <QTime>
#include <QTimer>

namespace v1 {

namespace {

// The constructor and replacePad both use this width, so changing the colour never changes the
// stroke thickness.
constexpr qreal penWidth = 3.0;

// An absent value reads as empty text. visitRow passes the result through orDash where a gap
// should be visible, while applyLastDose shows it as it is.
QString valueNameOf(const std::optional<CabinMedicine>& value)
{
    return value ? value->valueName : QString();
}

QString orDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Takes the number of a list, not of a bottom tab, and the two differ by one: "Before" is list 2
// but bottom tab 3. List 0 holds visits and has no media kind, so it falls to the default.
QString mediaKind(int tab)
{
    switch (tab) {
    case 1: return QStringLiteral("Writing");
    case 2: return QStringLiteral("Before");
    case 3: return QStringLiteral("After");
    default: return {};
    }
}

QList<FormModel::Option> optionsOf(const QList<DropdownItem>& items)
{
    QList<FormModel::Option> out;
    for (const DropdownItem& d : items)
        out.append({d.value, d.text});
    return out;
}

// The rule of "vialDays": numeric, and a multiple of the clinic's days.
FormModel::Validator vialDaysRule(int multiple)
{
    // The lambda keeps its own copy of the multiple, so a new value of m_medicineChargeDays has no
    // effect until buildForm makes the field again. Empty text and the word "null" pass. Other
    // text must be a number before the multiple is looked at: with a multiple of 7, "abc" gets the
    // number message and "10" goes on to medicineDaysError. With 1 or less any number passes.
    return [multiple](const QVariant& value) -> QString {
        const QString text = value.toString().trimmed();
        if (text.isEmpty() || text == QLatin1String("null"))
            return {};
        bool ok = false;
        text.toDouble(&ok);
        if (!ok)
            return QStringLiteral("This field requires a valid number.");
        return multiple >= 2 ? consultCore::medicineDaysError(text, multiple) : QString();
    };
}

FormModel::Validator numericRule()
{
    // Checks only that the text is a number: "12.5" passes, "12a" does not. Empty text passes too,
    // so a field with this rule alone is optional.
    return [](const QVariant& value) -> QString {
        const QString text = value.toString().trimmed();
        if (text.isEmpty() || text == QLatin1String("null"))
            return {};
        bool ok = false;
        text.toDouble(&ok);
        return ok ? QString() : QStringLiteral("This field requires a valid number.");
    };
}

// A drop-down that a button beside it empties.
QVariantMap clearButton()
{
    return {{QStringLiteral("actionIcon"), QStringLiteral("clear")}, {QStringLiteral("actionTip"), QStringLiteral("Clear")}};
}

} // namespace

PrescriptionBaseController::PrescriptionBaseController(QObject* parent)
    : TabbedListController(listQuery::Edition::V1, parent),
      m_writingPadController(new PadController(commonConstants::strokeColor(0), penWidth, this)),
      m_form(new FormModel(this))
{
    // The order of the addTab calls fixes the list numbers used throughout the class: 0 is visits,
    // 1 is writing pages, 2 is "Before" reports and 3 is "After" reports. tabBody, regroupDays,
    // visitRow and deleteMediaTask all depend on it.
    addTab({.title = QStringLiteral("History"),
        .query = listQuery::listTemplate(QStringLiteral("Appointment"), json::Json{{"appointDate", -1}}, 2000,
            QStringLiteral("Timeline Info")),
        .parser = listParserOf<Appointment>(appointmentFromJson)});
    // The three media lists start from the same template and are told apart only by the entryType
    // condition that tabBody adds. tabBody copies just the model, sort and message from a
    // template, so the page size it sends comes from mediaPageSize() and not from the limit given
    // here.
    for (int i = 0; i < 3; ++i)
        addTab({.title = QStringLiteral("Media"),
            .query = listQuery::listTemplate(QStringLiteral("MemberMedia"), json::Json{{"mediaDate", -1}}, 500,
                QStringLiteral("Media Info")),
            .parser = listParserOf<MemberMedia>(memberMediaFromJson)});
    // These two texts are mirrored into members because they must outlive their fields: the
    // history field exists only while its tab is open, yet saveBody sends the history from any
    // tab.
    connect(m_form, &FormModel::valueChanged, this, [this](const QString& name) {
        if (name == QLatin1String("complaints"))
            setComplaintsText(m_form->value(name).toString());
        else if (name == QLatin1String("history"))
            setHistoryText(m_form->value(name).toString());
    });
    // An invalid QVariant stands for "nothing selected", which is the same start value that
    // buildForm gives the drop-downs.
    connect(m_form, &FormModel::actionTriggered, this, [this](const QString& name, const QString& action) {
        if (action == QLatin1String("action"))
            m_form->setValue(name, QVariant());
    });
}

PrescriptionBaseController::~PrescriptionBaseController() = default;

// ---- members ---------------------------------------------------------------------

GlobalController* PrescriptionBaseController::gc() const
{
    // Looked up afresh on each call instead of being stored. The result is null when there is no
    // current host, so callers have to test it.
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

const BusinessInfo* PrescriptionBaseController::business() const
{
    // Null while there is no global controller or no business data, and each caller then picks its
    // own default: one charge day, no chronic series, sachit fields shown. Callers ask again at
    // each use and do not keep the pointer.
    const GlobalController* g = gc();
    return g && g->businessInfo() ? &*g->businessInfo() : nullptr;
}

QString PrescriptionBaseController::staffId() const
{
    const GlobalController* g = gc();
    return g && g->currentStaff() ? g->currentStaff()->id : QString();
}

bool PrescriptionBaseController::useChronicSeries() const
{
    const BusinessInfo* b = business();
    return b && b->useChronicSeries;
}

bool PrescriptionBaseController::showsSachit() const
{
    const BusinessInfo* b = business();
    // Hiding needs an explicit setting, so the sachit fields appear when the business data is
    // absent. buildForm, prefillFromVisit and saveBody must all use this same answer, because the
    // fields do not exist in the form when it is false.
    return !(b && b->hideSachit);
}

void PrescriptionBaseController::setIsPageLoading(bool value)
{
    if (value == m_isPageLoading)
        return;
    m_isPageLoading = value;
    emit isPageLoadingChanged();
}

void PrescriptionBaseController::setArguments(const QString& entryType, const QString& appointId,
    const QString& returnRoute, const QVariantMap& returnArguments)
{
    // These values have to be in place before the form is built and the lists are asked for: the
    // charge days go into the label and rule of "vialDays", the appointment id keeps the open
    // visit out of the history list, and the entry type feeds applyCharges. Setting them does not
    // rebuild the form.
    m_entryType = entryType;
    m_appointId = appointId;
    m_returnRoute = returnRoute;
    m_returnArguments = returnArguments;
    const BusinessInfo* b = business();
    m_medicineChargeDays = b ? int(b->medicineChargeDays) : 1;
    emit argumentsChanged();
}

void PrescriptionBaseController::setProfile(std::optional<MemberInfo> profile)
{
    // Only announces the new profile. The discount's start value and the case-appointment box
    // depend on the patient, so callers follow this with buildForm.
    m_profile = std::move(profile);
    emit useProfileDataChanged();
}

QVariantMap PrescriptionBaseController::useProfileDataVariant() const
{
    return m_profile ? rec::toVariantMap(*m_profile) : QVariantMap();
}

QString PrescriptionBaseController::displayTimelineImage() const
{
    if (!m_profile || m_profile->profileImage.isEmpty())
        return {};
    return commonUtils::prepareMediaPath(QStringLiteral("profilePicture"), m_profile->profileImage);
}

QString PrescriptionBaseController::ageText() const
{
    if (!m_profile || m_profile->memberDob.isNull())
        return {};
    // The birth moment is turned into local time before its date is taken, so that both dates
    // given to age::between are local calendar days.
    return age::text(age::between(m_profile->memberDob.toLocalQDateTime().date(), QDate::currentDate()));
}

void PrescriptionBaseController::setComplaintsText(const QString& text)
{
    // The setter never writes to the form. Data goes from the field to the member through
    // valueChanged, and code that wants to change a shown field has to set the field itself, as
    // applyComplaints does.
    if (text == m_complaintsText)
        return;
    m_complaintsText = text;
    emit complaintsTextChanged();
}

void PrescriptionBaseController::setHistoryText(const QString& text)
{
    if (text == m_historyText)
        return;
    m_historyText = text;
    emit historyTextChanged();
}

void PrescriptionBaseController::setSelectedIndex(int index)
{
    // The five bottom tabs are 0 to 4, in the order of the labels in onInit. Any other index is
    // ignored and the current tab stays.
    if (index == m_selectedIndex || index < 0 || index > 4)
        return;
    // Has to be worked out before m_selectedIndex is overwritten, since leaving the history tab
    // matters as much as entering it: 0 to 1 and 1 to 0 both rebuild the form, 2 to 3 does not.
    const bool historyShown = m_selectedIndex == 1 || index == 1;
    m_selectedIndex = index;
    // Comes after the assignment because buildForm reads m_selectedIndex, and before the signal so
    // that listeners find the form already matching the new tab.
    if (historyShown)
        buildForm(); // the "history" field comes and goes with its tab
    emit selectedIndexChanged();
}

void PrescriptionBaseController::setRubricInput(const QString& text)
{
    if (text == m_rubricInput)
        return;
    m_rubricInput = text;
    emit rubricInputChanged();
}

void PrescriptionBaseController::setRubrics(const QStringList& rubrics)
{
    m_rubricList = rubrics;
    emit rubricListChanged();
}

QVariantList PrescriptionBaseController::penColors() const
{
    QVariantList out;
    // A colour's position in this list is the index that choosePenColor expects.
    for (const QColor& c : commonConstants::strokeColors())
        out.append(c);
    return out;
}

void PrescriptionBaseController::setIsSavingSignature(bool value)
{
    if (value == m_isSavingSignature)
        return;
    m_isSavingSignature = value;
    emit isSavingSignatureChanged();
}

void PrescriptionBaseController::setWritingImageName(const QString& name)
{
    if (name == m_writingImageName)
        return;
    m_writingImageName = name;
    emit writingImageNameChanged();
}

void PrescriptionBaseController::setIsFileUploading(bool value)
{
    if (value == m_isFileUploading)
        return;
    m_isFileUploading = value;
    emit isFileUploadingChanged();
}

QString PrescriptionBaseController::formText(const QString& name) const
{
    const QVariant v = m_form->value(name);
    // Whatever prescriptionRules counts as empty comes back as empty text, so callers need a
    // single isEmpty() test.
    return prescriptionRules::isEmptyValue(v) ? QString() : v.toString();
}

QString PrescriptionBaseController::documentPath(const QString& fileName) const
{
    return commonUtils::prepareMediaPath(consultUploads::documentsFolder, fileName);
}

// ---- lifecycle -------------------------------------------------------------------

void PrescriptionBaseController::onInit()
{
    // The flag is shared through the global controller. If it were still set from earlier work,
    // saving, converting and changing the chronic level would all return at once on this screen.
    if (GlobalController* g = gc())
        g->setIsSaving(false);
    // The screen's form is the app-wide form while the screen is open.
    if (auto* state = SessionState::find())
        state->setFormKey(m_form->formKey());

    // Read once while the tabs are being made, so the choice between long and short labels is not
    // repeated when the window changes size.
    const bool desktop = AppResponsiveWidget::isDesktop();
    const QList<std::pair<const char*, const char*>> labels{
        {"Prescription", "Prescription"},
        {"History", "History"},
        {"Writing Pad", "Writing"},
        {"Before Reports", "Before"},
        {"After Reports", "After"},
    };
    const QStringList icons{QStringLiteral("medication"), QStringLiteral("history"), QStringLiteral("draw"),
        QStringLiteral("photo_library"), QStringLiteral("collections")};
    // Labels and icons are paired by position, so a new tab needs an entry in both lists at the
    // same place. The upper bound in setSelectedIndex has to grow with them.
    for (qsizetype i = 0; i < labels.size(); ++i)
        m_tabItems.append(QVariantMap{{QStringLiteral("label"), QString::fromLatin1(desktop ? labels[i].first : labels[i].second)},
            {QStringLiteral("icon"), icons.at(i)}});
    m_tabBottomController = new TabController(int(labels.size()), this);
}

void PrescriptionBaseController::onClose()
{
    if (m_tabBottomController)
        m_tabBottomController->deleteLater();
}

void PrescriptionBaseController::leaveForHome()
{
    sharedActions::leaveForHome(homeRoute, frameRoute);
}

void PrescriptionBaseController::goBack()
{
    sharedActions::returnOrHome(m_returnRoute, m_returnArguments, homeRoute, frameRoute);
}

void PrescriptionBaseController::replacePad(int colorIndex)
{
    // The new pad is installed and announced before the old one is scheduled for deletion, so
    // bindings move over while both objects still exist. The strokes of the old pad are not
    // carried across: a replaced pad starts empty.
    PadController* old = m_writingPadController;
    m_penColorIndex = colorIndex;
    m_writingPadController = new PadController(commonConstants::strokeColor(colorIndex), penWidth, this);
    emit writingPadControllerChanged();
    if (old)
        old->deleteLater();
}

// ---- the form ----------------------------------------------------------------------

void PrescriptionBaseController::buildForm()
{
    // Values already entered stay when the form is rebuilt.
    QVariantMap kept;
    // Has to be collected before clear(). Only fields present just before the rebuild are
    // remembered, so a field that was left out of one build starts from its initial value when it
    // returns.
    for (const QString& name : m_form->names())
        kept.insert(name, m_form->value(name));
    // A remembered value wins over the initial one. The discount therefore takes the patient's own
    // percentage only if the profile is known at the first build; after that, a changed profile
    // does not replace what the field holds. "complaints" and "history" do not use this helper, as
    // their members already hold the current text.
    auto keep = [&kept](const char* name, const QVariant& initial) {
        const QString key = QString::fromLatin1(name);
        return kept.contains(key) ? kept.value(key) : initial;
    };
    const GlobalController* g = gc();
    // The guard lives until the end of the function and so spans the clear and all the additions
    // that follow it.
    FormModel::Rebuild rebuild(m_form);
    m_form->clear();
    auto add = [this](FormModel::Field f) { m_form->add(std::move(f)); };

    add({.name = QStringLiteral("cabinMedicine"), .kind = QStringLiteral("cabinMedicine"),
        .label = QStringLiteral("Cabin Medicine"), .hint = QStringLiteral("Select Cabin Medicine"),
        .value = keep("cabinMedicine", QVariant()), .cell = QStringLiteral("ThreePart")});
    add({.name = QStringLiteral("cabinPotency"), .label = QStringLiteral("Cabin Potency"), .hint = QStringLiteral("-"),
        .value = keep("cabinPotency", QString()), .cell = QStringLiteral("ThreePart")});
    // Without a global controller the field is still added, with no options, so code that reads or
    // sets it by name keeps working.
    add({.name = QStringLiteral("cabinPosology"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Cabin Posology"), .value = keep("cabinPosology", QVariant()),
        .options = g ? optionsOf(g->cabinPosologyDropdown()) : QList<FormModel::Option>{},
        .cell = QStringLiteral("ThreePart"), .extra = clearButton()});
    // When the clinic hides sachit these three names are missing from the form, and therefore also
    // from the body that saveBody collects from it.
    if (showsSachit()) {
        add({.name = QStringLiteral("sachitMedicine"), .label = QStringLiteral("Sachit Medicine"),
            .hint = QStringLiteral("-"), .value = keep("sachitMedicine", QString()), .cell = QStringLiteral("ThreePart")});
        add({.name = QStringLiteral("noOfSachit"), .label = QStringLiteral("No Of Sachit"), .hint = QStringLiteral("-"),
            .value = keep("noOfSachit", QString()), .cell = QStringLiteral("ThreePart")});
        add({.name = QStringLiteral("sachitPosology"), .kind = QStringLiteral("dropdown"),
            .label = QStringLiteral("Sachit Posology"), .value = keep("sachitPosology", QVariant()),
            .options = g ? optionsOf(g->sachitPosologyDropdown()) : QList<FormModel::Option>{},
            .cell = QStringLiteral("ThreePart"), .extra = clearButton()});
    }
    // This field and "vialRepeat" are the two that carry the required rule; the others may be left
    // empty as far as the validators set here go.
    add({.name = QStringLiteral("vialMedicine"), .label = QStringLiteral("Vial Medicine"), .hint = QStringLiteral("-"),
        .value = keep("vialMedicine", QString()), .validators = {FormModel::required()},
        .cell = QStringLiteral("ThreePart"), .validateOnChange = true});
    add({.name = QStringLiteral("vialRepeat"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Vial Repetition"), .value = keep("vialRepeat", QVariant()),
        .options = g ? optionsOf(g->vialRepetitionDropdown()) : QList<FormModel::Option>{},
        .validators = {FormModel::required()}, .cell = QStringLiteral("ThreePart"), .validateOnChange = true});
    QString daysLabel = QStringLiteral("Vial No Of Days ");
    // Uses the same limit as vialDaysRule, so the label mentions a multiple exactly when one is
    // checked. With 7 it reads "Vial No Of Days (Multiples of 7)"; with 1 the addition is left
    // out.
    if (m_medicineChargeDays >= 2)
        daysLabel += QStringLiteral("(Multiples of ") + QString::number(m_medicineChargeDays) + u')';
    add({.name = QStringLiteral("vialDays"), .kind = QStringLiteral("digits"), .label = daysLabel,
        .hint = QStringLiteral("-"), .value = keep("vialDays", QString()),
        .validators = {vialDaysRule(m_medicineChargeDays)}, .cell = QStringLiteral("ThreePart"),
        .validateOnChange = true, .validateAlways = checksDaysAlways()});
    add({.name = QStringLiteral("appNote"), .label = QStringLiteral("Medicine Note"), .value = keep("appNote", QString()),
        .cell = QStringLiteral("OnePart")});
    add({.name = QStringLiteral("visitDetails"), .kind = QStringLiteral("multiline"),
        .label = QStringLiteral("Visit Details"), .value = keep("visitDetails", QString()),
        .cell = QStringLiteral("OnePart"), .extra = {{QStringLiteral("lines"), 4}}});
    add({.name = QStringLiteral("complaints"), .kind = QStringLiteral("multiline"),
        .label = QStringLiteral("Patient Complaints"), .value = m_complaintsText, .cell = QStringLiteral("OnePart"),
        .extra = {{QStringLiteral("lines"), 12}}});
    // The box is decided at build time, so each change of the patient type must be followed by
    // buildForm. convertToChronicTask and toggleChronicTask both do that.
    if (m_profile && m_profile->patientType == QLatin1String("ACUTE"))
        add({.name = QStringLiteral("giveCaseApp"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Give Case Appointment"), .value = keep("giveCaseApp", false),
            .cell = QStringLiteral("OnePart")});
    if (m_selectedIndex == 1)
        add({.name = QStringLiteral("history"), .kind = QStringLiteral("multiline"),
            .label = QStringLiteral("Medical History"), .value = m_historyText, .cell = QStringLiteral("OnePart"),
            .extra = {{QStringLiteral("lines"), 12}}});
    // The patient's column.
    add({.name = QStringLiteral("priceValue"), .label = m_chargeTitle, .hint = QStringLiteral("-"),
        .value = keep("priceValue", QStringLiteral("0")), .validators = {numericRule()},
        .cell = QStringLiteral("OnePart"), .validateOnChange = true, .extra = {{QStringLiteral("decimal"), true}}});
    add({.name = QStringLiteral("dayPrice"), .label = QStringLiteral("Medicine Charges"), .hint = QStringLiteral("-"),
        .value = keep("dayPrice", QStringLiteral("0")), .validators = {numericRule()},
        .cell = QStringLiteral("OnePart"), .validateOnChange = true, .extra = {{QStringLiteral("decimal"), true}}});
    // Starts from the patient's own discount, which is why loadPatient sets the profile before the
    // form is built.
    add({.name = QStringLiteral("discount"), .label = QStringLiteral("Medicine Discount Percent (%)"),
        .hint = QStringLiteral("-"),
        .value = keep("discount", m_profile ? decimalText(m_profile->discount) : QStringLiteral("0")),
        .validators = {numericRule()}, .cell = QStringLiteral("OnePart"), .validateOnChange = true,
        .extra = {{QStringLiteral("decimal"), true}}});
}

// ---- opening steps -------------------------------------------------------------------

QCoro::Task<> PrescriptionBaseController::loadPatient(QString patientId, std::function<void()> beforeForm)
{
    // The controller can be destroyed while the request is running, so members may be touched
    // after the co_await only once this pointer has been tested. The id is taken by value because
    // a reference could outlive its string in the suspended coroutine. There is no catch here: a
    // failed request or an answer without "data" reaches whoever awaits this task.
    QPointer<PrescriptionBaseController> self(this);
    json::Json body{{"useModel", "MemberInfo"}, {"useWhere", json::Json{{"_id", patientId.toStdString()}}},
        {"useMessage", "Patient Info"}};
    json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("common/getOne"), QStringLiteral("POST"),
        std::move(body), true);
    if (!self)
        co_return;
    setProfile(singlePatientFromMap(answer.at("data")));
    // Runs with the new profile set and the form not yet rebuilt, which lets the caller prepare
    // values that buildForm reads.
    if (beforeForm)
        beforeForm();
    buildForm();
}

void PrescriptionBaseController::applyComplaints(const json::Json& data)
{
    // Only the first entry of the array counts. With an empty array or another shape, the
    // complaints are treated as empty text while the history falls back to the text already held.
    const json::Json* first = data.is_array() && !data.empty() ? &data.at(0) : nullptr;
    // A missing or null entry gives empty text. Anything that is not a string is shown as its JSON
    // text, so the number 5 becomes "5".
    auto textOf = [](const json::Json* v) {
        if (!v || v->is_null())
            return QString();
        return v->is_string() ? json::toQString(v->get<std::string>()) : json::toQString(v->dump());
    };
    // The answer comes after the form is shown: what the doctor has already
    // typed stays (the texts follow the form's fields while they are shown).
    const bool known = first && first->is_object();
    const QString complaints = known ? textOf(json::member(*first, "complaints")) : QString();
    // While the field is shown, fill() decides: if it refuses, the typed text stays and the member
    // must stay with it. When the field is not in the form there is nothing to protect, so the
    // member is set directly.
    if (!m_form->has(QStringLiteral("complaints")) || m_form->fill(QStringLiteral("complaints"), complaints))
        setComplaintsText(complaints);
    const QString history = known ? textOf(json::member(*first, "history")) : m_historyText;
    // The usual case here is that the field is absent, because it exists only on the history tab.
    // The text then waits in the member until buildForm creates the field.
    if (!m_form->has(QStringLiteral("history")) || m_form->fill(QStringLiteral("history"), history))
        setHistoryText(history);
}

void PrescriptionBaseController::applyCharges(bool hasPreviousVisit, qint64 daysSinceCourseEnd)
{
    const BusinessInfo* b = business();
    // Without a patient or business data nothing is changed, so this has an effect only after
    // loadPatient has set the profile.
    if (!m_profile || !b)
        return;
    prescriptionRules::ChargeInputs in;
    in.patientType = m_profile->patientType;
    in.hasPreviousVisit = hasPreviousVisit;
    in.entryType = m_entryType;
    in.daysSinceCourseEnd = daysSinceCourseEnd;
    in.ownPriceHead = m_profile->priceHead;
    in.ownPriceValue = m_profile->priceValue;
    const prescriptionRules::Charges c = prescriptionRules::chargeRule(in, *b);
    // The price head has no field of its own; saveBody takes it from this member.
    m_priceHead = c.priceHead;
    m_chargeTitle = c.chargeTitle;
    // The title is kept in m_chargeTitle as well, because buildForm labels the field from that
    // member. setLabel changes the form that is open now, without a rebuild.
    m_form->setLabel(QStringLiteral("priceValue"), c.chargeTitle);
    m_form->setValue(QStringLiteral("priceValue"), decimalText(c.priceValue));
    m_form->setValue(QStringLiteral("dayPrice"),
        decimalText(consultCore::dayRate(m_profile->dayPrice, c.dailyRate)));
    emit chargesChanged();
}

void PrescriptionBaseController::applyLastDose(const json::Json* visit)
{
    // With no earlier visit the card keeps its present content and no signal is sent.
    if (!visit || visit->is_null())
        return;
    const Appointment a = Appointment::fromJson(*visit);
    m_lastDoseCard = {
        {QStringLiteral("date"), a.appointDate.isNull() ? QString()
                : DateTimeHandler::formatDateForUser(QString::fromStdString(a.appointDate.toCalendarDateString()))},
        {QStringLiteral("medicine"), valueNameOf(a.cabinMedicine)},
        {QStringLiteral("potency"), a.cabinPotency},
        {QStringLiteral("posology"), valueNameOf(a.cabinPosology)},
        {QStringLiteral("appNote"), a.appNote},
    };
    emit lastDoseCardChanged();
}

QCoro::Task<> PrescriptionBaseController::loadMediaLists()
{
    // The writing pages and both reports lists are asked for together.
    startFetch(1);
    // A QCoro task starts running when it is called, so both requests are under way before the
    // first co_await. Awaiting each call directly would make the second request wait for the first
    // answer.
    QCoro::Task<> before = fetchDataTab(2);
    QCoro::Task<> after = fetchDataTab(3);
    co_await before;
    co_await after;
}

// ---- lists -------------------------------------------------------------------------

json::Json PrescriptionBaseController::tabBody(int tab) const
{
    // Without a profile the conditions carry an empty patient id, so the lists should be asked for
    // only after the patient is loaded.
    const QString patient = m_profile ? m_profile->id : QString();
    const json::Json& tmpl = fetchTab(tab);
    json::Json body = json::Json::object();
    for (const char* key : {"useModel", "useSort", "useMessage"})
        if (const json::Json* v = json::member(tmpl, key))
            body[key] = *v;
    json::Json conditions = json::Json::array();
    if (tab == 0) {
        conditions.push_back(json::Json{{"patient", patient.toStdString()}});
        // Leaves the visit being worked on out of its own history. With no appointment id there is
        // nothing to exclude and the condition is dropped.
        if (!m_appointId.isEmpty())
            conditions.push_back(json::Json{{"_id", json::Json{{"$ne", m_appointId.toStdString()}}}});
        conditions.push_back(json::Json{{"status", 1}});
        conditions.push_back(json::Json{{"appStatus", "CHECKOUT"}});
    } else {
        conditions.push_back(json::Json{{"memberId", patient.toStdString()}});
        conditions.push_back(json::Json{{"entryType", mediaKind(tab).toStdString()}});
        // deleteMediaTask does not remove a record but sets its status to 0, so this condition is
        // what makes deleted media disappear from the list.
        conditions.push_back(json::Json{{"status", 1}});
    }
    body["useWhere"] = json::Json{{"$and", std::move(conditions)}};
    body["useLimit"] = tab == 0 ? qint64(2000) : mediaPageSize();
    body["usePage"] = usePage(tab);
    return body;
}

QCoro::Task<> PrescriptionBaseController::fetchTabData(int tab)
{
    if (!moreData(tab))
        co_return;
    QPointer<PrescriptionBaseController> self(this);
    // Built before the first suspension, so the page number and patient are those of the moment
    // the fetch began.
    json::Json body = tabBody(tab);
    co_await commonUtils::fetchBodyData(QPointer<TabbedListController>(this), tab, std::move(body),
        QStringLiteral("common/getAll"));
    // Only the two report lists are shown by day. Writing pages are read row by row through
    // writingRow.
    if (self && (tab == 2 || tab == 3))
        self->regroupDays(tab);
}

void PrescriptionBaseController::regroupDays(int tab)
{
    const RecordListModel* model = tabData(tab);
    QVariantList out;
    if (model && model->count() > 0) {
        // Grouping starts again from all loaded records instead of adding just the latest ones, so
        // a day whose pictures came in two pages still forms one group.
        for (const MediaCombo& g : MemberMedicalInfoController::groupByDay(model->records<MemberMedia>())) {
            QVariantList items;
            for (const MemberMedia& m : g.mediaItems)
                items.append(QVariantMap{{QStringLiteral("id"), m.id}, {QStringLiteral("profileImage"), m.profileImage},
                    {QStringLiteral("remarks"), m.remarks}});
            out.append(QVariantMap{{QStringLiteral("day"),
                                       g.mediaDate.isNull() ? QString() : DateTimeHandler::formatDateForDisplay(g.mediaDate)},
                {QStringLiteral("items"), items}});
        }
    }
    // Lists 2 and 3 map to slots 0 and 1, so no other list number may be passed in. An empty model
    // stores an empty list, which clears the groups after the last picture is deleted.
    m_dayGroups[tab - 2] = out;
    emit dayGroupsChanged();
}

QVariantMap PrescriptionBaseController::visitRow(int row) const
{
    const RecordListModel* model = tabData(0);
    if (!model || row < 0 || row >= model->count())
        return {};
    const auto& visits = model->records<Appointment>();
    if (row >= visits.size())
        return {};
    const Appointment& v = visits.at(row);
    const QString day = QString::fromStdString(v.appointDate.toCalendarDateString());
    QVariantList chips;
    auto chip = [&chips](const char* kind, const QString& name, const QString& second, const QString& third) {
        chips.append(QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("name"), name},
            {QStringLiteral("second"), second}, {QStringLiteral("third"), third}});
    };
    // The cabin and sachit chips appear only when the visit has that medicine, while the vial chip
    // is always added. A visit with neither of the first two therefore gives one chip.
    if (v.cabinMedicine)
        chip("cabin", v.cabinMedicine->valueName, v.cabinPotency, orDash(valueNameOf(v.cabinPosology)));
    if (!v.sachitMedicine.isEmpty())
        chip("sachit", v.sachitMedicine, v.noOfSachit, orDash(valueNameOf(v.sachitPosology)));
    chip("vial", v.vialMedicine, orDash(valueNameOf(v.vialRepeat)), QString::number(v.vialDays));
    QStringList rubrics;
    // Empty slots are skipped and the rest close up: a visit with only the first and third rubric
    // filled gives a list of two.
    for (const QString* r : {&v.rubrics1, &v.rubrics2, &v.rubrics3, &v.rubrics4, &v.rubrics5, &v.rubrics6})
        if (!r->isEmpty())
            rubrics.append(*r);
    // The general word stays when there is no global controller, no attending staff on the visit,
    // or no name found for that id.
    QString doctor = QStringLiteral("Doctor");
    if (const GlobalController* g = gc(); g && v.attendCabin)
        if (const QString name = g->staffNameOf(*v.attendCabin); !name.isEmpty())
            doctor = name;
    const bool dated = !v.appointDate.isNull();
    // A visit without a date gets empty day, month and year texts and 0 for "daysAgo", so the
    // missing date is recognised by the empty texts and not by the number.
    return {{QStringLiteral("entryType"), v.entryType},
        {QStringLiteral("day"), dated ? DateTimeHandler::extractDay(day) : QString()},
        {QStringLiteral("month"), dated ? DateTimeHandler::extractMonth(day) : QString()},
        {QStringLiteral("year"), dated ? DateTimeHandler::extractYear(day) : QString()},
        {QStringLiteral("daysAgo"), dated ? DateTimeHandler::calculateDaysBetween(v.appointDate, QDateTime::currentDateTime()) : 0},
        {QStringLiteral("visitDetails"), v.visitDetails}, {QStringLiteral("chips"), chips},
        {QStringLiteral("appNote"), v.appNote}, {QStringLiteral("rubrics"), rubrics}, {QStringLiteral("doctor"), doctor}};
}

QVariantMap PrescriptionBaseController::writingRow(int row) const
{
    const RecordListModel* model = tabData(1);
    if (!model || row < 0 || row >= model->count())
        return {};
    const MemberMedia& m = model->records<MemberMedia>().at(row);
    return {{QStringLiteral("id"), m.id}, {QStringLiteral("profileImage"), m.profileImage},
        {QStringLiteral("day"), m.mediaDate.isNull() ? QString()
                : DateTimeHandler::formatDateForUser(QString::fromStdString(m.mediaDate.toCalendarDateString()))}};
}

void PrescriptionBaseController::prefillFromHistory(int row)
{
    const RecordListModel* model = tabData(0);
    if (!model || row < 0 || row >= model->count())
        return;
    prefillFromVisit(model->records<Appointment>().at(row));
}

void PrescriptionBaseController::prefillFromVisit(const Appointment& v)
{
    // Optional parts that the visit lacks leave the form as it is. If the visit has no cabin
    // medicine, one already chosen stays, whereas the vial medicine and days are always
    // overwritten.
    if (v.cabinMedicine) {
        const CabinMedicine& m = *v.cabinMedicine;
        // This field holds a whole item where the other drop-downs hold just an id. Its second
        // part joins the lower-cased name and abbreviation without a space: "Arnica" and "ARN"
        // give "arnicaarn".
        SearchableDropDown item{m.id, m.valueName.toLower() + m.cabinDataAbbreviation.toLower(), m.valueName,
            m.cabinDataAbbreviation};
        m_form->setValue(QStringLiteral("cabinMedicine"), QVariant::fromValue(item));
        m_form->setValue(QStringLiteral("cabinPotency"), v.cabinPotency);
        if (v.cabinPosology)
            m_form->setValue(QStringLiteral("cabinPosology"), v.cabinPosology->id);
    }
    // The fields are absent from the form when sachit is hidden, so an old visit's sachit values
    // are then not copied.
    if (showsSachit() && !v.sachitMedicine.isEmpty()) {
        m_form->setValue(QStringLiteral("sachitMedicine"), v.sachitMedicine);
        m_form->setValue(QStringLiteral("noOfSachit"), v.noOfSachit);
        if (v.sachitPosology)
            m_form->setValue(QStringLiteral("sachitPosology"), v.sachitPosology->id);
    }
    m_form->setValue(QStringLiteral("vialMedicine"), v.vialMedicine);
    if (v.vialRepeat)
        m_form->setValue(QStringLiteral("vialRepeat"), v.vialRepeat->id);
    m_form->setValue(QStringLiteral("vialDays"), QString::number(v.vialDays));
    if (!v.appNote.isEmpty())
        m_form->setValue(QStringLiteral("appNote"), v.appNote);
    commonWidgets::myMaterialBanner(json::Json{{"message", "Selected prescription has been prefilled"}});
}

// ---- rubrics -------------------------------------------------------------------------

void PrescriptionBaseController::rubricTyped(const QString& text)
{
    setRubricInput(text);
    // Counted up even for short text. If "abc" is being searched and the user deletes back to
    // "ab", the late answer carries an old ticket and cannot bring the suggestions back.
    const quint64 ticket = ++m_rubricTicket;
    if (text.size() < 3) {
        m_rubricSuggestions.clear();
        emit rubricSuggestionsChanged();
        return;
    }
    QPointer<PrescriptionBaseController> self(this);
    // The lambda has no captures on purpose: it is a temporary that is gone after the call, while
    // the coroutine may still be suspended. Parameters are copied into the coroutine's own frame
    // and stay valid there.
    auto task = [](QPointer<PrescriptionBaseController> self, QString text, quint64 ticket) -> QCoro::Task<> {
        QStringList found = co_await self->searchRubrics(text);
        // An answer overtaken by newer typing is dropped.
        if (self && ticket == self->m_rubricTicket) {
            self->m_rubricSuggestions = found;
            emit self->rubricSuggestionsChanged();
        }
    }(self, text, ticket);
    (void)task;
}

QCoro::Task<QStringList> PrescriptionBaseController::searchRubrics(QString text)
{
    // Repeats the limit of three characters, so calling this directly with a short text costs no
    // request.
    if (text.size() < 3)
        co_return QStringList();
    try {
        json::Json body{{"searchData", text.toLower().toStdString()}, {"useMessage", "Rubrics Data"}};
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("custom/searchRubrics"),
            QStringLiteral("POST"), std::move(body), true);
        QStringList out;
        // An answer without an array in "data" gives no suggestions. A failed request also ends as
        // an empty list, so a caller does not need a catch of its own.
        if (const json::Json* data = json::member(answer, "data"); data && data->is_array())
            for (const json::Json& entry : *data)
                out.append(entry.is_string() ? json::toQString(entry.get<std::string>()) : json::toQString(entry.dump()));
        co_return out;
    } catch (...) {
        co_return QStringList(); // shown by the REST client
    }
}

void PrescriptionBaseController::addRubric()
{
    // Six matches the number of rubric slots that visitRow reads from a visit. At the limit the
    // typed text stays in the input. Duplicates are not filtered out.
    if (m_rubricList.size() >= 6)
        return;
    // Whether an empty line may be added differs between screens, which answer through
    // addsEmptyRubric().
    if (m_rubricInput.isEmpty() && !addsEmptyRubric())
        return;
    m_rubricList.append(m_rubricInput);
    emit rubricListChanged();
    // Cleared only after the text has been appended, since the list takes it from this same
    // member.
    setRubricInput(QString());
    m_rubricSuggestions.clear();
    emit rubricSuggestionsChanged();
}

void PrescriptionBaseController::removeRubric(int index)
{
    if (index < 0 || index >= m_rubricList.size())
        return;
    // Later rubrics move up by one, so an index noted before the removal no longer points to the
    // same entry.
    m_rubricList.removeAt(index);
    emit rubricListChanged();
}

// ---- bottom tabs, pad, media -----------------------------------------------------------

void PrescriptionBaseController::selectBottomTab(int index)
{
    // For the history tab this rebuilds the form at once, so the field that the delayed step below
    // writes to already exists.
    setSelectedIndex(index);
    if (m_tabBottomController)
        m_tabBottomController->animateTo(index);
    // Only History (1) and Writing Pad (2) need a follow-up; the other tabs are finished here.
    if (index != 1 && index != 2)
        return;
    QPointer<PrescriptionBaseController> self(this);
    // The follow-up waits for the tab change and then checks that the tab is still the chosen one:
    // going to History and on to Before Reports within the delay does nothing. With this object as
    // its context, the timer does not fire after the controller is destroyed.
    QTimer::singleShot(tabFollowUpDelay(), this, [self, index]() {
        if (!self || self->m_selectedIndex != index)
            return;
        if (index == 1)
            self->m_form->setValue(QStringLiteral("history"), self->m_historyText);
        else
            emit self->showWritingPadRequested();
    });
}

void PrescriptionBaseController::choosePenColor(int index)
{
    // Checked before the write, so an index outside the colour list is neither stored nor used for
    // a new pad.
    if (index < 0 || index >= commonConstants::strokeColors().size())
        return;
    StorageHelper::write(QStringLiteral("strokeColor"), index);
    replacePad(index);
}

void PrescriptionBaseController::saveWritingPad(int width, int height)
{
    // A second press during a running save is ignored, and so is a pad without strokes, so no
    // blank picture is uploaded.
    if (m_isSavingSignature || !m_writingPadController || m_writingPadController->isEmpty())
        return;
    const QByteArray png = m_writingPadController->toPng(QSize(width, height));
    if (png.isEmpty())
        return;
    // Dropping the task does not cancel it: a QCoro coroutine starts at the call and goes on by
    // itself. The same holds for the other methods here that discard their task; they return at
    // the first suspension, before the work is done.
    auto task = consultUploads::uploadWriting(QPointer<QObject>(this), png);
    (void)task;
}

void PrescriptionBaseController::saveWritingData()
{
    auto task = saveWritingDataTask();
    (void)task;
}

QCoro::Task<> PrescriptionBaseController::saveWritingDataTask()
{
    QPointer<PrescriptionBaseController> self(this);
    // The record needs the name of a picture that has already been uploaded. Without one, only the
    // error banner is shown and no request is made.
    if (m_writingImageName.isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Media File is Required"}}, QStringLiteral("error"));
    } else {
        try {
            json::Json data{{"profileImage", m_writingImageName.toStdString()},
                {"memberId", (m_profile ? m_profile->id : QString()).toStdString()}, {"entryType", "Writing"},
                {"mediaDate", DateTimeHandler::todayDate().toStdString()}};
            json::Json body{{"useModel", "MemberMedia"}, {"useWhere", json::Json::object()}, {"useData", std::move(data)}};
            co_await BasicApiProvider::jsonApi(QStringLiteral("common/insertOne"), QStringLiteral("POST"),
                std::move(body), true);
            if (self) {
                // The pad and the name are cleared only after the insert succeeded; if it fails,
                // both remain for another attempt. List 1 is then loaded again from its start so
                // that the new page shows up.
                m_writingPadController->clear();
                setWritingImageName(QString());
                commonUtils::resetThenFetchNewData(this, 1);
            }
        } catch (...) {
            // Shown by the REST client; the pad keeps the drawing.
        }
    }
    // Reached after success, after a failure and when the name was missing. If the flag stayed
    // set, saveWritingPad would refuse every later drawing.
    if (self)
        self->setIsSavingSignature(false);
}

void PrescriptionBaseController::saveMediaData(const QString& fileName)
{
    auto task = saveMediaDataTask(fileName);
    (void)task;
}

QCoro::Task<> PrescriptionBaseController::saveMediaDataTask(QString fileName)
{
    // Uses bottom tab numbers, where 3 is "Before Reports". The kind is fixed before the request,
    // so changing the tab while it runs does not alter what is stored.
    const QString kind = m_selectedIndex == 3 ? QStringLiteral("Before") : QStringLiteral("After");
    try {
        json::Json data{{"profileImage", fileName.toStdString()},
            {"memberId", (m_profile ? m_profile->id : QString()).toStdString()}, {"entryType", kind.toStdString()},
            {"mediaDate", DateTimeHandler::todayDate().toStdString()}};
        json::Json body{{"useModel", "MemberMedia"}, {"useWhere", json::Json::object()}, {"useData", std::move(data)}};
        co_await BasicApiProvider::jsonApi(QStringLiteral("common/insertOne"), QStringLiteral("POST"),
            std::move(body), true);
    } catch (...) {
        // Shown by the REST client.
    }
}

void PrescriptionBaseController::uploadReports()
{
    auto task = consultUploads::uploadMultipleImage(QPointer<TabbedListController>(this));
    (void)task;
}

void PrescriptionBaseController::deleteMedia(int tab, const QString& mediaId)
{
    auto task = deleteMediaTask(tab, mediaId);
    (void)task;
}

QCoro::Task<> PrescriptionBaseController::deleteMediaTask(int tab, QString mediaId)
{
    // Accepts the media lists 1 to 3; list 0 holds visits, which cannot be deleted this way.
    if (tab < 1 || tab > 3 || mediaId.isEmpty())
        co_return;
    QPointer<PrescriptionBaseController> self(this);
    const bool confirmed = co_await commonWidgets::confirmDialog(QStringLiteral("You won't be able to revert this!"),
        QStringLiteral("Delete"), true);
    // The dialog can stay open for any length of time, so the controller is tested again before
    // the request is made.
    if (!confirmed || !self)
        co_return;
    try {
        // This is an update, not a removal: status goes to 0, and tabBody asks only for records
        // with status 1.
        json::Json body{{"useModel", "MemberMedia"}, {"useWhere", json::Json::object()}, {"useMessage", "Media Entry"},
            {"useData", json::Json{{"status", 0}}}, {"useUpdateWhere", mediaId.toStdString()}, {"skipMiddleWare", true},
            {"isDelete", true}};
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("common/updateOne"),
            QStringLiteral("PUT"), std::move(body), true);
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; the list is reloaded all the same.
    }
    if (self)
        commonUtils::resetThenFetchNewData(self, tab);
}

// ---- patient type --------------------------------------------------------------------

QString PrescriptionBaseController::avatarAction() const
{
    // Decides what a tap on the avatar does. Without a patient or without the clinic's chronic
    // series there is no action; "ACUTE" offers the conversion, "NRI" offers nothing, and all
    // other types open the choice of level.
    if (!m_profile || !useChronicSeries())
        return {};
    if (m_profile->patientType == QLatin1String("ACUTE"))
        return QStringLiteral("convert");
    if (m_profile->patientType == QLatin1String("NRI"))
        return {};
    return QStringLiteral("level");
}

void PrescriptionBaseController::avatarTapped()
{
    auto task = avatarTappedTask();
    (void)task;
}

QCoro::Task<> PrescriptionBaseController::avatarTappedTask()
{
    const QString action = avatarAction();
    if (action == QLatin1String("level")) {
        // This only asks the screen to show the choice. The request for the chosen level is made
        // by toggleChronic.
        emit chronicLevelRequested();
        co_return;
    }
    if (action != QLatin1String("convert"))
        co_return;
    QPointer<PrescriptionBaseController> self(this);
    // m_profile is set at this point, because avatarAction returns "convert" only when there is a
    // patient.
    const bool yes = co_await commonWidgets::confirmDialog(
        QStringLiteral("Convert ") + m_profile->memberName + QStringLiteral(" to BASIC CHRONIC"), QStringLiteral("Yes"));
    if (yes && self)
        co_await self->convertToChronicTask();
}

void PrescriptionBaseController::convertToChronic()
{
    auto task = convertToChronicTask();
    (void)task;
}

QCoro::Task<> PrescriptionBaseController::convertToChronicTask()
{
    GlobalController* g = gc();
    // The shared flag keeps this from overlapping with a prescription save or a level change,
    // which test it as well.
    if (!m_profile || (g && g->isSaving()))
        co_return;
    QPointer<PrescriptionBaseController> self(this);
    // The global controller is tracked separately from this screen, since either of them can be
    // gone when the answer arrives.
    QPointer<GlobalController> global(g);
    if (g)
        g->setIsSaving(true);
    try {
        json::Json body{{"memberId", m_profile->id.toStdString()}, {"skipMiddleWare", true}};
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("custom/convertToChronic"),
            QStringLiteral("POST"), std::move(body), true);
        commonWidgets::myMaterialBanner(answer);
        if (self) {
            // The answer carries the whole patient, so the profile is replaced before the form is
            // rebuilt from it. The app data is then loaded again without being awaited, so the
            // saving flag does not wait for it.
            self->setProfile(singlePatientFromMap(answer.at("data")));
            self->buildForm(); // the case-appointment box follows the type
            auto again = self->fetchAppData();
            (void)again;
        }
    } catch (...) {
        // Shown by the REST client.
    }
    // Released through the global controller and not under the test of self: if the screen closed
    // during the request, a flag left set would block saving elsewhere.
    if (global)
        global->setIsSaving(false);
}

void PrescriptionBaseController::toggleChronic(const QString& type)
{
    auto task = toggleChronicTask(type);
    (void)task;
}

QCoro::Task<> PrescriptionBaseController::toggleChronicTask(QString type)
{
    GlobalController* g = gc();
    if (!m_profile || (g && g->isSaving()))
        co_return;
    QPointer<PrescriptionBaseController> self(this);
    QPointer<GlobalController> global(g);
    if (g)
        g->setIsSaving(true);
    try {
        json::Json body{{"useModel", "MemberInfo"}, {"useWhere", json::Json::object()}, {"useMessage", "Patient Info"},
            {"useData", json::Json{{"patientType", type.toStdString()}}},
            {"useUpdateWhere", m_profile->id.toStdString()}, {"skipMiddleWare", true}};
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("common/updateOne"),
            QStringLiteral("PUT"), std::move(body), true);
        if (self) {
            // Sent only after success, so a failed request leaves the dialog open for another try.
            emit self->chronicLevelDone();
            commonWidgets::myMaterialBanner(answer);
            // Tested again because the profile may have changed during the request. Unlike the
            // conversion, the new type is taken from the argument and not from the answer.
            if (self->m_profile) {
                self->m_profile->patientType = type;
                // The type was changed in place without setProfile, so the signal has to be sent
                // by hand.
                emit self->useProfileDataChanged();
                self->buildForm();
            }
        }
    } catch (...) {
        // Shown by the REST client; the dialog stays.
    }
    if (global)
        global->setIsSaving(false);
}

// ---- saving ----------------------------------------------------------------------------

json::Json PrescriptionBaseController::saveBody(QString* refusal) const
{
    json::Json body = json::Json::object();
    // Each field goes into the body under its own name, so renaming a field in buildForm also
    // renames the key that is sent.
    for (const QString& name : m_form->names())
        body[name.toStdString()] = prescriptionRules::bodyValue(m_form->savedValue(name));
    const QString stop = prescriptionRules::checkMedicines(body, !showsSachit(), keepsEmptySachit());
    if (refusal)
        *refusal = stop;
    // A refused body is returned as null JSON, so callers have to look at the refusal text before
    // using the result. The text is empty when the body is complete.
    if (!stop.isEmpty())
        return {};
    prescriptionRules::putRubrics(body, m_rubricList);
    // Written after the loop over the fields, so the members replace any value of the same name,
    // and the history is sent even when its field is not in the form.
    body["complaints"] = m_complaintsText.toStdString();
    body["history"] = m_historyText.toStdString();
    body["priceHead"] = m_priceHead.toStdString();
    body["patient"] = (m_profile ? m_profile->id : QString()).toStdString();
    body["nowEntryType"] = m_entryType.toStdString();
    body["appointId"] = m_appointId.toStdString();
    // Comes last, when the common keys are already in the body.
    addSaveKeys(body);
    return body;
}

void PrescriptionBaseController::saveFormData()
{
    auto task = saveFormDataTask();
    (void)task;
}

QCoro::Task<> PrescriptionBaseController::saveFormDataTask()
{
    GlobalController* g = gc();
    // One save at a time, however often the button is pressed.
    if (m_saving || (g && g->isSaving()) || !m_profile)
        co_return;
    // Validation comes before the flags are set, so an invalid form can return here with nothing
    // to release.
    if (!commonUtils::validateForm(m_form->formKey(), true))
        co_return;
    QPointer<PrescriptionBaseController> self(this);
    QPointer<GlobalController> global(g);
    m_saving = true;
    if (g)
        g->setIsSaving(true);
    QString refusal = missingSaveTarget();
    // The body is built only if the save target is present; otherwise that message is shown and
    // the medicines are not checked. Both kinds of refusal end in the same error banner, without a
    // request.
    json::Json body = refusal.isEmpty() ? saveBody(&refusal) : json::Json();
    if (!refusal.isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", refusal.toStdString()}}, QStringLiteral("error"));
    } else {
        try {
            json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("custom/savePrescription"),
                QStringLiteral("POST"), std::move(body), true);
            if (self) {
                // The screen is left only after the server accepted the prescription, so a failed
                // save keeps the user on the filled form.
                self->goBack();
                commonWidgets::myMaterialBanner(answer);
            }
        } catch (...) {
            // Shown by the REST client; the form keeps its values.
        }
    }
    // Refusal, success and failure all come through here, so the button works again after each.
    // Leaving the screen may have destroyed the controller, hence the separate tests for the two
    // flags.
    if (self)
        self->m_saving = false;
    if (global)
        global->setIsSaving(false);
}

} // namespace v1
