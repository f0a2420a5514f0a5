/*
 * Carries out the small actions and tests that screens share, mostly by passing them on to
 * commonUtils, the router or UrlHelper. Controllers come as pointers that may be null; the call
 * then does nothing or returns false. Page changes go through the router of the current AppHost
 * and are skipped when there is none. Values such as the return route and the birth-date label are
 * read and written as QObject properties by name, so those names must match the controllers.
 */
#include "lockedFiles/sharedActions.h"

#include "crash/CrashReporter.h"
#include "dataModels/transactions.h"
#include "datetime/Age.h"
#include "framework/AppHost.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/tabbedListController.h"
#include "lockedFiles/paymentDeskTypes.h"

#include <QMetaObject>

bool sharedActions::isNotTemporaryPatientType(const DropdownItem& item)
{
    // The case matters: "Temporary" does not match, so such an item passes the test.
    return !item.text.contains(QStringLiteral("TEMPORARY"), Qt::CaseSensitive);
}

bool sharedActions::hasItemId(const SearchableDropDown& item, const QString& id)
{
    return item.id == id;
}

bool sharedActions::matchesEditedRow(const QString& recordId, const TabbedListController* controller)
{
    return controller && recordId == controller->formEditReference();
}

bool sharedActions::matchesEditedStaffRow(const QString& recordId, const TabbedListController* controller)
{
    return matchesEditedRow(recordId, controller);
}

bool sharedActions::isNonZeroFactor(const CalculationFactors& line)
{
    // Only an amount of exactly 0 is dropped; negative amounts count as well.
    return line.amount != 0;
}

bool sharedActions::isNonZeroFactor(const paymentDesk::CalculationFactors& line)
{
    return line.amount != 0;
}

// "PLUS" gives "+", a blank and the formatted amount. An unknown symbol gives no sign but keeps
// the blank, so the text then starts with a space.
QString sharedActions::calculationFactorAmount(const QString& symbol, double amount)
{
    QString sign;
    if (symbol == QStringLiteral("PLUS"))
        sign = QStringLiteral("+");
    else if (symbol == QStringLiteral("MINUS"))
        sign = QStringLiteral("-");
    return sign + u' ' + commonUtils::indianPriceFormat(amount);
}

QString sharedActions::zoomableImageAddress(const QString& profileImage)
{
    if (profileImage.isEmpty())
        return {};
    // Read from a view: a failure must not escape into QML.
    try {
        return commonUtils::prepareMediaPath(QStringLiteral("documents"), profileImage);
    } catch (const std::exception&) {
        // The view gets the same empty address for a failed lookup as for a missing entry.
        return {};
    }
}

void sharedActions::uploadProfileImage(ImageUploadController* controller)
{
    if (controller)
        crash::reportFailures(commonUtils::prepareUploader(controller, QStringLiteral("profilePicture")));
}

void sharedActions::removeUploadedImage(ImageUploadController* controller)
{
    if (controller)
        ImageUploader::removeImage(controller);
}

void sharedActions::formPageBack(const QString& callBack, const QVariantMap& parentCallback)
{
    if (AppHost* host = AppHost::current())
        host->router().offNamed(callBack, parentCallback);
}

void sharedActions::leaveForHome(const QString& homeRoute, const QString& frameRoute)
{
    if (AppHost* host = AppHost::current())
        host->router().offNamedUntil(homeRoute, frameRoute);
}

void sharedActions::returnOrHome(const QString& returnRoute, const QVariantMap& arguments, const QString& homeRoute,
    const QString& frameRoute)
{
    // The arguments belong to the return route and are dropped when going home.
    if (returnRoute.isEmpty())
        leaveForHome(homeRoute, frameRoute);
    else
        formPageBack(returnRoute, arguments);
}

void sharedActions::pdfPageBack(const QString& callBack, const QVariantMap& parentCallback)
{
    formPageBack(callBack, parentCallback);
}

// A property the controller lacks reads as an empty string or an empty map. There is no fallback
// to home here, as there is in returnOrHome.
void sharedActions::formPageBack(const QObject* controller)
{
    if (controller)
        formPageBack(controller->property("callBack").toString(), controller->property("parentCallback").toMap());
}

void sharedActions::pdfPageBack(const QObject* controller)
{
    formPageBack(controller);
}

void sharedActions::keepEmailDialogText(QObject* controller, const QString& text)
{
    // If the controller declares no "useEmail", Qt stores the text as a dynamic property of that
    // name.
    if (controller)
        controller->setProperty("useEmail", text);
}

// The number passed on selects the form: 0 here, 1 in formSaveTrigger2. Without a controller the
// result is false.
bool sharedActions::formSaveTrigger(TabbedListController* controller)
{
    return controller && commonUtils::innerPageValidation(controller, 0);
}

bool sharedActions::formSaveTrigger2(TabbedListController* controller)
{
    return controller && commonUtils::innerPageValidation(controller, 1);
}

void sharedActions::openNewRecordForm(TabbedListController* controller)
{
    if (!controller)
        return;
    // The selected tab counts only on screens with more than one tab; with three tabs and tab 2
    // selected, form 2 opens.
    const int tab = controller->totalTabs() > 1 ? controller->selectedTab() : 0;
    commonUtils::prepareInputForm(controller, QStringLiteral("NEW"), tab);
}

void sharedActions::openTransactionForm(TabbedListController* controller, const QString& transactionId)
{
    if (controller)
        commonUtils::prepareInputForm(controller, QStringLiteral("EDIT"), 0, transactionId);
}

void sharedActions::submitListSearch(TabbedListController* controller)
{
    if (controller)
        commonUtils::resetThenFetchNewData(controller, 0);
}

// The caller passes today's date, so the result depends on the arguments alone. The age text sits
// between "[Age : " and the closing bracket.
std::optional<QString> sharedActions::birthDateLabel(const QDate& birthDate, const QDate& today)
{
    if (!birthDate.isValid())
        return std::nullopt;
    return QStringLiteral("Date Of Birth [Age : ") + age::text(age::between(birthDate, today)) + u']';
}

void sharedActions::onBirthDateChanged(QObject* controller, const QDate& birthDate)
{
    const std::optional<QString> label = birthDateLabel(birthDate, QDate::currentDate());
    // An invalid date gives no label, so the controller keeps the one it had.
    if (controller && label)
        controller->setProperty("birthDateLabel", *label);
}

// An absent result means no field at all, so its validators cannot hold up a save that leaves the
// password alone.
std::optional<FormModel::Field> sharedActions::staffPasswordField(bool passwordChange)
{
    if (!passwordChange)
        return std::nullopt;
    FormModel::Field field;
    field.name = QStringLiteral("staffPassword");
    field.kind = QStringLiteral("password");
    field.label = QStringLiteral("Password");
    field.hint = QStringLiteral("******");
    // Five characters are refused and six pass; an empty field has its own message.
    field.validators = {FormModel::required(QStringLiteral("This field cannot be empty.")),
        FormModel::minLength(6, QStringLiteral("Value must have a length greater than or equal to 6"))};
    field.cell = QStringLiteral("TwoPart");
    field.validateOnChange = true;
    return field;
}

void sharedActions::toggleStaffPasswordField(QObject* controller)
{
    // A flag that was never set reads as false, so the first toggle turns it on.
    if (controller)
        controller->setProperty("isPasswordChange", !controller->property("isPasswordChange").toBool());
}

QUrl sharedActions::supportChatUrl(const QString& supportNumber)
{
    return UrlHelper::whatsAppChatUrl(supportNumber, AppSettings::current().whatsAppHost);
}

namespace {

// Both chat actions open their address through this helper. A UrlLaunchError becomes an error
// toast with its own text; other exceptions go on to the caller.
void launchOrTell(const QUrl& url)
{
    try {
        UrlHelper::launchInBrowser(url);
    } catch (const UrlLaunchError& e) {
        commonWidgets::myMaterialBanner(json::Json{{"message", e.what()}}, QStringLiteral("error"));
    }
}

} // namespace

void sharedActions::openSupportChat()
{
    // Trimming makes a number of blanks count as not configured.
    const QString number = AppSettings::current().supportChatNumber.trimmed();
    if (number.isEmpty()) {
        // A build without a support number has no chat to open.
        commonWidgets::myMaterialBanner(
            json::Json{{"message", "Support chat is not set up in this build"}}, QStringLiteral("warning"));
        return;
    }
    launchOrTell(supportChatUrl(number));
}

QUrl sharedActions::followUpChatUrl(const QString& whatsAppText)
{
    // Built just like the support address; only the source of the text differs.
    return UrlHelper::whatsAppChatUrl(whatsAppText, AppSettings::current().whatsAppHost);
}

void sharedActions::openWhatsAppChatFollowUp(const QString& whatsAppText)
{
    launchOrTell(followUpChatUrl(whatsAppText));
}
