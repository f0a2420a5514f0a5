/*
 * Lists and edits notes whose title is a form field while the body sits in a text document owned
 * by the app-wide state. As that document is shared, buildTabForm has to fill it at each opening,
 * and extraValues reads it back to add the body to what is saved. The id from ownerId is used on
 * both sides, in the list's filter and in the saved note, so a new note shows up in its writer's
 * own list.
 */
#include "modules/quickNotes/QuickNotesController.h"

#include "dataModels/quick_note.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/textMasters.h"
#include "lockedFiles/deskCore.h"

namespace {

QTextDocument* sharedEditor()
{
    // Looked up at each use and not kept, so no pointer to the document outlives the state that
    // owns it. Null when the state is not registered.
    auto* state = GlobalStateController::find();
    return state ? state->noteEditorController() : nullptr;
}

} // namespace

QuickNotesController::QuickNotesController(QObject* parent)
    : V2MasterListController(parent)
{
    addTab({.title = QStringLiteral("Quick Notes"),
        .query = listQuery::listTemplate(QStringLiteral("QuickNote"), "noteTitle", 50, QStringLiteral("Quick Note")),
        .parser = listParserOf<QuickNote>(&quickNoteFromMap),
        .searchFields = {QStringLiteral("noteTitle"), QStringLiteral("noteBody")}});
}

QuickNotesController* QuickNotesController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<QuickNotesController>() : nullptr;
}

QString QuickNotesController::ownerId()
{
    auto* state = GlobalStateController::find();
    return state && state->currentStaff() ? state->currentStaff()->id : QString();
}

json::Json QuickNotesController::tabFilter(int tab) const
{
    // Only the signed-in member's notes, the search among them.
    return filterOf(tab).equals(QStringLiteral("staffId"), ownerId().toStdString()).build();
}

json::Json QuickNotesController::tabBody(int tab) const
{
    return deskCore::listBody(fetchTab(tab), tabFilter(tab), pageSize(tab), usePage(tab));
}

bool QuickNotesController::buildTabForm(int, FormModel& form, const QVariantMap& record)
{
    // Every opening replaces the shared document before the page opens; a
    // stored body that is not a document opens as its plain text.
    textMasters::showInEditor(sharedEditor(), record.value(QStringLiteral("noteBody")).toString());
    // A record without a title opens with an empty field, and the required check then asks for
    // one.
    form.add({.name = QStringLiteral("noteTitle"),
        .label = QStringLiteral("Title"),
        .hint = QStringLiteral("-"),
        .value = record.value(QStringLiteral("noteTitle"), QString()).toString(),
        .validators = {FormModel::required()},
        .cell = QStringLiteral("OnePart"),
        .validateOnChange = true});
    // This cell shows the shared document itself. Its text does not come from the record here but
    // from the showInEditor call above, which is why that call comes first.
    form.add(textMasters::richTextCell(sharedEditor(), QStringLiteral("Description"),
        {{QStringLiteral("accent"), true}, {QStringLiteral("radius"), 10}, {QStringLiteral("padding"), 15},
            {QStringLiteral("minHeight"), 250}}));
    return true;
}

json::Json QuickNotesController::extraValues(int) const
{
    json::Json extra = json::Json::object();
    // The body is taken from the document at the time of the call, so it must still hold this
    // note's text and not that of another editor page.
    extra["noteBody"] = textMasters::editorText(sharedEditor()).toStdString();
    extra["staffId"] = ownerId().toStdString();
    return extra;
}

bool QuickNotesController::reloadsSharedLists(int) const
{
    return false;
}
