/*
 * Carries a consultation from its route arguments to a saved prescription and back to the screen
 * it came from. takeArguments sets the patient, the visit and the return route, the field builders
 * fill the form, and goBack uses the return route again. A save starts with beginSave, which
 * raises the busy flags; takeEntries then collects the form and sendSave posts it. Both
 * takeEntries, when it refuses, and sendSave, when it ends, lower the flags through endSave. The
 * busy state is held in m_saving and, when there is one, in the app-wide state, so the two have to
 * change together.
 */
#include "modules/cabinPrescription/ConsultationBaseController.h"

#include "dynamicFiles/globalStateController.h"
#include "json/Record.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/sharedActions.h"
#include "modules/cabinPrescription/cabinPrescriptionSupport.h"

// The slot list and the form get this controller as parent, so Qt deletes them with it and no code
// here frees them.
ConsultationBaseController::ConsultationBaseController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent),
      m_medicineSlots(new MedicineSlotList(this)),
      m_prescriptionForm(new FormModel(this))
{
}

ConsultationBaseController::~ConsultationBaseController() = default;

void ConsultationBaseController::setIsLoading(bool value)
{
    // An equal value stops here without a signal, as in the setters below; a two-way QML binding
    // would otherwise keep answering its own change.
    if (value == m_isLoading)
        return;
    m_isLoading = value;
    emit isLoadingChanged();
}

QVariantMap ConsultationBaseController::useProfileDataVariant() const
{
    // QML gets an empty map while no patient is loaded, so a lookup in it yields undefined instead
    // of failing on a null object.
    return m_profile ? rec::toVariantMap(*m_profile) : QVariantMap();
}

QStringList ConsultationBaseController::patientTagNames() const
{
    return m_profile ? cabinPrescription::tagNames(*m_profile) : QStringList();
}

QVariantMap ConsultationBaseController::currentAppointmentInfoVariant() const
{
    return m_currentAppointment ? rec::toVariantMap(*m_currentAppointment) : QVariantMap();
}

void ConsultationBaseController::setRubricsHelpText(const QString& text)
{
    if (text == m_rubricsHelpText)
        return;
    m_rubricsHelpText = text;
    emit rubricsHelpTextChanged();
}

void ConsultationBaseController::setSelectedMedicineType(const QString& id)
{
    if (id == m_selectedMedicineType)
        return;
    m_selectedMedicineType = id;
    emit selectedMedicineTypeChanged();
}

void ConsultationBaseController::setPrescriptionMode(const QString& mode)
{
    if (mode == m_prescriptionMode)
        return;
    m_prescriptionMode = mode;
    emit prescriptionModeChanged();
}

QString ConsultationBaseController::formText(const QString& name) const
{
    // A saved form is read from its saved values, otherwise from the live ones. A missing or null
    // value becomes an empty string, so callers need no null check of their own.
    const QVariant v = m_prescriptionForm->isSaved() ? m_prescriptionForm->savedValue(name)
                                                     : m_prescriptionForm->value(name);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

void ConsultationBaseController::takeAppWideForm()
{
    // The saving flag is cleared because beginSave refuses while it is up; one left raised by
    // another screen would block this form.
    if (auto* state = GlobalStateController::find()) {
        state->setIsSaving(false);
        state->setFormKey(m_prescriptionForm->formKey());
    }
}

bool ConsultationBaseController::takeArguments(bool withParentCallback)
{
    const QVariantMap& args = arguments();
    // Without arguments the patient, visit and return route stay unset, so a caller has to stop
    // when it gets false.
    if (args.isEmpty()) {
        leaveForHome();
        return false;
    }
    const QString callBack = args.value(QStringLiteral("callBack")).toString();
    const QVariant parent = withParentCallback ? args.value(QStringLiteral("parentCallback")) : QVariant();
    // With a parentCallback map the route is kept whole, including any query part, and the map
    // alone supplies the return arguments.
    if (parent.isValid() && !parent.isNull()) {
        m_callBackArguments = parent.toMap();
        m_callBack = callBack;
    } else {
        // Whatever follows the last equals sign is taken as the tab, whatever its key is called.
        // "/cabin-waiting?tab=1" gives the tab "1" and the route "/cabin-waiting"; without an
        // equals sign the tab is an empty string.
        const qsizetype eq = callBack.lastIndexOf(u'=');
        m_callBackArguments = {{QStringLiteral("tab"), eq >= 0 ? callBack.mid(eq + 1) : QString()}};
        m_callBack = callBack.section(u'?', 0, 0);
    }
    // A missing key gives an empty id, not an error. The ids and the return route are CONSTANT
    // properties, so QML is not told when they change; they have to be set before a binding first
    // reads them.
    m_patientId = args.value(QStringLiteral("patientId")).toString();
    m_appointId = args.value(QStringLiteral("appointId")).toString();
    // No medicine type configured: no type is chosen for new lines.
    if (auto* state = GlobalStateController::find(); state && !state->medicineTypeList().isEmpty())
        setSelectedMedicineType(state->medicineTypeList().first().id);
    return true;
}

// The initiator is taken by value because a coroutine can outlive its caller's arguments. The
// whole body is built before the co_await and no member is touched after it.
QCoro::Task<json::Json> ConsultationBaseController::enterCabin(QString initiator)
{
    auto* state = GlobalStateController::find();
    json::Json body = cabinPrescription::cabinEntryBody(m_patientId, m_appointId, initiator,
        state && state->currentStaff() ? state->currentStaff()->id : QString(), cabinPrescription::nowTime());
    co_return co_await BasicApiProvider::jsonApi(QStringLiteral("customize/updateCabinVisit"), QStringLiteral("POST"),
        std::move(body), true);
}

void ConsultationBaseController::leaveForHome()
{
    sharedActions::leaveForHome(homeRoute, frameRoute);
}

void ConsultationBaseController::goBack()
{
    sharedActions::returnOrHome(m_callBack, m_callBackArguments, homeRoute, frameRoute);
}

void ConsultationBaseController::addRubric()
{
    // With five rubrics held a sixth is still taken, with six the text stays in the input.
    // Duplicates are accepted, and removeRubric then drops one of them per call.
    if (m_rubricsHelpText.isEmpty() || m_rubrics.size() >= 6)
        return;
    m_rubrics.append(m_rubricsHelpText);
    emit rubricsChanged();
    // Cleared through the setter so that the input field bound to it is emptied too.
    setRubricsHelpText(QString());
}

void ConsultationBaseController::removeRubric(const QString& text)
{
    if (m_rubrics.removeOne(text))
        emit rubricsChanged();
}

void ConsultationBaseController::saveFormData()
{
    // A QCoro task starts when it is called and runs on after its handle is dropped, so this call
    // returns at the first suspension and nothing waits for the result here.
    auto task = saveFormDataTask();
    (void)task;
}

// The checks run from busy to form to saveRefusal, so an override of saveRefusal can count on a
// form that has passed validation. The app-wide flag is checked as well, which also holds back a
// save while another screen's is running.
bool ConsultationBaseController::beginSave()
{
    auto* state = GlobalStateController::find();
    // One save at a time, however often the button is pressed.
    if (m_saving || (state && state->isSaving()))
        return false;
    if (!commonUtils::validateForm(m_prescriptionForm->formKey(), true))
        return false;
    if (const QString refusal = saveRefusal(); !refusal.isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", refusal.toStdString()}}, QStringLiteral("error"));
        return false;
    }
    // From here on each way out has to reach endSave; a flag left up would make the next beginSave
    // refuse.
    m_saving = true;
    if (state)
        state->setIsSaving(true);
    return true;
}

void ConsultationBaseController::endSave()
{
    m_saving = false;
    if (auto* state = GlobalStateController::find())
        state->setIsSaving(false);
}

// Meant to run after beginSave, since a refusal ends the save itself; a caller that gets false
// must just return and not send. For a review, out.medicines is left as it was passed in.
bool ConsultationBaseController::takeEntries(bool reviewOnly, cabinPrescription::PrescriptionEntries& out)
{
    if (!reviewOnly) {
        out.medicines = m_medicineSlots->savedMedicines();
        if (out.medicines.isEmpty()) {
            commonWidgets::myMaterialBanner(json::Json{{"message", "Medicine is Required"}}, QStringLiteral("error"));
            endSave();
            return false;
        }
    }
    out.medicineDays = formText(QStringLiteral("medicineDays"));
    out.medicineNote = formText(QStringLiteral("medicineNote"));
    out.visitDetails = formText(QStringLiteral("visitDetails"));
    Vitals& v = out.vitals;
    v.weight = formText(QStringLiteral("weight"));
    v.height = formText(QStringLiteral("height"));
    v.bp = formText(QStringLiteral("bp"));
    v.spo2 = formText(QStringLiteral("spo2"));
    v.pulse = formText(QStringLiteral("pulse"));
    v.temperature = formText(QStringLiteral("temperature"));
    out.rubrics = m_rubrics;
    // The mode comes from the member and not from the form field, so a choice in the dropdown
    // counts only once setPrescriptionMode has been called.
    out.prescriptionMode = m_prescriptionMode;
    return true;
}

QCoro::Task<> ConsultationBaseController::sendSave(QString route, QString method, json::Json body)
{
    // The user may close the screen while the request is under way, so the controller and the
    // global state are held by QPointer, which turns null when the object is deleted.
    QPointer<ConsultationBaseController> self(this);
    QPointer<GlobalStateController> global(GlobalStateController::find());
    try {
        json::Json answer = co_await BasicApiProvider::jsonApi(route, method, std::move(body), true);
        // Leaving may delete this controller, which is why self is tested again below. The
        // answer's banner does not depend on it and is shown even when the screen is gone.
        if (self)
            self->goBack();
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; everything typed stays for another try.
    }
    // With the controller gone its m_saving no longer matters, but the app-wide flag would stay up
    // and block saves on other screens, so it is lowered directly.
    if (self)
        self->endSave();
    else if (global)
        global->setIsSaving(false);
}

FormModel::Field ConsultationBaseController::field(const QString& name, const QString& label, const QVariant& value,
    const QString& cell)
{
    FormModel::Field f;
    f.name = name;
    f.label = label;
    f.value = value;
    f.cell = cell;
    return f;
}

FormModel::Field ConsultationBaseController::medicineDaysField(const QString& label, const QString& value,
    const QString& cell)
{
    QPointer<ConsultationBaseController> self(this);
    FormModel::Field days = field(QStringLiteral("medicineDays"), label, value, cell);
    days.kind = QStringLiteral("digits");
    days.hint = QStringLiteral("-");
    // The multiple is read when the check runs, not when the field is built, so a later change of
    // m_medicineDaysMultiple takes effect without rebuilding the form. Should the controller be
    // gone, the check passes.
    days.validators = {FormModel::numeric(FormModel::EmptyPasses), [self](const QVariant& v) {
                           return self ? consultCore::medicineDaysError(v.toString(), self->m_medicineDaysMultiple)
                                       : QString();
                       }};
    return days;
}

FormModel::Field ConsultationBaseController::medicineTypeField(const QString& cell) const
{
    FormModel::Field type = field(QStringLiteral("newMedicineType"), QStringLiteral("Add More"), m_selectedMedicineType, cell);
    type.kind = QStringLiteral("dropdown");
    if (auto* state = GlobalStateController::find())
        for (const MedicineType& t : state->medicineTypeList())
            type.options.append({t.id, t.name});
    type.validators = {FormModel::required()};
    type.validateOnChange = true;
    type.inValues = false;
    return type;
}

void ConsultationBaseController::addNotesAndVitals(bool fillNotes)
{
    const auto& visit = m_currentAppointment;
    FormModel& f = *m_prescriptionForm;
    // Governs the note and the details only; the vitals below are filled whenever a visit is open.
    const bool filled = fillNotes && visit;
    // The booking's remarks are part of the label: remarks of "Fever" give "Medicine Note |
    // Fever", and no visit or no remarks give "Medicine Note | -".
    f.add(field(QStringLiteral("medicineNote"),
        QStringLiteral("Medicine Note | ") + (visit && !visit->bookingRemarks.isEmpty() ? visit->bookingRemarks : QStringLiteral("-")),
        filled ? visit->medicineNote : QString(), QStringLiteral("OnePart")));
    FormModel::Field details = field(QStringLiteral("visitDetails"), QStringLiteral("Visit Details"),
        filled ? visit->visitDetails : QString(), QStringLiteral("OnePart"));
    details.kind = QStringLiteral("multiline");
    f.add(details);
    struct Vital {
        const char* name;
        const char* label;
        QString Vitals::*member;
    };
    // These names are the keys takeEntries asks formText for, so a renamed or added vital has to
    // be changed there as well. The member pointer picks the matching value out of the visit.
    static constexpr Vital vitals[] = {{"weight", "Weight", &Vitals::weight}, {"height", "Height", &Vitals::height},
        {"bp", "B.P.", &Vitals::bp}, {"spo2", "Spo2", &Vitals::spo2}, {"pulse", "Pulse", &Vitals::pulse},
        {"temperature", "Temperature", &Vitals::temperature}};
    for (const Vital& v : vitals)
        f.add(field(QString::fromLatin1(v.name), QString::fromLatin1(v.label),
            visit ? visit->vitals.*v.member : QString(), QStringLiteral("SixPart")));
}

FormModel::Field ConsultationBaseController::prescriptionModeField() const
{
    FormModel::Field mode = field(QStringLiteral("prescriptionMode"), QStringLiteral("Prescription Mode"),
        m_prescriptionMode, QStringLiteral("OnePart"));
    mode.kind = QStringLiteral("dropdown");
    if (auto* state = GlobalStateController::find())
        for (const DropdownItem& item : state->prescriptionModeDropdown())
            mode.options.append({item.value, item.text});
    mode.validators = {FormModel::required()};
    mode.validateOnChange = true;
    return mode;
}
