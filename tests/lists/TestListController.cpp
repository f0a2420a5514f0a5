/*
 * Configures a two-tab list on top of TabbedListController, which supplies the list and save
 * behaviour. The constructor registers the tabs, and their order fixes the index that the
 * overrides receive. Tab 0 filters on and saves one valueType, any other index the second.
 */
#include "TestListController.h"

#include "dataModels/single_value.h"

namespace {
const char* kindOf(int tab)
{
    return tab == 0 ? "PATIENT_TAGS" : "PAYMENT_METHOD";
}
} // namespace

TestListController::TestListController(QObject* parent) : TabbedListController(listQuery::Edition::V2, parent)
{
    addTab({.title = QStringLiteral("Patient Tags"),
        .query = listQuery::listTemplate(QStringLiteral("SingleValue"), "valueName", 30, QStringLiteral("Patient Tags")),
        .parser = listParserOf<SingleValue>(&singleValueFromMap),
        .searchFields = {QStringLiteral("valueName")}});
    // Differs from the first tab on purpose of coverage: the sort is a JSON object instead of a
    // field name, and the parser is the default one for the type.
    addTab({.title = QStringLiteral("Payment Methods"),
        .query = listQuery::listTemplate(QStringLiteral("SingleValue"), json::Json{{"valueName", 1}}, 20,
            QStringLiteral("Payment Method")),
        .parser = listParserOf<SingleValue>(),
        .searchFields = {QStringLiteral("valueName"), QStringLiteral("remarks")}});
}

json::Json TestListController::tabFilter(int tab) const
{
    return filterOf(tab).equals(QStringLiteral("valueType"), kindOf(tab)).build();
}

bool TestListController::buildTabForm(int tab, FormModel& form, const QVariantMap& record)
{
    form.add({.name = QStringLiteral("valueName"),
        .label = tab == 0 ? QStringLiteral("Tag Name") : QStringLiteral("Method Name"),
        .value = record.value(QStringLiteral("valueName"), QString()),
        .validators = {FormModel::required()}});
    form.add({.name = QStringLiteral("remarks"),
        .label = QStringLiteral("Remarks"),
        .value = record.value(QStringLiteral("remarks"), QString())});
    return true;
}

// Uses the same kindOf() as tabFilter(), so a record saved from a tab matches that tab's filter.
json::Json TestListController::fixedValues(int tab) const
{
    return json::Json{{"valueType", kindOf(tab)}};
}

QCoro::Task<> TestListController::saveTabForm(int formNumber)
{
    // Counted before the base save is awaited, so a save that fails later is included.
    ++(formNumber == 0 ? saves1 : saves2);
    co_await TabbedListController::saveTabForm(formNumber);
}
