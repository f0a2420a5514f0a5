/*
 * Runs the lists of staff and access levels and the four forms behind them: staff, level name,
 * page rights and activity rights. The rights forms have no list of their own and work on a level
 * already loaded in the level tab, which is also why the levels are fetched before the staff. A
 * save goes to saveStaff or saveLevel, and two flags set when a rights form opens tell saveLevel
 * which map of rights it is writing. The password flag is shared in the same way by the staff
 * form, its validator and saveStaff.
 */
#include "v1/modules/loginControls/LoginControlsController.h"

#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/pageDataHelper.h"
#include "v1/dataModels/access_controls.h"
#include "v1/dataModels/staff_info.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/masters/v1Masters.h"

namespace v1 {

namespace {
const QString route = QStringLiteral("/dashboard/login-controls");
const QString emptyMessage = QStringLiteral("This field cannot be empty.");
// The first two numbers follow the order of the addTab calls in the constructor; 2 and 3 have no
// list and only name the rights forms.
constexpr int staffTab = 0;
constexpr int levelTab = 1;
constexpr int pageRightsTab = 2;
constexpr int activityRightsTab = 3;

// Accepts text made of digits alone, after trimming the ends for the test: " 98765 " passes,
// "98765 43210" fails on the inner space. Empty text fails too, so a field with this rule needs no
// separate required rule.
FormModel::Validator numeric()
{
    return [](const QVariant& v) {
        const QString text = v.toString().trimmed();
        bool ok = !text.isEmpty();
        for (const QChar c : text)
            ok = ok && c.isDigit();
        return ok ? QString() : QStringLiteral("Value must be numeric.");
    };
}
} // namespace

// Each key is both a checkbox name in the page rights form and the name looked up in a level's
// stored pageControls. Renaming one would leave the stored right unread, and its box would fall
// back to ticked. The list is built once, on the first call, and its order is the order of the
// boxes.
const QList<LoginControlsController::PageKey>& LoginControlsController::pageKeys()
{
    static const QList<PageKey> keys{
        {"home", "Home", "Top"},
        {"registerEnquiry", "Register/Enquiry", "Top"},
        {"clinicOpd", "Clinic OPD", "Top"},
        {"clinicPayment", "Payments", "Top"},
        {"clinicPharmacy", "Pharmacy", "Top"},
        {"cabin", "Cabin", "Side"},
        {"clinicPrint", "Print & Share", "Side"},
        {"opdRegister", "OPD Register", "Side"},
        {"tentativeFollowUps", "Tentative Follow Ups", "Side"},
        {"materiaMedica", "Materia Medica", "Side"},
        {"generalNotes", "Notes", "Side"},
        {"clipboardManager", "Clipboard", "Side"},
        {"master", "Master", "Side"},
        {"chronicSeries", "Chronic Series", "Sub"},
        {"medicinePatient", "Medicine & Patient", "Sub"},
        {"packPayments", "Calendar & Payment", "Sub"},
        {"loginControls", "Login Controls", "Sub"},
        {"bizSettings", "Settings", "Sub"},
    };
    return keys;
}

// The two flags of a row are the value shown when a level has no such right stored and the value
// written for a new level. They agree in each row: adding, editing and deleting data start
// granted, the four others refused.
const QList<LoginControlsController::ActivityKey>& LoginControlsController::activityKeys()
{
    static const QList<ActivityKey> keys{
        {"add_data", "Allow Add Data", true, true},
        {"edit_data", "Allow Edit Data", true, true},
        {"delete_data", "Allow Delete Data", true, true},
        {"edit_file_number", "Allow Edit File Number", false, false},
        {"allow_patient_deletion", "Allow Patient Deletion", false, false},
        {"allow_prescription", "Allow Patient Prescription", false, false},
        {"allow_prescription_edit", "Allow Patient Modify Prescription", false, false},
    };
    return keys;
}

// Tab numbers come from the order of these addTab calls, so a new tab put before the others would
// shift staffTab and levelTab.
LoginControlsController::LoginControlsController(QObject* parent)
    : MasterListController(listQuery::Edition::V1, parent), m_imageUpload(new ImageUploadState(this))
{
    addTab({.title = QStringLiteral("Staff Info"),
        .query = listQuery::listTemplate(QStringLiteral("AdminStaff"), "staffName", 1000, QStringLiteral("Staff Info")),
        .parser = listParserOf<StaffInfo>(&staffInfoFromJson),
        .searchFields = {QStringLiteral("staffName"), QStringLiteral("staffContact")}});
    addTab({.title = QStringLiteral("Access Levels"),
        .query = listQuery::listTemplate(QStringLiteral("AccessLevel"), "accessName", 1000, QStringLiteral("Access Level")),
        .parser = listParserOf<AccessControls>(&accessControlsFromJson),
        .searchFields = {QStringLiteral("accessName")},
        .deletable = false});
}

void LoginControlsController::setShowPasswordField(bool show)
{
    if (show == m_showPasswordField)
        return;
    // The flag has to change before the recheck below, because the password validator reads it.
    m_showPasswordField = show;
    emit showPasswordFieldChanged();
    // The password rule applies only while the field shows.
    if (FormModel* f = openForm())
        f->recheck(QStringLiteral("staffPassword"));
}

// An empty id means that no level is chosen. The global controller's value comes first, and the
// local one serves only when there is no global controller.
QString LoginControlsController::levelFilter() const
{
    if (GlobalController* gc = masters::globalController())
        return gc->loginControlsAccessLevelFilter();
    return m_localFilter;
}

// The first item carries an empty value, for which tabFilter adds no level condition, so it lists
// staff of all levels. The rest come from the levels loaded so far.
QVariantList LoginControlsController::levelFilterItems() const
{
    QVariantList items{QVariantMap{{QStringLiteral("value"), QString()}, {QStringLiteral("text"), QStringLiteral("All")}}};
    for (const AccessControls& level : tabData(levelTab)->records<AccessControls>())
        items.append(QVariantMap{{QStringLiteral("value"), level.id}, {QStringLiteral("text"), level.accessName}});
    return items;
}

// The choice is stored before filterHelper runs, since both the new title and the new staff query
// read it back through levelFilter().
void LoginControlsController::chooseLevelFilter(const QString& levelId)
{
    if (GlobalController* gc = masters::globalController())
        gc->setLoginControlsAccessLevelFilter(levelId);
    else
        m_localFilter = levelId;
    emit levelFilterChanged();
    filterHelper();
}

// Renames the staff tab after the filtered level and fetches its list again. With a level named
// Reception chosen the title is "Staff Info @ Reception"; with none it is "Staff Info @ All". The
// name is looked up among the loaded levels, so they must be there first.
void LoginControlsController::filterHelper()
{
    const AccessControls* level = recordWithId<AccessControls>(levelFilter(), levelTab);
    const QString name = level ? level->accessName : QString();
    setTabTitle(staffTab, QStringLiteral("Staff Info @ ") + (name.isEmpty() ? QStringLiteral("All") : name));
    commonUtils::resetThenFetchNewData(this, staffTab);
}

void LoginControlsController::startTabs()
{
    // A QCoro task starts at once and runs on after its handle is dropped, so the load continues
    // when this method has returned.
    auto task = loadScreen();
    (void)task;
}

QCoro::Task<> LoginControlsController::loadScreen()
{
    // Turns null if the controller is deleted while the levels are awaited; it is checked before a
    // member is touched again.
    QPointer<LoginControlsController> self(this);
    // The levels first: the staff tab's title names the filtered level.
    PageDataHelper::prepareVariables(this, levelTab);
    co_await fetchDataTab(levelTab);
    if (!self)
        co_return;
    self->filterHelper();
    self->m_isPageLoading = false;
    emit self->isPageLoadingChanged();
}

// Joins the conditions of a tab's list. For staff with level "L7" chosen and a search typed, the
// result is an $and of accessLevel "L7", the search and status 1. Levels ask for a status other
// than 0 instead, so that a level with status 2, which the staff form treats as an admin level, is
// listed as well.
json::Json LoginControlsController::tabFilter(int tab) const
{
    json::Json all = json::Json::array();
    if (tab == staffTab && !levelFilter().isEmpty())
        all.push_back(json::Json{{"accessLevel", levelFilter().toStdString()}});
    const json::Json search = listQuery::searchAny(tabSearchFields(tab), searchText(tab));
    if (search.is_object() && !search.empty())
        all.push_back(search);
    if (tab == levelTab)
        all.push_back(json::Json{{"status", listQuery::notEqual(0)}});
    else
        all.push_back(json::Json{{"status", 1}});
    // The status condition is added on both paths, so $and never holds an empty array, which
    // MongoDB would reject.
    json::Json where = json::Json::object();
    where["$and"] = std::move(all);
    return where;
}

// Empty when nobody is known to be signed in; a staff record's id then counts as somebody else's.
QString LoginControlsController::signedInStaffId() const
{
    if (GlobalController* gc = masters::globalController(); gc && gc->currentStaff())
        return gc->currentStaff()->id;
    return {};
}

void LoginControlsController::callStaff(const QString& contact)
{
    try {
        UrlHelper::makePhoneCall(contact);
    } catch (...) {
        // The helper has told the user.
    }
}

// Resets the reference and both flags first, so nothing of an earlier rights form remains, and
// then opens the form that the mode names. Another mode does the reset only.
void LoginControlsController::initControlsForm(const QString& levelId, const QString& mode)
{
    setFormEditReference(QStringLiteral("0"));
    m_isPageControlsForm = false;
    m_isActivityControlsForm = false;
    if (mode == QLatin1String("PAGE_EDIT_CONTROLS"))
        myFormTab3(QStringLiteral("EDIT"), levelId);
    else if (mode == QLatin1String("EDIT_CONTROLS"))
        myFormTab4(QStringLiteral("EDIT"), levelId);
}

void LoginControlsController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    // This comes before the form is built: a new staff member needs a password and starts without
    // a picture, while buildStaffForm changes both for an edit.
    if (tab == staffTab) {
        setShowPasswordField(true);
        ImageUploader::removeImage(m_imageUpload);
    }
    // A flag left over from a rights form would make saveLevel store a changed level name inside a
    // map of rights.
    if (tab == levelTab) {
        m_isPageControlsForm = false;
        m_isActivityControlsForm = false;
    }
    MasterListController::openTabForm(tab, formMode, editReference);
    // The flags tell the save which form is open, once the page is.
    if (tab == pageRightsTab && formEditReference() == editReference && !editReference.isEmpty())
        m_isPageControlsForm = true;
    // As for the page rights, a matching reference is the sign that the form was opened for this
    // level. An empty one is excluded, because it would also match a reference that was never set.
    if (tab == activityRightsTab && formEditReference() == editReference && !editReference.isEmpty())
        m_isActivityControlsForm = true;
}

// Builds the staff form; an empty record means a new staff member.
void LoginControlsController::buildStaffForm(FormModel& form, const QVariantMap& record)
{
    const bool edit = !record.isEmpty();
    const QVariantMap level = record.value(QStringLiteral("accessLevel")).toMap();
    // Kept for adjustFormArguments, which hides the delete button for staff whose level has status
    // 2.
    m_editedLevelIsAdmin = edit && level.value(QStringLiteral("status")).toLongLong() == 2;
    if (edit) {
        const QString image = record.value(QStringLiteral("profileImage")).toString();
        // saveStaff sends whatever name the upload state holds, so the stored picture is put there
        // first; otherwise saving an untouched photo would not send its name.
        if (!image.isEmpty()) {
            m_imageUpload->setFirstImageName(image);
            m_imageUpload->setIsFileSelected(true);
        }
        // While the field is hidden its rule passes and saveStaff leaves the password out, so an
        // edit keeps the old one unless a change is asked for.
        setShowPasswordField(false);
    }
    // The photo stays out of the form's values, since saveStaff takes its name from the upload
    // state.
    form.add({.name = QStringLiteral("profilePhoto"),
        .kind = QStringLiteral("custom"),
        .cell = QStringLiteral("OnePart"),
        .component = masters::cellUrl("StaffPhotoField"),
        .context = QVariant::fromValue<QObject*>(m_imageUpload),
        .inValues = false});
    QList<FormModel::Option> levels;
    for (const AccessControls& l : tabData(levelTab)->records<AccessControls>())
        levels.append({l.id, l.accessName});
    // A new staff member starts with no level at all, so the required rule forces a choice.
    form.add({.name = QStringLiteral("accessLevel"),
        .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Staff Access Level"),
        .value = edit ? QVariant(level.value(QStringLiteral("id")).toString()) : QVariant(),
        .options = levels,
        .validators = {FormModel::required(emptyMessage)},
        .cell = edit ? QStringLiteral("OnePart") : QStringLiteral("TwoPart"),
        .validateOnChange = true});
    form.add({.name = QStringLiteral("staffName"),
        .label = QStringLiteral("Name"),
        .value = record.value(QStringLiteral("staffName"), QString()).toString(),
        .validators = {FormModel::required(emptyMessage)}});
    form.add({.name = QStringLiteral("staffContact"),
        .kind = QStringLiteral("digits"),
        .label = QStringLiteral("Contact - Will Act as Username"),
        .hint = QStringLiteral("9876543210"),
        .value = record.value(QStringLiteral("staffContact"), QString()).toString(),
        .validators = {numeric()}});
    // The form keeps the callbacks below, so they hold a guarded pointer and do nothing once the
    // controller is gone.
    QPointer<LoginControlsController> self(this);
    if (edit) {
        // Each change flips the flag instead of copying the box's value. The box must therefore
        // start unticked while the field starts hidden, as set above, or the two would run
        // opposite.
        form.add({.name = QStringLiteral("enablePassword"),
            .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Change Password"),
            .value = false,
            .onChanged = [self](const QVariant&) {
                if (self)
                    self->setShowPasswordField(!self->showPasswordField());
            }});
    }
    // A stored password is never shown: the field always starts empty.
    form.add({.name = QStringLiteral("staffPassword"),
        .kind = QStringLiteral("password"),
        .label = QStringLiteral("Password"),
        .hint = QStringLiteral("******"),
        .value = QString(),
        .validators = {[self](const QVariant& v) {
            if (!self || !self->showPasswordField())
                return QString();
            // With the field shown, "abc12" is refused and "abc123" passes.
            return v.toString().size() < 6 ? QStringLiteral("Value must have a length greater than or equal to 6.")
                                           : QString();
        }},
        .validateOnChange = true,
        .component = masters::cellUrl("StaffPasswordField"),
        .context = QVariant::fromValue<QObject*>(this)});
    // Not offered on one's own record; saveStaff makes the same comparison again before it clears
    // the logins.
    if (edit && record.value(QStringLiteral("id")).toString() != signedInStaffId()) {
        form.add({.name = QStringLiteral("removeLogin"),
            .kind = QStringLiteral("checkbox"),
            .label = QStringLiteral("Remove All Logins"),
            .value = false,
            .cell = QStringLiteral("OnePart")});
    }
}

// Fills the form of one tab and returns false for a tab that has none. The staff and level forms
// take their values from the record, whereas the rights forms ignore it and look the level up by
// the edit reference.
bool LoginControlsController::buildTabForm(int tab, FormModel& form, const QVariantMap& record)
{
    if (tab == staffTab) {
        buildStaffForm(form, record);
        return true;
    }
    if (tab == levelTab) {
        form.add({.name = QStringLiteral("accessName"),
            .label = QStringLiteral("Access Level Name"),
            .hint = QStringLiteral("Admin/Manager/Reception"),
            .value = record.value(QStringLiteral("accessName"), QString()).toString(),
            .validators = {FormModel::required(emptyMessage)},
            .cell = QStringLiteral("OnePart"),
            .validateOnChange = true});
        return true;
    }
    // The rights forms: the level comes from the loaded levels.
    const QVariantMap level = recordById(levelTab, formEditReference());
    // A page right that was never stored shows as ticked, so a level without pageControls opens
    // with all 18 boxes ticked.
    if (tab == pageRightsTab) {
        const QVariantMap stored = level.value(QStringLiteral("pageControls")).toMap();
        for (const PageKey& k : pageKeys()) {
            const QString key = QLatin1String(k.key);
            form.add({.name = key,
                .kind = QStringLiteral("checkbox"),
                .label = QLatin1String(k.title),
                .value = stored.contains(key) ? stored.value(key).toBool() : true,
                .cell = QStringLiteral("OnePart"),
                .component = masters::cellUrl("PageRightCheckBox"),
                .context = QVariantMap{{QStringLiteral("position"), QLatin1String(k.position)}}});
        }
        return true;
    }
    if (tab == activityRightsTab) {
        // The form shows the right in force: an absent add, edit or delete
        // right counts as granted, so it shows ticked and an untouched save
        // keeps it.
        const QVariantMap stored = level.value(QStringLiteral("activityControls")).toMap();
        // For a level that stores only delete_data as false, add and edit show ticked, delete
        // unticked, and the four remaining rights unticked.
        for (const ActivityKey& k : activityKeys()) {
            const QString key = QLatin1String(k.key);
            form.add({.name = key,
                .kind = QStringLiteral("checkbox"),
                .label = QLatin1String(k.label),
                .value = stored.contains(key) ? stored.value(key).toBool() : k.grantedIfAbsent,
                .cell = QStringLiteral("OnePart")});
        }
        return true;
    }
    return false;
}

void LoginControlsController::adjustFormArguments(int tab, FormPageArguments& a) const
{
    if (tab == staffTab) {
        // Relies on buildStaffForm having run for this record, as that is where the admin flag is
        // set.
        a.showDelete = a.isEdit() && !m_editedLevelIsAdmin;
        return;
    }
    // The level form and both rights forms return to the level tab, because the rights forms have
    // no list to go back to.
    a.callBack = formCallBack(route, levelTab);
    a.showDelete = false;
    a.fetchTab = json::Json::object();
    a.formEditReference = QString();
    if (tab == levelTab) {
        a.formTitle = QStringLiteral("Access Level");
    } else {
        // Rights are only ever changed on an existing level, so the mode is fixed here; the level
        // form keeps the mode it was opened with.
        a.formMode = QStringLiteral("EDIT");
        a.formTitle = tab == pageRightsTab ? QStringLiteral("Page Access Controls")
                                           : QStringLiteral("Activity Access Controls");
    }
}

// Form 0 is the staff form; the others all write to an access level.
QCoro::Task<> LoginControlsController::saveTabForm(int formNumber)
{
    if (formNumber == 0)
        co_await saveStaff();
    else
        co_await saveLevel();
}

// Collects the form's values and the picture name into one record, then inserts it or updates the
// edited one, depending on the reference.
QCoro::Task<> LoginControlsController::saveStaff()
{
    json::Json values = json::Json::object();
    if (FormModel* f = openForm())
        values = f->jsonValues();
    // Without this the hidden field's empty text would be sent as the new password.
    if (!m_showPasswordField)
        values.erase("staffPassword");
    json::Json data = json::Json::object();
    data["profileImage"] = m_imageUpload->firstImageName().toStdString();
    for (auto it = values.begin(); it != values.end(); ++it)
        data[it.key()] = it.value();

    const QString reference = formEditReference();
    listQuery::Request request;
    request.body = fetchTab(staffTab);
    // The reference "0" stands for a record that does not exist yet.
    if (reference == QLatin1String("0")) {
        request.body["useData"] = std::move(data);
        // This is the name of the key inside useData that carries the password, not the password
        // itself.
        request.body["useForPassword"] = "staffPassword";
        request.path = listQuery::insertOnePath(edition());
        request.method = QStringLiteral("POST");
    } else {
        const json::Json* remove = json::member(data, "removeLogin");
        // The logins are cleared by storing an empty token list, only when the box is ticked and
        // the record is not the signed-in user's. The type is checked before the value is read,
        // since the box may be absent from the form.
        if (reference != signedInStaffId() && remove && remove->is_boolean() && remove->get<bool>())
            data["loginToken"] = json::Json::array();
        request.body["useData"] = std::move(data);
        request.body["useForPassword"] = "staffPassword";
        request.body["useUpdateWhere"] = reference.toStdString();
        request.path = listQuery::updateOnePath(edition());
        request.method = QStringLiteral("PUT");
    }
    co_await sendMaster(staffTab, std::move(request));
}

// Covers three saves: the rights of an existing level, a new level, and a changed level name. The
// flags matter only together with an existing reference, so a new level is inserted whatever they
// say.
QCoro::Task<> LoginControlsController::saveLevel()
{
    json::Json values = json::Json::object();
    if (FormModel* f = openForm())
        values = f->jsonValues();
    const QString reference = formEditReference();
    const bool existing = reference != QLatin1String("0");
    listQuery::Request request;
    request.body = fetchTab(levelTab);
    if ((m_isPageControlsForm || m_isActivityControlsForm) && existing) {
        json::Json data = json::Json::object();
        // The ticks are wrapped under a single key, for example pageControls with home set to
        // true, so the level's name and its other map of rights are not part of the update.
        data[m_isPageControlsForm ? "pageControls" : "activityControls"] = std::move(values);
        request.body["useData"] = std::move(data);
        request.body["useUpdateWhere"] = reference.toStdString();
        request.body["skipMiddleWare"] = true;
        request.path = listQuery::updateOnePath(edition());
        request.method = QStringLiteral("PUT");
    } else if (!existing) {
        // The form of a new level asks only for a name, so the activity rights are filled in here
        // from the list. No page rights are written, and the page rights form will show them all
        // as ticked.
        json::Json rights = json::Json::object();
        for (const ActivityKey& k : activityKeys())
            rights[k.key] = k.forNewLevel;
        json::Json data = json::Json::object();
        data["activityControls"] = std::move(rights);
        for (auto it = values.begin(); it != values.end(); ++it)
            data[it.key()] = it.value();
        request.body["useData"] = std::move(data);
        request.path = listQuery::insertOnePath(edition());
        request.method = QStringLiteral("POST");
    } else {
        // Only the form's own values are sent, so changing a name puts no rights into the request.
        request.body["useData"] = std::move(values);
        request.body["useUpdateWhere"] = reference.toStdString();
        request.path = listQuery::updateOnePath(edition());
        request.method = QStringLiteral("PUT");
    }
    co_await sendMaster(levelTab, std::move(request));
}

} // namespace v1
