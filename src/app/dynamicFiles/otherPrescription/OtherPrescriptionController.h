#pragma once
// The correction of a prescription that was already saved: its medicines,
// rubrics, medicine days, note, visit details, vitals and prescription mode.
// No billing, complaints, history, pad or reports; the update sends no visit
// status.
//
// Route arguments: "callBack" (the return route, possibly with "?tab=" and a
// tab), "parentCallback" (optional map: the return arguments), "initiator"
// (not used), "patientId", "appointId" (the saved visit).
#include "dataModels/patient.h"
#include "dataModels/prescription_patient.h"
#include "framework/Controller.h"
#include "json/Json.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/medicineSlots.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the update of a saved prescription sends (see otherPrescriptionBody).
struct OtherPrescriptionInputs {
    QString appointId;
    QList<Medicine> medicines;
    QString medicineDays; // as typed
    QString medicineNote;
    QString visitDetails;
    Vitals vitals;
    QStringList rubrics;
    QString prescriptionMode;
};

// The body of "general/updateOne" for the saved prescription, keys in the
// service's order.
json::Json otherPrescriptionBody(const OtherPrescriptionInputs& in);

class OtherPrescriptionController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by OtherPrescriptionBinding")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString patientId READ patientId CONSTANT)
    Q_PROPERTY(QString appointId READ appointId CONSTANT)
    Q_PROPERTY(QVariantMap useProfileData READ useProfileDataVariant NOTIFY useProfileDataChanged)
    Q_PROPERTY(QStringList patientTagNames READ patientTagNames NOTIFY useProfileDataChanged)
    Q_PROPERTY(qint64 medicineDaysMultiple READ medicineDaysMultiple NOTIFY useProfileDataChanged)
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

    explicit OtherPrescriptionController(QObject* parent = nullptr);
    ~OtherPrescriptionController() override;

    bool isLoading() const { return m_isLoading; }
    QString patientId() const { return m_patientId; }
    QString appointId() const { return m_appointId; }
    const std::optional<Patient>& useProfileData() const { return m_profile; }
    QVariantMap useProfileDataVariant() const;
    QStringList patientTagNames() const;
    qint64 medicineDaysMultiple() const { return m_medicineDaysMultiple; }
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
    FormModel* prescriptionForm() const { return m_form; }

    QCoro::Task<> fetchInitData();
    QCoro::Task<bool> prepareAppointment(json::Json answer);
    // Appends an empty line of the medicine type; the new line's id.
    int addMedicineSlot(const MedicineType& type);
    // "Add New": a line of the type chosen in "Add More".
    Q_INVOKABLE void addNewMedicine();
    // Appends rubricsHelpText (when not empty and fewer than 6 are held) and
    // empties it; removes the first rubric equal to the text.
    Q_INVOKABLE void addRubric();
    Q_INVOKABLE void removeRubric(const QString& text);
    Q_INVOKABLE void saveFormData();
    QCoro::Task<> saveFormDataTask();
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
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void setIsLoading(bool value);
    void buildForm();
    void followForm(const QString& name);
    void leaveForHome();
    QString formText(const QString& name) const;

    bool m_isLoading = true;
    QString m_patientId;
    QString m_appointId;
    std::optional<Patient> m_profile;
    qint64 m_medicineDaysMultiple = 1;
    QString m_rubricsHelpText;
    QStringList m_rubrics;
    QString m_callBack;
    QVariantMap m_callBackArguments;
    MedicineSlotList* m_medicineSlots = nullptr;
    QString m_selectedMedicineType;
    QString m_prescriptionMode = QStringLiteral("VISITING");
    std::optional<PrescriptionAndPatient> m_currentAppointment;
    FormModel* m_form = nullptr;
    bool m_saving = false;
};
