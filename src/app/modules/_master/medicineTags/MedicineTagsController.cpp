/*
 * Keeps two searchable lists, patient tags stored as SingleValue records and medicine types, on
 * top of the shared master-list base class. The order of the addTab calls in the constructor gives
 * tags the number 0 and types the number 1, and the filter, the fixed values and the form builder
 * all switch on that number. Tags are told apart by a valueType of PATIENT_TAGS, which has to stay
 * the same in the list filter and in the fixed values, or a tag saved with one would not match the
 * other.
 */
#include "modules/_master/medicineTags/MedicineTagsController.h"

#include "dataModels/medicine_type.h"
#include "dataModels/single_value.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/commonUtils.h"

using namespace masterForms;

MedicineTagsController::MedicineTagsController(QObject* parent)
    : V2MasterListController(parent)
{
    addTab({.title = QStringLiteral("Patient Tags"),
        .query = listQuery::listTemplate(QStringLiteral("SingleValue"), "valueName", 30, QStringLiteral("Patient Tags")),
        .parser = listParserOf<SingleValue>(),
        .searchFields = {QStringLiteral("valueName"), QStringLiteral("remarks")}});
    addTab({.title = QStringLiteral("Medicine Types"),
        .query = listQuery::listTemplate(QStringLiteral("MedicineType"), "name", 30, QStringLiteral("Medicine Type")),
        .parser = listParserOf<MedicineType>(),
        .searchFields = {QStringLiteral("name"), QStringLiteral("dosageDisplay")}});
}

void MedicineTagsController::startTabs()
{
    commonUtils::resetThenFetchNewData(this, 0);
    commonUtils::resetThenFetchNewData(this, 1);
}

json::Json MedicineTagsController::tabFilter(int tab) const
{
    json::Json where = json::Json::object();
    const QStringList fields = tab == 0 ? QStringList{QStringLiteral("valueName"), QStringLiteral("remarks")}
                                        : QStringList{QStringLiteral("name"), QStringLiteral("dosageDisplay")};
    const json::Json search = listQuery::searchAny(fields, searchText(tab));
    // A null search adds no condition. Otherwise its keys are copied in before status and
    // valueType are set, so those two win if a search key ever has the same name.
    if (!search.is_null())
        for (auto it = search.begin(); it != search.end(); ++it)
            where[it.key()] = it.value();
    where["status"] = 1;
    if (tab == 0)
        where["valueType"] = "PATIENT_TAGS";
    return where;
}

json::Json MedicineTagsController::fixedValues(int tab) const
{
    return tab == 0 ? json::Json{{"valueType", "PATIENT_TAGS"}} : json::Json::object();
}

bool MedicineTagsController::buildTabForm(int tab, FormModel& form, const QVariantMap& record)
{
    if (tab == 0) {
        form.add({.name = QStringLiteral("valueName"), .label = QStringLiteral("Patient Tag"),
            .hint = QStringLiteral("Local/Sugar/Cancer"), .value = textOf(record, QStringLiteral("valueName")),
            .validators = {requiredText()}, .cell = QStringLiteral("OnePart"), .validateOnChange = true});
        form.add({.name = QStringLiteral("remarks"), .label = QStringLiteral("Remarks"),
            .value = textOf(record, QStringLiteral("remarks")), .cell = QStringLiteral("OnePart")});
        return true;
    }
    // A tab number other than 0 or 1 gets no form, and the form is left without any added field.
    if (tab != 1)
        return false;
    form.add({.name = QStringLiteral("name"), .label = QStringLiteral("Medicine Type"),
        .hint = QStringLiteral("Tablet/Dropper"), .value = textOf(record, QStringLiteral("name")),
        .validators = {requiredText()}, .cell = QStringLiteral("OnePart"), .validateOnChange = true});
    form.add({.name = QStringLiteral("dosageDisplay"), .label = QStringLiteral("Dosage"),
        .hint = QStringLiteral("Tablets/Drops"), .value = textOf(record, QStringLiteral("dosageDisplay")),
        .cell = QStringLiteral("OnePart")});
    QList<FormModel::Option> counts;
    // Without the global state the dropdown has no options, but the field is still added with its
    // value.
    if (auto* state = GlobalStateController::find())
        counts = optionsOf(state->displayCountDropdown());
    // The count is sent as a number; a stored count outside the offered
    // range is kept as it is.
    const QVariant stored = record.value(QStringLiteral("displayCount"));
    // A new record, or one without displayCount, starts at 1. A stored 4 stays 4, and a stored
    // text "4" also becomes the number 4.
    const QVariant count = record.isEmpty() || !stored.isValid() ? QVariant(1) : QVariant(int(stored.toLongLong()));
    form.add({.name = QStringLiteral("displayCount"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Options while prescribing"), .value = count, .options = counts,
        .validators = {requiredText()}, .cell = QStringLiteral("OnePart"), .validateOnChange = true});
    return true;
}
