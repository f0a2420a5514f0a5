#pragma once
// The standard edition's print and share list: the visits whose prescription
// is saved within a range of days (GlobalController keeps the range), the
// most recently updated first. Each re-opens its medicine slip and, once
// paid, its payment receipt on the v1 print page nested under this screen.
#include "lockedFiles/tabbedListController.h"

#include <QVariantMap>

namespace v1 {

class GlobalController;

class ClinicPrintController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ClinicPrintBinding")
public:
    static inline const QString listRoute = QStringLiteral("/dashboard/clinic-print");

    explicit ClinicPrintController(QObject* parent = nullptr);

    static ClinicPrintController* to();

    // The filter drawer's range ("yyyy-MM-dd" days); an empty one changes nothing.
    Q_INVOKABLE void dateRangeChosen(const QString& fromDay, const QString& toDay);
    // What a row shows: "memberName", "favour", "address", "regNo",
    // "isCase", "isTopd", "dateLine" (empty for today), "profileImage",
    // "isPaymentDone", "isMedicinePrinted", "isPaymentPrinted".
    Q_INVOKABLE QVariantMap rowView(int row) const;
    // An entry of the row's menu: "Medicine" or "Payment".
    Q_INVOKABLE void openDocument(int row, const QString& kind);

    // The list's "useWhere" for a range (none when a day is missing).
    static json::Json printWhere(const QString& fromDay, const QString& toDay);
    // The print page's arguments for a visit and an entry ("Medicine", "Payment").
    static QVariantMap documentArguments(const QString& visitId, const QString& patientId, const QString& email,
        const QString& contact, const QString& kind);

protected:
    void onInit() override;
    void onReady() override;
    void startTabs() override {}
    json::Json tabFilter(int tab) const override;
    json::Json tabBody(int tab) const override;

private:
    GlobalController* gc() const;
};

} // namespace v1
