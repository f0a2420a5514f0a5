/*
 * Registers the materia medica controller with the scope it is given, through lazyPut.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/materiaMedica/MateriaMedicaController.h"

namespace v1 {

struct MateriaMedicaBinding {
    void operator()(Scope& scope) const { scope.lazyPut<MateriaMedicaController>(); }
};

} // namespace v1
