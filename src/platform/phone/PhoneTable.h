#pragma once
// What the phone-number module gives the program (see framework/LazyModule.h):
// the checks behind phone/PhoneNumber.h and phone/PhoneValidity.h, run by the
// number library that only the module links.
#include "phone/PhoneNumber.h"

namespace phone {

struct Table {
    bool (*isMobileNumber)(const QString& dialCode, const QString& number);
    bool (*isMobileNumberIn)(const QString& text, const QString& region);
    bool (*isValidNumberIn)(const QString& text, const QString& region);
    QList<Region> (*regions)();
    int (*callingCodeOf)(const QString& iso);
    QString (*exampleMobile)(const QString& iso);
    std::optional<Parsed> (*parseInternational)(const QString& digitsWithCode, const QString& preferredRegion);
};

} // namespace phone

// The module's one entry: its table, the same on every call.
#define QUELVO_PHONE_MODULE "quelvo_phone_numbers"
#define QUELVO_PHONE_ENTRY "quelvoPhoneTable"
