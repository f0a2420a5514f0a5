#include "dataModels/biz_info.h"

const rec::Schema<Address>& Address::schema()
{
    using R = Address;
    static const rec::Schema<R> s{
        rec::field("street", &R::street),
        rec::field("city", &R::city),
        rec::field("state", &R::state),
        rec::field("country", &R::country),
        rec::field("pinCode", &R::pinCode),
        rec::field("mapLocation", &R::mapLocation),
    };
    return s;
}

const rec::Schema<PrintSettings>& PrintSettings::schema()
{
    using R = PrintSettings;
    static const rec::Schema<R> s{
        rec::field("printLogo", &R::printLogo),
        rec::field("printBankDetails", &R::printBankDetails),
    };
    return s;
}

const rec::Schema<BusinessSettings>& BusinessSettings::schema()
{
    using R = BusinessSettings;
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
    static const rec::Schema<R> s{
        rec::field("preferredLanguage", &R::preferredLanguage),
        rec::field("paymentMethod", &R::paymentMethod),
        rec::field("patientRegistrationType", &R::patientRegistrationType),
        rec::field("patientTypeIfTemporary", &R::patientTypeIfTemporary),
    };
    return s;
}

const rec::Schema<SocialMedia>& SocialMedia::schema()
{
    using R = SocialMedia;
    static const rec::Schema<R> s{
        rec::field("twitter", &R::twitter),
        rec::field("facebook", &R::facebook),
        rec::field("instagram", &R::instagram),
        rec::field("whatsapp", &R::whatsapp),
        rec::field("website", &R::website),
    };
    return s;
}

const rec::Schema<BankDetails>& BankDetails::schema()
{
    using R = BankDetails;
    static const rec::Schema<R> s{
        rec::field("name", &R::name),
        rec::field("branchName", &R::branchName),
        rec::field("accountType", &R::accountType),
        rec::field("holderName", &R::holderName),
        rec::field("accountNumber", &R::accountNumber),
        rec::field("ifscCode", &R::ifscCode),
        rec::field("upiId", &R::upiId),
    };
    return s;
}

const rec::Schema<biz_info::Whatsapp>& biz_info::Whatsapp::schema()
{
    using R = biz_info::Whatsapp;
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
    static const rec::Schema<R> s{
        rec::field("whatsapp", &R::whatsapp),
        rec::field("email", &R::email),
    };
    return s;
}

const rec::Schema<BizInfo>& BizInfo::schema()
{
    using R = BizInfo;
    static const rec::Schema<R> s{
        rec::field("address", &R::address),
        rec::field("printSettings", &R::printSettings),
        rec::field("businessSettings", &R::businessSettings),
        rec::field("defaultSettings", &R::defaultSettings),
        rec::field("_id", &R::id),
        rec::field("businessName", &R::businessName),
        rec::field("countryCode", &R::countryCode),
        rec::field("businessContact", &R::businessContact),
        rec::field("businessAdditionalContact", &R::businessAdditionalContact),
        rec::field("businessEmail", &R::businessEmail),
        rec::field("ownerName", &R::ownerName),
        rec::field("profileImage", &R::profileImage),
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

BizInfo bizInfoFromMap(rec::Source source)
{
    return rec::parseOne<BizInfo>(source);
}
