#include "phone/PhoneNumber.h"

#include <phonenumbers/phonenumberutil.h>

namespace phone {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

bool parsedMobile(const std::string& text, const std::string& region)
{
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber parsed;
    if (util->Parse(text, region, &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return false;
    return util->IsValidNumber(parsed) && util->GetNumberType(parsed) == PhoneNumberUtil::MOBILE;
}

} // namespace

bool isMobileNumber(const QString& dialCode, const QString& number)
{
    QString code = dialCode.trimmed();
    if (code.startsWith(u'+'))
        code.remove(0, 1);
    if (code.isEmpty() || number.trimmed().isEmpty())
        return false;
    for (const QChar c : code)
        if (!c.isDigit())
            return false;
    // "ZZ": no region of its own, so only the "+" form is accepted.
    return parsedMobile(("+" + code + number.trimmed()).toStdString(), "ZZ");
}

bool isMobileNumberIn(const QString& text, const QString& region)
{
    if (text.trimmed().isEmpty())
        return false;
    return parsedMobile(text.trimmed().toStdString(), region.toUpper().toStdString());
}

} // namespace phone
