#include "modules/_master/v2MasterListController.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listRecipes.h"

V2MasterListController::V2MasterListController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent)
{
}

bool V2MasterListController::reloadsSharedLists(int) const
{
    return true;
}

json::Json V2MasterListController::openFormValues() const
{
    FormModel* source = form();
    if (auto* state = GlobalStateController::find()) {
        if (FormModel* keyed = FormModel::byKey(state->formKey()))
            source = keyed;
    }
    return source ? source->jsonValues() : json::Json::object();
}

QCoro::Task<> V2MasterListController::saveTabForm(int formNumber)
{
    const int tab = formNumber == 0 ? 0 : qMax(1, formTab());
    json::Json data = fixedValues(tab);
    if (!data.is_object())
        data = json::Json::object();
    const json::Json values = openFormValues();
    for (auto it = values.begin(); it != values.end(); ++it)
        data[it.key()] = it.value();
    co_await saveMasterRecord(tab, std::move(data));
}

QCoro::Task<bool> V2MasterListController::saveMasterRecord(int tab, json::Json useData, json::Json extra)
{
    const QString reference = formEditReference();
    if (reference.trimmed().isEmpty()) {
        // An update needs the record's id: without one nothing is written.
        listRecipes::setSaving(listQuery::Edition::V2, false);
        commonWidgets::myMaterialBanner(
            json::Json{{"message", "No record is selected to save; open it from the list again"}},
            QStringLiteral("warning"));
        co_return false;
    }
    listRecipes::setSaving(listQuery::Edition::V2, true);
    listQuery::Request request = listQuery::saveRequest(listQuery::Edition::V2, fetchTab(tab), std::move(useData), reference);
    if (extra.is_object())
        for (auto it = extra.begin(); it != extra.end(); ++it)
            request.body[it.key()] = it.value();
    const QString route = routeName();
    const bool reload = reloadsSharedLists(tab);
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(request.path, request.method, std::move(request.body), true);
    } catch (...) {
        // Shown by the REST client; the form stays open with its values.
        listRecipes::setSaving(listQuery::Edition::V2, false);
        co_return false;
    }
    listRecipes::setSaving(listQuery::Edition::V2, false);
    returnToRoute(route, {{QStringLiteral("tab"), tab}});
    commonWidgets::myMaterialBanner(answer);
    if (reload) {
        if (auto* state = GlobalStateController::find()) {
            auto task = state->fetchRecords();
            (void)task;
        }
    }
    co_return true;
}

namespace masterForms {

FormModel::Validator requiredText()
{
    return FormModel::required(QStringLiteral("This field cannot be empty."));
}

FormModel::Validator numeric()
{
    return [](const QVariant& value) {
        bool ok = false;
        const QString text = value.toString().trimmed();
        if (!text.isEmpty())
            text.toDouble(&ok);
        return ok ? QString() : QStringLiteral("Value must be numeric.");
    };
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
    const QVariant v = record.value(key);
    return v.isValid() && !v.isNull() ? QString::number(v.toLongLong()) : QString();
}

QString decimalText(const QVariantMap& record, const QString& key)
{
    const QVariant v = record.value(key);
    if (!v.isValid() || v.isNull())
        return {};
    QString text = QString::number(v.toDouble(), 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace masterForms
