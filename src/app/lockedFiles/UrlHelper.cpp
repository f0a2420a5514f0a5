#include "lockedFiles/UrlHelper.h"

#include "buildSettings.h"
#include "launch/Launch.h"

bool UrlHelper::isWebAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void UrlHelper::launchInBrowser(const QUrl& address)
{
    const QString message = QStringLiteral("Could not launch ") + address.toString();
    if (!isWebAddress(address))
        throw UrlLaunchError(message, true);
    if (!launch::openExternal(address))
        throw UrlLaunchError(message, false);
}

void UrlHelper::launchInBrowser(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url))
        throw UrlLaunchError(QStringLiteral("Could not launch ") + address, true);
    launchInBrowser(url);
}

void UrlHelper::makePhoneCall(const QString& number)
{
    (void)launch::openExternal(launch::phoneCallUrl(number));
}

QUrl UrlHelper::whatsAppChatUrl(const QString& pathText)
{
    return whatsAppChatUrl(pathText, QString::fromUtf8(buildsettings::whatsAppHost));
}

QUrl UrlHelper::whatsAppChatUrl(const QString& pathText, const QString& chatHost)
{
    // The setting may be a bare host ("wa.me") or a full address.
    const QUrl host = chatHost.contains(QLatin1String("://")) ? QUrl(chatHost) : QUrl(QStringLiteral("https://") + chatHost);
    QString prefix = host.path(QUrl::FullyDecoded);
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host.host());
    if (host.port() != -1)
        url.setPort(host.port());
    // One path segment: "/" is encoded too, so a number cannot add segments
    // (or walk up with "..") any more than it can add a query or fragment.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(pathText, QByteArrayLiteral("!$&'()*+,;=:@")));
    url.setPath(QString::fromLatin1(QUrl::toPercentEncoding(prefix, QByteArrayLiteral("/!$&'()*+,;=:@"))) + segment,
        QUrl::StrictMode);
    return url;
}
