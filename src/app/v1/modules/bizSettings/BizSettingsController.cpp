/*
 * Opens one of two settings forms over the home page: both buttons go through openForm, which
 * clears the side selection, goes home and shows the form after a delay.
 */
#include "v1/modules/bizSettings/BizSettingsController.h"

#include "framework/AppHost.h"
#include "v1/dynamicFiles/dashboard/DashboardController.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/dynamicFiles/returnRoute.h"

#include <QTimer>

namespace v1 {

void BizSettingsController::openClinicInfo() { openForm(false); }
void BizSettingsController::openSoftwarePreset() { openForm(true); }

void BizSettingsController::openForm(bool presets)
{
    if (AppHost* host = AppHost::current())
        if (auto* g = host->locator().find<GlobalController>())
            g->setSelectedSideKey(QString());
    leaveForHome();
    // The lambda captures just the flag, so it still works if going home has destroyed this
    // controller; the dashboard is looked up when the timer fires.
    QTimer::singleShot(600, [presets] {
        DashboardController* frame = DashboardController::to();
        if (!frame)
            return;
        if (presets)
            frame->softwarePresetDisplay();
        else
            frame->businessInfoDisplay();
    });
}

} // namespace v1
