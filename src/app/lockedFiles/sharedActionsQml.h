#pragma once
// sharedActions for the views (singleton `SharedActions`), under the same names.
#include <QDate>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class SharedActionsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SharedActions)
    QML_SINGLETON
public:
    using QObject::QObject;

    // item: {value, text} of a patient-type drop-down.
    Q_INVOKABLE bool isNotTemporaryPatientType(const QVariantMap& item) const;
    // item: a searchable drop-down option (or a map with "id").
    Q_INVOKABLE bool hasItemId(const QVariant& item, const QString& id) const;
    Q_INVOKABLE bool matchesEditedRow(const QString& recordId, QObject* listController) const;
    Q_INVOKABLE bool matchesEditedStaffRow(const QString& recordId, QObject* listController) const;
    Q_INVOKABLE QVariantMap dropDownItemFromRecord(const QString& id, const QString& name) const;
    // line: {amount, ...}
    Q_INVOKABLE bool isNonZeroFactor(const QVariantMap& line) const;
    Q_INVOKABLE QString calculationFactorAmount(const QString& symbol, double amount) const;
    Q_INVOKABLE QString zoomableImageAddress(const QString& profileImage) const;
    Q_INVOKABLE void uploadProfileImage(QObject* controller) const;
    Q_INVOKABLE void removeUploadedImage(QObject* controller) const;
    Q_INVOKABLE void formPageBack(QObject* controller) const;
    Q_INVOKABLE void pdfPageBack(QObject* controller) const;
    Q_INVOKABLE void keepEmailDialogText(QObject* controller, const QString& text) const;
    Q_INVOKABLE bool formSaveTrigger(QObject* listController) const;
    Q_INVOKABLE bool formSaveTrigger2(QObject* listController) const;
    Q_INVOKABLE void openNewRecordForm(QObject* listController) const;
    Q_INVOKABLE void openTransactionForm(QObject* listController, const QString& transactionId) const;
    Q_INVOKABLE void submitListSearch(QObject* listController) const;
    Q_INVOKABLE void onBirthDateChanged(QObject* controller, const QDate& birthDate) const;
    Q_INVOKABLE void toggleStaffPasswordField(QObject* controller) const;
    Q_INVOKABLE void openSupportChat() const;
    // Closes the dialog (a Popup) it is given: the "Cancel" of small dialogs
    // and the "Calculation Details" dialog.
    Q_INVOKABLE void closeDialog(QObject* dialog) const;
    Q_INVOKABLE void closeCalculationDialog(QObject* dialog) const { closeDialog(dialog); }
    Q_INVOKABLE void openWhatsAppChatFollowUp(const QString& whatsAppText) const;
};
