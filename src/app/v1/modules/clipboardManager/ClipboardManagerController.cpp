/*
 * Sets up one master list of clipboard templates, searchable by title and body. Form fields,
 * placeholder copying and row menu choices are passed on to textMasters, while this class supplies
 * the query, the parser and the request path.
 */
#include "v1/modules/clipboardManager/ClipboardManagerController.h"

#include "lockedFiles/textMasters.h"
#include "v1/dataModels/clipboard_manager.h"
#include "v1/modules/masters/v1Masters.h"

namespace v1 {

ClipboardManagerController::ClipboardManagerController(QObject* parent)
    : MasterListController(listQuery::Edition::V1, parent)
{
    addTab({.title = QStringLiteral("Clipboard"),
        .query = listQuery::listTemplate(QStringLiteral("Clipboard"), "clipTitle", 50, QStringLiteral("Clipboard Info")),
        .parser = listParserOf<ClipboardManager>(&clipboardManagerFromJson),
        .searchFields = {QStringLiteral("clipTitle"), QStringLiteral("clipBody")}});
}

// The tab index is ignored because the constructor adds a single tab.
bool ClipboardManagerController::buildTabForm(int, FormModel& form, const QVariantMap& record)
{
    textMasters::addTemplateFields(form, record, this);
    return true;
}

// Returns the reload as a function for the caller to run, instead of reloading here.
std::function<void()> ClipboardManagerController::afterSave(int)
{
    // The register and the prescription screen read the templates from the
    // shared lists.
    return masters::reloadSharedLists();
}

void ClipboardManagerController::copyPlaceholder(const QString& placeholder)
{
    textMasters::copyPlaceholder(placeholder);
}

void ClipboardManagerController::rowMenuChosen(const QString& templateId, const QString& choice)
{
    // The controller passes itself along with the path that marks a template; the choice is handed
    // on unchecked.
    textMasters::rowMenuChosen(this, QStringLiteral("custom/markClipboard"), templateId, choice);
}

} // namespace v1
