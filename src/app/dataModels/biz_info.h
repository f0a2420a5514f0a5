#pragma once
// The clinic's business record: name, contacts, address, logo, the shared
// board, the WhatsApp balance, settings, links, bank details and notification
// switches. Loaded once by the app-wide state and kept for every screen.
#include "json/Record.h"

struct Address {
    QString street;
    QString city;
    QString state;
    QString country;
    QString pinCode;
    QString mapLocation; // a link to a map
    QUELVO_RECORD(Address)
};

struct PrintSettings {
    bool printLogo = false;
    bool printBankDetails = false;
    QUELVO_RECORD(PrintSettings)
};

struct BusinessSettings {
    bool allowOldReg = false;
    bool openWhatsApp = false;
    bool mutePharmacyNotify = false;
    bool profileLink = false; // enables patients' profile documents
    bool isPopIfWhatsAppNumberMissing = false;
    bool isEnabledSharedBoard = false;
    bool gotoBookAppointment = false;
    bool editCostPerDay = false;
    bool editMedicineDays = false;
    bool pharmacyAfterPayment = false;
    bool medicineBeforePaymentOnRepeat = false;
    QUELVO_RECORD(BusinessSettings)
};

struct DefaultSettings {
    QString preferredLanguage;
    QString paymentMethod;
    QString patientRegistrationType;
    QString patientTypeIfTemporary;
    QUELVO_RECORD(DefaultSettings)
};

struct SocialMedia {
    QString twitter;
    QString facebook;
    QString instagram;
    QString whatsapp;
    QString website;
    QUELVO_RECORD(SocialMedia)
};

struct BankDetails {
    QString name;
    QString branchName;
    QString accountType;
    QString holderName;
    QString accountNumber;
    QString ifscCode;
    QString upiId;
    QUELVO_RECORD(BankDetails)
};

// The patient file has a Whatsapp of its own (a contact); these are the
// WhatsApp messages the service sends on events, so they keep this file's scope.
namespace biz_info {
struct Whatsapp {
    bool onRegister = false;
    bool onAppointment = false;
    bool onBalanceUpdate = false;
    bool onCalendarModify = false;
    bool onAppointmentReminder = false;
    bool onBirthday = false;
    bool onAnniversary = false;
    QUELVO_RECORD(Whatsapp)
};
} // namespace biz_info

struct Email {
    bool onLogin = false;
    QUELVO_RECORD(Email)
};

struct NotificationSettings {
    biz_info::Whatsapp whatsapp;
    Email email;
    QUELVO_RECORD(NotificationSettings)
};

struct BizInfo {
    Address address;
    PrintSettings printSettings;
    BusinessSettings businessSettings;
    DefaultSettings defaultSettings;
    QString id;
    QString businessName;
    QString countryCode;
    QString businessContact;
    QString businessAdditionalContact;
    QString businessEmail;
    QString ownerName;
    QString profileImage;
    QString sharedBoard; // rich-text document in the editor's JSON form
    qint64 smsLimit = 0; // the remaining WhatsApp balance
    QString softVersion;
    SocialMedia socialMedia;
    BankDetails bankDetails;
    NotificationSettings notificationSettings;
    QUELVO_RECORD(BizInfo)
};

BizInfo bizInfoFromMap(rec::Source source);
