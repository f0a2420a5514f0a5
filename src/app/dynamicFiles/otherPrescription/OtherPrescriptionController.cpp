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
    auto s = [](const QString& t) { return t.toStdString(); };
    json::Json medicines = json::Json::array();
    for (const Medicine& m : in.medicines) {
        medicines.push_back(json::Json{{"typeId", s(m.typeId)}, {"typeName", s(m.typeName)},
            {"dosageDisplay", s(m.dosageDisplay)}, {"medicine", s(m.medicine)}, {"dosage", s(m.dosage)},
            {"posology", s(m.posology)}});
    }
    json::Json rubrics = json::Json::array();
    for (const QString& r : in.rubrics)
        rubrics.push_back(s(r));
    return json::Json{
        {"useModel", "Prescription"},
        {"useWhere", json::Json::object()},
        {"useSort", json::Json::object()},
        {"useLimit", 1},
        {"useMessage", "Prescription"},
        {"skipMiddleWare", true},
        {"useUpdateWhere", s(in.appointId)},
        {"useData",
            json::Json{
                {"medicines", std::move(medicines)},
                {"medicineDays", s(in.medicineDays)},
                {"medicineNote", s(in.medicineNote)},
                {"visitDetails", s(in.visitDetails)},
                {"vitals", json::Json{{"weight", s(in.vitals.weight)}, {"height", s(in.vitals.height)},
                               {"bp", s(in.vitals.bp)}, {"spo2", s(in.vitals.spo2)}, {"pulse", s(in.vitals.pulse)},
                               {"temperature", s(in.vitals.temperature)}}},
                {"rubrics", std::move(rubrics)},
                {"prescriptionMode", s(in.prescriptionMode)},
            }},
    };
}

namespace {

FormModel::Field field(const QString& name, const QString& label, const QVariant& value, const QString& cell)
{
    FormModel::Field f;
    f.name = name;
    f.label = label;
    f.value = value;
    f.cell = cell;
    return f;
}

} // namespace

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
    buildForm();
}

void OtherPrescriptionController::onReady()
{
    if (!takeArguments(true))
        return;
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
    QPointer<OtherPrescriptionController> self(this);
    setIsLoading(true);
    bool failed = false;
    try {
        // The consultation's cabin entry, repeated for the saved visit.
        json::Json answer = co_await enterCabin(QString());
        if (!self)
            co_return;
        Patient patient = Patient::fromMap(answer.at("data").at("patientInfo"));
        m_medicineDaysMultiple = patient.patientType.medicineDays;
        m_profile = std::move(patient);
        emit useProfileDataChanged();
        co_await prepareAppointment(answer);
        if (!self)
            co_return;
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        leaveForHome();
    self->setIsLoading(false);
}

QCoro::Task<bool> OtherPrescriptionController::prepareAppointment(json::Json answer)
{
    try {
        const json::Json& data = answer.at("data");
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
    QPointer<OtherPrescriptionController> self(this);
    const auto& visit = m_currentAppointment;
    FormModel& f = *m_prescriptionForm;
    f.clear();
    FormModel::Field days = field(QStringLiteral("medicineDays"), medicineDaysLabel(m_medicineDaysMultiple),
        visit ? QString::number(visit->medicineDays) : QString(), QStringLiteral("TwoPart"));
    days.kind = QStringLiteral("digits");
    days.hint = QStringLiteral("-");
    days.validators = {FormModel::numeric(FormModel::EmptyPasses), [self](const QVariant& v) {
                           return self ? consultCore::medicineDaysError(v.toString(), self->m_medicineDaysMultiple)
                                       : QString();
                       }};
    f.add(days);
    FormModel::Field type = field(QStringLiteral("newMedicineType"), QStringLiteral("Add More"), m_selectedMedicineType,
        QStringLiteral("TwoPart"));
    type.kind = QStringLiteral("dropdown");
    auto* state = GlobalStateController::find();
    if (state)
        for (const MedicineType& t : state->medicineTypeList())
            type.options.append({t.id, t.name});
    type.validators = {FormModel::required()};
    type.validateOnChange = true;
    type.inValues = false;
    f.add(type);
    f.add(field(QStringLiteral("medicineNote"),
        QStringLiteral("Medicine Note | ") + (visit && !visit->bookingRemarks.isEmpty() ? visit->bookingRemarks : QStringLiteral("-")),
        visit ? visit->medicineNote : QString(), QStringLiteral("OnePart")));
    FormModel::Field details = field(QStringLiteral("visitDetails"), QStringLiteral("Visit Details"),
        visit ? visit->visitDetails : QString(), QStringLiteral("OnePart"));
    details.kind = QStringLiteral("multiline");
    f.add(details);
    const QList<std::pair<QString, QString>> vitals{{"weight", "Weight"}, {"height", "Height"}, {"bp", "B.P."},
        {"spo2", "Spo2"}, {"pulse", "Pulse"}, {"temperature", "Temperature"}};
    const QList<QString Vitals::*> members{&Vitals::weight, &Vitals::height, &Vitals::bp, &Vitals::spo2, &Vitals::pulse,
        &Vitals::temperature};
    for (qsizetype i = 0; i < vitals.size(); ++i)
        f.add(field(vitals[i].first, vitals[i].second, visit ? (visit->vitals).*members[i] : QString(),
            QStringLiteral("SixPart")));
    FormModel::Field mode = field(QStringLiteral("prescriptionMode"), QStringLiteral("Prescription Mode"),
        m_prescriptionMode, QStringLiteral("OnePart"));
    mode.kind = QStringLiteral("dropdown");
    if (state)
        for (const DropdownItem& item : state->prescriptionModeDropdown())
            mode.options.append({item.value, item.text});
    mode.validators = {FormModel::required()};
    mode.validateOnChange = true;
    f.add(mode);
}

void OtherPrescriptionController::followForm(const QString& name)
{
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
    QPointer<OtherPrescriptionController> self(this);
    QPointer<GlobalStateController> global(GlobalStateController::find());

    OtherPrescriptionInputs in;
    in.appointId = m_appointId;
    if (!takeMedicines(m_currentAppointment && m_currentAppointment->isReviewOnly, in.medicines))
        co_return;
    in.medicineDays = formText(QStringLiteral("medicineDays"));
    in.medicineNote = formText(QStringLiteral("medicineNote"));
    in.visitDetails = formText(QStringLiteral("visitDetails"));
    in.vitals = formVitals();
    in.rubrics = m_rubrics;
    in.prescriptionMode = m_prescriptionMode;

    try {
        json::Json body = otherPrescriptionBody(in);
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("general/updateOne"),
            QStringLiteral("PUT"), std::move(body), true);
        if (self)
            self->goBack();
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; everything typed stays for another try.
    }
    if (self)
        self->endSave();
    else if (global)
        global->setIsSaving(false);
}
