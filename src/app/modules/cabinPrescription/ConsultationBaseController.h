#pragma once
// What the consultation and the correction of a saved prescription share:
// the visit opened in the cabin, the patient, the medicine lines, the rubrics,
// the prescription mode and form, the return route, and the one save at a
// time. Each screen adds its own form fields, billing and save body.
#include "dataModels/patient.h"
#include "dataModels/prescription_patient.h"
#include "lockedFiles/medicineSlots.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/tabbedListController.h"
#include "modules/cabinPrescription/cabinPrescriptionSupport.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class ConsultationBaseController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the consultation screens derive their own controllers")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString patientId READ patientId CONSTANT)
    Q_PROPERTY(QString appointId READ appointId CONSTANT)
    Q_PROPERTY(QVariantMap useProfileData READ useProfileDataVariant NOTIFY useProfileDataChanged)
    // The names of the patient's tags (the tag itself when the clinic has no
    // such tag).
    Q_PROPERTY(QStringList patientTagNames READ patientTagNames NOTIFY useProfileDataChanged)
    Q_PROPERTY(QString rubricsHelpText READ rubricsHelpText WRITE setRubricsHelpText NOTIFY rubricsHelpTextChanged)
    Q_PROPERTY(QStringList rubrics READ rubrics NOTIFY rubricsChanged)
    Q_PROPERTY(QString callBack READ callBack CONSTANT)
    Q_PROPERTY(QVariantMap callBackArguments READ callBackArguments CONSTANT)
    Q_PROPERTY(MedicineSlotList* medicineSlots READ medicineSlots CONSTANT)
    Q_PROPERTY(QString selectedMedicineType READ selectedMedicineType WRITE setSelectedMedicineType NOTIFY selectedMedicineTypeChanged)
    Q_PROPERTY(QString prescriptionMode READ prescriptionMode WRITE setPrescriptionMode NOTIFY prescriptionModeChanged)
    Q_PROPERTY(QVariantMap currentAppointmentInfo READ currentAppointmentInfoVariant NOTIFY currentAppointmentInfoChanged)
    Q_PROPERTY(FormModel* prescriptionForm READ prescriptionForm CONSTANT)
public:
    static inline const QString homeRoute = QStringLiteral("/v2-dashboard/v2-home");
    static inline const QString frameRoute = QStringLiteral("/v2-dashboard");

    explicit ConsultationBaseController(QObject* parent = nullptr);
    ~ConsultationBaseController() override;

    bool isLoading() const { return m_isLoading; }
    QString patientId() const { return m_patientId; }
    QString appointId() const { return m_appointId; }
    const std::optional<Patient>& useProfileData() const { return m_profile; }
    QVariantMap useProfileDataVariant() const;
    QStringList patientTagNames() const;
    QString rubricsHelpText() const { return m_rubricsHelpText; }
    void setRubricsHelpText(const QString& text);
    QStringList rubrics() const { return m_rubrics; }
    QString callBack() const { return m_callBack; }
    QVariantMap callBackArguments() const { return m_callBackArguments; }
    MedicineSlotList* medicineSlots() const { return m_medicineSlots; }
    QString selectedMedicineType() const { return m_selectedMedicineType; }
    void setSelectedMedicineType(const QString& id);
    QString prescriptionMode() const { return m_prescriptionMode; }
    void setPrescriptionMode(const QString& mode);
    const std::optional<PrescriptionAndPatient>& currentAppointmentInfo() const { return m_currentAppointment; }
    QVariantMap currentAppointmentInfoVariant() const;
    FormModel* prescriptionForm() const { return m_prescriptionForm; }
    // The patient type's medicine days come in multiples of this.
    qint64 medicineDaysMultiple() const { return m_medicineDaysMultiple; }

    // ---- rubrics ----
    // Appends rubricsHelpText (when not empty and fewer than 6 are held) and
    // empties it.
    Q_INVOKABLE void addRubric();
    // Removes the first rubric equal to the text.
    Q_INVOKABLE void removeRubric(const QString& text);
    Q_INVOKABLE void saveFormData();
    virtual QCoro::Task<> saveFormDataTask() = 0;
    // The back arrow: the return route, nothing saved.
    Q_INVOKABLE void goBack();

signals:
    void isLoadingChanged();
    void useProfileDataChanged();
    void rubricsHelpTextChanged();
    void rubricsChanged();
    void selectedMedicineTypeChanged();
    void prescriptionModeChanged();
    void currentAppointmentInfoChanged();

protected:
    // The prescription form becomes the app-wide form, nothing saving.
    void takeAppWideForm();
    // The return route from the route arguments: "parentCallback" (a map of
    // return arguments, "callBack" then the route as it is) or the "?tab="
    // of "callBack". With the patient, the visit and the first medicine type
    // for new lines. False (and home) without arguments.
    bool takeArguments(bool withParentCallback);
    // The visit entered in the cabin ("customize/updateCabinVisit"): the
    // signed-in staff member as prescriber, now as cabin-in time.
    QCoro::Task<json::Json> enterCabin(QString initiator);
    void setIsLoading(bool value);
    void leaveForHome();
    // A prescription form value as text ("" when empty); the saved value once
    // the form is saved.
    QString formText(const QString& name) const;
    // The start of a save: refused while one runs, when the form is not
    // valid or with saveRefusal's message; otherwise the busy flags are
    // raised. endSave lowers them.
    bool beginSave();
    // Why a valid form may still not be saved ("" when it may).
    virtual QString saveRefusal() const { return {}; }
    void endSave();
    // What the prescription form sends: its texts, the lines (none for a
    // review), the rubrics and the mode. A prescription without a line is
    // refused ("Medicine is Required") and the save ends.
    bool takeEntries(bool reviewOnly, cabinPrescription::PrescriptionEntries& out);
    // Sends the save; on success back to the return route with the service's
    // message, on failure (shown by the REST client) everything typed stays.
    // Ends the save either way, also when the screen closed meanwhile.
    QCoro::Task<> sendSave(QString route, QString method, json::Json body);

    // ---- the prescription form's shared fields ----
    static FormModel::Field field(const QString& name, const QString& label, const QVariant& value, const QString& cell);
    // "medicineDays": digits, a multiple of the patient type's days.
    FormModel::Field medicineDaysField(const QString& label, const QString& value, const QString& cell);
    // "newMedicineType": the clinic's medicine types, for new lines.
    FormModel::Field medicineTypeField(const QString& cell) const;
    // "medicineNote" (labelled with the booking's remarks), "visitDetails"
    // and the six vitals; the note and details filled from the open visit
    // when asked, the vitals always.
    void addNotesAndVitals(bool fillNotes);
    // "prescriptionMode": the clinic's modes, required.
    FormModel::Field prescriptionModeField() const;

    bool m_isLoading = true;
    QString m_patientId;
    QString m_appointId;
    std::optional<Patient> m_profile;
    QString m_rubricsHelpText;
    QStringList m_rubrics;
    QString m_callBack;
    QVariantMap m_callBackArguments;
    MedicineSlotList* m_medicineSlots = nullptr;
    QString m_selectedMedicineType;
    QString m_prescriptionMode = QStringLiteral("VISITING");
    std::optional<PrescriptionAndPatient> m_currentAppointment;
    FormModel* m_prescriptionForm = nullptr;
    bool m_saving = false;
    qint64 m_medicineDaysMultiple = 1;
};
