/*
 * Maps the patient file between JSON and Patient. The tables serve both reading and writing, so a
 * key renamed here changes what is sent back as well as what is understood. Patient's table pulls
 * in those of its contact, WhatsApp, personal and billing parts, and both readers at the end start
 * from it.
 */
#include "dataModels/patient.h"

const rec::Schema<Contact>& Contact::schema()
{
    using R = Contact;
    static const rec::Schema<R> s{
        rec::field("countryCode", &R::countryCode),
        rec::field("number", &R::number),
    };
    return s;
}

const rec::Schema<Whatsapp>& Whatsapp::schema()
{
    using R = Whatsapp;
    // A number sent as {"countryCode": "91", "number": "12345"} gets the status "UNVERIFIED"; a
    // status that is sent replaces that text.
    static const rec::Schema<R> s{
        rec::field("countryCode", &R::countryCode),
        rec::field("number", &R::number),
        rec::withDefault("status", &R::status, QStringLiteral("UNVERIFIED")),
    };
    return s;
}

const rec::Schema<PersonalInfo>& PersonalInfo::schema()
{
    using R = PersonalInfo;
    static const rec::Schema<R> s{
        rec::field("email", &R::email),
        rec::field("tehsil", &R::tehsil),
        rec::field("district", &R::district),
        rec::field("occupation", &R::occupation),
        rec::field("bloodGp", &R::bloodGp),
        rec::field("marital", &R::marital),
        rec::field("preferredLanguage", &R::preferredLanguage),
    };
    return s;
}

const rec::Schema<Billing>& Billing::schema()
{
    using R = Billing;
    // The three amounts are doubles, so fractions of the currency unit are kept.
    static const rec::Schema<R> s{
        rec::field("priceHead", &R::priceHead),
        rec::field("priceValue", &R::priceValue),
        rec::field("discount", &R::discount),
        rec::field("dayPrice", &R::dayPrice),
    };
    return s;
}

const rec::Schema<Patient>& Patient::schema()
{
    using R = Patient;
    // Each member of Patient has an entry here. Keep it so: a member left out would be lost when a
    // patient is copied through toMap and fromMap. tags and relatives are raw JSON members, bound
    // with rec::values instead of rec::field.
    static const rec::Schema<R> s{
        rec::field("contact", &R::contact),
        rec::field("whatsapp", &R::whatsapp),
        rec::field("personalInfo", &R::personalInfo),
        rec::field("billing", &R::billing),
        rec::field("_id", &R::id),
        rec::field("patientType", &R::patientType),
        rec::field("regNo", &R::regNo),
        rec::field("name", &R::name),
        rec::field("favourOf", &R::favourOf),
        rec::field("favourName", &R::favourName),
        rec::field("dob", &R::dob),
        rec::values("tags", &R::tags),
        rec::field("prescriber", &R::prescriber),
        rec::field("address", &R::address),
        rec::field("courierAddress", &R::courierAddress),
        rec::values("relatives", &R::relatives),
        rec::field("profileLink", &R::profileLink),
        rec::field("profileImage", &R::profileImage),
        rec::field("status", &R::status),
        rec::field("createdAt", &R::createdAt),
        rec::field("updatedAt", &R::updatedAt),
    };
    return s;
}

QList<Patient> patientFromMap(rec::Source source)
{
    return rec::parseList<Patient>(source);
}

// For a reply holding one patient object; lists go through patientFromMap.
Patient singlePatientFromMap(rec::Source source)
{
    return rec::parseOne<Patient>(source);
}
