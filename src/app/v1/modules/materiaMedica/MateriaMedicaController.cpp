/*
 * Lists the cabin medicines that have remarks and edits the remarks of one medicine in the shared
 * rich-text editor. Opening the form empties that editor; choosing a medicine fills it from the
 * loaded rows or, failing that, from the service. The form's edit reference holds the chosen
 * medicine's id, and the save sends the editor's text to that id. A counter raised on every form
 * opening and every choice keeps a late answer from landing in the wrong form.
 */
#include "v1/modules/materiaMedica/MateriaMedicaController.h"

#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listRecipes.h"
#include "v1/dataModels/medicine_info.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/generalNotes/GeneralNotesController.h"
#include "v1/modules/masters/v1Masters.h"

#include <QQuickWindow>

namespace v1 {

namespace {
const QString helperField = QStringLiteral("cabinMedicineHelper");
}

MateriaMedicaController::MateriaMedicaController(QObject* parent)
    : MasterListController(listQuery::Edition::V1, parent)
{
    addTab({.title = QStringLiteral("Materia Medica"),
        .query = listQuery::listTemplate(QStringLiteral("MedicineInfo"), "valueName", 50, QStringLiteral("Materia Info")),
        .parser = listParserOf<MedicineInfo>(&medicineInfoFromJson),
        .deletable = false});
}

QString MateriaMedicaController::rawEmptyDocument()
{
    return QStringLiteral("[{\"insert\":\"\n\"}]");
}

QList<json::Json> MateriaMedicaController::tabFilters(int) const
{
    // Both conditions on materiaRemarks need an object of their own, because one JSON object
    // cannot hold the same key twice.
    return {json::Json{{"valueType", "CABIN MEDICINE"}},
        json::Json{{"materiaRemarks", listQuery::notEqual(rawEmptyDocument().toStdString())}},
        json::Json{{"materiaRemarks", listQuery::notEqual(nullptr)}}};
}

bool MateriaMedicaController::buildTabForm(int, FormModel& form, const QVariantMap& record)
{
    // Both modes start from the empty document; the chosen medicine brings
    // its remarks.
    const QString preselected = record.value(QStringLiteral("id")).toString();
    // "0" stands for no medicine chosen; saveTabForm refuses to save while the reference has that
    // value.
    setFormEditReference(QStringLiteral("0"));
    // Makes a look-up still running from an earlier form stale, so that its answer cannot replace
    // the text of this one.
    ++m_choice;
    masters::showInEditor({});

    QVariantList options;
    // Stays true without a host or window. Otherwise the width decides: 960 gives true, 959 gives
    // false.
    bool desktop = true;
    if (GlobalController* gc = masters::globalController())
        options = gc->cabinMedicineOptionsVariant();
    if (AppHost* host = AppHost::current(); host && host->window())
        desktop = host->window()->width() >= 960;
    // The form keeps the callback and may call it after the controller is gone, hence the guarded
    // pointer.
    QPointer<MateriaMedicaController> self(this);
    // The helper is kept out of the form's values because the medicine is the target of the
    // update, not part of its data; medicineChosen stores it as the edit reference instead.
    form.add({.name = helperField,
        .kind = QStringLiteral("custom"),
        .label = QStringLiteral("Cabin Medicine"),
        .hint = QStringLiteral("Select Cabin Medicine"),
        .cell = QStringLiteral("OnePart"),
        .component = masters::cellUrl("MateriaMedicineField"),
        .context = QVariantMap{{QStringLiteral("options"), options}, {QStringLiteral("dialog"), desktop}},
        .onChanged = [self](const QVariant& value) {
            if (self)
                self->medicineChosen(value.toString());
        },
        .inValues = false});
    form.add(richTextCell());
    // Comes after the fields are added, since the helper must exist to take a value. A record
    // without an id leaves the reference at "0" until the user picks a medicine.
    if (!preselected.isEmpty())
        form.setValue(helperField, preselected);
    return true;
}

void MateriaMedicaController::adjustFormArguments(int, FormPageArguments& arguments) const
{
    // These changes touch only what the form page is given. The controller's own edit reference
    // stays as it is, and that is the one saveTabForm reads.
    arguments.showDelete = false;
    arguments.fetchTab = json::Json::object();
    arguments.formEditReference = QString();
}

void MateriaMedicaController::medicineChosen(const QString& medicineId)
{
    // Raised before any branch, so that clearing the field or picking a loaded row also outdates a
    // running look-up. If medicine A is looked up with ticket 5 and B is then chosen, the counter
    // is 6 and the answer for A is dropped.
    const quint64 ticket = ++m_choice;
    setFormEditReference(medicineId.isEmpty() ? QStringLiteral("0") : medicineId);
    if (medicineId.isEmpty()) {
        masters::showInEditor({});
        return;
    }
    const QVariantMap row = recordById(0, medicineId);
    if (!row.isEmpty()) {
        masters::showInEditor(row.value(QStringLiteral("materiaRemarks")).toString());
        return;
    }
    // Not among the loaded rows: its remarks come from the service, so that
    // a save does not overwrite remarks the list has not shown yet.
    masters::showInEditor({});
    // Not awaited: the form stays usable, with an empty editor, until the answer arrives.
    auto task = loadRemarks(medicineId, ticket);
    (void)task;
}

// Takes its arguments by value, because the coroutine goes on after medicineChosen has returned
// and references to the caller's strings would dangle.
QCoro::Task<> MateriaMedicaController::loadRemarks(QString medicineId, quint64 ticket)
{
    QPointer<MateriaMedicaController> self(this);
    json::Json where = json::Json::object();
    where["_id"] = medicineId.toStdString();
    json::Json body = json::Json::object();
    body["useModel"] = "MedicineInfo";
    body["useWhere"] = std::move(where);
    body["useMessage"] = "Materia Info";
    json::Json answer;
    try {
        const QString path = QStringLiteral("common/getOne");
        const QString method = QStringLiteral("POST");
        answer = co_await BasicApiProvider::jsonApi(path, method, std::move(body), true);
    } catch (...) {
        // After a failed look-up the editor is left untouched.
        co_return;
    }
    // The controller may have been destroyed during the wait, so the pointer is tested before the
    // counter is read through it.
    if (!self || self->m_choice != ticket)
        co_return;
    const json::Json* data = json::member(answer, "data");
    // An answer without a data object, or with remarks that are missing or not text, changes
    // nothing in the editor.
    const json::Json* remarks = data && data->is_object() ? json::member(*data, "materiaRemarks") : nullptr;
    if (remarks && remarks->is_string())
        masters::showInEditor(json::toQString(remarks->get<std::string>()));
}

QCoro::Task<> MateriaMedicaController::saveTabForm(int)
{
    const QString medicine = formEditReference();
    if (medicine.isEmpty() || medicine == QLatin1String("0")) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Medicine Not Selected"}}, QStringLiteral("error"));
        // The refusal returns before sendMaster, so the saving state has to be ended here.
        listRecipes::setSaving(edition(), false);
        co_return;
    }
    json::Json data = json::Json::object();
    if (FormModel* f = openForm()) {
        const json::Json values = f->jsonValues(); // the helper is not among them
        for (auto it = values.begin(); it != values.end(); ++it)
            data[it.key()] = it.value();
    }
    // Set after the form's values are copied, so that the editor's text wins over a form value of
    // the same name.
    data["materiaRemarks"] = masters::editorText().toStdString();
    listQuery::Request request;
    request.body = fetchTab(0);
    // The medicine chosen in the form is what the update is aimed at, whatever row the form was
    // opened from.
    request.body["useUpdateWhere"] = medicine.toStdString();
    request.body["skipMiddleWare"] = true;
    request.body["useData"] = std::move(data);
    request.path = QStringLiteral("common/updateOne");
    request.method = QStringLiteral("PUT");
    co_await sendMaster(0, std::move(request));
}

} // namespace v1
