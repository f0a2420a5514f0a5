#pragma once
// The correction of a prescription that was already saved: its medicines,
// rubrics, medicine days, note, visit details, vitals and prescription mode.
// No billing, complaints, history, pad or reports; the update sends no visit
// status.
//
// Route arguments: "callBack" (the return route, possibly with "?tab=" and a
// tab), "parentCallback" (optional map: the return arguments), "initiator"
// (not used), "patientId", "appointId" (the saved visit).
#include "dataModels/prescription_patient.h"
#include "json/Json.h"
#include "modules/cabinPrescription/ConsultationBaseController.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the update of a saved prescription sends (see otherPrescriptionBody).
struct OtherPrescriptionInputs {
    QString appointId;
    cabinPrescription::PrescriptionEntries entries;
};

// The body of "general/updateOne" for the saved prescription, keys in the
// service's order.
json::Json otherPrescriptionBody(const OtherPrescriptionInputs& in);

class OtherPrescriptionController : public ConsultationBaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by OtherPrescriptionBinding")
    Q_PROPERTY(qint64 medicineDaysMultiple READ medicineDaysMultiple NOTIFY useProfileDataChanged)
public:
    explicit OtherPrescriptionController(QObject* parent = nullptr);
    ~OtherPrescriptionController() override;


    QCoro::Task<> fetchInitData();
    QCoro::Task<bool> prepareAppointment(json::Json answer);
    // Appends an empty line of the medicine type; the new line's id.
    int addMedicineSlot(const MedicineType& type);
    // "Add New": a line of the type chosen in "Add More".
    Q_INVOKABLE void addNewMedicine();
    QCoro::Task<> saveFormDataTask() override;

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

    QString saveRefusal() const override;

private:
    void buildForm();
    void followForm(const QString& name);

};
