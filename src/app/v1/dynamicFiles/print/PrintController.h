#pragma once
// The v1 PDF page: asks the service to render a slip or a ledger entry
// (the route arguments are the request), previews it with print and save,
// and has the service e-mail it. A failed fetch shows the failure with a
// retry and the way back instead of the placeholder.
#include "lockedFiles/pdfShareController.h"

#include "json/Json.h"

namespace v1 {

class PrintController : public PdfShareController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PrintBinding")
public:
    explicit PrintController(QObject* parent = nullptr);

    // The request body: the route arguments as they came.
    json::Json requestBody() const;

protected:
    void onReady() override;
    // "share/getPdf" with the body; empty when the answer holds no PDF.
    QCoro::Task<PdfServerBuffer> requestDocument() override;
    QCoro::Task<> requestEmail(QString address) override;
};

} // namespace v1
