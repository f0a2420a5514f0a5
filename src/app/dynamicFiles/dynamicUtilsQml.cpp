/*
 * Lets QML call the helpers of dynamicUtils by passing arguments and results through unchanged,
 * with the money format taken from commonUtils. The two upload calls hand over to consultUploads
 * and return nothing, so a view cannot learn the outcome from the call itself.
 */
#include "dynamicFiles/dynamicUtilsQml.h"

#include "crash/CrashReporter.h"
#include "dynamicFiles/dynamicUtils.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/consultUploads.h"
#include "lockedFiles/tabbedListController.h"

bool DynamicUtilsQml::summaryRowShown(const QString& title, double amount) const
{
    return dynamicUtils::summaryRowShown(title, amount);
}

QString DynamicUtilsQml::summarySign(const QString& symbol) const { return dynamicUtils::summarySign(symbol); }

QString DynamicUtilsQml::summaryAmountTone(double amount, bool isBalance) const
{
    return dynamicUtils::summaryAmountTone(amount, isBalance);
}

QString DynamicUtilsQml::summaryAmount(double amount) const { return commonUtils::indianPriceFormat(amount); }

QString DynamicUtilsQml::formatSlotRange(const QString& slotId) const { return dynamicUtils::formatSlotRange(slotId); }

bool DynamicUtilsQml::checkOverlappingSlots(const QVariantList& windows) const
{
    return dynamicUtils::checkOverlappingSlots(windows);
}

void DynamicUtilsQml::uploadMultipleImage(QObject* controller) const
{
    // The cast gives null when the object is not a TabbedListController, and that null is passed
    // on. The message is the hint that goes with a reported failure.
    auto task = crash::reportFailures(consultUploads::uploadMultipleImage(qobject_cast<TabbedListController*>(controller)),
        json::Json{{"message", "Error uploading images"}});
    (void)task;
}

void DynamicUtilsQml::uploadWriting(QObject* controller, const QByteArray& pngBytes) const
{
    // The controller is passed on as a plain QObject, so its type is not checked here.
    auto task = consultUploads::uploadWriting(controller, pngBytes);
    (void)task;
}
