#include "v1/dynamicFiles/globalController.h"

namespace v1 {

GlobalController::GlobalController(QObject* parent) : Controller(parent) {}

} // namespace v1
