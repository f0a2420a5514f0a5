#pragma once
// The save and delete steps that the list forms of both generations share.
// The open step is TabbedListController::openTabForm; these two also serve
// screens and form pages that are not list controllers.
#include "json/Json.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listQuery.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace listRecipes {

// Raises or lowers the busy flag of the edition's app-wide state.
void setSaving(listQuery::Edition edition, bool saving);

// Saves a list form: the tab template with "useData"; an insert for the
// reference "0", an update of that "_id" otherwise. On success shows the
// answer's message and returns to `listRoute` with {"tab": tab}. The busy flag
// is lowered on every path; a failure (already shown by the REST client)
// leaves the form open. True on success.
QCoro::Task<bool> saveRecord(listQuery::Edition edition, json::Json tabTemplate, json::Json useData,
    QString editReference, QString listRoute, int tab);

// Sends a save built by the screen (listQuery::saveRequest, or a body of its
// own) the way saveRecord does: busy flag, the answer's message, back to
// `listRoute` on `tab`. An update whose "useUpdateWhere" is empty is not
// sent: the error toast "No record selected" says so. True on success.
QCoro::Task<bool> sendSave(listQuery::Edition edition, listQuery::Request request, QString listRoute, int tab);

// The soft delete of the generic form page, after the confirmation "You
// won't be able to revert this!" ("Delete"): "useData" {"status": 0} on the
// page's record, the message shown and the page left as its arguments say.
// The page checks the "delete_data" right before. True when deleted.
QCoro::Task<bool> deleteRecord(listQuery::Edition edition, FormPageArguments arguments);

} // namespace listRecipes
