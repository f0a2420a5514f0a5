// The one compiled copy of the JSON value type's members (see JsonCore.h),
// in a source of its own: it is the largest single step of the build, and
// alone it compiles beside the rest.
#include "json/JsonCore.h"

template class nlohmann::basic_json<nlohmann::ordered_map>;
