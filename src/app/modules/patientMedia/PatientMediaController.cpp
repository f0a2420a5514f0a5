/*
 * Lists one patient's pictures of the chosen category, groups the loaded ones by day, and opens
 * and saves the form that adds or corrects an entry. The category is kept in the app-wide state,
 * so the list filter, the form title and the saved entry read it from there at the moment they
 * need it. A fetch ends in regroup(), whose groups mediaDaysVariant() turns into maps for the
 * screen. openTabForm() fills the form and the image state before going to the form page;
 * saveTabForm() later reads both back, sends them and returns to the calling route.
 */
#include "modules/patientMedia/PatientMediaController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/listQuery.h"

#include <QDate>

namespace {
const QString mediaFolder = QStringLiteral("documents");

// A form's date value ("yyyy-MM-dd" text, or a date) as "yyyy-MM-dd"; today
// when empty or unreadable.
QString dayOf(const QVariant& value)
{
    // An invalid QDate falls through: its text is empty, so the parse below fails and today is
    // used.
    if (value.metaType() == QMetaType::fromType<QDate>() && value.toDate().isValid())
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Just the first ten characters count, so "2024-03-05T18:30:00Z" gives "2024-03-05" with no
    // time zone conversion, while "05/03/2024" does not match the pattern and gives today.
    const QDate day = QDate::fromString(value.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : DateTimeHandler::todayDate();
}

// The address of a stored picture; none while the session cannot name its
// clinic's media (the picture then shows empty).
QString addressOf(const QString& profileImage)
{
    // Caught here because mediaDaysVariant() calls this for each picture: one failing address must
    // not cost the screen the whole list.
    try {
        return commonUtils::prepareMediaPath(mediaFolder, profileImage);
    } catch (const std::exception&) {
        return {};
    }
}

// The app-wide busy flag of the save.
void setSaving(bool saving)
{
    if (auto* state = GlobalStateController::find())
        state->setIsSaving(saving);
}
} // namespace

// There is one tab, index 0, which is why the overrides below ignore their tab argument. The
// category signal is passed on from the app-wide state, so a change made elsewhere also reaches
// this screen's bindings; with `this` as receiver the connection ends with the controller.
PatientMediaController::PatientMediaController(QObject* parent)
    : PatientChildController(childRoute, pageSize, parent), m_image(new ImageUploadState(this))
{
    addTab({.title = QString(), .query = json::Json::object(), .parser = listParserOf<Media>(mediaFromMap)});
    if (auto* state = GlobalStateController::find())
        connect(state, &GlobalStateController::mediaEntryTypeChanged, this,
            &PatientMediaController::selectedCategoryChanged);
}

QString PatientMediaController::pageTitle() const
{
    return patientName() + QStringLiteral("'s Media");
}

json::Json PatientMediaController::pageTemplate() const
{
    json::Json sort = json::Json::object();
    sort["mediaDate"] = -1;
    sort["createdAt"] = -1;
    return listQuery::listTemplate(QStringLiteral("Media"), sort, pageSize, pageTitle());
}

// Without the app-wide state the category is "Writing", so the filter and a saved entry still
// carry one.
QString PatientMediaController::selectedCategory() const
{
    auto* state = GlobalStateController::find();
    return state ? state->mediaEntryType() : QStringLiteral("Writing");
}

// The key stays the unchanged identifier, since selectMediaCategory() hands it back to the state
// and tabFilter() sends it as "entryType". Only the label and icon differ: "Writing" becomes
// "Writing Pad" with "draw", while other categories keep their own label and get "image".
QVariantList PatientMediaController::mediaCategories() const
{
    QVariantList out;
    auto* state = GlobalStateController::find();
    if (!state)
        return out;
    for (const HorizontalTopBar& c : state->mediaEntryTypeBar()) {
        const bool writing = c.identifier == QLatin1String("Writing");
        out.append(QVariantMap{{QStringLiteral("key"), c.identifier},
            {QStringLiteral("label"), writing ? QStringLiteral("Writing Pad") : c.label},
            {QStringLiteral("icon"), writing ? QStringLiteral("draw") : QStringLiteral("image")}});
    }
    return out;
}

// The state is set before the list is reset, because the filter takes the category from it; the
// other way round the old category could be fetched again.
void PatientMediaController::selectMediaCategory(const QString& key)
{
    if (auto* state = GlobalStateController::find())
        state->setMediaEntryType(key);
    commonUtils::resetThenFetchNewData(this, 0);
}

// Built anew on each call from the current patient and category, so a changed category needs no
// change to the page template.
json::Json PatientMediaController::tabFilter(int) const
{
    json::Json where = json::Json::object();
    where["patientId"] = patientId().toStdString();
    where["entryType"] = selectedCategory().toStdString();
    where["status"] = 1;
    return where;
}

QCoro::Task<> PatientMediaController::fetchTabData(int tab)
{
    // The controller can be destroyed while the page is loading, so the pointer is checked before
    // any member is touched after the await.
    QPointer<PatientMediaController> self(this);
    co_await PatientChildController::fetchTabData(tab);
    // Rebuilt from every loaded page, also after a failed one: a day whose
    // pictures came on two pages stays one group.
    if (self)
        self->regroup();
}

// Replaces the whole grouping instead of adding to it; a missing or empty model clears the days,
// and the signal goes out even if nothing changed.
void PatientMediaController::regroup()
{
    const RecordListModel* model = tabData(0);
    m_mediaDays = model && model->count() > 0 ? consultCore::groupByDay(model->records<Media>()) : QList<MediaCombo>();
    emit mediaDaysChanged();
}

QVariantList PatientMediaController::mediaDaysVariant() const
{
    QVariantList out;
    for (const MediaCombo& g : m_mediaDays) {
        QVariantList items;
        for (const Media& m : g.mediaItems)
            items.append(QVariantMap{{QStringLiteral("id"), m.id}, {QStringLiteral("profileImage"), m.profileImage},
                {QStringLiteral("remarks"), m.remarks},
                {QStringLiteral("address"), addressOf(m.profileImage)}});
        // Pictures without a date stay visible, in a group whose day text is empty.
        out.append(QVariantMap{
            {QStringLiteral("day"), g.mediaDate.isNull() ? QString() : DateTimeHandler::formatDateForDisplay(g.mediaDate)},
            {QStringLiteral("items"), items}});
    }
    return out;
}

void PatientMediaController::openTabForm(int, const QString& formMode, const QString& editReference)
{
    // The image state is shared by all openings of the form. Left uncleared, the picture of an
    // earlier entry would pass the check in saveTabForm() and be saved with this one.
    ImageUploader::removeImage(m_image);
    const bool edit = formMode == QLatin1String("EDIT");
    if (!isActivityAllowed(edit ? QStringLiteral("edit_data") : QStringLiteral("add_data")))
        return;
    // Stays null when adding, and also when the edited id is not among the loaded records; the
    // fields then start with today's date and empty remarks.
    const Media* entry = nullptr;
    if (edit) {
        setFormEditReference(editReference);
        entry = recordWithId<Media>(editReference);
    }
    // The stored picture counts as already selected, so an edit that changes only the date or
    // remarks passes the picture check on saving and keeps its image.
    if (entry && !entry->profileImage.isEmpty()) {
        m_image->setFirstImageName(entry->profileImage);
        m_image->setIsFileSelected(true);
    }
    // The day as the list shows it (the stored date), so that an untouched
    // edit keeps its date in every time zone.
    const QString day = entry && !entry->mediaDate.isNull() ? DateTimeHandler::formatDate(entry->mediaDate)
                                                            : DateTimeHandler::todayDate();
    using F = FormModel::Field;
    FormModel& f = *form();
    f.clear();
    F picture{.name = QStringLiteral("mediaPicture"), .kind = QStringLiteral("image"), .cell = QStringLiteral("OnePart")};
    picture.extra = {{QStringLiteral("upload"), QVariant::fromValue<QObject*>(m_image)},
        {QStringLiteral("folder"), mediaFolder}};
    // The picture's name lives in the image state, from which mediaData() takes it, so the form's
    // own values leave it out.
    picture.inValues = false;
    f.add(picture);
    f.add(F{.name = QStringLiteral("mediaDate"), .kind = QStringLiteral("date"), .label = QStringLiteral("Date"),
        .value = day, .validators = {FormModel::required()}, .cell = QStringLiteral("OnePart")});
    f.add(F{.name = QStringLiteral("remarks"), .kind = QStringLiteral("multiline"),
        .label = QStringLiteral("Remarks - If Any"), .value = entry ? entry->remarks : QString(),
        .cell = QStringLiteral("OnePart")});

    commonUtils::prepareFormSave(m_saveAction, this, 0, this);

    FormPageArguments a;
    a.callBack = callBack();
    a.parentCallback = parentCallback();
    // A "useMessage" of "Media" with the category "Before" gives the title "Media [Before]"; if
    // the message is missing or not text, only " [Before]" remains.
    QString noun;
    if (const json::Json* message = json::member(fetchTab(0), "useMessage"); message && message->is_string())
        noun = json::toQString(message->get<std::string>());
    a.formTitle = noun + QStringLiteral(" [") + selectedCategory() + QStringLiteral("]");
    a.formMode = formMode;
    a.formFields = form();
    a.saveButtonTrigger = m_saveAction;
    a.showDelete = true;
    a.fetchTab = fetchTab(0);
    a.formEditReference = formEditReference();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(parentBase() + QStringLiteral("/v2-common-area"), a.toRouteArguments());
}

// The category is the one selected at the moment of the call, not the one at opening. Null or
// invalid remarks are sent as empty text, not left out.
json::Json PatientMediaController::mediaData(const QVariant& mediaDate, const QVariant& remarks) const
{
    json::Json data = json::Json::object();
    data["profileImage"] = m_image->firstImageName().toStdString();
    data["patientId"] = patientId().toStdString();
    data["entryType"] = selectedCategory().toStdString();
    data["mediaDate"] = dayOf(mediaDate).toStdString();
    data["remarks"] = remarks.isValid() && !remarks.isNull() ? remarks.toString().toStdString() : std::string();
    return data;
}

// The busy flag is raised first, so each way out of this coroutine has to lower it again; a new
// early return must do the same.
QCoro::Task<> PatientMediaController::saveTabForm(int)
{
    setSaving(true);
    if (m_image->firstImageName().isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Media File is Required"}}, QStringLiteral("error"));
        setSaving(false);
        co_return;
    }
    // A form registered under the app-wide form key takes precedence; the controller's own form is
    // the fallback.
    FormModel* f = form();
    if (auto* state = GlobalStateController::find())
        if (FormModel* keyed = FormModel::byKey(state->formKey()))
            f = keyed;
    const QString reference = formEditReference();
    if (reference.trimmed().isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "No record selected"}}, QStringLiteral("error"));
        setSaving(false);
        co_return;
    }
    listQuery::Request request = listQuery::saveRequest(listQuery::Edition::V2, fetchTab(0),
        mediaData(f->savedValue(QStringLiteral("mediaDate")), f->savedValue(QStringLiteral("remarks"))), reference);
    // Copied before the await, so the return goes to where the form was opened from even if the
    // callbacks change while the request runs.
    const QString route = callBack();
    const QVariantMap back = parentCallback();
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(request.path, request.method, std::move(request.body), true);
    } catch (...) {
        // Shown by the REST client; the form stays open with its values.
        setSaving(false);
        co_return;
    }
    setSaving(false);
    returnToRoute(route, back);
    commonWidgets::myMaterialBanner(answer);
}
