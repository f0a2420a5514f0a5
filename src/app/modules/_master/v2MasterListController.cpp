/*
 * Supplies what the v2 master screens share: the save request, the follow-up to a save, and the
 * conversion of record values into form text. A derived screen fills its fields through the
 * masterForms helpers, reads them back with openFormValues and passes them to saveMasterRecord.
 * Its reloadsSharedLists decides whether afterSave yields a reload or an empty function.
 */
#include "modules/_master/v2MasterListController.h"
#include "lockedFiles/decimalText.h"

#include "dynamicFiles/globalStateController.h"

V2MasterListController::V2MasterListController(QObject* parent)
    : MasterListController(listQuery::Edition::V2, parent)
{
}

bool V2MasterListController::reloadsSharedLists(int) const
{
    return true;
}

json::Json V2MasterListController::tabFilter(int tab) const
{
    return TabbedListController::tabFilter(tab);
}

std::function<void()> V2MasterListController::afterSave(int tab)
{
    if (!reloadsSharedLists(tab))
        return {};
    // Captures nothing, so it does not depend on this controller still existing when it runs; the
    // app-wide state is looked up at that moment.
    return [] {
        if (auto* state = GlobalStateController::find()) {
            auto task = state->fetchRecords();
            (void)task;
        }
    };
}

json::Json V2MasterListController::openFormValues() const
{
    FormModel* source = openForm();
    return source ? source->jsonValues() : json::Json::object();
}

QCoro::Task<bool> V2MasterListController::saveMasterRecord(int tab, json::Json useData, json::Json extra)
{
    listQuery::Request request = listQuery::saveRequest(edition(), fetchTab(tab), std::move(useData), formEditReference());
    // Merged last, so a key of extra replaces one of the same name already in the body.
    if (extra.is_object())
        for (auto it = extra.begin(); it != extra.end(); ++it)
            request.body[it.key()] = it.value();
    co_return co_await sendMaster(tab, std::move(request));
}

namespace masterForms {

FormModel::Validator requiredText()
{
    return FormModel::required(QStringLiteral("This field cannot be empty."));
}

QList<FormModel::Option> optionsOf(const QList<DropdownItem>& items)
{
    QList<FormModel::Option> out;
    for (const DropdownItem& item : items)
        out.append({item.value, item.text});
    return out;
}

QString textOf(const QVariantMap& record, const QString& key)
{
    const QVariant v = record.value(key);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QString wholeText(const QVariantMap& record, const QString& key)
{
    // A number held as the double 3.0 becomes "3"; a null value gives "" like an absent one.
    const QVariant v = record.value(key);
    return v.isValid() && !v.isNull() ? QString::number(v.toLongLong()) : QString();
}

QString decimalText(const QVariantMap& record, const QString& key)
{
    const QVariant v = record.value(key);
    if (!v.isValid() || v.isNull())
        return {};
    // The leading :: is needed because the bare name would find this namespace's own two-argument
    // function.
    return ::decimalText(v.toDouble());
}

} // namespace masterForms
