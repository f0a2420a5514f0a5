#pragma once
// The one way a number becomes the text of a form field or a bill line.
#include <QString>

// Plain digits with at least one decimal ("300.0", "12.5", "20.03"), no
// "-0.0", and without the noise of binary fractions (0.1 + 0.2 gives "0.3"):
// six decimals at most. Not a number or infinite gives "0.0".
QString decimalText(double value);
