/*
 * Maintains two lists: medicine values narrowed by a value type, and patient categories with
 * limits and times for full and half days. The value type lives in the app-wide state, or in a
 * local member without one, and it feeds both the first tab's title and its query. Changing it
 * stores the choice, signals it and reloads that tab, in this order. One form builder serves both
 * tabs and treats an empty record as a new entry. After a save the app's shared lists are
 * reloaded.
 */
#include "v1/modules/medicinePatient/MedicinePatientController.h"

#include "lockedFiles/commonUtils.h"
#include "v1/dataModels/medicine_info.h"
#include "v1/dataModels/patient_category.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/masters/v1Masters.h"

namespace v1 {

namespace {
// Each text is both the label in the dropdown and the value stored with the record, so changing a
// spelling here separates new records from those already stored.
const QStringList valueTypes{QStringLiteral("CABIN MEDICINE"), QStringLiteral("CABIN POSOLOGY"),
    QStringLiteral("SACHIT POSOLOGY"), QStringLiteral("VIAL REPETITION")};

// Accepts digits only, after trimming: " 12 " passes, while "-5" and "1.5" fail on the sign and
// the point. An empty result means the value is valid.
FormModel::Validator numberRequired()
{
    return [](const QVariant& v) {
        const QString text = v.toString().trimmed();
        if (text.isEmpty())
            return QStringLiteral("This field cannot be empty.");
        for (const QChar c : text) {
            if (!c.isDigit())
                return QStringLiteral("Value must be numeric.");
        }
        return QString();
    };
}

// The start time is used for a new record only. An edited record shows what is stored, so a
// missing time appears as an empty cell, which the required check then reports.
FormModel::Field timeCell(const char* name, const char* label, const QVariantMap& record, const char* start)
{
    const QString stored = record.value(QLatin1String(name)).toString();
    return {.name = QLatin1String(name),
        .kind = QStringLiteral("custom"),
        .label = QLatin1String(label),
        .value = record.isEmpty() ? QString::fromLatin1(start) : stored,
        .validators = {FormModel::required(QStringLiteral("This field cannot be empty."))},
        .cell = QStringLiteral("ThreePart"),
        .validateOnChange = true,
        .component = QStringLiteral("qrc:/Quelvo/FormTimeField.qml")};
}
} // namespace

MedicinePatientController::MedicinePatientController(QObject* parent)
    : MasterListController(listQuery::Edition::V1, parent)
{
    addTab({.title = QStringLiteral("Medicine Info"),
        .query = listQuery::listTemplate(QStringLiteral("MedicineInfo"), "valueName", 100, QStringLiteral("Medicine Info")),
        .parser = listParserOf<MedicineInfo>(&medicineInfoFromJson),
        .searchFields = {QStringLiteral("valueName"), QStringLiteral("cabinDataAbbreviation")}});
    addTab({.title = QStringLiteral("Patient Category"),
        .query = listQuery::listTemplate(QStringLiteral("PatientCategory"), "categoryName", 1000,
            QStringLiteral("Patient Category")),
        .parser = listParserOf<PatientCategory>(&patientCategoryFromJson),
        .searchFields = {QStringLiteral("categoryName")}});
}

QString MedicinePatientController::valueTypeFilter() const
{
    if (GlobalController* gc = masters::globalController())
        return gc->medicinePatientValueType();
    return m_localFilter;
}

void MedicinePatientController::chooseValueType(const QString& valueType)
{
    // The choice must be stored before the signal and the reload, because both lead back to
    // valueTypeFilter.
    if (GlobalController* gc = masters::globalController())
        gc->setMedicinePatientValueType(valueType);
    else
        m_localFilter = valueType;
    emit valueTypeFilterChanged();
    filterHelper();
}

void MedicinePatientController::filterHelper()
{
    // The title shows the current filter, for example "Medicine Info @ VIAL REPETITION".
    setTabTitle(0, QStringLiteral("Medicine Info @ ") + valueTypeFilter());
    commonUtils::resetThenFetchNewData(this, 0);
}

void MedicinePatientController::startTabs()
{
    // The first tab starts through filterHelper so that its title matches the kept filter from the
    // beginning; the second has a fixed title and is only fetched.
    filterHelper();
    startFetch(1);
}

// Joins the conditions under one $and. On the first tab, with the type "VIAL REPETITION" and no
// search text, the result is {"$and": [{"valueType": "VIAL REPETITION"}, {"status": 1}]}.
json::Json MedicinePatientController::tabFilter(int tab) const
{
    json::Json all = json::Json::array();
    if (tab == 0) {
        const QString type = valueTypeFilter();
        // An empty type adds no condition, so the values of all types are listed.
        if (!type.isEmpty())
            all.push_back(json::Json{{"valueType", type.toStdString()}});
    }
    const json::Json search = listQuery::searchAny(tabSearchFields(tab), searchText(tab));
    // Without a usable search condition nothing is added, which keeps empty objects out of the
    // list.
    if (search.is_object() && !search.empty())
        all.push_back(search);
    // Added for both tabs, so the list is never empty; MongoDB rejects an $and with an empty
    // array.
    all.push_back(json::Json{{"status", 1}});
    json::Json where = json::Json::object();
    where["$and"] = std::move(all);
    return where;
}

bool MedicinePatientController::buildTabForm(int tab, FormModel& form, const QVariantMap& record)
{
    // A missing key gives an empty text, so the same call serves new and edited records.
    auto text = [&](const char* key) { return record.value(QLatin1String(key), QString()).toString(); };
    if (tab == 0) {
        QList<FormModel::Option> types;
        for (const QString& t : valueTypes)
            types.append({t, t});
        const QString required = QStringLiteral("This field cannot be empty.");
        // A new record starts with no type selected, and the required check makes the user choose
        // one instead of saving a preset by accident.
        form.add({.name = QStringLiteral("valueType"),
            .kind = QStringLiteral("dropdown"),
            .label = QStringLiteral("Value Type"),
            .value = record.isEmpty() ? QVariant() : QVariant(text("valueType")),
            .options = types,
            .validators = {FormModel::required(required)},
            .validateOnChange = true});
        form.add({.name = QStringLiteral("valueName"),
            .label = QStringLiteral("Value Name"),
            .hint = QStringLiteral("-"),
            .value = text("valueName"),
            .validators = {FormModel::required(required)},
            .validateOnChange = true});
        // These four carry no validator and may be left blank. Their names must match the record's
        // keys, since the same name is used to read the stored value.
        const std::pair<const char*, const char*> optional[] = {{"cabinDataAbbreviation", "Abbreviation"},
            {"cabinDataHindi", "Hindi Description"}, {"cabinDataPunjabi", "Punjabi Description"},
            {"cabinDataEnglish", "English Description"}};
        for (const auto& [name, label] : optional)
            form.add({.name = QLatin1String(name), .label = QLatin1String(label), .value = text(name)});
        return true;
    }
    // A new record gets an empty cell, which numberRequired rejects until a number is entered. An
    // edited record without the key shows "0", because an absent value converts to 0.
    auto limit = [&](const char* key) {
        return record.isEmpty() ? QString() : QString::number(record.value(QLatin1String(key)).toLongLong());
    };
    form.add({.name = QStringLiteral("categoryName"),
        .label = QStringLiteral("Patient Category"),
        .hint = QStringLiteral("General/Local"),
        .value = text("categoryName"),
        .validators = {FormModel::required(QStringLiteral("This field cannot be empty."))},
        .cell = QStringLiteral("OnePart"),
        .validateOnChange = true});
    form.add({.name = QStringLiteral("fullDayLimit"),
        .kind = QStringLiteral("digits"),
        .label = QStringLiteral("Full Day Limit"),
        .value = limit("fullDayLimit"),
        .validators = {numberRequired()},
        .cell = QStringLiteral("ThreePart"),
        .validateOnChange = true});
    // A new category is offered a full day from 09:00 to 20:00 and, further down, a half day from
    // 09:00 to 16:00.
    form.add(timeCell("fullDayStart", "Full Day Start Time", record, "09:00"));
    form.add(timeCell("fullDayEnd", "Full Day End Time", record, "20:00"));
    form.add({.name = QStringLiteral("halfDayLimit"),
        .kind = QStringLiteral("digits"),
        .label = QStringLiteral("Half Day Limit"),
        .value = limit("halfDayLimit"),
        .validators = {numberRequired()},
        .cell = QStringLiteral("ThreePart"),
        .validateOnChange = true});
    form.add(timeCell("halfDayStart", "Half Day Start Time", record, "09:00"));
    form.add(timeCell("halfDayEnd", "Half Day End Time", record, "16:00"));
    return true;
}

std::function<void()> MedicinePatientController::afterSave(int)
{
    // The prescription screens and the patient forms read these lists.
    return masters::reloadSharedLists();
}

} // namespace v1
