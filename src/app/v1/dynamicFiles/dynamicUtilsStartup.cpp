/*
 * Writes four preference defaults through StorageHelper without reading them first, so an earlier
 * value under any of these keys is replaced.
 */
#include "v1/dynamicFiles/dynamic_utils.h"

#include "lockedFiles/storageHelper.h"

namespace v1 {

void dynamicUtils::setupDefaultStorage()
{
    StorageHelper::write(QStringLiteral("strokeColor"), 0);
    StorageHelper::write(QStringLiteral("isAdditionalSearchVisible"), true);
    StorageHelper::write(QStringLiteral("additionalSearchPattern"), "memberContact");
    StorageHelper::write(QStringLiteral("additionalSearchPatternV2"), "contact.number");
}

} // namespace v1
