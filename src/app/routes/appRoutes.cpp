#include "routes/appRoutes.h"

#include <QUrl>

QString Routes::LOGIN_THEN(const QString& afterLogin)
{
    // Spaces are kept back from percent-encoding so that they become "+".
    QByteArray encoded = QUrl::toPercentEncoding(afterLogin, QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return QStringLiteral("/login?then=") + QString::fromLatin1(encoded);
}

bool isV2DashboardRoute(const QString& pageName)
{
    return pageName == v2DashboardRoute;
}
