#pragma once
// The PDF share screen: asks the service to render a medicine slip, payment
// slip or account transaction ("share/getPdf"), previews it with print and
// save, and has the service e-mail it to an address the user confirms. A
// failed fetch shows the failure with a retry and the back arrow.
//
// Route arguments: "callBack" (a list route followed by "?tab=" and the tab,
// or any route together with "parentCallback", the map to return with),
// "entity" ("MEDICINE_SLIP", "PAYMENT_SLIP", "TRANSACTION"), "entityId",
// "patientId", "nowBalance" (sent as given) and "useEmail" (the address the
// e-mail dialog proposes).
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

class ShareController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ShareBinding")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // The last fetch failed and there is no document to show.
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY stateChanged)
    Q_PROPERTY(QByteArray pdfData READ generatePdf NOTIFY stateChanged)
    Q_PROPERTY(FormModel* emailForm READ emailForm CONSTANT)
public:
    explicit ShareController(QObject* parent = nullptr);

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

    // The mail action: a new form with the proposed address; the view then
    // opens its dialog.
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
    void onReady() override;

private:
    void setLoading(bool loading, bool failed);
    QString argument(const char* key) const;
    json::Json nowBalance() const;

    bool m_isLoading = true;
    bool m_loadFailed = false;
    QString m_fileName = QStringLiteral("document.pdf");
    std::optional<PdfServerBuffer> m_usePdf;
    QString m_callBack;
    QVariantMap m_parentCallback;
    QPointer<FormModel> m_emailForm;
    quint64 m_serial = 0; // newest request sent
};
