/*
 * Hands the views' calls for the progress button, logout and reload straight to commonUtils; it
 * keeps no state and adds no checks of its own.
 */
#include "lockedFiles/commonUtilsSessionQml.h"

#include "lockedFiles/commonUtils.h"

void CommonSessionQml::prepareButtonState(const QString& state) const { commonUtils::prepareButtonState(state); }
void CommonSessionQml::apiFailButtonWork() const { commonUtils::apiFailButtonWork(); }
void CommonSessionQml::serverLogoutAction(const QString& side) const { commonUtils::serverLogoutAction(side); }
void CommonSessionQml::confirmReloadApplication() const { commonUtils::confirmReloadApplication(); }
void CommonSessionQml::reloadApplication() const { commonUtils::reloadApplication(); }
