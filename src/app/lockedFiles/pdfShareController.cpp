/*
 * Loads a rendered PDF through the derived class and keeps the last good one for the preview, so a
 * failed reload or mail does not take it away. The derived class calls start once, which stores
 * the way back and begins the first load. Loading and mailing share one loading flag, and the mail
 * actions refuse to run while it is set.
 */
#include "lockedFiles/pdfShareController.h"

#include "lockedFiles/appState.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formPageArguments.h"

PdfShareController::PdfShareController(QObject* parent) : Controller(parent), m_emailForm(new FormModel(this)) {}

PdfShareController::~PdfShareController() = default;

void PdfShareController::start(const QString& callBack, const QVariantMap& parentCallback, const QString& fileName)
{
    m_callBack = callBack;
    m_parentCallback = parentCallback;
    m_fileName = fileName;
    emit stateChanged();
    layoutHelper();
}

void PdfShareController::setLoading(bool loading, bool failed)
{
    // stateChanged also announces pdfData, so a new document must be stored before the loading
    // flag drops; the signal then makes the view read it.
    if (m_isLoading == loading && m_loadFailed == failed)
        return;
    m_isLoading = loading;
    m_loadFailed = failed;
    emit stateChanged();
}

QByteArray PdfShareController::generatePdf() const
{
    QByteArray bytes;
    if (!m_usePdf)
        return bytes;
    bytes.reserve(m_usePdf->data.size());
    // Each list element is one byte of the file; going through quint8 keeps the bits of values
    // above 127, so 255 stays 0xFF.
    for (qint64 b : m_usePdf->data)
        bytes.append(char(quint8(b)));
    return bytes;
}

void PdfShareController::layoutHelper()
{
    // The task may be dropped because the coroutine runs on without it and catches a failed
    // request itself.
    auto task = fetchDocument();
    (void)task;
}

QCoro::Task<> PdfShareController::fetchDocument()
{
    QPointer<PdfShareController> self(this);
    // If load 2 starts before load 1 answers, answer 1 finds the serial at 2 and is ignored, and
    // the page stays loading until answer 2.
    const quint64 serial = ++m_serial;
    setLoading(true, false);
    // Becomes loadFailed only when no earlier document is held.
    bool failed = false;
    try {
        PdfServerBuffer pdf = co_await requestDocument();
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
        failed = true; // shown by the REST client
    }
    // An answer overtaken by a newer load changes nothing.
    if (self && serial == self->m_serial)
        self->setLoading(false, failed && !self->m_usePdf);
}

void PdfShareController::serverEmail()
{
    if (m_isLoading)
        return;
    // The dialog brings its own form, under a new key.
    m_emailForm->clear();
    m_emailForm->add({.name = QStringLiteral("useEmail"), .kind = QStringLiteral("email"), .label = QStringLiteral("Email"),
        .hint = QString(), .value = arguments().value(QStringLiteral("useEmail")).toString(),
        .validators = {FormModel::email()}, .cell = QStringLiteral("OnePart"), .validateOnChange = true});
    // Has to follow clear(), which gives the form its new key.
    if (SessionState* state = SessionState::find())
        state->setFormKey(m_emailForm->formKey());
    emit emailDialogRequested();
}

bool PdfShareController::sendEmail()
{
    if (m_isLoading)
        return false;
    // Stores the typed text that savedValue reads below.
    m_emailForm->save();
    if (!m_emailForm->validate(true))
        return false;
    const QString address = m_emailForm->savedValue(QStringLiteral("useEmail")).toString().trimmed();
    // Set before the request starts, so a second click is refused at the top.
    setLoading(true, false);
    emit emailDialogClosed();
    auto task = sendEmailRequest(address);
    (void)task;
    return true;
}

QCoro::Task<> PdfShareController::sendEmailRequest(QString address)
{
    QPointer<PdfShareController> self(this);
    bool sent = false;
    try {
        // The document of this answer is not shown: the preview keeps its own.
        co_await requestEmail(address);
        sent = true;
    } catch (...) {
        // Shown by the REST client; the preview stays as it was.
    }
    if (self)
        self->setLoading(false, !self->m_usePdf);
    // Outside the check on `self`, so the sender is told even after leaving the page.
    if (sent)
        commonWidgets::myMaterialBanner(json::Json{{"message", "Email Sent"}});
}

void PdfShareController::goBack() { returnToRoute(m_callBack, m_parentCallback); }
