#pragma once
// The standard edition's payment desk: the visits whose prescription is
// saved and which are not paid yet, up to today, of all cabins or one, the
// tele-OPD visits last. A visit opens its payment form on the generic form
// page; the form fetches the patient's balance and case advance, bills the
// visit as it is edited (clinicPaymentRules) and saves the payment with an
// optional case appointment and an optional next appointment.
//
// A bill is saved only for the form's own opening: each opening clears the
// figures, and the save is refused until this opening's balance has arrived
// and a calculation has run with it.
#include "lockedFiles/deskCore.h"
#include "lockedFiles/tabbedListController.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace v1 {

class GlobalController;
struct Appointment;

class ClinicPaymentController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ClinicPaymentBinding")
    // The charge chips of the open form: [{label, discount}].
    Q_PROPERTY(QVariantList chargeChips READ chargeChips NOTIFY calculationChanged)
    // The open form's visit card: {title, rows: [[a, b, c]], note}.
    Q_PROPERTY(QVariantMap visitCard READ visitCard NOTIFY paymentFormChanged)
    // "loading", "failed" or "loaded": the balance of this opening.
    Q_PROPERTY(QString balanceState READ balanceState NOTIFY balanceStateChanged)

public:
    static inline const QString listRoute = QStringLiteral("/dashboard/clinic-payment");
    // How long the first calculation waits after the balance answer
    // (milliseconds; the form page is drawn first).
    static inline int calculationDelayMs = 100;

    explicit ClinicPaymentController(QObject* parent = nullptr);
    ~ClinicPaymentController() override;

    static ClinicPaymentController* to();

    // ---- the list ----
    // The title from the cabin filter, then the list from page 1.
    Q_INVOKABLE void filterHelper();
    Q_INVOKABLE void cabinChosen(const QString& staffId);
    // A row tapped: the payment form of that visit.
    Q_INVOKABLE void openVisit(int row);
    // What a row shows: "day", "monthYear", "memberName", "favour",
    // "address", "regNo", "isCase", "isTopd", "profileImage".
    Q_INVOKABLE QVariantMap rowView(int row) const;

    // The list's "useWhere" for a day and a cabin ("" for all).
    static json::Json paymentWhere(const QString& today, const QString& cabin);
    // The visits with the tele-OPD ones moved to the end, each group in order.
    static QList<Appointment> teleLast(const QList<Appointment>& visits);

    // ---- the bill ----
    Q_INVOKABLE void initCalculation(bool autoFillAmount = false, bool autoFillFutureDate = false);
    // Asks for this opening's balance again (after a failure).
    Q_INVOKABLE void retryBalance();

    QVariantList chargeChips() const { return m_chips; }
    QVariantMap visitCard() const;
    QString balanceState() const { return m_guard.state(); }
    bool isBillReady() const { return m_guard.isReady(); }
    double billTotal() const { return m_billTotal; }
    double netBalance() const { return m_netBalance; }
    QString billDescription() const { return m_billDescription; }
    double previousBalance() const { return m_previousBalance; }
    double caseAdvance() const { return m_caseAdvance; }
    qint64 medicineDayUnit() const { return m_medicineDayUnit; }
    const Appointment* selectedVisit() const { return m_selected.get(); }

signals:
    void calculationChanged();
    void paymentFormChanged();
    void balanceStateChanged();

protected:
    void onInit() override;
    void onReady() override;
    void startTabs() override {}
    json::Json tabFilter(int tab) const override;
    json::Json tabBody(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    GlobalController* gc() const;
    void buildPaymentForm();
    QCoro::Task<> fetchBalance(quint64 opening);
    void fieldChanged(const QString& name);

    QPointer<FormAction> m_saveAction;
    std::shared_ptr<Appointment> m_selected;
    qint64 m_medicineDayUnit = 1;
    double m_previousBalance = 0;
    double m_caseAdvance = 0;
    double m_billTotal = 0;
    double m_netBalance = 0;
    QString m_billDescription;
    QVariantList m_chips;
    deskCore::BillGuard m_guard;
    bool m_calculating = false;
};

} // namespace v1
