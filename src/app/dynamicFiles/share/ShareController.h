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
#include "lockedFiles/pdfShareController.h"

#include "json/Json.h"

class ShareController : public PdfShareController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ShareBinding")
public:
    explicit ShareController(QObject* parent = nullptr);

protected:
    void onReady() override;
    QCoro::Task<PdfServerBuffer> requestDocument() override;
    QCoro::Task<> requestEmail(QString address) override;

private:
    QString argument(const char* key) const;
    json::Json nowBalance() const;
};
