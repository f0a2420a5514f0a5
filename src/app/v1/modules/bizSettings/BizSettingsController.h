#pragma once
// The settings launcher of the v1 workspace: two buttons that open the clinic
// information form and the software preset form over the home page.
#include "framework/Controller.h"

#include <QtQml/qqmlregistration.h>

namespace v1 {

class BizSettingsController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BizSettingsBinding")
    Q_PROPERTY(int totalTabs READ totalTabs CONSTANT)
    Q_PROPERTY(int selectedTab READ selectedTab CONSTANT)
public:
    explicit BizSettingsController(QObject* parent = nullptr) : Controller(parent) {}

    int totalTabs() const { return 1; }
    int selectedTab() const { return 0; }

    // "Clinic Info" / "Software Preset": no side entry selected, back to the
    // home page, and 600 ms later the form over it.
    Q_INVOKABLE void openClinicInfo();
    Q_INVOKABLE void openSoftwarePreset();

private:
    void openForm(bool presets);
};

} // namespace v1
