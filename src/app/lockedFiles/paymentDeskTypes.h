#pragma once
// The bill lines and medicine rows of the payment desk, also used by the
// repeat prescription's bill.
#include <QString>
#include <optional>

namespace paymentDesk {

// One line of a bill: what it is, how much, and whether it adds ("PLUS") or
// takes off ("MINUS").
struct CalculationFactors {
    QString title;
    double amount = 0;
    QString symbol;
    std::optional<QString> remarks;

    CalculationFactors(QString title, double amount, QString symbol, std::optional<QString> remarks)
        : title(std::move(title)), amount(amount), symbol(std::move(symbol)), remarks(std::move(remarks))
    {
    }
    bool operator==(const CalculationFactors&) const = default;
};

} // namespace paymentDesk

// One medicine row of the payment-desk and repeat forms; `index` is the
// medicine's position in the visit's list, from 0.
struct PaymentMedicineSlot {
    int index = 0;
    QString typeName;
    QString dosageDisplay;
    QString medicine;
    QString dosage;
    QString posology;
    bool operator==(const PaymentMedicineSlot&) const = default;
};
