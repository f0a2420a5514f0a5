#pragma once
// Phone-number checks. A "mobile number" is a valid number whose type is
// MOBILE: a valid Indian fixed line is not one, so it is refused for WhatsApp.
#include <QString>

namespace phone {

// The number written with the dialling code ("91" or "+91") in front.
bool isMobileNumber(const QString& dialCode, const QString& number);

// A number as typed: either international ("+91 98765 43210") or national,
// read in the given region ("IN").
bool isMobileNumberIn(const QString& text, const QString& region);

} // namespace phone
