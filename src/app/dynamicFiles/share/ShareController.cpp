/*
 * Connects the shared PDF screen to a document named by the route arguments. onReady passes the
 * return route and a file name to the base class's start, and the two request methods supply the
 * fetch and the e-mail. Both read the arguments anew at each call, so a repeated request names the
 * same document.
 */
#include "dynamicFiles/share/ShareController.h"

#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/formPageArguments.h"

ShareController::ShareController(QObject* parent) : PdfShareController(parent) {}

void ShareController::onReady()
{
    const QVariantMap& args = arguments();
    if (args.isEmpty()) {
        // Opened without arguments: the v2 home, every page above the frame closed.
        if (AppHost* host = AppHost::current())
            host->router().offNamedUntil(QStringLiteral("/v2-dashboard/v2-home"), QStringLiteral("/v2-dashboard"));
        return;
    }
    FormPageArguments back;
    back.callBack = argument("callBack");
    const QVariant parent = args.value(QStringLiteral("parentCallback"));
    if (parent.isValid() && !parent.isNull())
        back.parentCallback = parent.toMap();
    // Entity "TRANSACTION" with id "42" gives the file name "TRANSACTION_42.pdf".
    start(back.returnRoute(), back.returnArguments(), argument("entity") + u'_' + argument("entityId") + QStringLiteral(".pdf"));
}

QString ShareController::argument(const char* key) const
{
    return arguments().value(QString::fromLatin1(key)).toString();
}

json::Json ShareController::nowBalance() const
{
    const QVariant v = arguments().value(QStringLiteral("nowBalance"));
    // A missing balance becomes JSON null, which keeps it distinct from a balance of 0.
    return v.isValid() ? json::fromVariant(v) : json::Json(nullptr);
}

QCoro::Task<PdfServerBuffer> ShareController::requestDocument()
{
    // A failed request is reported by getPdfBuffer.
    return commonUtils::getPdfBuffer(argument("entity"), argument("entityId"), nowBalance(), argument("patientId"));
}

QCoro::Task<> ShareController::requestEmail(QString address)
{
    // This is the preview's request with two more arguments, and the returned buffer is dropped.
    co_await commonUtils::getPdfBuffer(argument("entity"), argument("entityId"), nowBalance(), argument("patientId"),
        true, address);
}
