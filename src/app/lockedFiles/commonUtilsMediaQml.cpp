/*
 * Passes a view's request for a media address on to commonUtils unchanged.
 */
#include "lockedFiles/commonUtilsMediaQml.h"

#include "lockedFiles/commonUtils.h"

QString CommonMediaQml::prepareMediaPath(const QString& folder, const QString& fileName) const
{
    return commonUtils::prepareMediaPath(folder, fileName);
}
