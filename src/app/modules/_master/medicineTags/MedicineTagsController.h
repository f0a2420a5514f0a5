#pragma once
// "/v2-dashboard/master-medicine-tags": the patient tags (tab 1) and the
// medicine types with the number of empty lines a new prescription starts
// with (tab 2).
#include "modules/_master/v2MasterListController.h"

class MedicineTagsController : public V2MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MedicineTagsBinding")
public:
    explicit MedicineTagsController(QObject* parent = nullptr);

protected:
    void startTabs() override;
    json::Json tabFilter(int tab) const override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    json::Json fixedValues(int tab) const override;
};
