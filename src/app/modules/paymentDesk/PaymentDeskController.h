#pragma once
// The payment desk: the day's visits (and older ones) whose prescription is
// saved and whose payment is not, for one prescriber or all, in the order the
// patients left the cabin. A visit opens its payment form on the generic form
// page; the form bills it (billCore), takes the payment and may book the next
// appointment.
//
// A bill is only ever saved for the visit whose form is open: each opening
// clears the figures, and the save is refused until this opening's balance
// has arrived and a calculation has run with it.
#include "dataModels/prescription_patient.h"
#include "lockedFiles/billCore.h"
#include "lockedFiles/deskCore.h"
#include "lockedFiles/tabbedListController.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <optional>

class PaymentDeskController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PaymentDeskBinding")
    Q_PROPERTY(QVariantList calculationSummary READ calculationSummary NOTIFY calculationChanged)
    Q_PROPERTY(QString nextAppointmentText READ nextAppointmentText NOTIFY calculationChanged)
    Q_PROPERTY(bool isMedicineEditing READ isMedicineEditing NOTIFY isMedicineEditingChanged)
    Q_PROPERTY(bool canEditMedicine READ canEditMedicine NOTIFY paymentFormChanged)
    Q_PROPERTY(QString medicineNote READ medicineNote NOTIFY paymentFormChanged)
    // "loading", "failed" or "loaded": this opening's balance request.
    Q_PROPERTY(QString balanceState READ balanceState NOTIFY balanceStateChanged)

public:
    explicit PaymentDeskController(QObject* parent = nullptr);
    ~PaymentDeskController() override;

    static PaymentDeskController* to();
    static QString baseRoute() { return QStringLiteral("/v2-dashboard/payment-desk"); }
    // How long the first calculation waits after the balance answer, and the
    // booking manager after a save (milliseconds; tests shorten them).
    static inline int calculationDelayMs = 200;
    static inline int bookingDelayMs = 1000;

    // ---- the list ----
    Q_INVOKABLE void filterHelper();
    Q_INVOKABLE void choosePrescriberFilter(const QString& staffId);
    // A row tapped: the payment form of that visit.
    Q_INVOKABLE void openVisit(int row);
    // What a row shows: "day", "monthYear", "name", "favour", "address",
    // "cabinOut", "regNo", "isCase", "profileImage".
    Q_INVOKABLE QVariantMap rowView(int row) const;

    // ---- the bill ----
    // Turns the open payment form into a bill; with autoFillAmount the paid
    // amount receives the balance just computed (which calculates again).
    Q_INVOKABLE void initCalculation(bool autoFillAmount = false);
    Q_INVOKABLE void toggleMedicineEditing();
    // Asks for this opening's balance again (after a failure).
    Q_INVOKABLE void retryBalance();

    QVariantList calculationSummary() const { return m_calculationSummary; }
    QString nextAppointmentText() const { return m_nextAppointmentText; }
    bool isMedicineEditing() const { return m_isMedicineEditing; }
    bool canEditMedicine() const { return m_canEditMedicine; }
    QString medicineNote() const;
    QString balanceState() const { return m_guard.state(); }

    double visitTotal() const { return m_visitTotal; }
    double currentBalance() const { return m_currentBalance; }
    double previousBalance() const { return m_previousBalance; }
    double bookingFee() const { return m_bookingFee; }
    qint64 medicineDaysMultiple() const { return m_medicineDaysMultiple; }
    const QList<paymentDesk::CalculationFactors>& calculationFactors() const { return m_calculationFactors; }
    const std::optional<PrescriptionAndPatient>& currentAppointmentInfo() const { return m_currentAppointmentInfo; }
    const QList<PaymentMedicineSlot>& medicineSlots() const { return m_medicineSlots; }
    // The bill can be saved: this opening's balance has arrived and a
    // calculation has run with it.
    bool isBillReady() const { return m_guard.isReady(); }

signals:
    void calculationChanged();
    void isMedicineEditingChanged();
    void paymentFormChanged();
    void balanceStateChanged();
    void openEndDrawerRequested();

protected:
    void onInit() override;
    void startTabs() override;
    json::Json tabFilter(int tab) const override;
    json::Json tabBody(int tab) const override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    void buildPaymentForm(const PrescriptionAndPatient& visit);
    QCoro::Task<> fetchBalance(quint64 opening);
    void resetBill();
    QVariantList buildSummary(const billCore::BillInputs& in, const billCore::Bill& bill, double adjustableFee) const;
    void fieldChanged(const QString& name);

    QPointer<FormAction> m_saveAction;
    std::optional<PrescriptionAndPatient> m_currentAppointmentInfo;
    QList<PaymentMedicineSlot> m_medicineSlots;
    QString m_whatsAppNumber;
    qint64 m_medicineDaysMultiple = 1;
    double m_previousBalance = 0;
    double m_bookingFee = 0;
    double m_visitTotal = 0;
    double m_currentBalance = 0;
    QList<paymentDesk::CalculationFactors> m_calculationFactors;
    QVariantList m_calculationSummary;
    QString m_nextAppointmentText = QStringLiteral("Book next appointment");
    bool m_isMedicineEditing = false;
    bool m_canEditMedicine = false;
    deskCore::BillGuard m_guard;
    bool m_calculating = false;
};
