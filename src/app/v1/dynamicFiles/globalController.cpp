/*
 * Holds the v1 app-wide state and hands it to QML views and C++ callers. The constructor fills the
 * dates, empty record models, documents and menu definition, so these are ready before onInit adds
 * the constant option lists. Later changes go through setters that share one helper, which stores
 * a value and signals only when it differs. Accessors read the same fields, either typed or
 * converted to variants for views. onClose releases the sound player and the two text documents
 * early, while the remaining child objects live until the controller is destroyed.
 */
#include "v1/dynamicFiles/globalController.h"

#include "crash/CrashReporter.h"
#include "framework/AppHost.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/storageHelper.h"

namespace v1 {

namespace {

using namespace menuParts;

// Shared body of the setters below. T is deduced from both the field and the value, so the two
// must have exactly the same type. The signal is passed as a member pointer and must take no
// arguments.
template <class T, class Signal>
void assign(GlobalController* self, T& field, const T& value, Signal signal)
{
    // Writing the value already held ends here without a signal. This keeps a two-way binding from
    // sending the same value round and round.
    if (field == value)
        return;
    // The field is stored before the signal goes out, because handlers read the new value back
    // through the getter.
    field = value;
    emit(self->*signal)();
}

} // namespace

// Looks the instance up on each call rather than caching it. The result is null when there is no
// host, so callers must test it before use.
GlobalController* GlobalController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

// The four models are children of this controller and keep their addresses for its whole life.
// Their properties are CONSTANT, so a reload has to replace the records inside a model, not the
// model itself.
GlobalController::GlobalController(QObject* parent)
    : Controller(parent)
    , m_paymentMethodList(new RecordListModel(this))
    , m_staffList(new RecordListModel(this))
    , m_calendarList(new RecordListModel(this))
    , m_clipboardList(new RecordListModel(this))
{
    // Read once, so all ten range fields start on the same day even if midnight passes during
    // construction. They are assigned directly, without signals, since nothing can be connected to
    // this object yet.
    const QString today = DateTimeHandler::todayDate();
    m_opdRegisterFromDate = today;
    m_opdRegisterToDate = today;
    m_clinicPrintFromDate = today;
    m_clinicPrintToDate = today;
    m_registerFromDate = today;
    m_registerToDate = today;
    m_clinicOpdFromDate = today;
    m_clinicOpdToDate = today;
    m_tentativeFromDate = today;
    m_tentativeToDate = today;
    // Both documents are held by QPointer as well as by parent. When onClose deletes them, the
    // pointers turn null instead of dangling.
    m_sharedBoardController = new QTextDocument(this);
    m_noteEditorController = new QTextDocument(this);
    m_clinicOpdDatePicker = new DateTimelineController(this);
    // Empty models still answer typed reads with the right kind of record.
    m_paymentMethodList->setRecords(QList<PaymentMethods>{});
    m_staffList->setRecords(QList<StaffInfo>{});
    m_calendarList->setRecords(QList<ClinicCalendar>{});
    m_clipboardList->setRecords(QList<ClipboardManager>{});
    // menuDefinition is a CONSTANT property with no change signal, so the list must be complete
    // before a view can read it.
    _buildMenuDefinition();
}

GlobalController::~GlobalController() = default;

// Const for callers, yet it creates the player on first use, which is why the pointer is mutable
// and the parent needs a const_cast. After onClose it returns null and makes no new player, so
// callers must handle null.
NotifySound* GlobalController::audioPlayer() const
{
    if (!m_audioPlayer && !m_audioReleased) {
        m_audioPlayer = new NotifySound(const_cast<GlobalController*>(this));
        // The player is also the context object, so the connection ends with it. The handler
        // captures nothing because reportSoundFailure is static.
        QObject::connect(m_audioPlayer, &NotifySound::loadFailed, m_audioPlayer,
            [] { reportSoundFailure(std::runtime_error("the notification sound cannot be loaded")); });
    }
    return m_audioPlayer;
}

// Builds the full menu tree in display groups. Each route starts with a slash because
// topBottomSelected appends it directly to "/dashboard". The "master" entry has an empty route and
// carries its pages as "Sub" children instead.
void GlobalController::_buildMenuDefinition()
{
    const QString top = QStringLiteral("Top");
    const QString side = QStringLiteral("Side");
    const QString sub = QStringLiteral("Sub");
    m_menuDefinition = {
        entry(top, QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("/home-page"), fa(0xF015)),
        entry(top, QStringLiteral("registerEnquiry"), QStringLiteral("Register/Enquiry"), QStringLiteral("/register-enquiry"), fa(0xF2B9)),
        entry(top, QStringLiteral("clinicOpd"), QStringLiteral("Clinic OPD"), QStringLiteral("/clinic-opd"), fa(0xF0C0)),
        entry(top, QStringLiteral("clinicPayment"), QStringLiteral("Payments"), QStringLiteral("/clinic-payment"), fa(0xF156)),
        entry(top, QStringLiteral("clinicPharmacy"), QStringLiteral("Pharmacy"), QStringLiteral("/clinic-pharmacy"), fa5Solid(0xF481)),
        entry(side, QStringLiteral("cabin"), QStringLiteral("Cabin"), QStringLiteral("/cabin"), fontisto(0xEB51)),
        entry(side, QStringLiteral("clinicPrint"), QStringLiteral("Print & Share"), QStringLiteral("/clinic-print"), material(0xE80D)),
        entry(side, QStringLiteral("opdRegister"), QStringLiteral("OPD Register"), QStringLiteral("/opd-register"), fa5Solid(0xF7E6)),
        entry(side, QStringLiteral("tentativeFollowUps"), QStringLiteral("Tentative Follow Ups"), QStringLiteral("/tentative-follow-ups"), mdi(0xF0F9F)),
        entry(side, QStringLiteral("materiaMedica"), QStringLiteral("Materia Medica"), QStringLiteral("/materia-medica"), fontisto(0xEB5A)),
        entry(side, QStringLiteral("generalNotes"), QStringLiteral("Notes"), QStringLiteral("/general-notes"), foundation(0xF128)),
        entry(side, QStringLiteral("clipboardManager"), QStringLiteral("Clipboard"), QStringLiteral("/clipboard-manager"), material(0xE14D, QStringLiteral("content_copy"))),
        entry(side, QStringLiteral("master"), QStringLiteral("Master"), QString(), material(0xE8B8, QStringLiteral("settings")),
            {
                entry(sub, QStringLiteral("chronicSeries"), QStringLiteral("Chronic Series"), QStringLiteral("/chronic-series"), ionicons(0xEBF7)),
                entry(sub, QStringLiteral("medicinePatient"), QStringLiteral("Medicine & Patient"), QStringLiteral("/medicine-patient"), mdi(0xF1265)),
                entry(sub, QStringLiteral("packPayments"), QStringLiteral("Calendar & Payment"), QStringLiteral("/pack-payments"), mdi(0xF1073)),
                entry(sub, QStringLiteral("loginControls"), QStringLiteral("Login Controls"), QStringLiteral("/login-controls"), material(0xE899, QStringLiteral("lock_outlined"))),
                entry(sub, QStringLiteral("bizSettings"), QStringLiteral("Settings"), QStringLiteral("/biz-settings"), material(0xE8B8, QStringLiteral("settings"))),
            }),
    };
}

// ---- lifecycle ----

void GlobalController::onInit()
{
    // An exception while filling the lists is reported and goes no further, so the base class is
    // still initialised. Lists after the failing one then stay empty, and constantListsChanged is
    // not sent.
    try {
        _initializeRegTypeDropdown();
        _initializePatientTypeDropdown();
        _initializeCalendarOptions();
        _initializeMedicineOptionsDropdown();
        _initializePatientSearchDropdown();
        // Five list properties share this signal, so it is sent once, after the last of them is
        // filled. Sent earlier, it would let views read lists that are still empty.
        emit constantListsChanged();
    } catch (...) {
        crash::reporter().captureCurrentException();
    }
    Controller::onInit();
}

void GlobalController::onClose()
{
    try {
        // Deleting a null pointer does nothing, so this also works if no sound was ever played.
        // Deleting a child removes it from its parent, so the controller does not delete it again
        // later.
        delete m_audioPlayer.data();
        // Without this flag, the next audioPlayer() call would see a null pointer and create a
        // fresh player during shutdown.
        m_audioReleased = true;
        delete m_sharedBoardController.data();
        delete m_noteEditorController.data();
    } catch (...) {
        crash::reporter().captureCurrentException();
    }
}

// Like the other list builders, this replaces its list silently and leaves the change signal to
// onInit.
void GlobalController::_initializeRegTypeDropdown()
{
    m_registrationTypeDropdown = textItems({QStringLiteral("NEW"), QStringLiteral("OLD")});
}

void GlobalController::_initializePatientTypeDropdown()
{
    m_patientTypeDropdown = textItems({QStringLiteral("ACUTE"), QStringLiteral("BASIC CHRONIC"),
        QStringLiteral("ADVANCE CHRONIC"), QStringLiteral("NRI")});
}

// Codes and labels differ here, so each pair is written out: "HALF" is paired with the label "HALF
// DAY".
void GlobalController::_initializeCalendarOptions()
{
    m_entryStatusOptions = {
        FormOption{QStringLiteral("FULL"), QStringLiteral("FULL DAY")},
        FormOption{QStringLiteral("HALF"), QStringLiteral("HALF DAY")},
        FormOption{QStringLiteral("OFF"), QStringLiteral("OFF DAY")},
    };
}

// "CABIN MEDICINE" is also the starting value of m_medicinePatientValueType. Change the two
// together, or the initial choice will match no entry.
void GlobalController::_initializeMedicineOptionsDropdown()
{
    m_valueTypeDropdown = textItems({QStringLiteral("CABIN MEDICINE"), QStringLiteral("CABIN POSOLOGY"),
        QStringLiteral("SACHIT POSOLOGY"), QStringLiteral("VIAL REPETITION")});
}

// The first string of each pair is the search key and the second is its label, so "regNo" appears
// as "File Number". A label can be reworded without touching its key.
void GlobalController::_initializePatientSearchDropdown()
{
    m_searchPatternDropdown = pairItems({
        {QStringLiteral("regNo"), QStringLiteral("File Number")},
        {QStringLiteral("memberContact"), QStringLiteral("Contact")},
        {QStringLiteral("memberName"), QStringLiteral("Name")},
        {QStringLiteral("whatsAppContact"), QStringLiteral("WhatsApp Contact")},
        {QStringLiteral("memberEmail"), QStringLiteral("Email")},
        {QStringLiteral("memberFavourName"), QStringLiteral("Favour Name")},
    });
}

// ---- small operations ----

void GlobalController::changeValue()
{
    setShowDesktopSideBar(!m_showDesktopSideBar);
    // Written after the flip, so the new state is stored: a visible bar is saved as false.
    // setDesktopSideBarShown changes the same field but skips this step.
    StorageHelper::write(QStringLiteral("showDesktopSideBar"), m_showDesktopSideBar, StorageHelper::styleStoreName);
}

void GlobalController::topBottomSelected(int index)
{
    // Done before the checks, so the side selection is cleared even when the index is out of range
    // or the entry is disabled.
    setSelectedSideKey(QString());
    // With five entries, 0 to 4 pass while -1 and 5 stop here. An empty menu rejects every index.
    if (index < 0 || index >= m_topMenu.size())
        return;
    const ConnectedScreen& chosen = m_topMenu.at(index);
    if (!chosen.enabled)
        return;
    // An entry with route "/clinic-opd" opens "/dashboard/clinic-opd". Without a host there is no
    // router, and nothing is opened.
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/dashboard") + chosen.route);
}

// ---- typed views of the record lists ----

const QList<PaymentMethods>& GlobalController::paymentMethods() const
{
    // The type asked for must match the one given to setRecords in the constructor. The same holds
    // for the other typed views. The result is a reference, not a copy.
    return m_paymentMethodList->records<PaymentMethods>();
}

const QList<StaffInfo>& GlobalController::staffRecords() const
{
    return m_staffList->records<StaffInfo>();
}

QString GlobalController::staffNameOf(const QString& staffId) const
{
    // An empty id stops here, so it can never match a staff record whose own id is empty.
    if (staffId.isEmpty())
        return {};
    // A linear search in list order: if two records share an id, the first one gives the name.
    for (const StaffInfo& s : staffRecords())
        if (s.id == staffId)
            return s.staffName;
    return {};
}

const QList<ClinicCalendar>& GlobalController::calendarEntries() const
{
    return m_calendarList->records<ClinicCalendar>();
}

const QList<ClipboardManager>& GlobalController::clipboards() const
{
    return m_clipboardList->records<ClipboardManager>();
}

// ---- what views read ----

QVariantList GlobalController::warningQueueVariant() const
{
    return toVariantList(m_warningQueue);
}

QVariantMap GlobalController::currentStaffVariant() const
{
    // With no staff member loaded, views get an empty map rather than an invalid value.
    // businessInfoVariant follows the same rule.
    return m_currentStaff ? rec::toVariantMap(*m_currentStaff) : QVariantMap();
}

QVariantMap GlobalController::businessInfoVariant() const
{
    return m_businessInfo ? rec::toVariantMap(*m_businessInfo) : QVariantMap();
}

// The variant list is built anew on each read, so views hold a snapshot and need topMenuChanged to
// see later changes.
QVariantList GlobalController::topMenuVariant() const { return toVariantList(m_topMenu); }
QVariantList GlobalController::topMenuIconsVariant() const { return toVariantList(m_topMenuIcons); }
QVariantList GlobalController::sideMenuVariant() const { return toVariantList(m_sideMenu); }
QVariantList GlobalController::menuDefinitionVariant() const { return toVariantList(m_menuDefinition); }

QVariantList GlobalController::cabinMedicineOptionsVariant() const
{
    QVariantList out;
    out.reserve(m_cabinMedicineOptions.size());
    // Each option is wrapped whole as a SearchableDropDown value, so views receive the typed
    // object itself.
    for (const SearchableDropDown& option : m_cabinMedicineOptions)
        out.append(QVariant::fromValue(option));
    return out;
}

// ---- setters ----

void GlobalController::setIsSaving(bool v) { assign(this, m_isSaving, v, &GlobalController::isSavingChanged); }
void GlobalController::setIsLoading(bool v) { assign(this, m_isLoading, v, &GlobalController::isLoadingChanged); }
// Changes only the value in memory; changeValue is what saves it.
void GlobalController::setShowDesktopSideBar(bool v) { assign(this, m_showDesktopSideBar, v, &GlobalController::showDesktopSideBarChanged); }
void GlobalController::setSelectedSideKey(const QString& v) { assign(this, m_selectedSideKey, v, &GlobalController::selectedSideKeyChanged); }
void GlobalController::setWhatsAppBalance(qint64 v) { assign(this, m_whatsAppBalance, v, &GlobalController::whatsAppBalanceChanged); }
void GlobalController::setIsPrescriber(bool v) { assign(this, m_isPrescriber, v, &GlobalController::isPrescriberChanged); }
void GlobalController::setIsSharedBoardEnabled(bool v) { assign(this, m_isSharedBoardEnabled, v, &GlobalController::isSharedBoardEnabledChanged); }
void GlobalController::setMedicinePatientValueType(const QString& v) { assign(this, m_medicinePatientValueType, v, &GlobalController::medicinePatientValueTypeChanged); }
void GlobalController::setLoginControlsAccessLevelFilter(const QString& v) { assign(this, m_loginControlsAccessLevelFilter, v, &GlobalController::loginControlsAccessLevelFilterChanged); }
// Date setters keep the string as given, without checking its format or whether "from" comes
// before "to". Each end of a range has its own signal, so changing both sends two.
void GlobalController::setOpdRegisterFromDate(const QString& v) { assign(this, m_opdRegisterFromDate, v, &GlobalController::opdRegisterFromDateChanged); }
void GlobalController::setOpdRegisterToDate(const QString& v) { assign(this, m_opdRegisterToDate, v, &GlobalController::opdRegisterToDateChanged); }
void GlobalController::setOpdRegisterPrescriberFilter(const QString& v) { assign(this, m_opdRegisterPrescriberFilter, v, &GlobalController::opdRegisterPrescriberFilterChanged); }
void GlobalController::setOpdRegisterShiftFilter(const QString& v) { assign(this, m_opdRegisterShiftFilter, v, &GlobalController::opdRegisterShiftFilterChanged); }
void GlobalController::setClinicPrintFromDate(const QString& v) { assign(this, m_clinicPrintFromDate, v, &GlobalController::clinicPrintFromDateChanged); }
void GlobalController::setClinicPrintToDate(const QString& v) { assign(this, m_clinicPrintToDate, v, &GlobalController::clinicPrintToDateChanged); }
void GlobalController::setRegisterFromDate(const QString& v) { assign(this, m_registerFromDate, v, &GlobalController::registerFromDateChanged); }
void GlobalController::setRegisterToDate(const QString& v) { assign(this, m_registerToDate, v, &GlobalController::registerToDateChanged); }
void GlobalController::setRegisterPrescriberFilter(const QString& v) { assign(this, m_registerPrescriberFilter, v, &GlobalController::registerPrescriberFilterChanged); }
void GlobalController::setRegisterDateFilter(const QString& v) { assign(this, m_registerDateFilter, v, &GlobalController::registerDateFilterChanged); }
void GlobalController::setClinicOpdFromDate(const QString& v) { assign(this, m_clinicOpdFromDate, v, &GlobalController::clinicOpdFromDateChanged); }
void GlobalController::setClinicOpdToDate(const QString& v) { assign(this, m_clinicOpdToDate, v, &GlobalController::clinicOpdToDateChanged); }
// Each screen keeps its own prescriber filter, so choosing one here leaves the other screens'
// lists as they were.
void GlobalController::setClinicOpdPrescriberFilter(const QString& v) { assign(this, m_clinicOpdPrescriberFilter, v, &GlobalController::clinicOpdPrescriberFilterChanged); }
void GlobalController::setClinicPaymentPrescriberFilter(const QString& v) { assign(this, m_clinicPaymentPrescriberFilter, v, &GlobalController::clinicPaymentPrescriberFilterChanged); }
void GlobalController::setClinicPharmacyPrescriberFilter(const QString& v) { assign(this, m_clinicPharmacyPrescriberFilter, v, &GlobalController::clinicPharmacyPrescriberFilterChanged); }
void GlobalController::setCabinPrescriberFilter(const QString& v) { assign(this, m_cabinPrescriberFilter, v, &GlobalController::cabinPrescriberFilterChanged); }
void GlobalController::setTentativeFromDate(const QString& v) { assign(this, m_tentativeFromDate, v, &GlobalController::tentativeFromDateChanged); }
void GlobalController::setTentativeToDate(const QString& v) { assign(this, m_tentativeToDate, v, &GlobalController::tentativeToDateChanged); }
void GlobalController::setTentativePrescriberFilter(const QString& v) { assign(this, m_tentativePrescriberFilter, v, &GlobalController::tentativePrescriberFilterChanged); }

} // namespace v1
