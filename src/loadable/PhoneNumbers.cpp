// The phone-number module: the number library's checks behind the program's
// phone functions. Loaded on first use, so start-up does not load the library.
#include "phone/PhoneTable.h"

#include <QLocale>
#include <algorithm>
#include <phonenumbers/phonenumberutil.h>
#include <set>
#include <string>

namespace phone::numbers {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// The region matters only for text without a leading "+", which is read as a national number of
// that region. The type must be exactly MOBILE: a number the library can only class as
// FIXED_LINE_OR_MOBILE does not pass.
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
    // The code may come with or without its "+": "+91" and "91" both end as "91", and with the
    // number "98765 43210" the text parsed is "+9198765 43210". Only one "+" is removed, so "++91"
    // fails the digit test below.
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
    // The library knows regions by upper-case codes, so "in" has to become "IN" before the lookup.
    return parsedMobile(text.trimmed().toStdString(), region.toUpper().toStdString());
}

} // namespace phone::numbers

namespace phone::numbers {

QList<Region> regions()
{
    return [] {
        const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
        std::set<std::string> codes;
        util->GetSupportedRegions(&codes);
        QList<Region> out;
        for (const std::string& code : codes) {
            const QString iso = QString::fromStdString(code);
            const QLocale::Territory territory = QLocale::codeToTerritory(iso);
            // A region Qt has no territory for is listed under its code, so the name is not left
            // blank.
            QString name = territory == QLocale::AnyTerritory ? iso : QLocale::territoryToString(territory);
            out.append(Region{iso, name, util->GetCountryCodeForRegion(code)});
        }
        // The set is ordered by code, which is not the order of names: DE comes before DK, yet
        // Denmark belongs before Germany.
        std::sort(out.begin(), out.end(),
            [](const Region& a, const Region& b) { return a.name.localeAwareCompare(b.name) < 0; });
        return out;
    }();
}

// Returns 0 for a region the library does not know.
int callingCodeOf(const QString& iso)
{
    return PhoneNumberUtil::GetInstance()->GetCountryCodeForRegion(iso.toUpper().toStdString());
}

// Gives the national digits without the calling code, or an empty string when the library has no
// mobile example for the region.
QString exampleMobile(const QString& iso)
{
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber sample;
    if (!util->GetExampleNumberForType(iso.toUpper().toStdString(), PhoneNumberUtil::MOBILE, &sample))
        return QString();
    std::string national;
    util->GetNationalSignificantNumber(sample, &national);
    return QString::fromStdString(national);
}

} // namespace phone::numbers

namespace phone::numbers {

// Splits a full number into region and national part. Parsing is the only test, so a result does
// not mean that the number is valid.
std::optional<Parsed> parseInternational(const QString& digitsWithCode, const QString& preferredRegion)
{
    QString digits;
    // Drops signs, spaces and brackets, so "+91 98-76" becomes "919876", and the "+" is put back
    // for parsing. The limit of 128 also drops digits of other scripts, which isDigit() accepts.
    for (const QChar c : digitsWithCode)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    if (digits.isEmpty())
        return std::nullopt;
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber parsed;
    if (util->Parse(("+" + digits).toStdString(), "ZZ", &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    std::string region;
    util->GetRegionCodeForNumber(parsed, &region);
    const std::string preferred = preferredRegion.toUpper().toStdString();
    // For example, with calling code 1 and the preferred region "CA", whose code is also 1, the
    // result is "CA". With "IN", whose code is 91, the comparison fails and the code's main
    // region, "US", is taken.
    if (region.empty() || region == "ZZ") {
        // A shared code whose number matches no region's plan: the preferred
        // region when it has that code, else the code's main region.
        if (util->GetCountryCodeForRegion(preferred) == parsed.country_code())
            region = preferred;
        else
            util->GetRegionCodeForCountryCode(parsed.country_code(), &region);
    }
    std::string national;
    util->GetNationalSignificantNumber(parsed, &national);
    return Parsed{QString::fromStdString(region), QString::fromStdString(national)};
}

} // namespace phone::numbers

namespace phone::numbers {

// Accepts every type of valid number, landlines included, where isMobileNumberIn insists on a
// mobile.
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
    return util->IsValidNumber(parsed);
}

} // namespace phone::numbers

// C linkage keeps the exported name unmangled, so it can be resolved by that plain name once the
// module is loaded.
extern "C" Q_DECL_EXPORT const phone::Table* quelvoPhoneTable()
{
    using namespace phone::numbers;
    // The entries are matched to the table's fields by position, so their order has to follow the
    // declaration of phone::Table. Being static, the table outlives the call that returns its
    // address.
    static const phone::Table table{&isMobileNumber, &isMobileNumberIn, &isValidNumberIn, &regions, &callingCodeOf,
        &exampleMobile, &parseInternational};
    return &table;
}
