#pragma once
// Small shared jobs of the screens of both generations: money and numbers,
// WhatsApp numbers, the JSON test of rich-text bodies, search text for the
// service, the searchable drop-down callbacks, text templates and the
// spreadsheet export.
#include "json/Json.h"
#include "lockedFiles/searchableDropDown.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

struct Whatsapp;

// The patient's data that fills the clipboard text templates.
struct TextTemplateValues {
    QString regNo;
    QString name;
    QString favourOf;
    QString favourName;
    QString contact;   // country code directly followed by the number
    QString age;       // "Years: y, Months: m, Days: d"
    QString address;
    QString tehsil;
    QString district;
    QString todayDate; // dd-MMM-y
};

class commonUtils {
public:
    commonUtils() = delete;

    // The number a text holds, or 0 for an empty text, a text that is not a
    // number, and NaN or infinity.
    static double getDoubleParsed(const QString& text);

    // An amount as rupees in Indian grouping with two decimals
    // ("₹12,34,567.50"); whole amounts without ".00" ("₹12,34,567"); text
    // that is not a number as "₹0". Negative amounts carry a leading minus
    // ("-₹1,234.50").
    static QString indianPriceFormat(const QString& amount);
    static QString indianPriceFormat(double amount);

    // The country code directly followed by the number, or "" when the number
    // is empty.
    static QString getWhatsAppNumber(const QString& countryCode, const QString& number);
    static QString getWhatsAppNumber(const Whatsapp& whatsapp);

    // True when the text decodes as JSON (an empty text does not).
    static bool isValidJson(const QString& text);

    // The text with every regular-expression metacharacter escaped, so that a
    // "$regex" built from it matches the text literally.
    static QString escapeRegex(const QString& text);
    // The "$regex" filter of a search: {"$regex": literal text, "$options": "i"}.
    static json::Json regexFilter(const QString& typedText);
    // The filter of a type-ahead request: {"type": kind, "value": regexFilter
    // of the typed text in lower case}.
    static json::Json typeAheadFilter(const QString& kind, const QString& typedText);

    // Searchable drop-down callbacks.
    static bool searchCompare(const SearchableDropDown& a, const SearchableDropDown& b);
    // No typed text matches every option; otherwise the option's searchKey, in
    // lower case, must contain the typed text in lower case.
    static bool searchFilter(const SearchableDropDown& option, const std::optional<QString>& typedText);

    // The template with every placeholder of commonConstants::clipboardBase
    // replaced by the patient's data. The text is read once from start to end,
    // so data that itself looks like a placeholder stays as it is; bracketed
    // words that are not placeholders stay too.
    static QString fillTextTemplate(const QString& body, const TextTemplateValues& values);

    // The spreadsheet export without its busy flag and toasts: writes the rows
    // into the sheet "Sheet1" of a new workbook and saves it in the Downloads
    // folder as the export name, "_", 1000 plus a random whole number below
    // 100000, "_", today's date ("yyyy-MM-dd"), ".xlsx". Returns the saved
    // location; throws (xlsx::WriteError, files::SaveError) on failure.
    static QString writeXlsxToDownloads(const QList<QVariantList>& rows, const QString& exportName);
    static QString xlsxFileStem(const QString& exportName, int randomBelow100000, const QString& today);
    static inline const QString xlsxMimeType =
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

    // ---- Session, edition, progress button (commonUtilsSession.cpp) ----

    // The edition and base addresses from the token's claim `isV2` (absent:
    // the standard edition) into GlobalStateController.
    static void prepareBaseUrls();
    // When signed in: the crash reporter's user is the token's `_id` and its
    // tag "tfdDbName" the token's `newDbName`.
    static void setSentryGlobalUserId();
    // Ends the session on this machine, once per session: erases the main
    // container, resets the progress button, replaces the route by
    // "/network-issue", clears the day marker, shows `message` as an error
    // toast and closes the session (no toast until sign-in).
    static void localLogoutAction(const QString& message);
    // The "Logout" action of the v2 side bars ("left" or "right"): back to the
    // v2 home, then after 600 ms asks for confirmation, sends "auth/logOut"
    // and logs out locally.
    static void serverLogoutAction(const QString& side);
    // "Reload Application": back to the v2 home, then after 600 ms asks for
    // confirmation and runs reloadApplication.
    static void confirmReloadApplication();
    static void reloadApplication();
    // Sets the shared progress-button state: "loading", "success", "fail" or
    // "idle"; any other text sets "idle".
    static void prepareButtonState(const QString& state);
    // "fail" now, "idle" again 2 seconds later.
    static void apiFailButtonWork();
};
