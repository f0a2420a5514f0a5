#pragma once
// A small list screen for the tests: two tabs of single values ("Patient Tags"
// searched by name, "Payment Methods" searched by name and remarks), each
// with an add and edit form.
#include "lockedFiles/tabbedListController.h"

class TestListController : public TabbedListController {
    Q_OBJECT
public:
    explicit TestListController(QObject* parent = nullptr);

    // How many saves of each form ran (saveFormData1, saveFormData2).
    int saves1 = 0;
    int saves2 = 0;

protected:
    json::Json tabFilter(int tab) const override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    json::Json fixedValues(int tab) const override;
    QCoro::Task<> saveTabForm(int formNumber) override;
};
