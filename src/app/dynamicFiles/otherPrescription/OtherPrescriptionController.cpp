/*
 * Loads a saved visit into a form and a list of medicine slots, then sends the edited entries back
 * as one update. The form is built twice: empty when the controller starts, and again once the
 * fetched visit is known. Fetching and saving are coroutines, so the controller may be destroyed
 * while an answer is awaited, and the fetch checks for that before it touches members again. Form
 * changes flow back into the selected medicine type and the prescription mode through followForm.
 */
#include "dynamicFiles/otherPrescription/OtherPrescriptionController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/sharedActions.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/formModel.h"
#include "modules/cabinPrescription/cabinPrescriptionSupport.h"

using namespace cabinPrescription;

json::Json otherPrescriptionBody(const OtherPrescriptionInputs& in)
{
    json::Json data = json::Json::object();
    addEntries(data, in.entries);
    data["prescriptionMode"] = in.entries.prescriptionMode.toStdString();
    // The visit is picked by "useUpdateWhere"; "useWhere" stays an empty object.
    return json::Json{
        {"useModel", "Prescription"},
        {"useWhere", json::Json::object()},
        {"useSort", json::Json::object()},
        {"useLimit", 1},
        {"useMessage", "Prescription"},
        {"skipMiddleWare", true},
        {"useUpdateWhere", in.appointId.toStdString()},
        {"useData", std::move(data)},
    };
}

OtherPrescriptionController::OtherPrescriptionController(QObject* parent)
    : ConsultationBaseController(parent)
{
    connect(m_prescriptionForm, &FormModel::valueChanged, this, &OtherPrescriptionController::followForm);
}

OtherPrescriptionController::~OtherPrescriptionController() = default;

// ---- lifecycle -------------------------------------------------------------------

void OtherPrescriptionController::onInit()
{
    // The edit's form is the app-wide form while the screen is open.
    takeAppWideForm();
    // No visit is loaded yet, so this gives the view a form with empty medicine days until
    // prepareAppointment rebuilds it.
    buildForm();
}

void OtherPrescriptionController::onReady()
{
    if (!takeArguments(true))
        return;
    // The coroutine starts at the call and runs on after its task object is dropped, so nothing
    // here waits for it.
    auto task = fetchInitData();
    (void)task;
}

void OtherPrescriptionController::onClose()
{
    m_medicineSlots->clear();
}

// ---- opening ---------------------------------------------------------------------

QCoro::Task<> OtherPrescriptionController::fetchInitData()
{
    // Becomes null if the controller is destroyed during a co_await; it is tested after each one,
    // before any member is used.
    QPointer<OtherPrescriptionController> self(this);
    setIsLoading(true);
    bool failed = false;
    try {
        // The consultation's cabin entry, repeated for the saved visit.
        json::Json answer = co_await enterCabin(QString());
        if (!self)
            co_return;
        Patient patient = Patient::fromMap(answer.at("data").at("patientInfo"));
        // Must be set before prepareAppointment, whose buildForm puts this number into the label
        // of the medicine days field.
        m_medicineDaysMultiple = patient.patientType.medicineDays;
        m_profile = std::move(patient);
        emit useProfileDataChanged();
        co_await prepareAppointment(answer);
        if (!self)
            co_return;
    } catch (...) {
        // The flag carries the failure out of the handler, so that the check for a destroyed
        // controller comes before leaveForHome on this path too.
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        leaveForHome();
    self->setIsLoading(false);
}

// The answer is taken by value, so the coroutine owns the JSON that "data" and "current" point
// into. An exception while reading the visit becomes a false result instead of reaching the
// caller.
QCoro::Task<bool> OtherPrescriptionController::prepareAppointment(json::Json answer)
{
    try {
        const json::Json& data = answer.at("data");
        // A missing or null entry is not an error: no visit is stored, and the form is rebuilt
        // with empty medicine days.
        if (const json::Json* current = json::member(data, "currentAppointmentInfo"); current && !current->is_null()) {
            m_currentAppointment = PrescriptionAndPatient::fromMap(*current);
            emit currentAppointmentInfoChanged();
            m_rubrics.append(m_currentAppointment->rubrics);
            emit rubricsChanged();
            setPrescriptionMode(m_currentAppointment->prescriptionMode);
            for (const Medicine& m : m_currentAppointment->medicines)
                m_medicineSlots->addPrefilledMedicineSlot(m);
        }
        // The form starts from the saved visit.
        buildForm();
        co_return true;
    } catch (...) {
        co_return false;
    }
}

void OtherPrescriptionController::buildForm()
{
    const auto& visit = m_currentAppointment;
    FormModel& f = *m_prescriptionForm;
    // Clearing first lets this run again after the visit arrives without adding the same fields a
    // second time.
    f.clear();
    // A saved visit with 0 days shows "0", while no visit at all shows an empty field.
    FormModel::Field days = medicineDaysField(medicineDaysLabel(m_medicineDaysMultiple),
        visit ? QString::number(visit->medicineDays) : QString(), QStringLiteral("TwoPart"));
    f.add(days);
    f.add(medicineTypeField(QStringLiteral("TwoPart")));
    addNotesAndVitals(true);
    f.add(prescriptionModeField());
}

void OtherPrescriptionController::followForm(const QString& name)
{
    // Just these two fields are mirrored into the controller as they change; a change to another
    // field is ignored here.
    if (name == QLatin1String("newMedicineType"))
        setSelectedMedicineType(m_prescriptionForm->value(name).toString());
    else if (name == QLatin1String("prescriptionMode"))
        setPrescriptionMode(m_prescriptionForm->value(name).toString());
}

// ---- lines and rubrics -------------------------------------------------------------

int OtherPrescriptionController::addMedicineSlot(const MedicineType& type)
{
    return m_medicineSlots->addMedicineSlot(type)->id();
}

void OtherPrescriptionController::addNewMedicine()
{
    auto* state = GlobalStateController::find();
    if (!state)
        return;
    // The first type whose id equals the selected one gets a line. With no match, or nothing
    // selected that is in the list, no line is added.
    for (const MedicineType& type : state->medicineTypeList()) {
        if (type.id == m_selectedMedicineType) {
            addMedicineSlot(type);
            return;
        }
    }
}

// ---- saving ----------------------------------------------------------------------

QString OtherPrescriptionController::saveRefusal() const
{
    // No update goes out without the visit it corrects.
    return m_appointId.isEmpty() ? QStringLiteral("The saved visit is missing") : QString();
}

QCoro::Task<> OtherPrescriptionController::saveFormDataTask()
{
    if (!beginSave())
        co_return;
    OtherPrescriptionInputs in;
    in.appointId = m_appointId;
    // Without a loaded visit the review-only argument is false. When takeEntries returns false the
    // save ends here and no request is sent.
    if (!takeEntries(m_currentAppointment && m_currentAppointment->isReviewOnly, in.entries))
        co_return;
    co_await sendSave(QStringLiteral("general/updateOne"), QStringLiteral("PUT"), otherPrescriptionBody(in));
}
