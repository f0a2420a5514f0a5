#pragma once
// The v1 PDF page: asks the service to render a slip or a ledger entry
// (the route arguments are the request), previews it with print and save,
// and has the service e-mail it. A failed fetch shows the failure with a
// retry and the way back instead of the placeholder.
#include "dataModels/pdf_buffer.h"
#include "framework/Controller.h"
#include "json/Json.h"
#include "lockedFiles/formModel.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace v1 {

class PrintController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PrintBinding")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // The last fetch failed and there is no document to show.
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY stateChanged)
    Q_PROPERTY(QByteArray pdfData READ generatePdf NOTIFY stateChanged)
    Q_PROPERTY(FormModel* emailForm READ emailForm CONSTANT)
public:
    explicit PrintController(QObject* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }
    QString fileName() const { return m_fileName; }
    FormModel* emailForm() const { return m_emailForm; }
    const std::optional<PdfServerBuffer>& usePdf() const { return m_usePdf; }
    QString callBack() const { return m_callBack; }
    QVariantMap parentCallback() const { return m_parentCallback; }

    // A copy of the fetched document's bytes (empty without one).
    QByteArray generatePdf() const;
    // The request body: the route arguments as they came.
    json::Json requestBody() const;

    // Fetches the PDF again (the title tap, the retry).
    Q_INVOKABLE void layoutHelper();
    QCoro::Task<> fetchDocument();
    // "share/getPdf" with the body; the rendered document. Throws on a failed
    // request or an answer that holds no PDF.
    static QCoro::Task<PdfServerBuffer> getPdfBuffer(json::Json body);

    // The e-mail action: a new form with the patient's address, then the
    // view opens its dialog.
    Q_INVOKABLE void serverEmail();
    // "Send Email": false (the dialog stays) for an invalid address;
    // otherwise closes the dialog and sends the request.
    Q_INVOKABLE bool sendEmail();
    QCoro::Task<> sendEmailRequest(QString address);
    Q_INVOKABLE void goBack();

signals:
    void stateChanged();
    void emailDialogRequested();
    void emailDialogClosed();

protected:
    void onReady() override;

private:
    void setLoading(bool loading, bool failed);

    bool m_isLoading = true;
    bool m_loadFailed = false;
    QString m_fileName = QStringLiteral("document.pdf");
    std::optional<PdfServerBuffer> m_usePdf;
    QVariantMap m_parentCallback;
    QString m_callBack;
    QPointer<FormModel> m_emailForm;
    quint64 m_serial = 0;
};

} // namespace v1
