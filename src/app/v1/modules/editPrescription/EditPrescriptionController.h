#pragma once
// The correction of a prescription saved earlier, opened from a patient's
// visit history ("Modify"). It is the v1 prescription in a second form: the
// visit request tells the service nothing of a cabin entry, the form is
// prefilled from the stored visit, the charges count the course from that
// visit when it is paid, and the save sends no check-out. It keeps no list
// of earlier visits, no clipboard text and no profile link.
//
// Route arguments: "callBack" (the route to return to, used whole),
// "parentCallback" (that route's arguments), "entryType" ("Edit"),
// "appointId" (the edited visit) and "useProfileId" (the patient).
#include "v1/modules/prescription/PrescriptionBaseController.h"

namespace v1 {

class EditPrescriptionController : public v1::PrescriptionBaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by EditPrescriptionBinding")
    // The edited visit's day as "dd-MMM-y".
    Q_PROPERTY(QString visitDateText READ visitDateText NOTIFY visitDateTextChanged)

public:
    explicit EditPrescriptionController(QObject* parent = nullptr);

    QString visitDateText() const { return m_visitDateText; }
    // The edit shows the sachit fields whatever the clinic's setting.
    bool showsSachit() const override { return true; }

    QCoro::Task<> fetchInitData() override;
    QCoro::Task<> fetchAppData() override;

signals:
    void visitDateTextChanged();

protected:
    void onReady() override;
    void addSaveKeys(json::Json& body) const override;
    int tabFollowUpDelay() const override { return 300; }
    bool addsEmptyRubric() const override { return true; }
    qint64 mediaPageSize() const override { return 20; }
    bool keepsEmptySachit() const override { return true; }
    bool checksDaysAlways() const override { return true; }
    // An edit without its visit would write to none.
    QString missingSaveTarget() const override;

private:
    // The stored visit's values into the form and the rubrics.
    void prefillStoredVisit(const Appointment& visit);

    QString m_visitDateText;
    bool m_storedVisitShown = false;
};

} // namespace v1
