/*
 * Holds the clinic's settings as one plain value record, which businessInfoFromJson fills from a
 * JSON source and returns as a single object, not a list. The four patient classes share no nested
 * type: each repeats the same nine members under its own prefix, acute, basic, advance or nri. A
 * setting added for one class therefore needs its own member in the others too, and code that
 * picks a class must pick the whole group of nine.
 */
#pragma once
// The clinic's business document in the standard edition: identity, address,
// social and bank details, invoice texts, the shared board, charges and
// numbering series of the four patient classes (acute, basic chronic,
// advance chronic, NRI), case-appointment limits, working switches and the
// WhatsApp and e-mail message rules. One flat record; every key required.
#include "json/Record.h"

namespace v1 {

// Numbers and switches have initialisers because a default-constructed record would otherwise hold
// indeterminate values; the texts start out as null strings.
struct BusinessInfo {
    QString id;
    QString businessName;
    QString countryCode;
    QString businessTagline;
    QString businessContact;
    QString businessAdditionalContact;
    QString businessWebsite;
    QString businessEmail;
    QString ownerName;
    QString address;
    QString city;
    QString state;
    QString country;
    QString pinCode;
    QString mapLocation;
    QString twitterBusiness;
    QString facebookBusiness;
    QString instagramBusiness;
    QString whatsappBusiness;
    QString profileImage;
    QString invoiceWishes;
    QString bankName;
    QString bankBranchName;
    QString bankType;
    QString bankHolder;
    // Text, not a number, so leading zeros survive: 0012 stays 0012.
    QString bankNumber;
    QString bankIfsc;
    QString termsConditions;
    QString sharedBoard;
    bool printLogo = false;
    bool printBankDetails = false;
    double acuteConsultation = 0;
    double acuteDaily = 0;
    qint64 acuteReactivationDays = 0;
    double acuteReactivationCharges = 0;
    QString acuteSeriesOne;
    QString acuteSeriesTwo;
    // The series starts are whole numbers and keep no leading zeros, so a start of 0012 is held as
    // 12.
    qint64 acuteSeriesOneStart = 0;
    qint64 acuteSeriesTwoStart = 0;
    bool acuteSeriesSplit = false;
    double basicConsultation = 0;
    double basicDaily = 0;
    qint64 basicReactivationDays = 0;
    double basicReactivationCharges = 0;
    QString basicSeriesOne;
    QString basicSeriesTwo;
    qint64 basicSeriesOneStart = 0;
    qint64 basicSeriesTwoStart = 0;
    bool basicSeriesSplit = false;
    double advanceConsultation = 0;
    double advanceDaily = 0;
    qint64 advanceReactivationDays = 0;
    double advanceReactivationCharges = 0;
    QString advanceSeriesOne;
    QString advanceSeriesTwo;
    qint64 advanceSeriesOneStart = 0;
    qint64 advanceSeriesTwoStart = 0;
    bool advanceSeriesSplit = false;
    double nriConsultation = 0;
    double nriDaily = 0;
    qint64 nriReactivationDays = 0;
    double nriReactivationCharges = 0;
    QString nriSeriesOne;
    QString nriSeriesTwo;
    qint64 nriSeriesOneStart = 0;
    qint64 nriSeriesTwoStart = 0;
    bool nriSeriesSplit = false;
    bool useChronicSeries = false;
    bool isOldClinic = false;
    bool useSorting = false;
    bool medAfterPay = false;
    bool openWhatsApp = false;
    bool hideSachit = false;
    bool mutePharmacyNotify = false;
    bool directChronicReg = false;
    bool allowOldReg = false;
    double generalVisitCharges = 0;
    // Only the two chronic classes have this member. In advanceCaseAppAdvance the first word is
    // the class prefix; the last belongs to the member name, as in basicCaseAppAdvance.
    double basicCaseAppAdvance = 0;
    double advanceCaseAppAdvance = 0;
    // Zero is also the initial value, so a limit of 0 cannot be told from one that was never
    // filled.
    qint64 caseAppFullDayLimit = 0;
    qint64 caseAppHalfDayLimit = 0;
    qint64 medicineChargeDays = 0;
    bool askFutureApp = false;
    bool defaultFutureApp = false;
    bool editCostPerDay = false;
    bool editMedicineDays = false;
    QString preferredLanguage;
    QString defaultPaymentMethod;
    bool emailOnLogin = false;
    qint64 smsLimit = 0;
    double walletAmount = 0;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;
    bool whatsappOnRegister = false;
    bool whatsappOnApp = false;
    bool whatsappOnCaseApp = false;
    bool whatsappIfBalance = false;
    bool whatsappOnCalendarModify = false;
    bool whatsappOnAppReminder = false;
    bool whatsappOnBirthday = false;
    bool whatsappOnAnniversary = false;
    QString whatsappSenderId;
    QString softVersion;
    // A switch here, while the patient records use the same name for an optional text.
    bool profileLink = false;
    bool isPopIfWhatsAppNumberMissing = false;
    bool isEnabledSharedBoard = false;

    QUELVO_RECORD_V1(BusinessInfo)
};

BusinessInfo businessInfoFromJson(rec::Source source);

} // namespace v1
