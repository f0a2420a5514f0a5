#pragma once
// Small actions and tests that screens of both workspaces share: list tests
// on drop-down items and records, bill lines, the back arrows of form and PDF
// pages, list and form buttons, the support and follow-up WhatsApp chats,
// the birth-date label, and the staff form's password field. The views reach
// them through the singleton `SharedActions` (sharedActionsQml.h).
#include "lockedFiles/appStateRecords.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/searchableDropDown.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

class TabbedListController;
class ImageUploadController;
struct CalculationFactors;
namespace paymentDesk {
struct CalculationFactors;
}

class sharedActions {
public:
    sharedActions() = delete;

    // ---- list tests ----

    // A patient-type item whose label does not contain "TEMPORARY" (exact case).
    static bool isNotTemporaryPatientType(const DropdownItem& item);
    // An option whose id is `id`.
    static bool hasItemId(const SearchableDropDown& item, const QString& id);
    // A record whose id is the list controller's formEditReference.
    static bool matchesEditedRow(const QString& recordId, const TabbedListController* controller);
    static bool matchesEditedStaffRow(const QString& recordId, const TabbedListController* controller);
    // A drop-down item of a record with an id and a name.
    template <class R>
    static DropdownItem dropDownItemFromRecord(const R& record)
    {
        return DropdownItem{record.id, record.name};
    }
    static DropdownItem dropDownItemFromRecord(const QString& id, const QString& name) { return {id, name}; }

    // ---- bill lines ----

    // A line that counts: its amount is not 0.
    static bool isNonZeroFactor(const CalculationFactors& line);
    static bool isNonZeroFactor(const paymentDesk::CalculationFactors& line);
    // The amount line of a "Calculation Details" row: "+" for "PLUS", "-"
    // for "MINUS" or nothing, a blank, and the amount in the money format.
    static QString calculationFactorAmount(const QString& symbol, double amount);

    // ---- media ----

    // The address of a patient's media entry (folder "documents"); empty for
    // no entry, or while the session names no clinic.
    static QString zoomableImageAddress(const QString& profileImage);
    // The add and remove actions of a logo or profile-picture section.
    static void uploadProfileImage(ImageUploadController* controller);
    static void removeUploadedImage(ImageUploadController* controller);

    // ---- form and PDF pages ----

    // Replaces the current screen by the return route with its arguments.
    static void formPageBack(const QString& callBack, const QVariantMap& parentCallback);
    // Back to the workspace's home, closing what lies between it and the frame.
    static void leaveForHome(const QString& homeRoute, const QString& frameRoute);
    // Back to `returnRoute` with its arguments, or home when there is none.
    static void returnOrHome(const QString& returnRoute, const QVariantMap& arguments, const QString& homeRoute,
        const QString& frameRoute);
    static void pdfPageBack(const QString& callBack, const QVariantMap& parentCallback);
    // The same, reading "callBack" and "parentCallback" of the controller.
    static void formPageBack(const QObject* controller);
    static void pdfPageBack(const QObject* controller);
    // The e-mail dialog of the PDF pages: the typed text becomes the
    // controller's "useEmail".
    static void keepEmailDialogText(QObject* controller, const QString& text);

    // ---- list screens ----

    // Save of the first form (saveFormData1) and of the others (saveFormData2).
    static bool formSaveTrigger(TabbedListController* controller);
    static bool formSaveTrigger2(TabbedListController* controller);
    // "Add New": the form of tab 0, or of the selected tab on screens with tabs.
    static void openNewRecordForm(TabbedListController* controller);
    // A transaction row's edit form (tab 0).
    static void openTransactionForm(TabbedListController* controller, const QString& transactionId);
    // A submitted search field reloads tab 0 from page 1.
    static void submitListSearch(TabbedListController* controller);

    // ---- patient forms ----

    // The birth-date label for a picked date; nothing for an empty date.
    static std::optional<QString> birthDateLabel(const QDate& birthDate, const QDate& today);
    // Sets the controller's "birthDateLabel" when a date is set.
    static void onBirthDateChanged(QObject* controller, const QDate& birthDate);

    // ---- staff form ----

    // The password field while the password-change flag is on; otherwise
    // nothing (the form shows an empty cell in its place).
    static std::optional<FormModel::Field> staffPasswordField(bool passwordChange);
    // Toggles the controller's password-change flag ("isPasswordChange").
    static void toggleStaffPasswordField(QObject* controller);

    // ---- links ----

    // The WhatsApp chat with the support number of the build settings.
    static QUrl supportChatUrl(const QString& supportNumber);
    // Opens it in the browser; without a configured number, or when the
    // system refuses, a toast says so.
    static void openSupportChat();
    // A follow-up row's chat: "https", the chat host, the WhatsApp text
    // (country code and number) as the path, percent-encoded.
    static QUrl followUpChatUrl(const QString& whatsAppText);
    static void openWhatsAppChatFollowUp(const QString& whatsAppText);
};
