/*
 * Small wrappers over Qt's desktop services, URL and clipboard classes.
 */
#include "launch/Launch.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace launch {

bool openExternal(const QUrl& address)
{
    // An address without a scheme gives the desktop nothing to choose an application by.
    if (!address.isValid() || address.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(address);
}

QUrl phoneCallUrl(const QString& number)
{
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // DecodedMode takes the number literally: a "%" in it becomes "%25".
    url.setPath(number, QUrl::DecodedMode);
    return url;
}

void copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace launch
