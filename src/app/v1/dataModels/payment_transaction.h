#pragma once
// A ledger entry as the payments query returns it: the member embedded whole.
#include "patient_category.h"
#include "payment_methods.h"

#include <QDebug>

namespace v1 {

// The entry's payment method is the payment-method document itself.
using TransPaymentMethod = PaymentMethods;

// The member embedded in a payment: the member keys without "profileLink".
struct MemberId {
    QString id;
    QString patientType;
    QString regNo;
    QString memberName;
    QString memberFavourOf;
    QString memberFavourName;
    QString countryCode;
    QString memberContact;
    QString whatsAppCountryCode;
    QString whatsAppContact;
    QString whatsAppStatus;
    DateTime memberDob;
    QString memberAddress;
    QString memberTehsil;
    QString memberDistrict;
    PatientCategory patientCategory;
    QString cabin;
    QString memberEmail;
    QString memberOccupation;
    QString memberBloodGp;
    QString memberMarital;
    QString preferredLanguage;
    QString memberPinCode;
    QString memberState;
    QString memberCountry;
    QString courierAddress;
    QString memberPassword; // never shown in debug or log output
    json::Json memberRelatives; // array of any JSON values
    DateTime memberEntryDate;
    DateTime chronicDate;
    QString priceHead;
    double priceValue = 0;
    double discount = 0;
    double dayPrice = 0;
    QString profileImage;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(MemberId)
};

struct PaymentTransaction {
    QString id;
    DateTime transDate;
    qint64 transTime = 0;
    double transAmount = 0;
    QString transDescription;
    QString transType;
    QString transSource;
    QString entryType;
    QString profileImage;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<MemberId> memberId;
    std::optional<QString> paySortId;
    std::optional<TransPaymentMethod> transPaymentMethod;

    QUELVO_RECORD_V1(PaymentTransaction)
};

QList<PaymentTransaction> paymentTransactionFromJson(rec::Source source);

// Passwords are shown as "[Filtered]".
QDebug operator<<(QDebug debug, const MemberId& member);
QDebug operator<<(QDebug debug, const PaymentTransaction& transaction);

} // namespace v1
