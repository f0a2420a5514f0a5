#pragma once
// The repeat of a past prescription from the patient card: the picker of the
// patient's five latest finished visits, the repeat form on the generic form
// page with its live bill (repeatBill::professional), and the one request that
// saves the new visit, its bill and the payment taken. The patient register
// owns one and forwards the card's action and the picker to it; the repeat
// form's cells (bill summary, medicine footer) read it directly.
#include "lockedFiles/paymentDeskTypes.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class FormAction;
class FormModel;
struct PrescriptionAndPatient;

class RepeatPrescription : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList calculationSummary READ calculationSummary NOTIFY calculationChanged)
    Q_PROPERTY(QString medicineNote READ medicineNote NOTIFY repeatChanged)
    Q_PROPERTY(bool canEditMedicine READ canEditMedicine NOTIFY repeatChanged)
    Q_PROPERTY(bool isMedicineEditing READ isMedicineEditing NOTIFY isMedicineEditingChanged)

public:
    // `returnRoute` is the register's route; `returnTab` its shown tab when
    // the save returns there.
    RepeatPrescription(QString returnRoute, std::function<int()> returnTab, QObject* parent = nullptr);
    ~RepeatPrescription() override;

    // How long the first calculation waits after the balance answer (ms).
    static inline int calculationDelayMs = 200;

    // The card's action: the right, the patient's five latest finished
    // visits, then the picker.
    QCoro::Task<> chooseRepeatPrescription(QString patientId);
    // The picker's drop-down and its "Proceed": false (with a toast) while
    // no visit is chosen; true when the repeat form opens.
    void chooseRepeatVisit(int index);
    bool proceedRepeat();
    // The picker's "Cancel".
    void cancelRepeatPicker();
    bool repeatPickerOpen() const { return m_repeatPickerOpen; }
    // Opens the repeat form for the chosen visit, then loads the balance
    // and runs the first calculation.
    void repeatMedicine();
    // Reads the repeat form and recomputes the bill; with autoFillAmount the
    // paid amount then receives the balance (which calculates again).
    Q_INVOKABLE void initCalculation(bool autoFillAmount = false);
    // The form page's save of the repeat.
    QCoro::Task<> saveRepeatMedicine();
    Q_INVOKABLE void toggleMedicineEditing();

    QStringList repeatChoices() const;
    int repeatChoice() const { return m_repeatChoice; }
    QVariantList calculationSummary() const { return m_calculationSummary; }
    QString medicineNote() const;
    bool canEditMedicine() const { return m_canEditRepeatMedicine; }
    bool isMedicineEditing() const { return m_isMedicineEditing; }
    FormModel* repeatForm() const { return m_repeatForm; }
    qint64 repeatDayUnit() const { return m_repeatDayUnit; }
    double repeatPreviousBalance() const { return m_repeatPreviousBalance; }
    double repeatBillTotal() const { return m_repeatBillTotal; }
    const QList<paymentDesk::CalculationFactors>& repeatBillLines() const { return m_repeatBillLines; }

signals:
    void repeatChanged();
    void calculationChanged();
    void isMedicineEditingChanged();

private:
    void buildRepeatForm();
    QCoro::Task<> fetchRepeatBalance(quint64 opening);

    QString m_returnRoute;
    std::function<int()> m_returnTab;
    std::shared_ptr<QList<PrescriptionAndPatient>> m_repeatVisits;
    std::shared_ptr<PrescriptionAndPatient> m_chosenVisit;
    int m_repeatChoice = -1;
    qint64 m_repeatDayUnit = 1;
    bool m_isMedicineEditing = false;
    bool m_canEditRepeatMedicine = false;
    QList<PaymentMedicineSlot> m_repeatMedicineSlots;
    QList<paymentDesk::CalculationFactors> m_repeatBillLines;
    QVariantList m_calculationSummary;
    double m_repeatPreviousBalance = 0;
    double m_repeatBillTotal = 0;
    quint64 m_repeatOpening = 0; // grows with every opening of the repeat form
    bool m_repeatCalculated = false;
    bool m_repeatSaving = false;
    bool m_repeatPicking = false;
    bool m_repeatPickerOpen = false;
    FormModel* m_repeatForm = nullptr;
    QPointer<FormAction> m_repeatSave;
};
