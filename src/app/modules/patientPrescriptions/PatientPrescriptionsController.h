#pragma once
// One patient's finished visits, newest first (the patient's timeline): what
// was noted and prescribed, the vitals, rubrics, prescriber and days since
// each visit. A staff member allowed to modify prescriptions opens a visit on
// the other-prescription screen; the history itself is read-only.
#include "lockedFiles/patientChildController.h"

class PatientPrescriptionsController : public PatientChildController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PatientPrescriptionsBinding")
public:
    static inline const QString childRoute = QStringLiteral("/patient-prescriptions");
    static constexpr qint64 pageSize = 2000;

    explicit PatientPrescriptionsController(QObject* parent = nullptr);

    // What the row of visit `row` shows (visitTimeline::row).
    Q_INVOKABLE QVariantMap visitRow(int row) const;
    // The row's "Modify": with the right "allow_prescription_edit" the
    // other-prescription screen for the visit; otherwise "Limited Access!".
    Q_INVOKABLE void modifyPastPrescription(int row);
    // The arguments with which "Modify" opens the other-prescription screen.
    QVariantMap modifyArguments(int row) const;

protected:
    QString pageTitle() const override;
    json::Json pageTemplate() const override;
    json::Json tabFilter(int tab) const override;
};
