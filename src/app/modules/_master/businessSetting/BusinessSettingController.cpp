/*
 * Turns a tap on a settings card into a call on the dashboard's frame controller. The card's name
 * selects a member function, the router goes back to the v2 home, and the function runs after a
 * delay, when this screen has been left. Nothing in the delayed step uses this object.
 */
#include "modules/_master/businessSetting/BusinessSettingController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "modules/v2Dashboard/V2DashboardController.h"

#include <QPointer>
#include <QTimer>

BusinessSettingController::BusinessSettingController(QObject* parent) : Controller(parent) {}

void BusinessSettingController::setSelectedIndex(int index)
{
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void BusinessSettingController::navigateAndExecute(const QString& card)
{
    V2DashboardController* frame = V2DashboardController::to();
    if (!frame)
        return;
    // An unknown card name yields a null pointer and returns below, before the side key or the
    // route has been touched.
    void (V2DashboardController::*action)() = card == QLatin1String("Charges") ? &V2DashboardController::clinicCharges
        : card == QLatin1String("Information") ? &V2DashboardController::businessInfoDisplay
        : card == QLatin1String("Presets")     ? &V2DashboardController::softwarePresetDisplay
        : card == QLatin1String("WhatsApp")    ? &V2DashboardController::whatsAppPresetDisplay
                                               : nullptr;
    if (!action)
        return;
    if (GlobalStateController* state = GlobalStateController::find())
        state->setSelectedSideKey(QString());
    if (AppHost* host = AppHost::current())
        host->router().offNamedUntil(QStringLiteral("/v2-dashboard/v2-home"), QStringLiteral("/v2-dashboard"));
    // This screen is gone by then; the frame controller outlives it.
    QPointer<V2DashboardController> target(frame);
    // The frame is also the timer's context object, so Qt drops the call if the frame is destroyed
    // within the 600 ms.
    QTimer::singleShot(600, frame, [target, action] {
        if (target)
            (target.data()->*action)();
    });
}
