/*
 * Adapts calls from QML to sharedActions, turning variants and plain QObject pointers into the
 * types it expects. The helpers list and uploader do the casts; an object of the wrong type
 * becomes null, which sharedActions answers with false or by doing nothing. Most methods only
 * convert and forward, while isNonZeroFactor and closeDialog do their work here. The object itself
 * keeps no state.
 */
#include "lockedFiles/sharedActionsQml.h"

#include "lockedFiles/commonUtilsQml.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/sharedActions.h"
#include "lockedFiles/tabbedListController.h"

#include <QDate>

namespace {

// Null for a null pointer or another type, so a view may pass an object that is not a list
// controller without a crash.
TabbedListController* list(QObject* o)
{
    return qobject_cast<TabbedListController*>(o);
}

// ImageUploadState converts directly to the controller interface. For other objects dynamic_cast
// looks for the interface among their bases and gives null when it is not there.
ImageUploadController* uploader(QObject* o)
{
    if (auto* state = qobject_cast<ImageUploadState*>(o))
        return state;
    return dynamic_cast<ImageUploadController*>(o);
}

} // namespace

bool SharedActionsQml::isNotTemporaryPatientType(const QVariantMap& item) const
{
    // The map must use the keys "value" and "text". Without "text" the label is empty and the item
    // passes as not temporary.
    return sharedActions::isNotTemporaryPatientType(DropdownItem{item.value("value"), item.value("text").toString()});
}

bool SharedActionsQml::hasItemId(const QVariant& item, const QString& id) const
{
    // The option is converted first, so the comparison is on the id of the resulting
    // SearchableDropDown.
    return sharedActions::hasItemId(CommonUtilsQml::toOption(item), id);
}

bool SharedActionsQml::matchesEditedRow(const QString& recordId, QObject* listController) const
{
    return sharedActions::matchesEditedRow(recordId, list(listController));
}

bool SharedActionsQml::matchesEditedStaffRow(const QString& recordId, QObject* listController) const
{
    return sharedActions::matchesEditedStaffRow(recordId, list(listController));
}

QVariantMap SharedActionsQml::dropDownItemFromRecord(const QString& id, const QString& name) const
{
    // Goes back as a variant map, since QML reads its entries by key.
    return sharedActions::dropDownItemFromRecord(id, name).toVariant();
}

bool SharedActionsQml::isNonZeroFactor(const QVariantMap& line) const
{
    // Tests the map directly, so neither CalculationFactors type has to be built. A missing or
    // non-numeric "amount" reads as 0 and the line does not count.
    return line.value("amount").toDouble() != 0;
}

QString SharedActionsQml::calculationFactorAmount(const QString& symbol, double amount) const
{
    return sharedActions::calculationFactorAmount(symbol, amount);
}

QString SharedActionsQml::zoomableImageAddress(const QString& profileImage) const
{
    return sharedActions::zoomableImageAddress(profileImage);
}

void SharedActionsQml::uploadProfileImage(QObject* controller) const
{
    sharedActions::uploadProfileImage(uploader(controller));
}

void SharedActionsQml::removeUploadedImage(QObject* controller) const
{
    sharedActions::removeUploadedImage(uploader(controller));
}

void SharedActionsQml::formPageBack(QObject* controller) const
{
    // Passed on without a cast, because the back action reads its properties by name and works
    // with any QObject that has them.
    sharedActions::formPageBack(controller);
}

void SharedActionsQml::pdfPageBack(QObject* controller) const
{
    sharedActions::pdfPageBack(controller);
}

void SharedActionsQml::keepEmailDialogText(QObject* controller, const QString& text) const
{
    sharedActions::keepEmailDialogText(controller, text);
}

bool SharedActionsQml::formSaveTrigger(QObject* listController) const
{
    return sharedActions::formSaveTrigger(list(listController));
}

bool SharedActionsQml::formSaveTrigger2(QObject* listController) const
{
    return sharedActions::formSaveTrigger2(list(listController));
}

void SharedActionsQml::openNewRecordForm(QObject* listController) const
{
    sharedActions::openNewRecordForm(list(listController));
}

void SharedActionsQml::openTransactionForm(QObject* listController, const QString& transactionId) const
{
    sharedActions::openTransactionForm(list(listController), transactionId);
}

void SharedActionsQml::submitListSearch(QObject* listController) const
{
    sharedActions::submitListSearch(list(listController));
}

void SharedActionsQml::onBirthDateChanged(QObject* controller, const QDate& birthDate) const
{
    sharedActions::onBirthDateChanged(controller, birthDate);
}

void SharedActionsQml::toggleStaffPasswordField(QObject* controller) const
{
    sharedActions::toggleStaffPasswordField(controller);
}

void SharedActionsQml::openSupportChat() const
{
    sharedActions::openSupportChat();
}

void SharedActionsQml::openWhatsAppChatFollowUp(const QString& whatsAppText) const
{
    sharedActions::openWhatsAppChatFollowUp(whatsAppText);
}

void SharedActionsQml::closeDialog(QObject* dialog) const
{
    // Calling "close" by name avoids depending on a dialog type; the object needs an invokable
    // "close" without arguments. The result of the call is not checked.
    if (dialog)
        QMetaObject::invokeMethod(dialog, "close");
}
