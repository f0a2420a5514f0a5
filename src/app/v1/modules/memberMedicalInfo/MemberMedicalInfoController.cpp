/*
 * Lists one member's pictures of one kind and regroups them by calendar day for the view. The base
 * class reads the route arguments, then calls back for title, template and conditions, and all
 * three depend on the member or on the selected title stored here. Each fetch ends in a regroup,
 * so the day groups are derived data and the tab's records stay the source. Adding and editing
 * share one form: opening it loads the picture into the shared image state, and saving reads it
 * back from there before the base class sends the entry.
 */
#include "v1/modules/memberMedicalInfo/MemberMedicalInfoController.h"

#include "lockedFiles/consultCore.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/listQuery.h"

namespace v1 {

MemberMedicalInfoController::MemberMedicalInfoController(QObject* parent)
    : MemberPageController(QStringLiteral("/member-medical-info"), 20, parent)
{
    // The query starts empty because the member is not known yet; onReady puts the real template
    // on tab 0 before the first fetch.
    addTab({.title = QString(), .query = json::Json::object(), .parser = listParserOf<MemberMedia>(memberMediaFromJson)});
}

// Runs before onReady emits memberChanged, which is also the notify signal of selectedTitle, and
// before the title and conditions that use it are built.
void MemberMedicalInfoController::readPageArguments(const QVariantMap& args)
{
    m_selectedTitle = args.value(QStringLiteral("selectedTitle")).toString();
}

// Adds the picture kind to the common arguments; without it a return from the form would reopen
// the page with an empty kind, and the "entryType" condition would look for that.
QVariantMap MemberMedicalInfoController::parentCallback() const
{
    QVariantMap out = MemberPageController::parentCallback();
    out.insert(QStringLiteral("selectedTitle"), m_selectedTitle);
    return out;
}

// For a member named "M" and the kind "After" this gives "M's After Media".
QString MemberMedicalInfoController::pageTitle() const
{
    return memberName() + QStringLiteral("'s ") + m_selectedTitle + QStringLiteral(" Media");
}

json::Json MemberMedicalInfoController::pageTemplate() const
{
    json::Json sort = json::Json::object();
    sort["mediaDate"] = -1;
    sort["createdAt"] = -1;
    return listQuery::listTemplate(QStringLiteral("MemberMedia"), sort, 20, pageTitle());
}

// The kind is matched against the same "entryType" that saveTabForm writes, so a new picture
// appears in the list it was added from.
json::Json MemberMedicalInfoController::pageConditions() const
{
    return json::Json::array({json::Json{{"memberId", memberId().toStdString()}},
        json::Json{{"entryType", m_selectedTitle.toStdString()}}, json::Json{{"status", 1}}});
}

QList<MediaCombo> MemberMedicalInfoController::groupByDay(const QList<MemberMedia>& media)
{
    return consultCore::groupByCalendarDay<MediaCombo>(media);
}

// Rebuilds all groups from the records of tab 0 and signals even when nothing changed. With 20
// pictures loaded and 20 more arriving, all 40 are grouped again; a missing or empty model clears
// the groups.
void MemberMedicalInfoController::regroup()
{
    const RecordListModel* model = tabData(0);
    m_mediaDays = model && model->count() > 0 ? groupByDay(model->records<MemberMedia>()) : QList<MediaCombo>();
    emit mediaDaysChanged();
}

QVariantList MemberMedicalInfoController::mediaDaysVariant() const
{
    QVariantList out;
    for (const MediaCombo& g : m_mediaDays) {
        QVariantList items;
        for (const MemberMedia& m : g.mediaItems)
            items.append(QVariantMap{{QStringLiteral("id"), m.id}, {QStringLiteral("profileImage"), m.profileImage},
                {QStringLiteral("remarks"), m.remarks}});
        // A group without a date gets an empty heading instead of a formatted null date.
        out.append(QVariantMap{{QStringLiteral("day"),
                                   g.mediaDate.isNull() ? QString() : DateTimeHandler::formatDateForDisplay(g.mediaDate)},
            {QStringLiteral("items"), items}});
    }
    return out;
}

QCoro::Task<> MemberMedicalInfoController::fetchTabData(int tab)
{
    // The page may be closed while the request runs, so the guard is taken before the await and
    // tested before any member is touched.
    QPointer<MemberMedicalInfoController> self(this);
    co_await MemberPageController::fetchTabData(tab);
    // Rebuilt from every loaded page, also after a failed one: a day whose
    // pictures came on two pages stays one group.
    if (self)
        self->regroup();
}

void MemberMedicalInfoController::openTabForm(int, const QString& formMode, const QString& editReference)
{
    // This call must come first: it clears the picture left by an earlier form, so the stored
    // picture can only be set after it.
    if (!allowForm(formMode, editReference))
        return;
    const bool edit = formMode == QLatin1String("EDIT");
    // Stays null for an add, and the fields below then fall back to today's date and empty
    // remarks.
    const MemberMedia* entry = edit ? recordWithId<MemberMedia>(editReference) : nullptr;
    // Marks the stored picture as selected, so an edit that leaves it alone still passes the check
    // for a picture in saveTabForm.
    if (entry && !entry->profileImage.isEmpty()) {
        imageState()->setFirstImageName(entry->profileImage);
        imageState()->setIsFileSelected(true);
    }
    // The day as the list shows it (the stored date), so that an untouched
    // edit keeps its date in every time zone.
    const QString day = entry && !entry->mediaDate.isNull() ? DateTimeHandler::formatDate(entry->mediaDate)
                                                            : DateTimeHandler::todayDate();
    using F = FormModel::Field;
    FormModel& f = *form();
    f.clear();
    F picture{.name = QStringLiteral("mediaPicture"), .kind = QStringLiteral("image"), .cell = QStringLiteral("OnePart")};
    picture.extra = {{QStringLiteral("upload"), QVariant::fromValue<QObject*>(imageState())},
        {QStringLiteral("folder"), QStringLiteral("documents")}};
    // The picture is kept out of the form's values because its name lives in the image state;
    // saveTabForm sends it as "profileImage", not under this field's name.
    picture.inValues = false;
    f.add(picture);
    f.add(F{.name = QStringLiteral("mediaDate"), .kind = QStringLiteral("date"), .label = QStringLiteral("Date"),
        .value = day, .validators = {FormModel::required()}, .cell = QStringLiteral("OnePart")});
    f.add(F{.name = QStringLiteral("remarks"), .kind = QStringLiteral("multiline"),
        .label = QStringLiteral("Remarks - If Any"), .value = entry ? entry->remarks : QString(),
        .cell = QStringLiteral("OnePart")});
    openMemberForm(formMode);
}

QCoro::Task<> MemberMedicalInfoController::saveTabForm(int)
{
    setBusy(true);
    json::Json values = form()->jsonValues();
    // The picture is no ordinary form value, so its presence is checked here. refuseSave also
    // lowers the busy flag raised above.
    if (imageState()->firstImageName().isEmpty()) {
        refuseSave(QStringLiteral("Media File is Required"));
        co_return;
    }
    // Replaces the form's own date value with plain "yyyy-MM-dd" text, whatever type the date
    // field holds.
    values["mediaDate"] = formDay(form()->savedValue(QStringLiteral("mediaDate"))).toStdString();
    json::Json data = json::Json::object();
    data["profileImage"] = imageState()->firstImageName().toStdString();
    data["memberId"] = memberId().toStdString();
    data["entryType"] = m_selectedTitle.toStdString();
    // Form values are copied last, so a field named like one of the three keys above would
    // overwrite it; keep the field names distinct from them.
    for (auto it = values.begin(); it != values.end(); ++it)
        data[it.key()] = it.value();
    co_await sendEntry(std::move(data), QStringLiteral("common/insertOne"));
}

} // namespace v1
