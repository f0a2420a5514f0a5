#pragma once
// The PDF page of both workspaces: the service renders a document
// ("share/getPdf"), the page previews it with print and save, and has the
// service e-mail it to an address the user confirms. A failed fetch shows the
// failure with a retry and the way back. The workspace says what to ask for
// and where the back arrow leads.
#include "dataModels/pdf_buffer.h"
#include "framework/Controller.h"
#include "lockedFiles/formModel.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PdfShareController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("each workspace derives its own PDF page")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // The last fetch failed and there is no document to show.
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY stateChanged)
    Q_PROPERTY(QByteArray pdfData READ generatePdf NOTIFY stateChanged)
    Q_PROPERTY(FormModel* emailForm READ emailForm CONSTANT)
public:
    explicit PdfShareController(QObject* parent = nullptr);
    ~PdfShareController() override;

    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }
    QString fileName() const { return m_fileName; }
    FormModel* emailForm() const { return m_emailForm; }
    const std::optional<PdfServerBuffer>& usePdf() const { return m_usePdf; }
    QString callBack() const { return m_callBack; }
    QVariantMap parentCallback() const { return m_parentCallback; }

    // The bytes of the last document (empty without one).
    QByteArray generatePdf() const;

    // Loads the document again (start, title tap, retry).
    Q_INVOKABLE void layoutHelper();
    QCoro::Task<> fetchDocument();

    // The mail action: a new form with the address of the route argument
    // "useEmail"; the view then opens its dialog.
    Q_INVOKABLE void serverEmail();
    // "Send Email": false (the dialog stays, nothing sent) for an invalid
    // address; otherwise closes the dialog and has the service send it.
    Q_INVOKABLE bool sendEmail();
    QCoro::Task<> sendEmailRequest(QString address);
    // Back arrow: to the return route with the return arguments.
    Q_INVOKABLE void goBack();

signals:
    void stateChanged();
    void emailDialogRequested();
    void emailDialogClosed();

protected:
    // Where the back arrow leads, the saved file's name, then the first load.
    void start(const QString& callBack, const QVariantMap& parentCallback, const QString& fileName);

    // ---- what the workspace provides ----
    // The rendered document; throws on a failed request (already shown), may
    // come back empty when the answer holds no PDF.
    virtual QCoro::Task<PdfServerBuffer> requestDocument() = 0;
    // Has the service e-mail the document to `address`; throws on a failure.
    virtual QCoro::Task<> requestEmail(QString address) = 0;

private:
    void setLoading(bool loading, bool failed);

    bool m_isLoading = true;
    bool m_loadFailed = false;
    QString m_fileName = QStringLiteral("document.pdf");
    std::optional<PdfServerBuffer> m_usePdf;
    QString m_callBack;
    QVariantMap m_parentCallback;
    QPointer<FormModel> m_emailForm;
    quint64 m_serial = 0; // newest request sent
};
