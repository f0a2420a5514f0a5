/*
 * Holds the application-wide state of the clinic desktop client in one controller, reached through
 * the locator: addresses, signed-in staff, menus, dropdown contents and filters. The constructor
 * sets starting values, registerIn() publishes the object and hands the API address to the REST
 * client, onInit() fills the fixed dropdowns and installs the toast filter, and onClose() releases
 * the owned helpers early. The menus are derived state: prepareMenu() combines the fixed menu
 * definition with the access rights of the current staff member, so it has to run again when
 * either staff or rights change. Values change through setters that store first and then emit a
 * signal, which is how views follow the state.
 */
#include "dynamicFiles/globalStateController.h"

#include "crash/CrashReporter.h"
#include "framework/AppHost.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/storageHelper.h"
#include "sound/NotifySound.h"

#include <QPointer>
#include <QTextDocument>
#include <QUuid>
#include <stdexcept>

namespace {

using namespace menuParts;

// Wraps a text as an object with a single "message" member, the form in which onInit() and
// onClose() attach context to a crash report.
json::Json hint(const char* message)
{
    return json::Json{{"message", message}};
}

} // namespace

// Fills the members directly instead of through the setters, so no change signals are emitted and
// the REST client is not told the address here; registerIn() does that. The dropdowns stay empty
// until onInit().
GlobalStateController::GlobalStateController(QObject* parent) : Controller(parent)
{
    const AppSettings& settings = AppSettings::current();
    m_apiBaseUrl = settings.apiBaseUrl(true);
    m_mediaBaseUrl = settings.mediaBaseUrl(true);
    m_formKey = newFormKey();
    // The date is read once and shared, so all from/to pairs start as the same one-day range even
    // if midnight passes during construction.
    const QString today = DateTimeHandler::todayDate();
    m_syncDate = today;
    m_patientsFromDate = today;
    m_patientsToDate = today;
    m_bookingsDate = today;
    m_paymentsFromDate = today;
    m_paymentsToDate = today;
    m_printsFromDate = today;
    m_printsToDate = today;
    m_tentativeFromDate = today;
    m_tentativeToDate = today;
    // The monitor and both text documents are children of this object, so Qt deletes them with it
    // if nothing has deleted them before.
    m_connectivity = new ConnectivityMonitor(this);
    m_sharedBoardController = new QTextDocument(this);
    m_noteEditorController = new QTextDocument(this);
    // Built once and kept unfiltered; prepareMenu() works on copies, so a later sign-in with wider
    // rights can bring back entries an earlier one lost.
    m_menuDefinition = buildMenuDefinition();
}

GlobalStateController::~GlobalStateController() = default;

// Creates the player on first use, which is why a const getter has to cast constness away to make
// itself the parent. It returns null once onClose() has run, so callers must check the result.
NotifySound* GlobalStateController::audioPlayer() const
{
    // Without the released flag, a late call after onClose() would find a null pointer and build a
    // new player during shutdown.
    if (!m_audioPlayer && !m_audioReleased)
        m_audioPlayer = new NotifySound(const_cast<GlobalStateController*>(this));
    return m_audioPlayer;
}

// The locator is given the new object, and the returned pointer is only for use, not for deletion
// by the caller.
GlobalStateController* GlobalStateController::registerIn(Locator& locator)
{
    auto* state = locator.put(new GlobalStateController);
    // From here on setApiBaseUrl() forwards each new address to the REST client; before this, a
    // change stays inside the object.
    state->m_registered = true;
    // The constructor stored the address without passing it on, so the first hand-over has to
    // happen here.
    BasicApiProvider::setApiBaseUrl(state, state->m_apiBaseUrl);
    return state;
}

// Returns null when no AppHost is current, for example before the host exists or after it is gone,
// so callers must test the result.
GlobalStateController* GlobalStateController::find()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalStateController>() : nullptr;
}

// Linear search in which the first record with the id wins. The pointer refers into m_bizStaffList
// and must not be kept across setBizStaffList(). An empty id gives null, even if a record happens
// to have an empty id.
const BizStaff* GlobalStateController::staffById(const QString& staffId) const
{
    if (!staffId.isEmpty())
        for (const BizStaff& s : m_bizStaffList)
            if (s.id == staffId)
                return &s;
    return nullptr;
}

// An unknown id gives an empty name, which a caller cannot tell apart from a staff record whose
// name is empty; use staffById() where that matters.
QString GlobalStateController::staffNameOf(const QString& staffId) const
{
    const BizStaff* staff = staffById(staffId);
    return staff ? staff->staffName : QString();
}

// A random UUID in its 36-character form without braces, so each call gives a key that differs
// from earlier ones.
QString GlobalStateController::newFormKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Throws instead of returning a default while no version is stored. Setting the optional back to
// empty makes it throw again and ends the life of any reference returned earlier, so read it
// afresh each time.
const MasterVersion& GlobalStateController::softwareVersionData() const
{
    if (!m_softwareVersionData)
        throw std::logic_error("softwareVersionData is read before the version request has answered");
    return *m_softwareVersionData;
}

// The arguments of an entry are position, key, label, route, icon and, optionally, children. The
// key is what the page rights are looked up by, so renaming one here detaches it from stored
// rights and, since a missing right allows, makes the page visible again. The list order is the
// display order.
QList<ConnectedScreen> GlobalStateController::buildMenuDefinition()
{
    // prepareMenu() compares the position with "Top" literally and puts everything else in the
    // side menu, so these spellings must match the one used there.
    const QString top = QStringLiteral("Top");
    const QString side = QStringLiteral("Side");
    const QString sub = QStringLiteral("Sub");
    return {
        entry(top, QStringLiteral("v2Home"), QStringLiteral("Home"), QStringLiteral("/v2-home"), fa(0xF015)),
        entry(top, QStringLiteral("allPatients"), QStringLiteral("All Patients"), QStringLiteral("/all-patients"), fa(0xF2B9)),
        entry(top, QStringLiteral("allBookings"), QStringLiteral("All Bookings"), QStringLiteral("/all-bookings"), fa(0xF073)),
        entry(top, QStringLiteral("paymentDesk"), QStringLiteral("Payment Desk"), QStringLiteral("/payment-desk"), fa(0xF156)),
        entry(top, QStringLiteral("pharmacyDesk"), QStringLiteral("Pharmacy Desk"), QStringLiteral("/pharmacy-desk"), fa5Solid(0xF481)),
        entry(side, QStringLiteral("cabinWaiting"), QStringLiteral("Cabin"), QStringLiteral("/cabin-waiting"), fontisto(0xEB51)),
        entry(side, QStringLiteral("allPrints"), QStringLiteral("Print & Share"), QStringLiteral("/all-prints"), material(0xE80D)),
        entry(side, QStringLiteral("allPayments"), QStringLiteral("OPD-Register"), QStringLiteral("/all-payments"), fa5Solid(0xF7E6)),
        entry(side, QStringLiteral("allConfirmed"), QStringLiteral("Upcoming Appts."), QStringLiteral("/all-confirmed"), mdi(0xF00EF)),
        entry(side, QStringLiteral("allPendingPayment"), QStringLiteral("Pending Payments"), QStringLiteral("/all-pending-payment"), material(0xE850)),
        entry(side, QStringLiteral("allTentative"), QStringLiteral("Tentative Follow Ups"), QStringLiteral("/all-tentative"), mdi(0xF0F9F)),
        entry(side, QStringLiteral("clipboards"), QStringLiteral("Clipboard"), QStringLiteral("/clipboards"), material(0xE14D, QStringLiteral("content_copy"))),
        entry(side, QStringLiteral("quickNotes"), QStringLiteral("Notes"), QStringLiteral("/quick-notes"), fa(0xF249)),
        entry(side, QStringLiteral("v2Master"), QStringLiteral("Master"), QString(), material(0xE8B8, QStringLiteral("settings")),
            {
                entry(sub, QStringLiteral("masterPatientSeries"), QStringLiteral("Patient Series"), QStringLiteral("/master-patient-series"), ionicons(0xEBF7)),
                entry(sub, QStringLiteral("masterMedicineTags"), QStringLiteral("Tags & Medicine"), QStringLiteral("/master-medicine-tags"), fa(0xF02C)),
                entry(sub, QStringLiteral("masterClinicSchedule"), QStringLiteral("Clinic Schedule"), QStringLiteral("/master-clinic-schedule"), mdi(0xF1073)),
                entry(sub, QStringLiteral("masterAppointmentPayment"), QStringLiteral("Appts. & Payment"), QStringLiteral("/master-appointment-payment"), mdi(0xF1265)),
                entry(sub, QStringLiteral("masterStaffManager"), QStringLiteral("Staff Manager"), QStringLiteral("/master-staff-manager"), material(0xE899, QStringLiteral("lock_outlined"))),
                entry(sub, QStringLiteral("masterSetting"), QStringLiteral("Settings"), QStringLiteral("/master-business-setting"), material(0xE8B8, QStringLiteral("settings"))),
            }),
    };
}

// Fills the lists that do not depend on the server or on the signed-in staff. It goes through the
// setters, so a second run with the same contents emits nothing.
void GlobalStateController::_initializeDropdowns()
{
    setStateDropdown(textItems({
        QStringLiteral("Andaman and Nicobar Islands"), QStringLiteral("Andhra Pradesh"), QStringLiteral("Arunachal Pradesh"),
        QStringLiteral("Assam"), QStringLiteral("Bihar"), QStringLiteral("Chandigarh"), QStringLiteral("Chhattisgarh"),
        QStringLiteral("Dadra and Nagar Haveli"), QStringLiteral("Daman and Diu"), QStringLiteral("Delhi"), QStringLiteral("Goa"),
        QStringLiteral("Gujarat"), QStringLiteral("Haryana"), QStringLiteral("Himachal Pradesh"), QStringLiteral("Jammu"),
        QStringLiteral("Jharkhand"), QStringLiteral("Karnataka"), QStringLiteral("Kashmir"), QStringLiteral("Kerala"),
        QStringLiteral("Ladakh"), QStringLiteral("Lakshadweep"), QStringLiteral("Madhya Pradesh"), QStringLiteral("Maharashtra"),
        QStringLiteral("Manipur"), QStringLiteral("Meghalaya"), QStringLiteral("Mizoram"), QStringLiteral("Nagaland"),
        QStringLiteral("Odisha"), QStringLiteral("Puducherry"), QStringLiteral("Punjab"), QStringLiteral("Rajasthan"),
        QStringLiteral("Sikkim"), QStringLiteral("Tamil Nadu"), QStringLiteral("Telangana"), QStringLiteral("Tripura"),
        QStringLiteral("Uttarakhand"), QStringLiteral("Uttar Pradesh"), QStringLiteral("West Bengal"),
    }));
    setRelationDropdown(textItems({QStringLiteral("S/O"), QStringLiteral("D/O"), QStringLiteral("W/O")}));
    setRegistrationTypeDropdown(textItems({QStringLiteral("NEW"), QStringLiteral("OLD")}));
    setBloodGroupDropdown(textItems({QStringLiteral("NOT KNOWN"), QStringLiteral("A+"), QStringLiteral("A-"),
        QStringLiteral("B+"), QStringLiteral("B-"), QStringLiteral("O+"), QStringLiteral("O-"), QStringLiteral("AB+"),
        QStringLiteral("AB-")}));
    setMaritalDropdown(textItems({QStringLiteral("NOT KNOWN"), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"),
        QStringLiteral("WIDOWED"), QStringLiteral("DIVORCED"), QStringLiteral("SEPARATED")}));
    setLanguageDropdown(textItems({QStringLiteral("HINDI"), QStringLiteral("PUNJABI"), QStringLiteral("ENGLISH")}));
    setEntryStatusOptions({FormOption{QStringLiteral("WORKING"), QStringLiteral("WORKING")},
        FormOption{QStringLiteral("OFF"), QStringLiteral("OFF")}});
    setAccountTypeDropdown(textItems({QStringLiteral("Saving"), QStringLiteral("Current")}));
    // In these pairs the first text is the stored value and the second the label, so labels may be
    // reworded freely while a changed value would no longer match saved data.
    setSeriesTypeDropdown(pairItems({
        {QStringLiteral("NUMERIC_CONTINUOUS"), QStringLiteral("Numeric Continuous [Ex: 001, 002, 003...]")},
        {QStringLiteral("NUMERIC_RESET"), QStringLiteral("Numeric Daily Reset [Ex: DDMMYY@1, 300125@2...]")},
        {QStringLiteral("ALPHANUMERIC_CONTINUOUS"), QStringLiteral("Alphanumeric Continuous [Ex: NRI-1, ALPHA-2...]")},
        {QStringLiteral("ALPHANUMERIC_RESET"), QStringLiteral("Alphanumeric Reset [as per added series]")},
    }));
    setSearchPatternDropdown(pairItems({
        {QStringLiteral("regNo"), QStringLiteral("File Number")},
        {QStringLiteral("contact.number"), QStringLiteral("Contact")},
        {QStringLiteral("name"), QStringLiteral("Name")},
        {QStringLiteral("whatsapp.number"), QStringLiteral("WhatsApp Contact")},
        {QStringLiteral("personalInfo.email"), QStringLiteral("Email")},
        {QStringLiteral("favourName"), QStringLiteral("Favour Name")},
    }));
    setBookedViaDropdown(textItems({QStringLiteral("RECEPTION"), QStringLiteral("PHONE-CALL")}));
    // The leading item has an empty value under the label "All", so choosing it yields an empty
    // filter text instead of the word "All".
    QList<DropdownItem> bookedBy{DropdownItem{QString(), QStringLiteral("All")}};
    bookedBy.append(textItems({QStringLiteral("STAFF"), QStringLiteral("PATIENT")}));
    setBookedByFilterDropdown(bookedBy);
    // Gives six items, 0 to 5. The value is an int and only the label is text, so a comparison
    // with the selected value has to be numeric.
    QList<DropdownItem> counts;
    for (int i = 0; i <= 5; ++i)
        counts.append(DropdownItem{i, QString::number(i)});
    setDisplayCountDropdown(counts);
    // Key and label are the same text here and all three items share one icon; renaming a label
    // therefore changes the key as well.
    QList<HorizontalTopBar> mediaTypes;
    for (const QString& t : {QStringLiteral("Writing"), QStringLiteral("Before"), QStringLiteral("After")})
        mediaTypes.append(HorizontalTopBar{t, t, fa(0xF03E)});
    setMediaEntryTypeBar(mediaTypes);
    setPrescriptionModeDropdown(textItems({QStringLiteral("VISITING"), QStringLiteral("TELEPHONIC"), QStringLiteral("VIDEO")}));
    setAppointmentFormatDropdown(pairItems({
        {QStringLiteral("WITH_MEDICINE"), QStringLiteral("With Medicine (Prescription)")},
        {QStringLiteral("WITHOUT_MEDICINE"), QStringLiteral("Without Medicine (Review Only)")},
    }));
}

// Prepares the dropdowns and the toast filter. A failure is reported and then thrown on, so
// whoever starts the controller does not go on with half-filled state.
void GlobalStateController::onInit()
{
    try {
        _initializeDropdowns();
        // No toast while the session is closed, whoever asks for it.
        if (AppHost* host = AppHost::current()) {
            // The filter belongs to the toast service and may outlive this object, so it holds a
            // QPointer, which turns null on destruction. With the controller gone, the filter lets
            // toasts through; while it lives, the session flag is read anew for each toast.
            host->toasts().setFilter([self = QPointer<GlobalStateController>(this)](const QString&, const QString&) {
                return !self || !self->isSessionClosed();
            });
        }
    } catch (...) {
        crash::Capture c;
        c.hint = hint("Error initializing GlobalStateController");
        // Must be called inside the catch block, since the current exception exists only there.
        crash::reporter().captureCurrentException(c);
        throw;
    }
}

// Releases the connection and the owned helpers before the destructor runs. Each pointer is nulled
// after its delete, so a second call does no harm and later readers see null instead of a dangling
// address. The connectivity monitor is not deleted here; it stays a child until this object is
// destroyed.
void GlobalStateController::onClose()
{
    try {
        // Cut the connection first, so no connectivity event can arrive while the helpers below
        // are being taken apart.
        if (_connectivitySubscription)
            disconnect(_connectivitySubscription);
        // Deleting a child by hand is fine in Qt: it removes itself from its parent, so the
        // destructor will not delete it again. If no sound was ever requested the pointer is null
        // and the delete does nothing.
        delete m_audioPlayer;
        m_audioPlayer = nullptr;
        // Null alone would mean "not created yet" to audioPlayer(); this flag turns it into "gone
        // for good".
        m_audioReleased = true;
        delete m_sharedBoardController;
        m_sharedBoardController = nullptr;
        delete m_noteEditorController;
        m_noteEditorController = nullptr;
    } catch (...) {
        crash::Capture c;
        c.hint = hint("Error disposing GlobalStateController");
        crash::reporter().captureCurrentException(c);
        throw;
    }
}

// Flips the side bar and remembers the choice for the next start.
void GlobalStateController::changeValue()
{
    setShowDesktopSideBar(!m_showDesktopSideBar);
    // Written after the setter, so the member already holds the new state. prepareMenu() reads the
    // same key from the same store; if the two differed, the next menu build would undo the user's
    // choice.
    StorageHelper::write(QStringLiteral("showDesktopSideBar"), m_showDesktopSideBar, StorageHelper::styleStoreName);
}

// The initial load and notices (globalStateInitLoad.cpp) and connectivity
// and sound (globalStateConnectivity.cpp) are defined with their topics.

// ---- menus and access rights ----

namespace {

// A right as an access level holds it: nothing when the key is absent, and
// only the value true grants.
std::optional<bool> rightOf(const json::Json& rights, const QString& key)
{
    // Rights that are not an object, such as null, count as having no entries, so the caller's
    // default applies just as for an absent key.
    if (!rights.is_object())
        return std::nullopt;
    const json::Json* value = json::member(rights, key.toStdString());
    if (!value)
        return std::nullopt;
    // The type is tested first, so get<bool>() only runs on a real boolean. A key present with 1,
    // "true" or null therefore gives false, a refusal, whereas an absent key leaves the decision
    // to the caller.
    return value->is_boolean() && value->get<bool>();
}

} // namespace

// Rebuilds both menus, their icons and the side bar state from the definition and the current
// rights. A denied top entry stays in place but disabled, while a denied side entry is left out.
// With {"allPatients": false, "clipboards": false}, All Patients remains second in the top menu
// without access and Clipboard vanishes from the side menu.
void GlobalStateController::prepareMenu()
{
    // With nobody signed in the empty object makes every lookup come back empty, so the definition
    // is shown with its defaults.
    const json::Json pages = m_currentStaff ? m_currentStaff->accessLevel.pageControls : json::Json::object();
    QList<ConnectedScreen> top;
    QList<ConnectedScreen> side;
    for (const ConnectedScreen& entry : std::as_const(m_menuDefinition)) {
        QList<ConnectedScreen> children;
        for (const ConnectedScreen& child : entry.children) {
            // A child without a right of its own is kept. Only an explicit entry other than true
            // removes it.
            if (rightOf(pages, child.key).value_or(true)) {
                ConnectedScreen copy = child;
                // The built menu has two levels at most; anything nested below a child would be
                // dropped here.
                copy.children.clear();
                children.append(copy);
            }
        }
        ConnectedScreen built = entry;
        // A parent stays even if all its children were denied, and denying the parent removes the
        // whole group whatever the children's rights say.
        built.children = children;
        if (entry.position == QStringLiteral("Top")) {
            // Here a right overrides the definition in both directions: true enables an entry that
            // is disabled by default. The side branch below is stricter and needs both the right
            // and the default.
            built.enabled = rightOf(pages, entry.key).value_or(entry.enabled);
            top.append(built);
        } else if (rightOf(pages, entry.key).value_or(true) && entry.enabled) {
            built.enabled = true;
            side.append(built);
        }
    }
    // Passed as a copy because the list is read again below for the icons. Its change signal fires
    // before the icons are updated, so a slot on it can still see the previous icon list.
    setTopMenu(top);
    setSideMenu(side);
    // A missing stored value means visible. This replaces the state in memory with the stored one,
    // so a change made only through the setter is lost at the next menu build.
    setShowDesktopSideBar(
        StorageHelper::readBool(QStringLiteral("showDesktopSideBar"), StorageHelper::styleStoreName).value_or(true));
    QList<MenuIcon> icons;
    const MenuIcon noAccess{QStringLiteral("material"), 0, QStringLiteral("no_encryption_gmailerrorred")};
    // One icon is added per top entry, disabled ones included, so an index in the icon list always
    // names the same entry in the top menu.
    for (const ConnectedScreen& entry : std::as_const(top))
        icons.append(entry.enabled ? entry.icon : noAccess);
    setTopMenuIcons(icons);
}

// An activity without a right on record is allowed; only an explicit entry other than true forbids
// it. A refusal also shows a warning banner, so callers need not add their own message and should
// not use this as a silent test.
bool GlobalStateController::isActivityAllowed(const QString& activity)
{
    // Without a signed-in staff member no right is known: refuse.
    if (m_currentStaff && rightOf(m_currentStaff->accessLevel.activityControls, activity).value_or(true))
        return true;
    commonWidgets::myMaterialBanner(json::Json{{"message", "Limited Access!"}}, QStringLiteral("warning"));
    return false;
}

// Handles a choice in the top menu by index. With the default order, index 1 is All Patients and
// leads to "/v2-dashboard/all-patients".
void GlobalStateController::topBottomSelected(int index)
{
    // Done before the checks, so the side selection is cleared even when the chosen entry is
    // disabled and no navigation follows.
    setSelectedSideKey(QString());
    // The range is tested before the subscript, since QList must not be indexed outside its
    // bounds. A disabled entry ends here without a message.
    if (index < 0 || index >= m_topMenu.size() || !m_topMenu[index].enabled)
        return;
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/v2-dashboard") + m_topMenu[index].route);
}

// ---- setters ----

void GlobalStateController::setApiBaseUrl(const QString& value)
{
    // The early return on an equal value is the pattern of nearly all setters below: it saves
    // needless updates and stops two-way bindings from signalling each other endlessly.
    if (m_apiBaseUrl == value)
        return;
    m_apiBaseUrl = value;
    // The REST client is given the address; it does not read this state.
    if (m_registered)
        BasicApiProvider::setApiBaseUrl(this, m_apiBaseUrl);
    // Emitted last, so a slot that starts a request finds the REST client already told of the new
    // address.
    emit apiBaseUrlChanged();
}

void GlobalStateController::setMediaBaseUrl(const QString& value)
{
    // Unlike the API address, this one is not passed on to the REST client; users of it read the
    // member or follow the signal.
    if (m_mediaBaseUrl == value)
        return;
    m_mediaBaseUrl = value;
    emit mediaBaseUrlChanged();
}

void GlobalStateController::setConnectivityEventCount(int value)
{
    if (m_connectivityEventCount == value)
        return;
    m_connectivityEventCount = value;
    emit connectivityEventCountChanged();
}

void GlobalStateController::setConnectionStatus(int value)
{
    // A repeated report of the same status is swallowed, so slots run on transitions only.
    if (m_connectionStatus == value)
        return;
    m_connectionStatus = value;
    emit connectionStatusChanged();
}

void GlobalStateController::setIsSaving(bool value)
{
    // A plain flag, not a counter: the first false ends the saving state, however many operations
    // set it to true. The loading flags below work the same way.
    if (m_isSaving == value)
        return;
    m_isSaving = value;
    emit isSavingChanged();
}

void GlobalStateController::setUploadProgress(double value)
{
    // An exact comparison, so even a tiny step is signalled. Two equal values in a row, such as 0
    // at the start of a second upload after a reset, are not.
    if (m_uploadProgress == value)
        return;
    m_uploadProgress = value;
    emit uploadProgressChanged();
}

void GlobalStateController::setButtonState(const QString& value)
{
    if (m_buttonState == value)
        return;
    m_buttonState = value;
    emit buttonStateChanged();
}

void GlobalStateController::setFormKey(const QString& value)
{
    // A key from newFormKey() gets past this test because it is always new; setting the current
    // key again has no effect.
    if (m_formKey == value)
        return;
    m_formKey = value;
    emit formKeyChanged();
}

void GlobalStateController::setNewPassword(const QString& value)
{
    if (m_newPassword == value)
        return;
    m_newPassword = value;
    emit newPasswordChanged();
}

void GlobalStateController::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    emit isLoadingChanged();
}

void GlobalStateController::setIsLoadingStaff(bool value)
{
    if (m_isLoadingStaff == value)
        return;
    m_isLoadingStaff = value;
    emit isLoadingStaffChanged();
}

void GlobalStateController::setIsLoadingBusiness(bool value)
{
    if (m_isLoadingBusiness == value)
        return;
    m_isLoadingBusiness = value;
    emit isLoadingBusinessChanged();
}

void GlobalStateController::setIsLoadingRecords(bool value)
{
    if (m_isLoadingRecords == value)
        return;
    m_isLoadingRecords = value;
    emit isLoadingRecordsChanged();
}

void GlobalStateController::setWarningQueue(QList<SoftwareWarning> value)
{
    // There is no equality test here, so assigning an identical queue still signals. A slot on
    // this signal that sets the queue again without a condition would loop.
    m_warningQueue = std::move(value);
    emit warningQueueChanged();
}

void GlobalStateController::setIsLimitedDisplay(bool value)
{
    if (m_isLimitedDisplay == value)
        return;
    m_isLimitedDisplay = value;
    emit isLimitedDisplayChanged();
}

void GlobalStateController::setTopMenu(QList<ConnectedScreen> value)
{
    // Lists are compared element by element and in order, so the same entries in another sequence
    // count as a change. topBottomSelected() indexes this list, so positions held from before a
    // change may name another entry.
    if (m_topMenu == value)
        return;
    m_topMenu = std::move(value);
    emit topMenuChanged();
}

void GlobalStateController::setTopMenuIcons(QList<MenuIcon> value)
{
    if (m_topMenuIcons == value)
        return;
    m_topMenuIcons = std::move(value);
    emit topMenuIconsChanged();
}

void GlobalStateController::setSideMenu(QList<ConnectedScreen> value)
{
    if (m_sideMenu == value)
        return;
    m_sideMenu = std::move(value);
    emit sideMenuChanged();
}


void GlobalStateController::setShowDesktopSideBar(bool value)
{
    // Changes the state in memory only; changeValue() is the path that also stores it.
    if (m_showDesktopSideBar == value)
        return;
    m_showDesktopSideBar = value;
    emit showDesktopSideBarChanged();
}

void GlobalStateController::setSyncDate(const QString& value)
{
    if (m_syncDate == value)
        return;
    m_syncDate = value;
    emit syncDateChanged();
}

void GlobalStateController::setSelectedSideKey(const QString& value)
{
    // An empty key stands for no selection, which is what topBottomSelected() sets.
    if (m_selectedSideKey == value)
        return;
    m_selectedSideKey = value;
    emit selectedSideKeyChanged();
}

void GlobalStateController::setAppVersionInfo(std::optional<AppVersionInfo> value)
{
    // Two empty optionals compare equal, so clearing an already empty value is silent, while going
    // from empty to filled or back signals.
    if (m_appVersionInfo == value)
        return;
    m_appVersionInfo = std::move(value);
    emit appVersionInfoChanged();
}

void GlobalStateController::setSoftwareVersionData(std::optional<MasterVersion> value)
{
    if (m_softwareVersionData == value)
        return;
    m_softwareVersionData = std::move(value);
    emit softwareVersionDataChanged();
}

void GlobalStateController::setCurrentStaff(std::optional<BizStaff> value)
{
    // Only stores and signals. isActivityAllowed() reads the new rights at once, but the menus
    // keep the old ones until prepareMenu() runs.
    if (m_currentStaff == value)
        return;
    m_currentStaff = std::move(value);
    emit currentStaffChanged();
}

void GlobalStateController::setBizInfo(std::optional<BizInfo> value)
{
    if (m_bizInfo == value)
        return;
    m_bizInfo = std::move(value);
    emit bizInfoChanged();
}

void GlobalStateController::setWhatsAppBalance(qint64 value)
{
    if (m_whatsAppBalance == value)
        return;
    m_whatsAppBalance = value;
    emit whatsAppBalanceChanged();
}

void GlobalStateController::setIsSessionClosed(bool value)
{
    // The toast filter from onInit() reads this flag for each toast, so closing or reopening the
    // session takes effect on the next one without installing the filter again.
    if (m_isSessionClosed == value)
        return;
    m_isSessionClosed = value;
    emit isSessionClosedChanged();
}

void GlobalStateController::setOtp(const QString& value)
{
    // Entering the same code twice in a row gives no second signal unless the value was cleared in
    // between.
    if (m_otp == value)
        return;
    m_otp = value;
    emit otpChanged();
}

void GlobalStateController::setStaffId(const QString& value)
{
    if (m_staffId == value)
        return;
    m_staffId = value;
    emit staffIdChanged();
}

void GlobalStateController::setIsPrescriber(bool value)
{
    if (m_isPrescriber == value)
        return;
    m_isPrescriber = value;
    emit isPrescriberChanged();
}

void GlobalStateController::setIsV2(bool value)
{
    if (m_isV2 == value)
        return;
    m_isV2 = value;
    emit isV2Changed();
}

void GlobalStateController::setPreClinicChargesList(QList<PreClinicCharges> value)
{
    if (m_preClinicChargesList == value)
        return;
    m_preClinicChargesList = std::move(value);
    emit preClinicChargesListChanged();
}

void GlobalStateController::setPatientTypeDropdown(QList<DropdownItem> value)
{
    if (m_patientTypeDropdown == value)
        return;
    m_patientTypeDropdown = std::move(value);
    emit patientTypeDropdownChanged();
}

void GlobalStateController::setBizStaffList(QList<BizStaff> value)
{
    // Once the list is replaced, pointers from staffById() may point to freed records, so look
    // staff up again after this signal.
    if (m_bizStaffList == value)
        return;
    m_bizStaffList = std::move(value);
    emit bizStaffListChanged();
}

void GlobalStateController::setSingleValueList(QList<SingleValue> value)
{
    if (m_singleValueList == value)
        return;
    m_singleValueList = std::move(value);
    emit singleValueListChanged();
}

void GlobalStateController::setPatientTagOptions(QVariantList value)
{
    if (m_patientTagOptions == value)
        return;
    m_patientTagOptions = std::move(value);
    emit patientTagOptionsChanged();
}

void GlobalStateController::setPatientTagBar(QList<HorizontalTopBar> value)
{
    if (m_patientTagBar == value)
        return;
    m_patientTagBar = std::move(value);
    emit patientTagBarChanged();
}

void GlobalStateController::setPaymentMethodDropdown(QList<DropdownItem> value)
{
    if (m_paymentMethodDropdown == value)
        return;
    m_paymentMethodDropdown = std::move(value);
    emit paymentMethodDropdownChanged();
}

void GlobalStateController::setAppointmentTypeList(QList<AppointmentType> value)
{
    if (m_appointmentTypeList == value)
        return;
    m_appointmentTypeList = std::move(value);
    emit appointmentTypeListChanged();
}

void GlobalStateController::setAppointmentTypeBar(QList<HorizontalTopBar> value)
{
    if (m_appointmentTypeBar == value)
        return;
    m_appointmentTypeBar = std::move(value);
    emit appointmentTypeBarChanged();
}

void GlobalStateController::setPrescriberFilterDropdown(QList<DropdownItem> value)
{
    if (m_prescriberFilterDropdown == value)
        return;
    m_prescriberFilterDropdown = std::move(value);
    emit prescriberFilterDropdownChanged();
}

void GlobalStateController::setPrescriberDropdown(QList<DropdownItem> value)
{
    if (m_prescriberDropdown == value)
        return;
    m_prescriberDropdown = std::move(value);
    emit prescriberDropdownChanged();
}

void GlobalStateController::setPrescriberBar(QList<HorizontalTopBar> value)
{
    if (m_prescriberBar == value)
        return;
    m_prescriberBar = std::move(value);
    emit prescriberBarChanged();
}

void GlobalStateController::setClipboardList(QList<Clipboard> value)
{
    if (m_clipboardList == value)
        return;
    m_clipboardList = std::move(value);
    emit clipboardListChanged();
}

void GlobalStateController::setCalendarList(QList<BizCalendar> value)
{
    if (m_calendarList == value)
        return;
    m_calendarList = std::move(value);
    emit calendarListChanged();
}

void GlobalStateController::setMedicineTypeList(QList<MedicineType> value)
{
    if (m_medicineTypeList == value)
        return;
    m_medicineTypeList = std::move(value);
    emit medicineTypeListChanged();
}

void GlobalStateController::setStateDropdown(QList<DropdownItem> value)
{
    if (m_stateDropdown == value)
        return;
    m_stateDropdown = std::move(value);
    emit stateDropdownChanged();
}

void GlobalStateController::setRelationDropdown(QList<DropdownItem> value)
{
    if (m_relationDropdown == value)
        return;
    m_relationDropdown = std::move(value);
    emit relationDropdownChanged();
}

void GlobalStateController::setRegistrationTypeDropdown(QList<DropdownItem> value)
{
    if (m_registrationTypeDropdown == value)
        return;
    m_registrationTypeDropdown = std::move(value);
    emit registrationTypeDropdownChanged();
}

void GlobalStateController::setBloodGroupDropdown(QList<DropdownItem> value)
{
    if (m_bloodGroupDropdown == value)
        return;
    m_bloodGroupDropdown = std::move(value);
    emit bloodGroupDropdownChanged();
}

void GlobalStateController::setMaritalDropdown(QList<DropdownItem> value)
{
    if (m_maritalDropdown == value)
        return;
    m_maritalDropdown = std::move(value);
    emit maritalDropdownChanged();
}

void GlobalStateController::setLanguageDropdown(QList<DropdownItem> value)
{
    if (m_languageDropdown == value)
        return;
    m_languageDropdown = std::move(value);
    emit languageDropdownChanged();
}

void GlobalStateController::setEntryStatusOptions(QList<FormOption> value)
{
    if (m_entryStatusOptions == value)
        return;
    m_entryStatusOptions = std::move(value);
    emit entryStatusOptionsChanged();
}

void GlobalStateController::setAccountTypeDropdown(QList<DropdownItem> value)
{
    if (m_accountTypeDropdown == value)
        return;
    m_accountTypeDropdown = std::move(value);
    emit accountTypeDropdownChanged();
}

void GlobalStateController::setSeriesTypeDropdown(QList<DropdownItem> value)
{
    if (m_seriesTypeDropdown == value)
        return;
    m_seriesTypeDropdown = std::move(value);
    emit seriesTypeDropdownChanged();
}

void GlobalStateController::setSearchPatternDropdown(QList<DropdownItem> value)
{
    if (m_searchPatternDropdown == value)
        return;
    m_searchPatternDropdown = std::move(value);
    emit searchPatternDropdownChanged();
}

void GlobalStateController::setBookedViaDropdown(QList<DropdownItem> value)
{
    if (m_bookedViaDropdown == value)
        return;
    m_bookedViaDropdown = std::move(value);
    emit bookedViaDropdownChanged();
}

void GlobalStateController::setBookedByFilterDropdown(QList<DropdownItem> value)
{
    if (m_bookedByFilterDropdown == value)
        return;
    m_bookedByFilterDropdown = std::move(value);
    emit bookedByFilterDropdownChanged();
}

void GlobalStateController::setDisplayCountDropdown(QList<DropdownItem> value)
{
    if (m_displayCountDropdown == value)
        return;
    m_displayCountDropdown = std::move(value);
    emit displayCountDropdownChanged();
}

void GlobalStateController::setMediaEntryTypeBar(QList<HorizontalTopBar> value)
{
    // Replacing the bar does not touch the chosen m_mediaEntryType, which is kept separately and
    // may then name an item that is no longer offered.
    if (m_mediaEntryTypeBar == value)
        return;
    m_mediaEntryTypeBar = std::move(value);
    emit mediaEntryTypeBarChanged();
}

void GlobalStateController::setPrescriptionModeDropdown(QList<DropdownItem> value)
{
    if (m_prescriptionModeDropdown == value)
        return;
    m_prescriptionModeDropdown = std::move(value);
    emit prescriptionModeDropdownChanged();
}

void GlobalStateController::setAppointmentFormatDropdown(QList<DropdownItem> value)
{
    if (m_appointmentFormatDropdown == value)
        return;
    m_appointmentFormatDropdown = std::move(value);
    emit appointmentFormatDropdownChanged();
}

void GlobalStateController::setIsSharedBoardEnabled(bool value)
{
    if (m_isSharedBoardEnabled == value)
        return;
    m_isSharedBoardEnabled = value;
    emit isSharedBoardEnabledChanged();
}

void GlobalStateController::setTotalsGuard(bool value)
{
    if (m_totalsGuard == value)
        return;
    m_totalsGuard = value;
    emit totalsGuardChanged();
}

void GlobalStateController::setStaffAccessLevelFilter(const QString& value)
{
    // In Qt a null and an empty QString compare equal, so switching between the two is not a
    // change for this or the other text filters.
    if (m_staffAccessLevelFilter == value)
        return;
    m_staffAccessLevelFilter = value;
    emit staffAccessLevelFilterChanged();
}

void GlobalStateController::setPatientsFromDate(const QString& value)
{
    // The two ends of a range are set one after the other and are not checked against each other.
    // A slot on the first signal still sees the old second end, for instance a new start later
    // than the old end. The payments, prints and tentative ranges behave alike.
    if (m_patientsFromDate == value)
        return;
    m_patientsFromDate = value;
    emit patientsFromDateChanged();
}

void GlobalStateController::setPatientsToDate(const QString& value)
{
    if (m_patientsToDate == value)
        return;
    m_patientsToDate = value;
    emit patientsToDateChanged();
}

void GlobalStateController::setPatientsPrescriberFilter(const QString& value)
{
    if (m_patientsPrescriberFilter == value)
        return;
    m_patientsPrescriberFilter = value;
    emit patientsPrescriberFilterChanged();
}

void GlobalStateController::setPatientsDateFilter(const QString& value)
{
    if (m_patientsDateFilter == value)
        return;
    m_patientsDateFilter = value;
    emit patientsDateFilterChanged();
}

void GlobalStateController::setBookingsDate(const QString& value)
{
    if (m_bookingsDate == value)
        return;
    m_bookingsDate = value;
    emit bookingsDateChanged();
}

void GlobalStateController::setBookingsBookedForFilter(const QString& value)
{
    if (m_bookingsBookedForFilter == value)
        return;
    m_bookingsBookedForFilter = value;
    emit bookingsBookedForFilterChanged();
}

void GlobalStateController::setWaitingPrescriberFilter(const QString& value)
{
    if (m_waitingPrescriberFilter == value)
        return;
    m_waitingPrescriberFilter = value;
    emit waitingPrescriberFilterChanged();
}

void GlobalStateController::setWaitingBookedForFilter(const QString& value)
{
    if (m_waitingBookedForFilter == value)
        return;
    m_waitingBookedForFilter = value;
    emit waitingBookedForFilterChanged();
}

void GlobalStateController::setWaitingBookedByFilter(const QString& value)
{
    if (m_waitingBookedByFilter == value)
        return;
    m_waitingBookedByFilter = value;
    emit waitingBookedByFilterChanged();
}

void GlobalStateController::setMediaEntryType(const QString& value)
{
    // The text is taken as it is, without a check against the entries in m_mediaEntryTypeBar, so
    // callers must pass one of those keys.
    if (m_mediaEntryType == value)
        return;
    m_mediaEntryType = value;
    emit mediaEntryTypeChanged();
}

void GlobalStateController::setPharmacyPrescribedByFilter(const QString& value)
{
    if (m_pharmacyPrescribedByFilter == value)
        return;
    m_pharmacyPrescribedByFilter = value;
    emit pharmacyPrescribedByFilterChanged();
}

void GlobalStateController::setPaymentsPrescriberFilter(const QString& value)
{
    if (m_paymentsPrescriberFilter == value)
        return;
    m_paymentsPrescriberFilter = value;
    emit paymentsPrescriberFilterChanged();
}

void GlobalStateController::setPaymentsFromDate(const QString& value)
{
    if (m_paymentsFromDate == value)
        return;
    m_paymentsFromDate = value;
    emit paymentsFromDateChanged();
}

void GlobalStateController::setPaymentsToDate(const QString& value)
{
    if (m_paymentsToDate == value)
        return;
    m_paymentsToDate = value;
    emit paymentsToDateChanged();
}

void GlobalStateController::setPaymentsShiftFilter(const QString& value)
{
    if (m_paymentsShiftFilter == value)
        return;
    m_paymentsShiftFilter = value;
    emit paymentsShiftFilterChanged();
}

void GlobalStateController::setPrintsFromDate(const QString& value)
{
    if (m_printsFromDate == value)
        return;
    m_printsFromDate = value;
    emit printsFromDateChanged();
}

void GlobalStateController::setPrintsToDate(const QString& value)
{
    if (m_printsToDate == value)
        return;
    m_printsToDate = value;
    emit printsToDateChanged();
}

void GlobalStateController::setTentativeFromDate(const QString& value)
{
    if (m_tentativeFromDate == value)
        return;
    m_tentativeFromDate = value;
    emit tentativeFromDateChanged();
}

void GlobalStateController::setTentativeToDate(const QString& value)
{
    if (m_tentativeToDate == value)
        return;
    m_tentativeToDate = value;
    emit tentativeToDateChanged();
}

void GlobalStateController::setTentativePrescriberFilter(const QString& value)
{
    if (m_tentativePrescriberFilter == value)
        return;
    m_tentativePrescriberFilter = value;
    emit tentativePrescriberFilterChanged();
}

void GlobalStateController::setPaymentDeskPrescribedByFilter(const QString& value)
{
    // Separate from m_paymentsPrescriberFilter: the payment desk and the payments list keep their
    // own choice, and changing one leaves the other alone.
    if (m_paymentDeskPrescribedByFilter == value)
        return;
    m_paymentDeskPrescribedByFilter = value;
    emit paymentDeskPrescribedByFilterChanged();
}
