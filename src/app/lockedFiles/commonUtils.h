#pragma once
// Small shared jobs of the screens of both generations, as static members of
// one class; the members are defined in several files by topic: money and
// numbers, WhatsApp numbers, the JSON test of rich-text bodies, search text for
// the service, the searchable drop-down callbacks, text templates and the
// spreadsheet export (commonUtils.cpp); session, password and start-up,
// lists, service look-ups and media (below).
#include "dataModels/pdf_buffer.h"
#include "json/Json.h"
#include "json/Record.h"
#include "lockedFiles/searchableDropDown.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class FormAction;
class FormModel;
class TabbedListController;
class ImageUploadController;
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
    // The export as the screens run it: raises the busy flag (isSaving of
    // the session state), writes and saves the workbook
    // (writeXlsxToDownloads), shows "File Saved: " and the location, or on
    // a failure reports it and shows "Failed to save file"; lowers the busy
    // flag on every path. Never fails towards its caller.
    static QCoro::Task<> saveXlsx(QList<QVariantList> rows, QString exportName);

    // ---- Session, edition, progress button, password (commonUtilsSession.cpp) ----

    // The edition and base addresses from the token's claim `isV2` (absent:
    // the standard edition) into the session state (SessionState).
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

    // The "Update" of the change-password sheet: a newPassword of
    // the session state shorter than 6 characters only shows "Password
    // must be at least 6 characters"; otherwise sends it to
    // "auth/changePassword", then asks the sheet to close and shows
    // "Password Changed Successfully". On a failure (after the REST client's
    // own toast) shows "Failed to change password"; the sheet stays open.
    // A press while a change is under way sends nothing.
    static QCoro::Task<> changePassword();

    // ---- Start-up (commonUtilsStartup.cpp) ----

    // The style defaults, each written only where absent: "selectedTheme" 0,
    // "isDarkMode" false, "isSecondLanguage" false, "showDesktopSideBar"
    // true, "isFirstLaunch" false.
    static void setupDefaultStyleStorage();

    // ---- Paged lists and forms (commonUtilsLists.cpp) ----

    // Sends one page request of a tab (POST with the token) and takes the
    // answer into the tab (PageDataHelper::prepareData). On a failure, after
    // the REST client's own handling, shows "Failed to fetch data" and marks
    // the tab failed (records and page stay, so the same page is asked for
    // again). Always clears the loading flag and keeps `body` as the tab's
    // template. An answer overtaken by a reset or a newer request of the tab
    // is dropped. Never fails towards its caller.
    static QCoro::Task<> fetchBodyData(QPointer<TabbedListController> controller, int tabIndex, json::Json body,
        QString path);
    // Resets the tab to page 1 and fetches it (fetchDataTabN, not awaited). A
    // request still under way is overtaken: its answer is dropped, so pages of
    // the old and the new filter never mix.
    static void resetThenFetchNewData(TabbedListController* controller, int tabIndex);
    // formEditReference back to "0", then the tab's myFormTabN.
    static void prepareInputForm(TabbedListController* controller, const QString& formMode, int tabIndex,
        const QString& editReference = {});
    // Validates the open form (the key formKey of the session state) and,
    // when valid, raises the busy flag and runs saveFormData1 (form number 0)
    // or saveFormData2 (any other). True when the save was started.
    static bool innerPageValidation(TabbedListController* controller, int formNumber);
    // Readies the save button of a form about to open on the generic form
    // page: makes `controller`'s form the session's open form and replaces
    // `action` by one, owned by `owner`, that runs
    // innerPageValidation(controller, formNumber) while the controller lives.
    static void prepareFormSave(
        QPointer<FormAction>& action, TabbedListController* controller, int formNumber, QObject* owner);
    // The same for a form whose save is a function of its own: makes `form`
    // (when given) the session's open form and replaces `action` by one,
    // owned by `owner`, that runs `save` while `owner` lives.
    static void prepareFormSave(
        QPointer<FormAction>& action, FormModel* form, QObject* owner, std::function<void()> save);
    // A screen's own form: validates the form of controller->builderFormKey()
    // (focus moves to the first invalid field) and, when valid, runs
    // controller->saveFormData(). The busy flag is not touched.
    template <class C>
    static bool outerPageValidation(C* controller)
    {
        if (!controller || !validateForm(controller->builderFormKey(), true))
            return false;
        if constexpr (std::is_void_v<decltype(controller->saveFormData())>) {
            controller->saveFormData();
        } else {
            auto started = controller->saveFormData();
            (void)started;
        }
        return true;
    }
    // Takes the focus from the focused field, saves and validates the form
    // of `formKey`. False for an unknown key or an invalid form.
    static bool validateForm(const QString& formKey, bool moveFocus);

    // Answer data into records: "docs" inside "data", the whole "data", or
    // the given list, handed to the parser as the decoded value (rec::Source),
    // read where it is: no text in between, no second decode. A parser that
    // takes only text gets the value written as JSON text. Any failure is
    // reported to the crash reporter and gives nothing.
    template <class Parser>
    static auto apiJsonHelper(Parser&& parser, const json::Json& answer)
    {
        return readAnswerPart(std::forward<Parser>(parser), "apiJsonHelper",
            [&answer]() -> const json::Json& { return answer.at("data").at("docs"); });
    }
    template <class Parser>
    static auto apiSingleJsonHelper(Parser&& parser, const json::Json& answer)
    {
        return readAnswerPart(std::forward<Parser>(parser), "apiSingleJsonHelper",
            [&answer]() -> const json::Json& { return answer.at("data"); });
    }
    template <class Parser>
    static auto apiMultiJsonHelper(Parser&& parser, const json::Json& list)
    {
        return readAnswerPart(std::forward<Parser>(parser), "apiMultiJsonHelper",
            [&list]() -> const json::Json& { return list; });
    }
    template <class Parser, class Part>
    static auto readAnswerPart(Parser&& parser, const char* helper, Part part)
    {
        constexpr bool readsValue = std::is_invocable_v<Parser, rec::Source>;
        using Arg = std::conditional_t<readsValue, rec::Source, std::string_view>;
        std::optional<std::invoke_result_t<Parser, Arg>> out;
        try {
            if constexpr (readsValue) {
                out.emplace(std::forward<Parser>(parser)(rec::Source(part())));
            } else {
                const std::string text = json::write(part());
                out.emplace(std::forward<Parser>(parser)(std::string_view(text)));
            }
        } catch (...) {
            reportParseFailure(helper);
            out.reset();
        }
        return out;
    }
    // Inside a catch block: reports the failure in flight with the stack here.
    static void reportParseFailure(const char* helper);

    // ---- Service look-ups: type-ahead and PDFs (commonUtilsRemote.cpp) ----

    // The suggestions of a type-ahead field: POST "general/typeData" with
    // {"useWhere": filter (typeAheadFilter), "useMessage": "Type Data"}; the
    // "value" of each entry of the answer's docs, as text, in order. Any
    // failure gives an empty list, with no toast of its own.
    static QCoro::Task<QStringList> searchTypeaHead(json::Json filter);
    // The PDF the service renders for a document ("MEDICINE_SLIP",
    // "PAYMENT_SLIP", "TRANSACTION"): POST "share/getPdf" with {"entity",
    // "entityId", "patientId", "nowBalance" (as given), "sendEmail",
    // "useThisEmail"}. A failed request, or an answer holding no PDF, is
    // reported to the crash reporter and thrown on to the caller.
    static QCoro::Task<PdfServerBuffer> getPdfBuffer(QString entity, QString entityId, json::Json balance,
        QString patientId, bool sendEmail = false, QString useThisEmail = {});

    // ---- Image upload and media addresses (commonUtilsMedia.cpp) ----

    // The upload action of a form: picks one image from the gallery, checks
    // and uploads it into `folder` (ImageUploader::upload).
    static QCoro::Task<> prepareUploader(ImageUploadController* controller, QString folder);
    // Uploads the bytes to "general/media/" + folder; the stored file name.
    // On failure shows "Failed to upload image" and throws.
    static QCoro::Task<QString> serverImageUpload(QString folder, QByteArray bytes, std::optional<QString> mimeType);
    // mediaBaseUrl, the clinic's database name from the token, "/", folder,
    // "/", file name.
    static QString prepareMediaPath(const QString& folder, const QString& fileName);
};
