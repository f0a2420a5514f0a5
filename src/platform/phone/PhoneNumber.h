#pragma once
// Phone-number checks. A "mobile number" is a valid number whose type is
// MOBILE: a valid Indian fixed line is not one, so it is refused for WhatsApp.
#include <QString>
#include <optional>

namespace phone {

// The number written with the dialling code ("91" or "+91") in front.
bool isMobileNumber(const QString& dialCode, const QString& number);

// A number as typed: either international ("+91 98765 43210") or national,
// read in the given region ("IN").
bool isMobileNumberIn(const QString& text, const QString& region);

} // namespace phone

#include <QList>

namespace phone {

struct Region {
    QString iso;      // "IN"
    QString name;     // "India"
    int callingCode;  // 91
};

// Every region the number library knows, by name.
const QList<Region>& regions();
// The calling code of a region ("IN" → 91), or 0 for an unknown region.
int callingCodeOf(const QString& iso);
// A sample mobile number of the region in its national form, digits only
// ("IN" → ten digits), or "" when the library has none.
QString exampleMobile(const QString& iso);

} // namespace phone

namespace phone {

// A number read into its region and national number.
struct Parsed {
    QString iso;      // "IN"
    QString national; // national significant number, digits only
};

// Reads `digitsWithCode`, the calling code directly followed by the national
// number ("919876543210"), as the international number "+" text; the region is
// the number's own, or `preferredRegion` when the code is shared and the
// number does not tell. Nothing when it does not read as a number.
std::optional<Parsed> parseInternational(const QString& digitsWithCode, const QString& preferredRegion);

} // namespace phone
