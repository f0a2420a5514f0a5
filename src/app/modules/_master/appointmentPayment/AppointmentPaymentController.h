#pragma once
// "/v2-dashboard/master-appointment-payment": the clinic's appointment types
// (tab 1, no search, never deleted here) and payment methods (tab 2, search
// over name and remarks, deletable from the form page).
#include "modules/_master/v2MasterListController.h"

class AppointmentPaymentController : public V2MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AppointmentPaymentBinding")
public:
    explicit AppointmentPaymentController(QObject* parent = nullptr);

protected:
    void startTabs() override;
    json::Json tabFilter(int tab) const override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    json::Json fixedValues(int tab) const override;
};
