#pragma once
// Whether a number is a phone number at all (mobile, fixed line or any other
// type), as typed in a region.
#include <QString>

namespace phone {

// `text` read as international ("+91 ...") or as national in `region` ("IN").
bool isValidNumberIn(const QString& text, const QString& region);

} // namespace phone
