#pragma once
// The prints list: the finished visits of a chosen range of days, newest
// first, each opening its medicine slip or, once paid, its payment receipt
// on the PDF share screen. The range lives in the app-wide state, so the
// list reopens on the last one chosen.
#include "lockedFiles/tabbedListController.h"

#include <QVariantMap>

class AllPrintsController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AllPrintsBinding")
public:
    explicit AllPrintsController(QObject* parent = nullptr);

    static AllPrintsController* to();
    static QString baseRoute() { return QStringLiteral("/v2-dashboard/all-prints"); }

    // The drawer's range: two "yyyy-MM-dd" days (an empty one changes nothing).
    Q_INVOKABLE void chooseDateRange(const QString& fromDay, const QString& toDay);
    // A row's menu: "MEDICINE_SLIP" or "PAYMENT_SLIP" on the share screen.
    Q_INVOKABLE void openSlip(int row, const QString& entity);
    // What a row shows: "name", "favour", "day" ("dd-MMM-y"), "regNo",
    // "profileImage", "isPaymentDone", "isMedicinePrinted",
    // "isPaymentPrinted", "isTopd".
    Q_INVOKABLE QVariantMap rowView(int row) const;

protected:
    void onInit() override;
    json::Json tabFilter(int tab) const override;
    json::Json tabBody(int tab) const override;
};
