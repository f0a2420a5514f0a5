#include "dynamicFiles/share/ShareController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formPageArguments.h"

ShareController::ShareController(QObject* parent) : Controller(parent), m_emailForm(new FormModel(this)) {}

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
    m_callBack = back.returnRoute();
    m_parentCallback = back.returnArguments();
    m_fileName = argument("entity") + u'_' + argument("entityId") + QStringLiteral(".pdf");
    emit stateChanged();
    layoutHelper();
}

QString ShareController::argument(const char* key) const
{
    return arguments().value(QString::fromLatin1(key)).toString();
}

json::Json ShareController::nowBalance() const
{
    const QVariant v = arguments().value(QStringLiteral("nowBalance"));
    return v.isValid() ? json::fromVariant(v) : json::Json(nullptr);
}

void ShareController::setLoading(bool loading, bool failed)
{
    if (m_isLoading == loading && m_loadFailed == failed)
        return;
    m_isLoading = loading;
    m_loadFailed = failed;
    emit stateChanged();
}

QByteArray ShareController::generatePdf() const
{
    QByteArray bytes;
    if (!m_usePdf)
        return bytes;
    bytes.reserve(m_usePdf->data.size());
    for (qint64 b : m_usePdf->data)
        bytes.append(char(quint8(b)));
    return bytes;
}

void ShareController::layoutHelper()
{
    auto task = fetchDocument();
    (void)task;
}

QCoro::Task<> ShareController::fetchDocument()
{
    QPointer<ShareController> self(this);
    const quint64 serial = ++m_serial;
    setLoading(true, false);
    bool failed = false;
    try {
        PdfServerBuffer pdf = co_await commonUtils::getPdfBuffer(
            argument("entity"), argument("entityId"), nowBalance(), argument("patientId"));
        if (self && serial == self->m_serial) {
            if (pdf.data.isEmpty()) {
                commonWidgets::myMaterialBanner(json::Json{{"message", "The document could not be read"}},
                    QStringLiteral("error"));
                failed = true;
            } else {
                self->m_usePdf = std::move(pdf);
            }
        }
    } catch (...) {
        failed = true; // shown by the REST client, reported by getPdfBuffer
    }
    // An answer overtaken by a newer load changes nothing.
    if (self && serial == self->m_serial)
        self->setLoading(false, failed && !self->m_usePdf);
}

void ShareController::serverEmail()
{
    if (m_isLoading)
        return;
    // The dialog brings its own form, under a new key.
    m_emailForm->clear();
    m_emailForm->add({.name = QStringLiteral("useEmail"), .kind = QStringLiteral("email"), .label = QStringLiteral("Email"),
        .hint = QString(), .value = argument("useEmail"), .validators = {FormModel::email()},
        .cell = QStringLiteral("OnePart"), .validateOnChange = true});
    if (GlobalStateController* state = GlobalStateController::find())
        state->setFormKey(m_emailForm->formKey());
    emit emailDialogRequested();
}

bool ShareController::sendEmail()
{
    if (m_isLoading)
        return false;
    m_emailForm->save();
    if (!m_emailForm->validate(true))
        return false;
    const QString address = m_emailForm->savedValue(QStringLiteral("useEmail")).toString().trimmed();
    setLoading(true, false);
    emit emailDialogClosed();
    auto task = sendEmailRequest(address);
    (void)task;
    return true;
}

QCoro::Task<> ShareController::sendEmailRequest(QString address)
{
    QPointer<ShareController> self(this);
    bool sent = false;
    try {
        // The document of this answer is not shown: the preview keeps its own.
        co_await commonUtils::getPdfBuffer(argument("entity"), argument("entityId"), nowBalance(),
            argument("patientId"), true, address);
        sent = true;
    } catch (...) {
        // Shown by the REST client; the preview stays as it was.
    }
    if (self)
        self->setLoading(false, !self->m_usePdf);
    if (sent)
        commonWidgets::myMaterialBanner(json::Json{{"message", "Email Sent"}});
}

void ShareController::goBack() { returnToRoute(m_callBack, m_parentCallback); }
