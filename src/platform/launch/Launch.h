#pragma once
// Hands addresses to the desktop (browser, phone application) and text to the
// system clipboard.
#include <QString>
#include <QUrl>

namespace launch {

// Opens the address in the application the desktop assigns to its scheme.
// False when the desktop refuses it (no handler, invalid address).
bool openExternal(const QUrl& address);

// A "tel:" address whose path is the number, percent-encoded where needed.
QUrl phoneCallUrl(const QString& number);

// Places the text on the system clipboard.
void copyText(const QString& text);

} // namespace launch
