#pragma once
// The bill of a finished visit, as both workspaces charge it: one visit
// charge chosen by the patient's billing head, medicine charged by days at a
// cost per unit of days, additional charges, a percentage discount on the
// medicine, an advance paid earlier, the previous balance and the amount paid
// now. Pure functions, called by the payment desks (and the repeat bill); the
// two editions differ only where BillRules says.
#include "json/Json.h"
#include "lockedFiles/paymentDeskTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

struct Medicine;
struct PrescriptionAndPatient;

namespace billCore {

// ---- numbers and their texts ------------------------------------------------

// The value written with exactly two decimals, halves going away from zero as
// judged on the stored double (0.125 gives "0.13", 1.005 gives "1.00"; a value
// that is not finite gives "0.00").
QString fixed2(double value);
// fixed2 read back as a number.
double round2(double value);
// A number as the bill writes it: decimalText (100 -> "100.0", 12.5 -> "12.5").
QString plainDecimal(double value);
// The price of one day: cost ÷ unit, without decimals when whole, else fixed2.
QString perDayPriceText(double costPerUnit, qint64 dayUnit);
// Days read from a form text: empty, "null" or not a number -> 0; a number
// keeps its whole part.
qint64 daysFromText(const QString& text);

// ---- the calculation ------------------------------------------------------------

// The billing heads that pick the visit charge; any other head (an empty one
// too) is a general visit.
inline const QString consultationHead = QStringLiteral("consultation_charges");
inline const QString reactivationHead = QStringLiteral("reactivation");

struct BillRules {
    // How the advance leaves the bill: as a line of its own after the
    // discount (professional edition: the adjustable booking fee), or taken
    // off the consultation charge (standard edition: the case advance).
    enum class Advance { OwnLine, OffConsultation };
    // Where rounding happens: the final amount payable is rounded and the
    // balance after payment rounded again (professional), or only the
    // balance after payment (standard).
    enum class Rounding { PayableThenBalance, BalanceOnly };
    Advance advance = Advance::OwnLine;
    Rounding rounding = Rounding::PayableThenBalance;

    static BillRules professional() { return {Advance::OwnLine, Rounding::PayableThenBalance}; }
    static BillRules standard() { return {Advance::OffConsultation, Rounding::BalanceOnly}; }
};

struct BillInputs {
    QString priceHead;
    double priceValue = 0;
    double discountPercent = 0;
    // The unit of medicine days (the patient type's); below 1 counts as 1.
    qint64 dayUnit = 1;
    qint64 days = 0;
    double costPerUnit = 0;   // the cost of one unit of days
    double additional = 0;
    double paid = 0;
    double previousBalance = 0; // positive: owed; negative: an advance
    // The advance that applies to this visit (0 when none does).
    double advance = 0;
};

struct Bill {
    double consultation = 0;   // C (standard edition: less the advance)
    double reConsultation = 0; // R
    double generalVisit = 0;   // G
    double medicine = 0;       // M, not rounded
    double discount = 0;       // O, rounded to two decimals
    double advance = 0;        // the advance as it left the bill
    double total = 0;          // the visit's total, not rounded
    double finalPayable = 0;   // total + previous balance (rounded as the rules say)
    double currentBalance = 0; // after the paid amount, rounded to two decimals
    bool operator==(const Bill&) const = default;
};

Bill calculate(const BillInputs& in, BillRules rules = BillRules::professional());

// The unit of days actually divided by: at least 1.
qint64 effectiveDayUnit(qint64 dayUnit);

// ---- the professional bill lines ---------------------------------------------------

// "Medicine Charges [<per-day price> * <days> Day(s)]".
QString medicineLineTitle(const BillInputs& in);
// "Medicine Discount [<percent>%]".
QString discountLineTitle(double discountPercent);
// The seven lines, in order, whatever their amounts: consultation,
// re-consultation, general visit, medicine, additional (with the remarks, or
// "Additional Charges" when they are empty), adjustable booking fee, discount.
QList<paymentDesk::CalculationFactors> billLines(const BillInputs& in, const Bill& bill, const QString& remarks);

// The wire form of a bill line: {"title", "amount", "symbol", "remarks"},
// the remarks "" when the line has none.
json::Json calculationFactorToMap(const paymentDesk::CalculationFactors& line);

// ---- the transactions of a saved bill ---------------------------------------------

// When a bill is saved: the local day ("yyyy-MM-dd") and time of day as six
// digits ("HHmmss", DateTimeHandler::currentTimeNumber).
struct TransactionStamp {
    QString date;
    QString time;
};
TransactionStamp stampNow();

// The charge of a bill and the payment taken with it, as the professional
// edition's service books them.
struct Transactions {
    QString patientId;
    TransactionStamp stamp;
    // The charge's remarks ("PHARMACY TOTAL"); the payment's are
    // "PAID AMOUNT FOR " followed by them.
    QString remarks;
    QString source; // the charge's source ("PRESCRIPTION", "REPEAT_PRESCRIPTION")
    double total = 0;
    double paid = 0;
    QString paymentMethod; // the method's id
    std::optional<QString> prescriber; // the visit's prescribedBy; null when none
    QList<paymentDesk::CalculationFactors> lines;
};
// What a bill form's save books besides the form's values.
struct BillSave {
    double total = 0; // the bill's total
    QList<paymentDesk::CalculationFactors> lines;
    TransactionStamp stamp;
};
// The transactions of a visit's bill: its patient and prescriber, the form's
// "paidAmount" and "paymentMethod".
Transactions visitTransactions(const PrescriptionAndPatient& visit, const QVariantMap& values, const BillSave& bill,
    const QString& remarks, const QString& source);
// {"patientId", "transactionDate", "transactionTime", "amount", "remarks",
// "type": "DEBIT", "source", "calculationFactors"}.
json::Json debitData(const Transactions& t);
// Only when something is paid: {"patientId", "transactionDate",
// "transactionTime", "amount", "remarks", "type": "CREDIT", "source":
// "PAYMENT", "paymentMethod", "prescriber", "calculationFactors"}.
std::optional<json::Json> creditData(const Transactions& t);

// One medicine of a saved bill, its texts as typed over the visit's.
struct MedicineText {
    QString medicine;
    QString dosage;
    QString posology;
};
// The form's texts of medicine row n ("Medicine_n", "Dosage_n", "Posology_n").
MedicineText medicineTextOf(const QVariantMap& values, int n);
// {"typeId", "typeName", "dosageDisplay", "medicine", "dosage", "posology"}.
json::Json medicineEntry(const Medicine& m, const MedicineText& text);

// A save body built from a form's values, or the message that refuses the
// save (nothing is sent then).
struct SaveOutcome {
    std::optional<json::Json> body;
    QString refusal;
};

// ---- the bill summary of the professional forms ------------------------------------

// What the summary shows above the calculation: the patient's names, the
// "Date: ..." line and any notes after it.
struct SummaryHeading {
    QString patient;
    QString date;
    QStringList notes;
};

// The rows of the live bill at the foot of a payment or repeat form, as the
// summary view draws them: maps {kind, title, symbol, amount, isBalance,
// isBold}, kind "text", "heading", "divider", "heavyDivider" or "row" (a
// bill row, hidden by the view when its amount is 0, except "Current
// Balance").
QVariantList summaryRows(const SummaryHeading& heading, const BillInputs& in, const Bill& bill, double adjustableFee);

} // namespace billCore
