/*
 * Serves one suggestion request per call: the cell name is mapped to its source field, the lookup
 * is awaited, and the result goes into the cell's "suggestions" extra.
 */
#include "v1/modules/registerEnquiry/memberSuggestions.h"

#include "lockedFiles/formModel.h"
#include "lockedFiles/memberFormParts.h"
#include "v1/dynamicFiles/dynamic_utils.h"

#include <QStringList>

namespace v1::memberSuggestions {

QCoro::Task<> suggest(QPointer<FormModel> form, QString cellName, QString text)
{
    const QString field = ::memberForm::suggestionSource(cellName);
    if (!form || field.isEmpty())
        co_return;
    if (text.size() < 3) {
        form->setExtra(cellName, QStringLiteral("suggestions"), QStringList());
        co_return;
    }
    QStringList found;
    try {
        found = co_await dynamic_utils::searchTypeaHeadOld(
            field, dynamic_utils::memberTypeAheadFilter(field, text.toLower()));
    } catch (...) {
        found.clear(); // shown by the REST client where it was a request failure
    }
    // The form may be destroyed during the await, and answers to successive keystrokes may arrive
    // out of order.
    if (form && form->value(cellName).toString() == text)
        form->setExtra(cellName, QStringLiteral("suggestions"), found);
}

} // namespace v1::memberSuggestions
