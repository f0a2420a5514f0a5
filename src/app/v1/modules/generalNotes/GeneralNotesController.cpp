/*
 * Lists the clinic's notes and builds their form from a title field and a shared rich text editor.
 * The body does not pass through the form's values: buildTabForm puts the stored text into the
 * editor's document, and extraValues reads it back for the save. Because the document is shared,
 * it has to be loaded anew each time a form opens.
 */
#include "v1/modules/generalNotes/GeneralNotesController.h"

#include "lockedFiles/textMasters.h"
#include "v1/dataModels/general_notes.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/masters/v1Masters.h"

namespace v1 {

FormModel::Field richTextCell()
{
    // The toolbar and the editor over the shared document; the save reads
    // the document, not a form value.
    GlobalController* gc = masters::globalController();
    // Without a global controller the cell is still built, but with a null editor.
    return textMasters::richTextCell(gc ? gc->noteEditorController() : nullptr, QStringLiteral("Description"));
}

GeneralNotesController::GeneralNotesController(QObject* parent)
    : MasterListController(listQuery::Edition::V1, parent)
{
    addTab({.title = QStringLiteral("Notes"),
        .query = listQuery::listTemplate(QStringLiteral("GeneralNote"), "noteTitle", 50, QStringLiteral("Note Info")),
        .parser = listParserOf<GeneralNotes>(&generalNotesFromJson),
        .searchFields = {QStringLiteral("noteTitle"), QStringLiteral("noteBody")}});
}

bool GeneralNotesController::buildTabForm(int, FormModel& form, const QVariantMap& record)
{
    // Every opening replaces the shared document, before the page opens.
    masters::showInEditor(record.value(QStringLiteral("noteBody")).toString());
    form.add({.name = QStringLiteral("noteTitle"),
        .label = QStringLiteral("Title"),
        .hint = QStringLiteral("-"),
        .value = record.value(QStringLiteral("noteTitle"), QString()).toString(),
        .validators = {FormModel::required()},
        .cell = QStringLiteral("OnePart"),
        .validateOnChange = true});
    form.add(richTextCell());
    return true;
}

json::Json GeneralNotesController::extraValues(int) const
{
    // The key must stay the one buildTabForm reads, or a saved body would not reappear.
    return json::Json{{"noteBody", masters::editorText().toStdString()}};
}

} // namespace v1
