#include "v1/dynamicFiles/dynamic_utils.h"

#include "lockedFiles/basicApiProvider.h"

namespace v1 {

QCoro::Task<> dynamic_utils::releaseNoteOld(json::Json body)
{
    try {
        co_await BasicApiProvider::jsonApi(QStringLiteral("custom/releaseNote"), QStringLiteral("POST"), body, true);
    } catch (...) {
        // Shown by the REST client already; the note comes again next time.
    }
}

} // namespace v1
