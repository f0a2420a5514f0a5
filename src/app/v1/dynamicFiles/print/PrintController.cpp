/*
 * Drives the PDF page from its route arguments. onReady works out the way back and the file name
 * and hands both to the base class through start; the two coroutines then post the same arguments
 * to "share/getPdf", one to fetch the document and one to have it e-mailed.
 */
#include "v1/dynamicFiles/print/PrintController.h"

#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "v1/dynamicFiles/returnRoute.h"

namespace v1 {

PrintController::PrintController(QObject* parent) : PdfShareController(parent) {}

void PrintController::onReady()
{
    // Without arguments there is nothing to render, so the page leaves before start is called.
    if (arguments().isEmpty()) {
        leaveForHome();
        return;
    }
    const QVariantMap& args = arguments();
    std::optional<QVariantMap> parent;
    if (args.contains(QStringLiteral("parentCallback")) && !args.value(QStringLiteral("parentCallback")).isNull())
        parent = args.value(QStringLiteral("parentCallback")).toMap();
    // A null "parentCallback" was skipped above and counts as absent, so the way back is then cut
    // out of "callBack".
    const ReturnRoute back = returnRouteOf(args.value(QStringLiteral("callBack")).toString(), parent);
    // A "selectedType" of "slip" gives "slip.pdf"; a missing one leaves just ".pdf".
    start(back.route, back.arguments, args.value(QStringLiteral("selectedType")).toString() + QStringLiteral(".pdf"));
}

json::Json PrintController::requestBody() const
{
    json::Json body = json::fromVariant(QVariant(arguments()));
    // Keeps the body an object, so that requestEmail can set its keys on it.
    return body.is_object() ? body : json::Json::object();
}

QCoro::Task<PdfServerBuffer> PrintController::requestDocument()
{
    const json::Json body = requestBody();
    const json::Json answer =
        co_await BasicApiProvider::jsonApi(QStringLiteral("share/getPdf"), QStringLiteral("POST"), body, true);
    std::optional<PdfBuffer> pdf = commonUtils::apiSingleJsonHelper(pdfBufferFromJson, answer);
    co_return pdf ? std::move(pdf->pdfServerBuffer) : PdfServerBuffer{};
}

QCoro::Task<> PrintController::requestEmail(QString address)
{
    json::Json body = requestBody();
    // These two keys are all that sets this request apart from the one in requestDocument; the
    // answer is dropped.
    body["useThisEmail"] = address.toStdString();
    body["sendEmail"] = true;
    co_await BasicApiProvider::jsonApi(QStringLiteral("share/getPdf"), QStringLiteral("POST"), body, true);
}

} // namespace v1
