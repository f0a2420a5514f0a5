/*
 * Holds an enquiry as a plain value, with contact members named like those of MemberInfo, and
 * declares the reader that fills a list of them from JSON.
 */
#pragma once
// An enquiry by a person who is not yet registered.
#include "json/Record.h"

namespace v1 {

struct MemberEnquiry {
    QString id;
    QString memberName;
    QString memberFavourOf;
    QString memberFavourName;
    QString countryCode;
    QString memberContact;
    QString whatsAppCountryCode;
    QString whatsAppContact;
    QString whatsAppStatus;
    QString memberAddress;
    QString memberEmail;
    QString memberPinCode;
    QString memberState;
    QString memberCountry;
    QString enquiryFor;
    QString enquiryMsg;
    QString appTime;
    // Test this before use: the member of the same name in MemberInfo is a plain DateTime.
    std::optional<DateTime> memberEntryDate;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(MemberEnquiry)
};

QList<MemberEnquiry> memberEnquiryFromJson(rec::Source source);

} // namespace v1
