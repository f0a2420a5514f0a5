/*
 * Manages staff records and access levels as two lists, and edits a level's page and activity
 * rights in separate check box forms. The loaded levels feed the rest: they name the staff tab's
 * title, fill the level filter and supply the choices in the staff form. The level name form and
 * both rights forms are saved under form number 1, so m_pageForm and m_activityForm record which
 * one is open and saveTabForm shapes its data by them. The staff form is rebuilt in place when its
 * password box is switched, with m_passwordChange as the state that both the builder and the save
 * follow.
 */
#include "modules/_master/staffManager/StaffManagerController.h"

#include "dataModels/biz_access_level.h"
#include "dataModels/biz_staff.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/sharedActions.h"

#include <QTimer>

using namespace masterForms;

namespace {

// These are the two modes initControlsForm accepts; with any other text it returns without
// changing anything.
const QString pageMode = QStringLiteral("PAGE_EDIT_CONTROLS");
const QString activityMode = QStringLiteral("EDIT_CONTROLS");

// The defaults a new level is created with (the last two rights are left out).
json::Json newLevelRights()
{
    // Of the two rights left out, rightInForce treats allow_repeat_medicine as granted and
    // allow_edit_medicine_on_repeat as refused for as long as they are absent.
    json::Json r = json::Json::object();
    r["add_data"] = true;
    r["edit_data"] = true;
    r["delete_data"] = true;
    r["edit_file_number"] = false;
    r["allow_patient_deletion"] = false;
    r["allow_prescription"] = false;
    r["allow_prescription_edit"] = false;
    r["allow_prescription_edit_on_payment"] = false;
    return r;
}

bool isAdministrator(const QVariantMap& level)
{
    // Status 2 marks the administrator level. A missing status reads as 0 and so is not one.
    return level.value(QStringLiteral("status")).toLongLong() == 2;
}

// A map value that only true grants.
std::optional<bool> heldRight(const QVariantMap& rights, const QString& key)
{
    // An absent key gives no answer, so that each caller can choose its own default: true for
    // pages, a per-key default in rightInForce. A key that is present grants only as a real
    // boolean true; a number 1 or a text "true" counts as refused.
    if (!rights.contains(key))
        return std::nullopt;
    const QVariant v = rights.value(key);
    return v.typeId() == QMetaType::Bool && v.toBool();
}

} // namespace

StaffManagerController::StaffManagerController(QObject* parent)
    : V2MasterListController(parent)
{
    addTab({.title = QStringLiteral("Staff Info"),
        .query = listQuery::listTemplate(QStringLiteral("BizStaff"), "staffName", 1000, QStringLiteral("Staff Info")),
        .parser = listParserOf<BizStaff>(),
        .searchFields = {QStringLiteral("staffName"), QStringLiteral("staffContact")}});
    addTab({.title = QStringLiteral("Access Levels"),
        .query = listQuery::listTemplate(QStringLiteral("BizAccessLevel"), "accessName", 1000, QStringLiteral("Access Level")),
        .parser = listParserOf<BizAccessLevel>(),
        .searchFields = {QStringLiteral("accessName")},
        .deletable = false});
    // The staff title names the filtered level once the levels have arrived.
    connect(tabData(1), &RecordListModel::countChanged, this, [this] {
        updateStaffTitle();
        emit levelsChanged();
    });
}

const QList<std::pair<QString, QString>>& StaffManagerController::activityRights()
{
    // The keys are those stored in a level's activityControls, and the order is that of the check
    // boxes in the activity form. The list is static, so the returned reference stays valid.
    static const QList<std::pair<QString, QString>> rights{
        {QStringLiteral("add_data"), QStringLiteral("Allow user to Add New Data")},
        {QStringLiteral("edit_data"), QStringLiteral("Allow user to Edit Data")},
        {QStringLiteral("delete_data"), QStringLiteral("Allow user to Delete Data")},
        {QStringLiteral("edit_file_number"), QStringLiteral("Allow user to Edit File Number")},
        {QStringLiteral("allow_patient_deletion"), QStringLiteral("Allow user to Delete Patient")},
        {QStringLiteral("allow_prescription"), QStringLiteral("Allow user to Add Prescription")},
        {QStringLiteral("allow_prescription_edit"), QStringLiteral("Allow user to Modify Prescription on Timeline")},
        {QStringLiteral("allow_prescription_edit_on_payment"),
            QStringLiteral("Allow user to Modify Prescription on Payment & Repeat medicine")},
        {QStringLiteral("allow_repeat_medicine"), QStringLiteral("Allow user to Repeat Medicine")},
        {QStringLiteral("allow_edit_medicine_on_repeat"), QStringLiteral("Allow user to Edit Medicine on Repeat")},
    };
    return rights;
}

bool StaffManagerController::rightInForce(const QVariantMap& rights, const QString& key)
{
    // Shown as it is in force, so that saving an untouched form revokes nothing.
    static const QStringList grantedWhenAbsent{QStringLiteral("add_data"), QStringLiteral("edit_data"),
        QStringLiteral("delete_data"), QStringLiteral("allow_repeat_medicine")};
    // A missing add_data shows as granted and a missing edit_file_number as refused, while a
    // stored false stays false for either. A right added to activityRights but not to this list
    // starts out refused for existing levels.
    return heldRight(rights, key).value_or(grantedWhenAbsent.contains(key));
}

void StaffManagerController::setIsPasswordChange(bool on)
{
    if (m_passwordChange == on)
        return;
    m_passwordChange = on;
    emit isPasswordChangeChanged();
}

// ---- lists --------------------------------------------------------------------

void StaffManagerController::startTabs()
{
    // The levels are requested first. Until they arrive a filtered staff list has no level name to
    // show, and the title is set again by the countChanged handler.
    commonUtils::resetThenFetchNewData(this, 1);
    filterHelper();
}

void StaffManagerController::updateStaffTitle()
{
    auto* state = GlobalStateController::find();
    const QString filter = state ? state->staffAccessLevelFilter() : QString();
    // An empty filter gives "Staff Info @ All", and the id of a loaded level called Reception
    // gives "Staff Info @ Reception". A level that is not loaded is titled like no filter.
    const QVariantMap level = filter.isEmpty() ? QVariantMap() : recordById(1, filter);
    setTabTitle(0, level.isEmpty() ? QStringLiteral("Staff Info @ All")
                                   : QStringLiteral("Staff Info @ ") + textOf(level, QStringLiteral("accessName")));
}

void StaffManagerController::filterHelper()
{
    updateStaffTitle();
    commonUtils::resetThenFetchNewData(this, 0);
}

void StaffManagerController::chooseLevelFilter(const QString& levelId)
{
    // The choice is kept in the global state, not in this controller. It has to be stored before
    // filterHelper runs, because both the title and tabFilter read it back from there.
    if (auto* state = GlobalStateController::find())
        state->setStaffAccessLevelFilter(levelId);
    filterHelper();
}

QVariantList StaffManagerController::levelFilterItems() const
{
    // The "All" entry carries an empty value, which tabFilter takes as no condition on the level.
    QVariantList items{QVariantMap{{QStringLiteral("value"), QString()}, {QStringLiteral("text"), QStringLiteral("All")}}};
    RecordListModel* levels = tabData(1);
    for (int row = 0; levels && row < levels->count(); ++row)
        items.append(QVariantMap{{QStringLiteral("value"), levels->value(row, QStringLiteral("id"))},
            {QStringLiteral("text"), levels->value(row, QStringLiteral("accessName"))}});
    return items;
}

json::Json StaffManagerController::tabFilter(int tab) const
{
    json::Json where = json::Json::object();
    if (tab == 0) {
        auto* state = GlobalStateController::find();
        const QString filter = state ? state->staffAccessLevelFilter() : QString();
        // The level is one more condition beside the search, so a search with a level chosen finds
        // only staff of that level.
        if (!filter.isEmpty())
            where["accessLevel"] = filter.toStdString();
        const json::Json search = listQuery::searchAny({QStringLiteral("staffName"), QStringLiteral("staffContact")}, searchText(0));
        if (!search.is_null())
            for (auto it = search.begin(); it != search.end(); ++it)
                where[it.key()] = it.value();
        where["status"] = 1;
        return where;
    }
    const QString text = searchText(1).trimmed();
    // Levels are filtered by a status other than 0 instead of a status of 1, which keeps the
    // administrator level, with its status 2, in the list.
    if (!text.isEmpty())
        where["accessName"] = listQuery::containsText(text);
    where["status"] = listQuery::notEqual(0);
    return where;
}

void StaffManagerController::callRowPhone(const QString& contact) const
{
    // A contact that is empty or only spaces starts no call.
    if (!contact.trimmed().isEmpty())
        UrlHelper::makePhoneCall(contact.trimmed());
}

// ---- forms ----------------------------------------------------------------------

void StaffManagerController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    // The switch starts on because a new member's form needs the password field; buildTabForm
    // turns it off for an existing one. The reset has to come before the base class opens the
    // form, or it could undo what buildTabForm has set.
    if (tab == 0) {
        // The photo and the password switch start afresh with every form.
        setIsPasswordChange(true);
        m_firstImageName.clear();
        emit firstImageNameChanged();
    }
    V2MasterListController::openTabForm(tab, formMode, editReference);
}

bool StaffManagerController::buildTabForm(int tab, FormModel& form, const QVariantMap& record)
{
    if (tab == 1) {
        // An empty record means a new level, which has no status to test.
        if (!record.isEmpty() && isAdministrator(record))
            return false; // the administrator level is never renamed
        form.add({.name = QStringLiteral("accessName"), .label = QStringLiteral("Access Level Name"),
            .hint = QStringLiteral("Admin/Manager/Reception"), .value = textOf(record, QStringLiteral("accessName")),
            .validators = {requiredText()}, .cell = QStringLiteral("OnePart"), .validateOnChange = true});
        // Cleared in case a rights form was opened before. With a flag left on, saveTabForm would
        // store the edited name inside the level's rights.
        m_pageForm = false;
        m_activityForm = false;
        return true;
    }
    if (tab != 0)
        return false;
    // Kept because a switch of the password box builds the form again later, when the record is no
    // longer passed in.
    m_staffRecord = record;
    m_isNewStaff = record.isEmpty();
    if (!m_isNewStaff) {
        m_firstImageName = textOf(record, QStringLiteral("profileImage"));
        emit firstImageNameChanged();
        // Must precede buildStaffForm, which reads the switch to decide on the password field.
        // Signed-up staff thus start without one.
        setIsPasswordChange(false);
    }
    buildStaffForm(form, record, {});
    return true;
}

void StaffManagerController::buildStaffForm(FormModel& form, const QVariantMap& record, const QVariantMap& kept)
{
    // A kept value wins over the record's. Presence is what counts, not content, so a name the
    // user has emptied stays empty after a rebuild instead of returning to the stored one. At the
    // first opening nothing is kept.
    auto start = [&](const QString& name, const QVariant& value) { return kept.contains(name) ? kept.value(name) : value; };
    const QVariantMap level = record.value(QStringLiteral("accessLevel")).toMap();
    const bool edit = !m_isNewStaff;

    QList<FormModel::Option> levels;
    RecordListModel* loaded = tabData(1);
    for (int row = 0; loaded && row < loaded->count(); ++row)
        levels.append({loaded->value(row, QStringLiteral("id")), loaded->value(row, QStringLiteral("accessName")).toString()});
    // A member without a level starts with an unset value instead of an empty text.
    const QVariant levelId = level.value(QStringLiteral("id")).toString().isEmpty() ? QVariant() : level.value(QStringLiteral("id"));
    form.add({.name = QStringLiteral("accessLevel"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Staff Access Level"), .value = start(QStringLiteral("accessLevel"), levelId),
        .options = levels, .validators = {requiredText()},
        .cell = edit ? QStringLiteral("OnePart") : QStringLiteral("TwoPart"), .validateOnChange = true});
    form.add({.name = QStringLiteral("staffName"), .label = QStringLiteral("Name"),
        .value = start(QStringLiteral("staffName"), textOf(record, QStringLiteral("staffName"))),
        .validators = {requiredText()}, .validateOnChange = true});
    form.add({.name = QStringLiteral("staffContact"), .kind = QStringLiteral("digits"),
        .label = QStringLiteral("Contact - Will Act as Username"), .hint = QStringLiteral("9876543210"),
        .value = start(QStringLiteral("staffContact"), textOf(record, QStringLiteral("staffContact"))),
        .validators = {FormModel::numeric(FormModel::EmptyFails)}, .validateOnChange = true});
    // The box takes its state from m_passwordChange and not from the kept values, so the box and
    // the password field cannot disagree after a rebuild.
    if (edit)
        form.add({.name = QStringLiteral("enablePassword"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Change Password"), .value = m_passwordChange});
    // No field is added when the helper returns none. The password starts blank unless one was
    // typed, and switching the box off and on again drops the typed one, since a field that is not
    // in the form is not kept.
    if (std::optional<FormModel::Field> password = sharedActions::staffPasswordField(m_passwordChange)) {
        password->value = start(QStringLiteral("staffPassword"), QString());
        form.add(*password);
    }
    auto* state = GlobalStateController::find();
    const QString me = state && state->currentStaff() ? state->currentStaff()->id : QString();
    const QString id = textOf(record, QStringLiteral("id"));
    // Not offered for the signed-in member's own record; saveTabForm makes the same test again
    // before it clears any logins.
    if (edit && id != me)
        form.add({.name = QStringLiteral("removeLogin"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Remove All Logins"), .value = start(QStringLiteral("removeLogin"), false),
            .cell = QStringLiteral("OnePart")});
    // The prescriber fields follow the level the record had when the form opened.
    const bool prescriber = edit && heldRight(level.value(QStringLiteral("activityControls")).toMap(),
                                        QStringLiteral("allow_prescription")).value_or(false);
    // A new member never gets these fields, and choosing another level in the open form neither
    // adds nor removes them. They follow the saved level at the next opening.
    if (prescriber) {
        // The name serves as the form field's name and as the key in the record, so the two must
        // be spelled alike.
        auto limit = [&](const char* name, const char* label) {
            const QString n = QString::fromLatin1(name);
            form.add({.name = n, .kind = QStringLiteral("digits"), .label = QString::fromLatin1(label),
                .hint = QStringLiteral("-"), .value = start(n, wholeText(record, n)),
                .validators = {FormModel::numeric(FormModel::EmptyFails)}});
        };
        limit("newCaseLimit", "Maximum New Cases in a Day");
        limit("followUpLimit", "Maximum Follow Ups in a Day");
        limit("minutesPerSlot", "Appointment Slot Duration [0 for non slot appointments] (in mins)");
        form.add({.name = QStringLiteral("isDirectCheckIn"), .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Allow Direct Checkin"),
            .value = start(QStringLiteral("isDirectCheckIn"), record.value(QStringLiteral("isDirectCheckIn")).toBool())});
    }
    // "Change Password" shows or hides the password field.
    if (edit) {
        // This method runs again on the same form at each rebuild. Without the disconnect, every
        // rebuild would add one more connection and the handler would run several times per
        // change.
        QObject::disconnect(&form, &FormModel::revisionChanged, this, nullptr);
        connect(&form, &FormModel::revisionChanged, this, &StaffManagerController::passwordSwitchMaybeChanged);
    }
}

void StaffManagerController::passwordSwitchMaybeChanged()
{
    FormModel* f = form();
    // While the form is being rebuilt, its changes must not be taken for a new switch of the box.
    // Forms without the box, such as that of a new member, are ignored as well.
    if (m_rebuilding || !f || !f->has(QStringLiteral("enablePassword")))
        return;
    // The signal is not specific to the box, so only a difference between the box and
    // m_passwordChange counts as a switch.
    if (f->value(QStringLiteral("enablePassword")).toBool() == m_passwordChange)
        return;
    sharedActions::toggleStaffPasswordField(this);
    // Rebuilt after the check box's own signal has ended, keeping what was typed.
    QPointer<StaffManagerController> self(this);
    QTimer::singleShot(0, this, [self] {
        // The controller or its form may be gone by the time the timer fires.
        if (!self || !self->form())
            return;
        FormModel* f = self->form();
        QVariantMap kept;
        for (const QString& name : f->names())
            kept.insert(name, f->value(name));
        kept.remove(QStringLiteral("enablePassword"));
        self->m_rebuilding = true;
        // Clearing destroys the field values, so they have to be collected before this. The flag
        // around the rebuild keeps passwordSwitchMaybeChanged from reacting to it.
        f->clear();
        self->buildStaffForm(*f, self->m_staffRecord, kept);
        self->m_rebuilding = false;
    });
}

bool StaffManagerController::reloadsSharedLists(int tab) const
{
    return tab == 0; // access levels are not among the app-wide lists
}

void StaffManagerController::initControlsForm(const QString& levelId, const QString& mode)
{
    if (mode != pageMode && mode != activityMode)
        return;
    // Any earlier form's state is dropped first. The level's id is set only once openRightsForm
    // has passed its checks, and a flag is raised only when it returns true, so a refused opening
    // leaves neither behind.
    setFormEditReference(QStringLiteral("0"));
    m_pageForm = false;
    m_activityForm = false;
    if (mode == pageMode)
        myFormTab3(mode, levelId);
    else
        myFormTab4(mode, levelId);
}

void StaffManagerController::myFormTab3(const QString&, const QString& editReference)
{
    if (openRightsForm(true, editReference))
        m_pageForm = true;
}

void StaffManagerController::myFormTab4(const QString&, const QString& editReference)
{
    if (openRightsForm(false, editReference))
        m_activityForm = true;
}

bool StaffManagerController::openRightsForm(bool pages, const QString& levelId)
{
    // All refusals come before the shared form is cleared, so a refused request leaves its fields
    // as they are.
    if (!isActivityAllowed(QStringLiteral("edit_data")))
        return false;
    const QVariantMap level = recordById(1, levelId);
    if (levelId.trimmed().isEmpty() || level.isEmpty() || isAdministrator(level))
        return false; // no such level here, or the administrator's, whose rights stay as they are
    setFormEditReference(levelId);
    FormModel* f = form();
    // The same form object serves every form of this controller, so the fields of the previous one
    // have to go first.
    f->clear();
    if (pages) {
        const QVariantMap rights = level.value(QStringLiteral("pageControls")).toMap();
        // A page without a stored entry is shown ticked, so a menu page added later is open to
        // existing levels until someone unticks it. A stored value other than true is shown
        // unticked.
        auto addPage = [&](const ConnectedScreen& entry) {
            f->add({.name = entry.key, .kind = QStringLiteral("checkbox"),
                .label = entry.title + QStringLiteral(" - ") + entry.position + QStringLiteral(" Menu"),
                .value = heldRight(rights, entry.key).value_or(true), .cell = QStringLiteral("OnePart")});
        };
        if (auto* state = GlobalStateController::find())
            for (const ConnectedScreen& entry : state->menuDefinition()) {
                addPage(entry);
                // Each menu entry is followed by its direct children; anything nested deeper gets
                // no check box.
                for (const ConnectedScreen& child : entry.children)
                    addPage(child);
            }
    } else {
        const QVariantMap rights = level.value(QStringLiteral("activityControls")).toMap();
        for (const auto& [key, label] : activityRights())
            f->add({.name = key, .kind = QStringLiteral("checkbox"), .label = label,
                .value = rightInForce(rights, key), .cell = QStringLiteral("OnePart")});
    }
    // The form number 1 is shared with the level name form, which is why the save needs the two
    // flags to tell them apart.
    commonUtils::prepareFormSave(m_rightsSave, this, 1, this);
    FormPageArguments a;
    a.callBack = formCallBack(routeName(), 1);
    a.formTitle = (pages ? QStringLiteral("Page Access Controls [") : QStringLiteral("Activity Access Controls ["))
        + textOf(level, QStringLiteral("accessName")) + u']';
    a.formMode = QStringLiteral("EDIT");
    a.formFields = f;
    a.saveButtonTrigger = m_rightsSave;
    a.showDelete = false;
    // Left empty for the page; saveTabForm takes the level's id from the controller's own
    // reference, set above.
    a.formEditReference = QString();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(formPageRoute(), a.toRouteArguments());
    return true;
}

// ---- saves ------------------------------------------------------------------------

QCoro::Task<> StaffManagerController::saveTabForm(int formNumber)
{
    json::Json values = openFormValues();
    if (formNumber == 0) {
        // With the switch off, no password may reach the save, whatever the form still holds.
        if (!m_passwordChange)
            values.erase("staffPassword");
        json::Json data = json::Json::object();
        // The photo is not a form field, so it is added by hand from m_firstImageName.
        data["profileImage"] = m_firstImageName.toStdString();
        for (auto it = values.begin(); it != values.end(); ++it)
            data[it.key()] = it.value();
        auto* state = GlobalStateController::find();
        const QString me = state && state->currentStaff() ? state->currentStaff()->id : QString();
        const json::Json* remove = json::member(values, "removeLogin");
        // Logins are cleared, by storing an empty list, only for an existing member who is not the
        // signed-in one and only when the box holds a real true.
        if (formEditReference() != QLatin1String("0") && formEditReference() != me && remove && remove->is_boolean()
            && remove->get<bool>())
            data["loginToken"] = json::Json::array();
        json::Json extra = json::Json::object();
        extra["useForPassword"] = "staffPassword";
        co_await saveMasterRecord(0, std::move(data), std::move(extra));
        co_return;
    }
    // Four cases follow: page rights, activity rights, a new level and a renamed one. Rights are
    // nested under their own key, so ticks of a page form are sent as {"pageControls": {...}},
    // while a rename sends just {"accessName": "Manager"}.
    const bool existing = formEditReference() != QLatin1String("0");
    json::Json data = json::Json::object();
    json::Json extra = json::Json::object();
    if (m_pageForm && existing) {
        data["pageControls"] = std::move(values);
        extra["skipMiddleWare"] = true;
    } else if (m_activityForm && existing) {
        data["activityControls"] = std::move(values);
        extra["skipMiddleWare"] = true;
    } else if (!existing) {
        // The form of a new level holds only its name, so the default rights are put in here and
        // the form's values are added beside them.
        data["activityControls"] = newLevelRights();
        for (auto it = values.begin(); it != values.end(); ++it)
            data[it.key()] = it.value();
    } else {
        data = std::move(values);
    }
    co_await saveMasterRecord(1, std::move(data), std::move(extra));
}
