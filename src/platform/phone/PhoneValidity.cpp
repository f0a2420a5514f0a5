/*
 * Decides whether typed text is a valid number of any type by parsing it with the phone number
 * library.
 */
#include "phone/PhoneValidity.h"

#include <phonenumbers/phonenumberutil.h>

namespace phone {

bool isValidNumberIn(const QString& text, const QString& region)
{
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    if (text.trimmed().isEmpty())
        return false;
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber parsed;
    if (util->Parse(text.trimmed().toStdString(), region.toUpper().toStdString(), &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return false;
    // Judged by the number's own calling code: a valid "+91 ..." passes even when `region` is
    // "US".
    return util->IsValidNumber(parsed);
}

} // namespace phone
