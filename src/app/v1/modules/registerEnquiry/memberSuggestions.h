#pragma once
// The type-ahead suggestions of the member registration forms, fed by the
// member fields this clinic entered before.
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

class FormModel;

namespace v1::memberSuggestions {

// Answers a type-ahead cell's request: no suggestions below 3 characters,
// otherwise the service's earlier entries of the member field (filter on the
// text in lower case, matched literally). An answer for a text the cell no
// longer holds is dropped; a failure gives no suggestions.
QCoro::Task<> suggest(QPointer<FormModel> form, QString cellName, QString text);

} // namespace v1::memberSuggestions
