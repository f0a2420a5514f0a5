/*
 * Turns the clinic's business document into one BizInfo. bizInfoFromMap starts at BizInfo's table,
 * whose object entries lead to the tables of the nested structs, down to two levels for the
 * notification switches. Each table is a function-local static, built on first use and then
 * shared, so the order of definitions here doesn't matter. The choice between rec::field and
 * rec::withDefault decides which keys may come empty.
 */
#include "dataModels/biz_info.h"

// The business forms save a field left empty as null (and a service may then
// leave the key out): the texts those forms write read null or absent as empty,
// so that one cleared field never makes the whole record unreadable.

const rec::Schema<Address>& Address::schema()
{
    using R = Address;
    // The fallback belongs to the single text, not to the address object. For example, {"street":
    // "Main Road", "city": null} gives street "Main Road" and an empty city, and the missing
    // pinCode is empty too. pinCode is text, so leading zeros survive.
    static const rec::Schema<R> s{
        rec::withDefault("street", &R::street, QString()),
        rec::withDefault("city", &R::city, QString()),
        rec::withDefault("state", &R::state, QString()),
        rec::withDefault("country", &R::country, QString()),
        rec::withDefault("pinCode", &R::pinCode, QString()),
        rec::withDefault("mapLocation", &R::mapLocation, QString()),
    };
    return s;
}

const rec::Schema<PrintSettings>& PrintSettings::schema()
{
    using R = PrintSettings;
    // Switches, unlike the form texts, are bound without a fallback; the false initialisers in the
    // struct are the values of a default-constructed record, not a default named in this table.
    static const rec::Schema<R> s{
        rec::field("printLogo", &R::printLogo),
        rec::field("printBankDetails", &R::printBankDetails),
    };
    return s;
}

const rec::Schema<BusinessSettings>& BusinessSettings::schema()
{
    using R = BusinessSettings;
    // Eleven switches of the same type: a key paired with the wrong member would compile and
    // silently change another setting, so check both halves of an entry when editing.
    static const rec::Schema<R> s{
        rec::field("allowOldReg", &R::allowOldReg),
        rec::field("openWhatsApp", &R::openWhatsApp),
        rec::field("mutePharmacyNotify", &R::mutePharmacyNotify),
        rec::field("profileLink", &R::profileLink),
        rec::field("isPopIfWhatsAppNumberMissing", &R::isPopIfWhatsAppNumberMissing),
        rec::field("isEnabledSharedBoard", &R::isEnabledSharedBoard),
        rec::field("gotoBookAppointment", &R::gotoBookAppointment),
        rec::field("editCostPerDay", &R::editCostPerDay),
        rec::field("editMedicineDays", &R::editMedicineDays),
        rec::field("pharmacyAfterPayment", &R::pharmacyAfterPayment),
        rec::field("medicineBeforePaymentOnRepeat", &R::medicineBeforePaymentOnRepeat),
    };
    return s;
}

const rec::Schema<DefaultSettings>& DefaultSettings::schema()
{
    using R = DefaultSettings;
    // An empty text here means that no default was chosen, and code using these settings must
    // allow for it.
    static const rec::Schema<R> s{
        rec::withDefault("preferredLanguage", &R::preferredLanguage, QString()),
        rec::withDefault("paymentMethod", &R::paymentMethod, QString()),
        rec::withDefault("patientRegistrationType", &R::patientRegistrationType, QString()),
        rec::withDefault("patientTypeIfTemporary", &R::patientTypeIfTemporary, QString()),
    };
    return s;
}

const rec::Schema<SocialMedia>& SocialMedia::schema()
{
    using R = SocialMedia;
    // A clinic without one of these links gets an empty string, so test for empty before showing
    // or opening a link.
    static const rec::Schema<R> s{
        rec::withDefault("twitter", &R::twitter, QString()),
        rec::withDefault("facebook", &R::facebook, QString()),
        rec::withDefault("instagram", &R::instagram, QString()),
        rec::withDefault("whatsapp", &R::whatsapp, QString()),
        rec::withDefault("website", &R::website, QString()),
    };
    return s;
}

const rec::Schema<BankDetails>& BankDetails::schema()
{
    using R = BankDetails;
    // Account number and codes are kept as text, so "00123" stays "00123" instead of becoming 123.
    static const rec::Schema<R> s{
        rec::withDefault("name", &R::name, QString()),
        rec::withDefault("branchName", &R::branchName, QString()),
        rec::withDefault("accountType", &R::accountType, QString()),
        rec::withDefault("holderName", &R::holderName, QString()),
        rec::withDefault("accountNumber", &R::accountNumber, QString()),
        rec::withDefault("ifscCode", &R::ifscCode, QString()),
        rec::withDefault("upiId", &R::upiId, QString()),
    };
    return s;
}

// The qualified name keeps this type apart from the patient file's global Whatsapp. Two global
// structs of that name with different members would break the one-definition rule, even if no
// source file included both headers.
const rec::Schema<biz_info::Whatsapp>& biz_info::Whatsapp::schema()
{
    using R = biz_info::Whatsapp;
    // Seven event switches are kept; senderId is named with its type but has no member, so the
    // parsed record doesn't carry it.
    static const rec::Schema<R> s{
        rec::field("onRegister", &R::onRegister),
        rec::field("onAppointment", &R::onAppointment),
        rec::field("onBalanceUpdate", &R::onBalanceUpdate),
        rec::field("onCalendarModify", &R::onCalendarModify),
        rec::field("onAppointmentReminder", &R::onAppointmentReminder),
        rec::field("onBirthday", &R::onBirthday),
        rec::field("onAnniversary", &R::onAnniversary),
        rec::checked<QString>("senderId"),
    };
    return s;
}

const rec::Schema<Email>& Email::schema()
{
    static const rec::Schema<Email> s{
        rec::field("onLogin", &Email::onLogin),
    };
    return s;
}

const rec::Schema<NotificationSettings>& NotificationSettings::schema()
{
    using R = NotificationSettings;
    // The whatsapp key leads to the biz_info::Whatsapp table because the member has that type; the
    // key text plays no part in choosing the table.
    static const rec::Schema<R> s{
        rec::field("whatsapp", &R::whatsapp),
        rec::field("email", &R::email),
    };
    return s;
}

const rec::Schema<BizInfo>& BizInfo::schema()
{
    using R = BizInfo;
    // Texts with a fallback sit beside entries without one: countryCode, businessContact,
    // sharedBoard and softVersion are bound with plain rec::field. The nested objects are too, so
    // the fallbacks inside Address or BankDetails cover their own keys, not a missing object.
    // walletAmount and status have no member; the balance kept in the record is smsLimit.
    static const rec::Schema<R> s{
        rec::field("address", &R::address),
        rec::field("printSettings", &R::printSettings),
        rec::field("businessSettings", &R::businessSettings),
        rec::field("defaultSettings", &R::defaultSettings),
        rec::field("_id", &R::id),
        rec::withDefault("businessName", &R::businessName, QString()),
        rec::field("countryCode", &R::countryCode),
        rec::field("businessContact", &R::businessContact),
        rec::withDefault("businessAdditionalContact", &R::businessAdditionalContact, QString()),
        rec::withDefault("businessEmail", &R::businessEmail, QString()),
        rec::withDefault("ownerName", &R::ownerName, QString()),
        rec::withDefault("profileImage", &R::profileImage, QString()),
        rec::field("sharedBoard", &R::sharedBoard),
        rec::field("smsLimit", &R::smsLimit),
        rec::checked<qint64>("walletAmount"),
        rec::field("softVersion", &R::softVersion),
        rec::checked<qint64>("status"),
        rec::field("socialMedia", &R::socialMedia),
        rec::field("bankDetails", &R::bankDetails),
        rec::field("notificationSettings", &R::notificationSettings),
    };
    return s;
}

// Expects a single business object, not a list, and returns it by value, so the caller owns its
// own record.
BizInfo bizInfoFromMap(rec::Source source)
{
    return rec::parseOne<BizInfo>(source);
}
