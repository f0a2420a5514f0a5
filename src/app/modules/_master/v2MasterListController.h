#pragma once
// The master lists of the v2 workspace (appointment types and payment
// methods, staff and access levels, patient tags and medicine types) on the
// shared master frame and save (lockedFiles/masterListController.h): POST
// "general/insertOne" for a new record or PUT "general/updateOne", then the
// list opens again on the saved tab with the answer's message. What differs
// here: the list bodies filter as other v2 lists do, a save may add keys
// after "useUpdateWhere", and saves of the masters that other screens offer
// in their drop-downs reload the app-wide lists.
#include "lockedFiles/appStateRecords.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/masterListController.h"

#include <QCoro/QCoroTask>

class V2MasterListController : public MasterListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("master screens derive their own controllers")
public:
    explicit V2MasterListController(QObject* parent = nullptr);

    // The values of the open form, read through the app-wide form key.
    json::Json openFormValues() const;

protected:
    // Sends `useData` for the tab's record (formEditReference) and, after the
    // template's keys, "useData" and "useUpdateWhere", the keys of `extra`.
    // A record to update without an id is refused with a message and nothing
    // is sent. True when the service accepted it.
    QCoro::Task<bool> saveMasterRecord(int tab, json::Json useData, json::Json extra = json::Json::object());

    // Whether a save of this tab reloads the app-wide master lists (default yes).
    virtual bool reloadsSharedLists(int tab) const;

    json::Json tabFilter(int tab) const override;
    std::function<void()> afterSave(int tab) override;
};

namespace masterForms {

using Field = FormModel::Field;

// "This field cannot be empty." on an empty or blank value.
FormModel::Validator requiredText();
// Drop-down options from items of the app-wide state.
QList<FormModel::Option> optionsOf(const QList<DropdownItem>& items);
// A record's value as form text: "" when absent.
QString textOf(const QVariantMap& record, const QString& key);
// A whole number as text ("" when absent); a decimal as decimal text ("100.0").
QString wholeText(const QVariantMap& record, const QString& key);
QString decimalText(const QVariantMap& record, const QString& key);

} // namespace masterForms
