#include "v1/dynamicFiles/print/PrintController.h"

#include "lockedFiles/appState.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formPageArguments.h"
#include "v1/dynamicFiles/returnRoute.h"

#include <stdexcept>

namespace v1 {

PrintController::PrintController(QObject* parent) : Controller(parent), m_emailForm(new FormModel(this)) {}

void PrintController::onReady()
{
    if (arguments().isEmpty()) {
        leaveForHome();
        return;
    }
    const QVariantMap& args = arguments();
    std::optional<QVariantMap> parent;
    if (args.contains(QStringLiteral("parentCallback")) && !args.value(QStringLiteral("parentCallback")).isNull())
        parent = args.value(QStringLiteral("parentCallback")).toMap();
    const ReturnRoute back = returnRouteOf(args.value(QStringLiteral("callBack")).toString(), parent);
    m_callBack = back.route;
    m_parentCallback = back.arguments;
    m_fileName = args.value(QStringLiteral("selectedType")).toString() + QStringLiteral(".pdf");
    emit stateChanged();
    layoutHelper();
}

void PrintController::setLoading(bool loading, bool failed)
{
    m_isLoading = loading;
    m_loadFailed = failed;
    emit stateChanged();
}

QByteArray PrintController::generatePdf() const
{
    QByteArray bytes;
    if (!m_usePdf)
        return bytes;
    bytes.reserve(m_usePdf->data.size());
    for (qint64 b : m_usePdf->data)
        bytes.append(char(quint8(b)));
    return bytes;
}

json::Json PrintController::requestBody() const
{
    json::Json body = json::fromVariant(QVariant(arguments()));
    return body.is_object() ? body : json::Json::object();
}

void PrintController::layoutHelper() { fetchDocument(); }

QCoro::Task<> PrintController::fetchDocument()
{
    QPointer<PrintController> self(this);
    const quint64 serial = ++m_serial;
    setLoading(true, false);
    bool failed = false;
    try {
        PdfServerBuffer pdf = co_await getPdfBuffer(requestBody());
        if (self && serial == self->m_serial)
            self->m_usePdf = std::move(pdf);
    } catch (...) {
        failed = true; // a failed request was shown by the REST client
    }
    if (self && serial == self->m_serial)
        self->setLoading(false, failed && !self->m_usePdf);
}

QCoro::Task<PdfServerBuffer> PrintController::getPdfBuffer(json::Json body)
{
    const json::Json answer =
        co_await BasicApiProvider::jsonApi(QStringLiteral("share/getPdf"), QStringLiteral("POST"), body, true);
    std::optional<PdfBuffer> pdf = commonUtils::apiSingleJsonHelper(pdfBufferFromJson, answer);
    if (!pdf || pdf->pdfServerBuffer.data.isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "The document could not be read"}}, QStringLiteral("error"));
        throw std::runtime_error("the answer holds no PDF");
    }
    co_return std::move(pdf->pdfServerBuffer);
}

void PrintController::serverEmail()
{
    m_emailForm->clear();
    m_emailForm->add({.name = QStringLiteral("useEmail"), .kind = QStringLiteral("email"), .label = QStringLiteral("Email"),
        .hint = QString(), .value = arguments().value(QStringLiteral("useEmail")).toString(),
        .validators = {FormModel::email()}, .cell = QStringLiteral("OnePart"), .validateOnChange = true});
    if (SessionState* state = SessionState::find())
        state->setFormKey(m_emailForm->formKey());
    emit emailDialogRequested();
}

bool PrintController::sendEmail()
{
    if (m_isLoading)
        return false;
    m_emailForm->save();
    if (!m_emailForm->validate(true))
        return false;
    const QString address = m_emailForm->savedValue(QStringLiteral("useEmail")).toString().trimmed();
    setLoading(true, false);
    emit emailDialogClosed();
    sendEmailRequest(address);
    return true;
}

QCoro::Task<> PrintController::sendEmailRequest(QString address)
{
    QPointer<PrintController> self(this);
    json::Json body = requestBody();
    body["useThisEmail"] = address.toStdString();
    body["sendEmail"] = true;
    bool sent = false;
    try {
        co_await BasicApiProvider::jsonApi(QStringLiteral("share/getPdf"), QStringLiteral("POST"), body, true);
        sent = true;
    } catch (...) {
        // Shown already; the preview stays with its back arrow.
    }
    if (self)
        self->setLoading(false, !self->m_usePdf);
    if (sent)
        commonWidgets::myMaterialBanner(json::Json{{"message", "Email Sent"}});
}

void PrintController::goBack() { returnToRoute(m_callBack, m_parentCallback); }

} // namespace v1
