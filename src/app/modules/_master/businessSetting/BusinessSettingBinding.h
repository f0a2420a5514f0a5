#pragma once
#include "framework/Locator.h"
#include "modules/_master/businessSetting/BusinessSettingController.h"

// The binding of "/master-business-setting": the screen's controller, made
// when the page first asks for it.
struct BusinessSettingBinding {
    void operator()(Scope& scope) const { scope.lazyPut<BusinessSettingController>(); }
};
