/*
 * Prints a double with six fixed decimals and trims it: 12.5 goes from "12.500000" to "12.5",
 * while 300 is cut to "300." and gets one zero back.
 */
#include "lockedFiles/decimalText.h"

#include <cmath>

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text += u'0';
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0.0", so the
    // sign is dropped here.
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}
