#include "modules/cabinPrescription/ConsultationBaseController.h"

#include "dynamicFiles/globalStateController.h"
#include "json/Record.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/sharedActions.h"
#include "modules/cabinPrescription/cabinPrescriptionSupport.h"

ConsultationBaseController::ConsultationBaseController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent),
      m_medicineSlots(new MedicineSlotList(this)),
      m_prescriptionForm(new FormModel(this))
{
}

ConsultationBaseController::~ConsultationBaseController() = default;

void ConsultationBaseController::setIsLoading(bool value)
{
    if (value == m_isLoading)
        return;
    m_isLoading = value;
    emit isLoadingChanged();
}

QVariantMap ConsultationBaseController::useProfileDataVariant() const
{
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
    const QVariant v = m_prescriptionForm->isSaved() ? m_prescriptionForm->savedValue(name)
                                                     : m_prescriptionForm->value(name);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

void ConsultationBaseController::takeAppWideForm()
{
    if (auto* state = GlobalStateController::find()) {
        state->setIsSaving(false);
        state->setFormKey(m_prescriptionForm->formKey());
    }
}

bool ConsultationBaseController::takeArguments(bool withParentCallback)
{
    const QVariantMap& args = arguments();
    if (args.isEmpty()) {
        leaveForHome();
        return false;
    }
    const QString callBack = args.value(QStringLiteral("callBack")).toString();
    const QVariant parent = withParentCallback ? args.value(QStringLiteral("parentCallback")) : QVariant();
    if (parent.isValid() && !parent.isNull()) {
        m_callBackArguments = parent.toMap();
        m_callBack = callBack;
    } else {
        const qsizetype eq = callBack.lastIndexOf(u'=');
        m_callBackArguments = {{QStringLiteral("tab"), eq >= 0 ? callBack.mid(eq + 1) : QString()}};
        m_callBack = callBack.section(u'?', 0, 0);
    }
    m_patientId = args.value(QStringLiteral("patientId")).toString();
    m_appointId = args.value(QStringLiteral("appointId")).toString();
    // No medicine type configured: no type is chosen for new lines.
    if (auto* state = GlobalStateController::find(); state && !state->medicineTypeList().isEmpty())
        setSelectedMedicineType(state->medicineTypeList().first().id);
    return true;
}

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
    if (m_rubricsHelpText.isEmpty() || m_rubrics.size() >= 6)
        return;
    m_rubrics.append(m_rubricsHelpText);
    emit rubricsChanged();
    setRubricsHelpText(QString());
}

void ConsultationBaseController::removeRubric(const QString& text)
{
    if (m_rubrics.removeOne(text))
        emit rubricsChanged();
}

void ConsultationBaseController::saveFormData()
{
    auto task = saveFormDataTask();
    (void)task;
}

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

Vitals ConsultationBaseController::formVitals() const
{
    Vitals v;
    v.weight = formText(QStringLiteral("weight"));
    v.height = formText(QStringLiteral("height"));
    v.bp = formText(QStringLiteral("bp"));
    v.spo2 = formText(QStringLiteral("spo2"));
    v.pulse = formText(QStringLiteral("pulse"));
    v.temperature = formText(QStringLiteral("temperature"));
    return v;
}

bool ConsultationBaseController::takeMedicines(bool reviewOnly, QList<Medicine>& out)
{
    if (reviewOnly)
        return true;
    out = m_medicineSlots->savedMedicines();
    if (!out.isEmpty())
        return true;
    commonWidgets::myMaterialBanner(json::Json{{"message", "Medicine is Required"}}, QStringLiteral("error"));
    endSave();
    return false;
}
