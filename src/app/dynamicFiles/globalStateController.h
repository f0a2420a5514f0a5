/*
 * Keeps the shared state in typed fields and serves it to two kinds of reader: C++ code uses the
 * typed getters, while QML binds to properties whose getters turn records and lists into maps.
 * Data that several views need in different shapes, such as prescribers or patient tags, is stored
 * once per shape, so the source list and its shaped copies have to be replaced together. The
 * loading functions are coroutines, and the loading flags tell views how far they have come. Work
 * that only a view can do, such as closing a drawer, leaves as a signal and not as a call. The
 * software-version record has to be stored before its typed getter is read, because that getter
 * throws while the record is absent.
 */
#pragma once
// The state that the v2 screens share, and the part of the app-wide state
// that the core and both generations share: edition and base addresses, the
// session-closed flag, the day marker, the progress-button state, the open
// form's key, the busy flag, the version records, the sign-up state, the
// connectivity state, the menus and the constant drop-down lists.
//
// One instance lives for the whole run, registered with the locator at
// start-up (GlobalStateController::registerIn(host.locator())), which also
// gives the REST client its data address. The v2 screens find it there
// (GlobalStateController::find(); in QML AppStates.v2, see appStates.h); the
// core and the v1 screens reach it through the core's interfaces
// (lockedFiles/appState.h: it is the v2 AppState and the SessionState). Every field is a property that notifies
// its readers; lists reach views as lists of maps.
#include "dataModels/appointment_type.h"
#include "dataModels/biz_calendar.h"
#include "dataModels/biz_info.h"
#include "dataModels/biz_staff.h"
#include "dataModels/clipboard.h"
#include "dataModels/master_version.h"
#include "dataModels/medicine_type.h"
#include "dataModels/pre_clinic_charges.h"
#include "dataModels/single_value.h"
#include "dynamicFiles/connectivityMonitor.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/appStateRecords.h"
#include "framework/Controller.h"
#include "sound/NotifySound.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The class is named here only as a reference parameter, so a forward declaration is enough. A
// source file that calls something on the locator needs the full definition.
class Locator;
#include <QTextDocument>

// Controller has to stay first in the base list, because moc expects the QObject base there and
// supports only one. SessionState must therefore stay a plain interface. A pointer to the
// SessionState part can hold another address than a pointer to the whole object, so convert
// between them with a C++ cast and never by way of void*.
class GlobalStateController : public Controller, public SessionState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered at start-up")
    Q_PROPERTY(QString apiBaseUrl READ apiBaseUrl WRITE setApiBaseUrl NOTIFY apiBaseUrlChanged)
    Q_PROPERTY(QString mediaBaseUrl READ mediaBaseUrl WRITE setMediaBaseUrl NOTIFY mediaBaseUrlChanged)
    Q_PROPERTY(int connectivityEventCount READ connectivityEventCount WRITE setConnectivityEventCount NOTIFY connectivityEventCountChanged)
    Q_PROPERTY(int connectionStatus READ connectionStatus WRITE setConnectionStatus NOTIFY connectionStatusChanged)
    Q_PROPERTY(ConnectivityMonitor* connectivity READ connectivity CONSTANT)
    Q_PROPERTY(bool isSaving READ isSaving WRITE setIsSaving NOTIFY isSavingChanged)
    Q_PROPERTY(double uploadProgress READ uploadProgress WRITE setUploadProgress NOTIFY uploadProgressChanged)
    Q_PROPERTY(QString buttonState READ buttonState WRITE setButtonState NOTIFY buttonStateChanged)
    Q_PROPERTY(QString formKey READ formKey WRITE setFormKey NOTIFY formKeyChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingStaff READ isLoadingStaff WRITE setIsLoadingStaff NOTIFY isLoadingStaffChanged)
    Q_PROPERTY(bool isLoadingBusiness READ isLoadingBusiness WRITE setIsLoadingBusiness NOTIFY isLoadingBusinessChanged)
    Q_PROPERTY(bool isLoadingRecords READ isLoadingRecords WRITE setIsLoadingRecords NOTIFY isLoadingRecordsChanged)
    Q_PROPERTY(QVariantList warningQueue READ warningQueueVariant NOTIFY warningQueueChanged)
    Q_PROPERTY(bool isLimitedDisplay READ isLimitedDisplay WRITE setIsLimitedDisplay NOTIFY isLimitedDisplayChanged)
    Q_PROPERTY(QVariantList topMenu READ topMenuVariant NOTIFY topMenuChanged)
    Q_PROPERTY(QVariantList topMenuIcons READ topMenuIconsVariant NOTIFY topMenuIconsChanged)
    Q_PROPERTY(QVariantList sideMenu READ sideMenuVariant NOTIFY sideMenuChanged)
    Q_PROPERTY(QVariantList menuDefinition READ menuDefinitionVariant CONSTANT)
    Q_PROPERTY(bool showDesktopSideBar READ showDesktopSideBar WRITE setShowDesktopSideBar NOTIFY showDesktopSideBarChanged)
    Q_PROPERTY(QString syncDate READ syncDate WRITE setSyncDate NOTIFY syncDateChanged)
    Q_PROPERTY(QString selectedSideKey READ selectedSideKey WRITE setSelectedSideKey NOTIFY selectedSideKeyChanged)
    Q_PROPERTY(QVariantMap appVersionInfo READ appVersionInfoVariant NOTIFY appVersionInfoChanged)
    Q_PROPERTY(QVariantMap softwareVersionData READ softwareVersionDataVariant NOTIFY softwareVersionDataChanged)
    Q_PROPERTY(QVariantMap currentStaff READ currentStaffVariant NOTIFY currentStaffChanged)
    Q_PROPERTY(QVariantMap bizInfo READ bizInfoVariant NOTIFY bizInfoChanged)
    Q_PROPERTY(qint64 whatsAppBalance READ whatsAppBalance WRITE setWhatsAppBalance NOTIFY whatsAppBalanceChanged)
    Q_PROPERTY(bool isSessionClosed READ isSessionClosed WRITE setIsSessionClosed NOTIFY isSessionClosedChanged)
    Q_PROPERTY(QString otp READ otp WRITE setOtp NOTIFY otpChanged)
    Q_PROPERTY(QString staffId READ staffId WRITE setStaffId NOTIFY staffIdChanged)
    Q_PROPERTY(bool isPrescriber READ isPrescriber WRITE setIsPrescriber NOTIFY isPrescriberChanged)
    Q_PROPERTY(bool isV2 READ isV2 WRITE setIsV2 NOTIFY isV2Changed)
    Q_PROPERTY(QVariantList preClinicChargesList READ preClinicChargesListVariant NOTIFY preClinicChargesListChanged)
    Q_PROPERTY(QVariantList patientTypeDropdown READ patientTypeDropdownVariant NOTIFY patientTypeDropdownChanged)
    Q_PROPERTY(QVariantList bizStaffList READ bizStaffListVariant NOTIFY bizStaffListChanged)
    Q_PROPERTY(QVariantList singleValueList READ singleValueListVariant NOTIFY singleValueListChanged)
    Q_PROPERTY(QVariantList patientTagOptions READ patientTagOptions NOTIFY patientTagOptionsChanged)
    Q_PROPERTY(QVariantList patientTagBar READ patientTagBarVariant NOTIFY patientTagBarChanged)
    Q_PROPERTY(QVariantList paymentMethodDropdown READ paymentMethodDropdownVariant NOTIFY paymentMethodDropdownChanged)
    Q_PROPERTY(QVariantList appointmentTypeList READ appointmentTypeListVariant NOTIFY appointmentTypeListChanged)
    Q_PROPERTY(QVariantList appointmentTypeBar READ appointmentTypeBarVariant NOTIFY appointmentTypeBarChanged)
    Q_PROPERTY(QVariantList prescriberFilterDropdown READ prescriberFilterDropdownVariant NOTIFY prescriberFilterDropdownChanged)
    Q_PROPERTY(QVariantList prescriberDropdown READ prescriberDropdownVariant NOTIFY prescriberDropdownChanged)
    Q_PROPERTY(QVariantList prescriberBar READ prescriberBarVariant NOTIFY prescriberBarChanged)
    Q_PROPERTY(QVariantList clipboardList READ clipboardListVariant NOTIFY clipboardListChanged)
    Q_PROPERTY(QVariantList calendarList READ calendarListVariant NOTIFY calendarListChanged)
    Q_PROPERTY(QVariantList medicineTypeList READ medicineTypeListVariant NOTIFY medicineTypeListChanged)
    Q_PROPERTY(QVariantList stateDropdown READ stateDropdownVariant NOTIFY stateDropdownChanged)
    Q_PROPERTY(QVariantList relationDropdown READ relationDropdownVariant NOTIFY relationDropdownChanged)
    Q_PROPERTY(QVariantList registrationTypeDropdown READ registrationTypeDropdownVariant NOTIFY registrationTypeDropdownChanged)
    Q_PROPERTY(QVariantList bloodGroupDropdown READ bloodGroupDropdownVariant NOTIFY bloodGroupDropdownChanged)
    Q_PROPERTY(QVariantList maritalDropdown READ maritalDropdownVariant NOTIFY maritalDropdownChanged)
    Q_PROPERTY(QVariantList languageDropdown READ languageDropdownVariant NOTIFY languageDropdownChanged)
    Q_PROPERTY(QVariantList entryStatusOptions READ entryStatusOptionsVariant NOTIFY entryStatusOptionsChanged)
    Q_PROPERTY(QVariantList accountTypeDropdown READ accountTypeDropdownVariant NOTIFY accountTypeDropdownChanged)
    Q_PROPERTY(QVariantList seriesTypeDropdown READ seriesTypeDropdownVariant NOTIFY seriesTypeDropdownChanged)
    Q_PROPERTY(QVariantList searchPatternDropdown READ searchPatternDropdownVariant NOTIFY searchPatternDropdownChanged)
    Q_PROPERTY(QVariantList bookedViaDropdown READ bookedViaDropdownVariant NOTIFY bookedViaDropdownChanged)
    Q_PROPERTY(QVariantList bookedByFilterDropdown READ bookedByFilterDropdownVariant NOTIFY bookedByFilterDropdownChanged)
    Q_PROPERTY(QVariantList displayCountDropdown READ displayCountDropdownVariant NOTIFY displayCountDropdownChanged)
    Q_PROPERTY(QVariantList mediaEntryTypeBar READ mediaEntryTypeBarVariant NOTIFY mediaEntryTypeBarChanged)
    Q_PROPERTY(QVariantList prescriptionModeDropdown READ prescriptionModeDropdownVariant NOTIFY prescriptionModeDropdownChanged)
    Q_PROPERTY(QVariantList appointmentFormatDropdown READ appointmentFormatDropdownVariant NOTIFY appointmentFormatDropdownChanged)
    Q_PROPERTY(NotifySound* audioPlayer READ audioPlayer CONSTANT)
    Q_PROPERTY(QTextDocument* sharedBoardController READ sharedBoardController CONSTANT)
    Q_PROPERTY(bool isSharedBoardEnabled READ isSharedBoardEnabled WRITE setIsSharedBoardEnabled NOTIFY isSharedBoardEnabledChanged)
    Q_PROPERTY(QTextDocument* noteEditorController READ noteEditorController CONSTANT)
    Q_PROPERTY(bool totalsGuard READ totalsGuard WRITE setTotalsGuard NOTIFY totalsGuardChanged)
    Q_PROPERTY(QString staffAccessLevelFilter READ staffAccessLevelFilter WRITE setStaffAccessLevelFilter NOTIFY staffAccessLevelFilterChanged)
    Q_PROPERTY(QString patientsFromDate READ patientsFromDate WRITE setPatientsFromDate NOTIFY patientsFromDateChanged)
    Q_PROPERTY(QString patientsToDate READ patientsToDate WRITE setPatientsToDate NOTIFY patientsToDateChanged)
    Q_PROPERTY(QString patientsPrescriberFilter READ patientsPrescriberFilter WRITE setPatientsPrescriberFilter NOTIFY patientsPrescriberFilterChanged)
    Q_PROPERTY(QString patientsDateFilter READ patientsDateFilter WRITE setPatientsDateFilter NOTIFY patientsDateFilterChanged)
    Q_PROPERTY(QString bookingsDate READ bookingsDate WRITE setBookingsDate NOTIFY bookingsDateChanged)
    Q_PROPERTY(QString bookingsBookedForFilter READ bookingsBookedForFilter WRITE setBookingsBookedForFilter NOTIFY bookingsBookedForFilterChanged)
    Q_PROPERTY(QString waitingPrescriberFilter READ waitingPrescriberFilter WRITE setWaitingPrescriberFilter NOTIFY waitingPrescriberFilterChanged)
    Q_PROPERTY(QString waitingBookedForFilter READ waitingBookedForFilter WRITE setWaitingBookedForFilter NOTIFY waitingBookedForFilterChanged)
    Q_PROPERTY(QString waitingBookedByFilter READ waitingBookedByFilter WRITE setWaitingBookedByFilter NOTIFY waitingBookedByFilterChanged)
    Q_PROPERTY(QString mediaEntryType READ mediaEntryType WRITE setMediaEntryType NOTIFY mediaEntryTypeChanged)
    Q_PROPERTY(QString pharmacyPrescribedByFilter READ pharmacyPrescribedByFilter WRITE setPharmacyPrescribedByFilter NOTIFY pharmacyPrescribedByFilterChanged)
    Q_PROPERTY(QString paymentsPrescriberFilter READ paymentsPrescriberFilter WRITE setPaymentsPrescriberFilter NOTIFY paymentsPrescriberFilterChanged)
    Q_PROPERTY(QString paymentsFromDate READ paymentsFromDate WRITE setPaymentsFromDate NOTIFY paymentsFromDateChanged)
    Q_PROPERTY(QString paymentsToDate READ paymentsToDate WRITE setPaymentsToDate NOTIFY paymentsToDateChanged)
    Q_PROPERTY(QString paymentsShiftFilter READ paymentsShiftFilter WRITE setPaymentsShiftFilter NOTIFY paymentsShiftFilterChanged)
    Q_PROPERTY(QString printsFromDate READ printsFromDate WRITE setPrintsFromDate NOTIFY printsFromDateChanged)
    Q_PROPERTY(QString printsToDate READ printsToDate WRITE setPrintsToDate NOTIFY printsToDateChanged)
    Q_PROPERTY(QString tentativeFromDate READ tentativeFromDate WRITE setTentativeFromDate NOTIFY tentativeFromDateChanged)
    Q_PROPERTY(QString tentativeToDate READ tentativeToDate WRITE setTentativeToDate NOTIFY tentativeToDateChanged)
    Q_PROPERTY(QString tentativePrescriberFilter READ tentativePrescriberFilter WRITE setTentativePrescriberFilter NOTIFY tentativePrescriberFilterChanged)
    Q_PROPERTY(QString paymentDeskPrescribedByFilter READ paymentDeskPrescribedByFilter WRITE setPaymentDeskPrescribedByFilter NOTIFY paymentDeskPrescribedByFilterChanged)

public:
    // A parent, if given, owns the instance in the usual Qt way and deletes it with itself. An
    // instance made directly starts with m_registered false, which tells it apart from the one
    // that registerIn() makes.
    explicit GlobalStateController(QObject* parent = nullptr);
    ~GlobalStateController() override;

    // Makes the one instance and registers it with `locator` for the whole run.
    static GlobalStateController* registerIn(Locator& locator);
    // The registered instance of the running application; null when none.
    static GlobalStateController* find();

    // A fixed answer that does not look at isV2(). After setIsV2(false) this still returns V2,
    // because it names the kind of state object and not the edition of the signed-in account.
    // Choose with care which of the two a new condition should test.
    listQuery::Edition edition() const override { return listQuery::Edition::V2; }
    // Only passes the request on and stores nothing. If no frame is connected at that moment the
    // request is lost, and a drawer opened later does not receive it. The side goes through
    // unchecked, so the caller must use one of the two words that the signal documents.
    void closeDrawer(const QString& side) override { emit closeDrawerRequested(side); }
    // Works like closeDrawer(): the controller knows no view, so the sheet itself has to be
    // connected to the signal. Nothing is remembered for a sheet that opens afterwards.
    void closeChangePasswordSheet() override { emit changePasswordSheetCloseRequested(); }

    // A new key for the open form.
    static QString newFormKey();

    // base address of signed-in data calls and uploads
    QString apiBaseUrl() const { return m_apiBaseUrl; }
    // The setter belongs to the core's interface but the getter does not: code that knows only the
    // interface can change the address, while reading it needs this class.
    void setApiBaseUrl(const QString& value) override;
    // base of media-file addresses
    QString mediaBaseUrl() const override { return m_mediaBaseUrl; }
    // Here both directions belong to the core's interface, so code that knows only the interface
    // can also build media addresses. The value has its own field and signal, apart from the API
    // address.
    void setMediaBaseUrl(const QString& value) override;
    // connectivity results handled so far
    int connectivityEventCount() const { return m_connectivityEventCount; }
    // The count starts at 0, so 0 means that no result has been handled yet. That lets the first
    // result after start-up be told from a later change.
    void setConnectivityEventCount(int value);
    // 1 while a network is present, 0 while there is none
    int connectionStatus() const { return m_connectionStatus; }
    // The field starts at 1, so readers take the network as present until a result says otherwise.
    // It is an int, but QML can still use it as a condition, since 0 counts as false and 1 as
    // true.
    void setConnectionStatus(int value);
    // source of connectivity states and changes
    ConnectivityMonitor* connectivity() const { return m_connectivity; }
    // the app-wide busy flag
    bool isSaving() const { return m_isSaving; }
    // One flag and not a counter. If two operations overlap, the first to finish and set false
    // also clears it for the one still running, so run such operations one after the other or
    // clear the flag after the last.
    void setIsSaving(bool value);
    // The core's name for the same flag. Going through setIsSaving() keeps one path for the
    // change, so a write by the core and a write by a v2 screen reach the readers of isSaving
    // alike.
    void setSaving(bool saving) override { setIsSaving(saving); }
    // upload progress in percent
    double uploadProgress() const { return m_uploadProgress; }
    // The scale is percent, so a transfer that is half done is 50 and not 0.5. With a sent and a
    // total byte count, 300 of 1200 gives 100.0 * 300 / 1200 = 25. The total must not be zero when
    // a caller computes this.
    void setUploadProgress(double value) override;
    // shared progress-button state
    QString buttonState() const override { return m_buttonState; }
    // The state is plain text that starts as "idle". QString comparison is case sensitive, so a
    // writer and a reader must spell each state in exactly the same way.
    void setButtonState(const QString& value) override;
    // key of the open form
    QString formKey() const override { return m_formKey; }
    // newFormKey() is static and so cannot store what it makes. Giving the open form a new key
    // takes both calls, as in setFormKey(newFormKey()).
    void setFormKey(const QString& value) override;
    // the "New Password" entry of the change-password sheet
    QString newPassword() const override { return m_newPassword; }
    // Not an override, although the getter is one: the core's interface can read the entry, but
    // writing it is left to code that knows this class, such as the property's WRITE side in QML.
    void setNewPassword(const QString& value);
    // any of the three loading flags below
    bool isLoading() const { return m_isLoading; }
    // isLoading() returns a stored value and does not combine the other flags when it is read. It
    // agrees with them only if it is brought up to date after one of them changes. With staff
    // false, business false and records true, it has to be true.
    void setIsLoading(bool value);
    // the staff step of the initial load is running
    bool isLoadingStaff() const { return m_isLoadingStaff; }
    // This flag and the next two start as true, so a view that opens before the load has begun
    // shows a loading state and does not take the empty lists for a real answer.
    void setIsLoadingStaff(bool value);
    // the business-record load is running
    bool isLoadingBusiness() const { return m_isLoadingBusiness; }
    // A flag of its own, so a view that needs only the business record can wait for this one and
    // ignore the slower or later steps.
    void setIsLoadingBusiness(bool value);
    // the master-list load is running
    bool isLoadingRecords() const { return m_isLoadingRecords; }
    void setIsLoadingRecords(bool value);
    // the queue of pop-up notices
    const QList<SoftwareWarning>& warningQueue() const { return m_warningQueue; }
    // Replaces the whole queue. The getter hands out a const reference, so removing one notice
    // means copying the list, changing the copy and passing it back here. A change made directly
    // in the field would not tell the views by itself.
    void setWarningQueue(QList<SoftwareWarning> value);
    // Builds a new list of maps on each call. QML gets a snapshot: changing an entry there does
    // not change the queue. The same holds for the other getters whose names end in Variant.
    QVariantList warningQueueVariant() const { return toVariantList(m_warningQueue); }
    // display switch of the v2 home, bar and side bar
    bool isLimitedDisplay() const { return m_isLimitedDisplay; }
    void setIsLimitedDisplay(bool value);
    // top-bar entries of the v2 frame
    const QList<ConnectedScreen>& topMenu() const { return m_topMenu; }
    // Taken by value so that a caller with a temporary or a finished list can move it in without a
    // copy. The other list setters follow the same pattern.
    void setTopMenu(QList<ConnectedScreen> value);
    QVariantList topMenuVariant() const { return toVariantList(m_topMenu); }
    // one icon per topMenu entry
    const QList<MenuIcon>& topMenuIcons() const { return m_topMenuIcons; }
    // Icons belong to entries by position: the icon at index 2 is that of topMenu entry 2, so five
    // entries need five icons. The two lists have separate setters and signals, so a view can
    // briefly see a new list beside the old other one and should not assume equal lengths in that
    // moment.
    void setTopMenuIcons(QList<MenuIcon> value);
    QVariantList topMenuIconsVariant() const { return toVariantList(m_topMenuIcons); }
    // side-menu entries of the v2 frame
    const QList<ConnectedScreen>& sideMenu() const { return m_sideMenu; }
    // The side menu records its choice by key (selectedSideKey) and not by index, so a rebuilt
    // menu with fewer or reordered entries does not shift the selection to a neighbour.
    void setSideMenu(QList<ConnectedScreen> value);
    QVariantList sideMenuVariant() const { return toVariantList(m_sideMenu); }
    // the full v2 menu, built once
    const QList<ConnectedScreen>& menuDefinition() const { return m_menuDefinition; }
    // The property is CONSTANT and has neither setter nor signal. QML does not read it again after
    // a change, so the list must be filled before the first view binds to it.
    QVariantList menuDefinitionVariant() const { return toVariantList(m_menuDefinition); }
    // the v2 frame shows its side bar on wide screens
    bool showDesktopSideBar() const { return m_showDesktopSideBar; }
    // Sets a given value, while changeValue() flips the present one. Use this when the wanted
    // state is known, because flipping twice by mistake ends where it began.
    void setShowDesktopSideBar(bool value);
    // the day marker ("yyyy-MM-dd"; empty: reload the initial data)
    QString syncDate() const { return m_syncDate; }
    // Setting an empty string asks for a reload of the initial data. The year, month and day order
    // with leading zeros makes plain text comparison agree with date order: month "09" sorts
    // before "10", whereas "9" would not.
    void setSyncDate(const QString& value) override;
    // key of the selected side-menu entry; empty for none
    QString selectedSideKey() const { return m_selectedSideKey; }
    // The setter is part of the core's interface, so code outside the v2 screens can move or clear
    // the selection. Clear it with an empty string and not with a made-up key.
    void setSelectedSideKey(const QString& value) override;
    // the installed application's version (absent until the splash)
    const std::optional<AppVersionInfo>& appVersionInfo() const override { return m_appVersionInfo; }
    // Takes an optional, so std::nullopt puts the state back to "not known yet". An absent version
    // is thus distinct from a version record with empty fields.
    void setAppVersionInfo(std::optional<AppVersionInfo> value);
    // Gives an empty map while the version is absent, so a QML binding made before the splash
    // reads undefined members and does not fail. The record converts itself with its own
    // toVariant(), unlike the service records, which go through rec::toVariantMap().
    QVariantMap appVersionInfoVariant() const { return m_appVersionInfo ? m_appVersionInfo->toVariant() : QVariantMap(); }
    // the service's software-version answer
    // Throws std::logic_error before the splash has stored it.
    const MasterVersion& softwareVersionData() const override;
    // Ask this before softwareVersionData() wherever the splash may not have finished, since the
    // typed getter throws then.
    bool hasSoftwareVersionData() const { return m_softwareVersionData.has_value(); }
    // Passing std::nullopt brings back the state in which the typed getter throws. That getter
    // returns a reference to the stored record, so do not keep the reference across a call to this
    // setter.
    void setSoftwareVersionData(std::optional<MasterVersion> value);
    // Tests the optional itself and does not call softwareVersionData(), so reading the property
    // early gives an empty map and no exception.
    QVariantMap softwareVersionDataVariant() const { return m_softwareVersionData ? rec::toVariantMap(*m_softwareVersionData) : QVariantMap(); }
    // the signed-in staff member with its access level
    const std::optional<BizStaff>& currentStaff() const { return m_currentStaff; }
    // The staff member is held as a value of its own and not as a pointer into bizStaffList, so it
    // survives a reload of that list. For the same reason a changed entry in the list does not
    // show up here until this is set again.
    void setCurrentStaff(std::optional<BizStaff> value);
    QVariantMap currentStaffVariant() const { return m_currentStaff ? rec::toVariantMap(*m_currentStaff) : QVariantMap(); }
    // the clinic's business record
    const std::optional<BizInfo>& bizInfo() const { return m_bizInfo; }
    // An absent record means that the clinic's data is not there. C++ callers must test the
    // optional before they use it, because dereferencing an empty one is undefined behaviour.
    void setBizInfo(std::optional<BizInfo> value);
    // QML gets an empty map for an absent record, so a view that must tell "not loaded" from
    // "loaded" should also look at isLoadingBusiness.
    QVariantMap bizInfoVariant() const { return m_bizInfo ? rec::toVariantMap(*m_bizInfo) : QVariantMap(); }
    // the clinic's WhatsApp balance
    qint64 whatsAppBalance() const { return m_whatsAppBalance; }
    // A 64-bit whole number. QML holds it as a double, which is exact for whole numbers up to
    // 2^53.
    void setWhatsAppBalance(qint64 value);
    // set by the local log-out; no toast while set
    bool isSessionClosed() const override { return m_isSessionClosed; }
    // The flag stays set until something sets it to false. A new sign-in needs it cleared, because
    // toasts stay off while it is true.
    void setIsSessionClosed(bool value) override;
    // one-time-code state of the sign-up or password flow
    QString otp() const { return m_otp; }
    // Kept as text so that leading zeros survive: "0042" as a number would become 42 and no longer
    // match.
    void setOtp(const QString& value);
    // staff account of the sign-up or password flow
    QString staffId() const { return m_staffId; }
    // This id belongs to the sign-up or password flow and is separate from currentStaff. Inside
    // staffById() and staffNameOf() the parameter of the same name hides this getter, so those
    // methods work on the id that is passed in.
    void setStaffId(const QString& value);
    // the signed-in staff member may prescribe
    bool isPrescriber() const { return m_isPrescriber; }
    // A stored flag and not one worked out from currentStaff on reading, so it has to be set
    // whenever the signed-in staff member changes.
    void setIsPrescriber(bool value);
    // edition flag from the token claim isV2
    bool isV2() const { return m_isV2; }
    // The core can set the flag through its interface. It does not change what edition() returns.
    void setIsV2(bool value) override;
    // charges per patient type
    const QList<PreClinicCharges>& preClinicChargesList() const { return m_preClinicChargesList; }
    // Set patientTypeDropdown along with this list. The drop-down is a separate copy in another
    // shape, and a charge replaced only here would leave the old item on offer.
    void setPreClinicChargesList(QList<PreClinicCharges> value);
    // Service records go through recordList() and so through rec::toVariantMap(). The small view
    // types, such as DropdownItem and HorizontalTopBar, go through toVariantList() instead. A new
    // list must use the one that knows its element type, or it does not compile.
    QVariantList preClinicChargesListVariant() const { return recordList(m_preClinicChargesList); }
    // one item per charge
    const QList<DropdownItem>& patientTypeDropdown() const { return m_patientTypeDropdown; }
    void setPatientTypeDropdown(QList<DropdownItem> value);
    QVariantList patientTypeDropdownVariant() const { return toVariantList(m_patientTypeDropdown); }
    // all staff
    const QList<BizStaff>& bizStaffList() const { return m_bizStaffList; }
    // The staff member with that id; null for an empty or unknown id. It
    // holds until the staff list is set again.
    const BizStaff* staffById(const QString& staffId) const;
    // Returns the text by value, so unlike the pointer from staffById() it can be kept after the
    // staff list is replaced. It is also the only one of the two lookups that the core's interface
    // offers.
    QString staffNameOf(const QString& staffId) const override;
    // Replacing the list ends the life of the pointers that staffById() handed out, so fetch them
    // again afterwards. The prescriber drop-downs and chips are separate lists and need to be set
    // again with it.
    void setBizStaffList(QList<BizStaff> value);
    // Converts all staff on each read: with 40 members, one read builds 40 maps. A QML view should
    // bind once and use the result and not read the property again for each row.
    QVariantList bizStaffListVariant() const { return recordList(m_bizStaffList); }
    // payment methods and patient tags
    const QList<SingleValue>& singleValueList() const { return m_singleValueList; }
    // One list carries two kinds of value, so code that wants only tags or only payment methods
    // must filter it or use the separate lists below.
    void setSingleValueList(QList<SingleValue> value);
    QVariantList singleValueListVariant() const { return recordList(m_singleValueList); }
    // patient tags as searchable options {id, searchKey, label, extraText}
    QVariantList patientTagOptions() const { return m_patientTagOptions; }
    // The options are already maps, so this list needs no second getter for QML. No record type
    // checks them: a misspelt key such as "searchkey" compiles and is simply not found.
    void setPatientTagOptions(QVariantList value);
    // patient tags as chips
    const QList<HorizontalTopBar>& patientTagBar() const { return m_patientTagBar; }
    // The same tags as patientTagOptions in another shape. Replace both when the tags change, or
    // the search and the chips offer different tags.
    void setPatientTagBar(QList<HorizontalTopBar> value);
    QVariantList patientTagBarVariant() const { return toVariantList(m_patientTagBar); }
    // payment methods
    const QList<DropdownItem>& paymentMethodDropdown() const { return m_paymentMethodDropdown; }
    void setPaymentMethodDropdown(QList<DropdownItem> value);
    QVariantList paymentMethodDropdownVariant() const { return toVariantList(m_paymentMethodDropdown); }
    // appointment types
    const QList<AppointmentType>& appointmentTypeList() const { return m_appointmentTypeList; }
    void setAppointmentTypeList(QList<AppointmentType> value);
    QVariantList appointmentTypeListVariant() const { return recordList(m_appointmentTypeList); }
    // "All" and the appointment types as chips
    const QList<HorizontalTopBar>& appointmentTypeBar() const { return m_appointmentTypeBar; }
    // The bar has one entry more than appointmentTypeList because of "All": four types give five
    // chips. An index into the bar is therefore not an index into the type list.
    void setAppointmentTypeBar(QList<HorizontalTopBar> value);
    QVariantList appointmentTypeBarVariant() const { return toVariantList(m_appointmentTypeBar); }
    // "All" and each prescriber
    const QList<DropdownItem>& prescriberFilterDropdown() const { return m_prescriberFilterDropdown; }
    // Meant for narrowing a list, where "All" is a valid choice. With three prescribers this holds
    // four items and prescriberDropdown holds three. A form that must name one person needs the
    // list without "All".
    void setPrescriberFilterDropdown(QList<DropdownItem> value);
    QVariantList prescriberFilterDropdownVariant() const { return toVariantList(m_prescriberFilterDropdown); }
    // each prescriber
    const QList<DropdownItem>& prescriberDropdown() const { return m_prescriberDropdown; }
    void setPrescriberDropdown(QList<DropdownItem> value);
    QVariantList prescriberDropdownVariant() const { return toVariantList(m_prescriberDropdown); }
    // prescribers as chips
    const QList<HorizontalTopBar>& prescriberBar() const { return m_prescriberBar; }
    // The third shape of the prescribers, beside the two drop-downs. All three have to follow a
    // change in the staff list.
    void setPrescriberBar(QList<HorizontalTopBar> value);
    QVariantList prescriberBarVariant() const { return toVariantList(m_prescriberBar); }
    // clipboard templates
    const QList<Clipboard>& clipboardList() const { return m_clipboardList; }
    // The clipboard, calendar and medicine-type lists are kept as whole records, and QML picks the
    // fields it needs out of the maps.
    void setClipboardList(QList<Clipboard> value);
    QVariantList clipboardListVariant() const { return recordList(m_clipboardList); }
    // clinic calendar entries
    const QList<BizCalendar>& calendarList() const { return m_calendarList; }
    void setCalendarList(QList<BizCalendar> value);
    QVariantList calendarListVariant() const { return recordList(m_calendarList); }
    // medicine types
    const QList<MedicineType>& medicineTypeList() const { return m_medicineTypeList; }
    void setMedicineTypeList(QList<MedicineType> value);
    QVariantList medicineTypeListVariant() const { return recordList(m_medicineTypeList); }
    // From here to appointmentFormatDropdown come the sixteen lists that _initializeDropdowns()
    // fills. They start empty, so a view that reads one earlier shows no choices until the list's
    // signal makes it read again.
    const QList<DropdownItem>& stateDropdown() const { return m_stateDropdown; }
    void setStateDropdown(QList<DropdownItem> value);
    QVariantList stateDropdownVariant() const { return toVariantList(m_stateDropdown); }
    // An override, like bloodGroupDropdown, maritalDropdown, languageDropdown and
    // accountTypeDropdown: these five are the constant lists that the core's interface offers.
    // Renaming one or changing its return type has to be done in the interface too.
    const QList<DropdownItem>& relationDropdown() const override { return m_relationDropdown; }
    void setRelationDropdown(QList<DropdownItem> value);
    QVariantList relationDropdownVariant() const { return toVariantList(m_relationDropdown); }
    const QList<DropdownItem>& registrationTypeDropdown() const { return m_registrationTypeDropdown; }
    void setRegistrationTypeDropdown(QList<DropdownItem> value);
    QVariantList registrationTypeDropdownVariant() const { return toVariantList(m_registrationTypeDropdown); }
    const QList<DropdownItem>& bloodGroupDropdown() const override { return m_bloodGroupDropdown; }
    void setBloodGroupDropdown(QList<DropdownItem> value);
    QVariantList bloodGroupDropdownVariant() const { return toVariantList(m_bloodGroupDropdown); }
    const QList<DropdownItem>& maritalDropdown() const override { return m_maritalDropdown; }
    void setMaritalDropdown(QList<DropdownItem> value);
    QVariantList maritalDropdownVariant() const { return toVariantList(m_maritalDropdown); }
    const QList<DropdownItem>& languageDropdown() const override { return m_languageDropdown; }
    void setLanguageDropdown(QList<DropdownItem> value);
    QVariantList languageDropdownVariant() const { return toVariantList(m_languageDropdown); }
    // The one constant list made of FormOption and not of DropdownItem or HorizontalTopBar, so its
    // maps need not have the same keys, and a view written for a drop-down may not fit it.
    const QList<FormOption>& entryStatusOptions() const { return m_entryStatusOptions; }
    void setEntryStatusOptions(QList<FormOption> value);
    QVariantList entryStatusOptionsVariant() const { return toVariantList(m_entryStatusOptions); }
    const QList<DropdownItem>& accountTypeDropdown() const override { return m_accountTypeDropdown; }
    void setAccountTypeDropdown(QList<DropdownItem> value);
    QVariantList accountTypeDropdownVariant() const { return toVariantList(m_accountTypeDropdown); }
    const QList<DropdownItem>& seriesTypeDropdown() const { return m_seriesTypeDropdown; }
    void setSeriesTypeDropdown(QList<DropdownItem> value);
    QVariantList seriesTypeDropdownVariant() const { return toVariantList(m_seriesTypeDropdown); }
    const QList<DropdownItem>& searchPatternDropdown() const { return m_searchPatternDropdown; }
    void setSearchPatternDropdown(QList<DropdownItem> value);
    QVariantList searchPatternDropdownVariant() const { return toVariantList(m_searchPatternDropdown); }
    const QList<DropdownItem>& bookedViaDropdown() const { return m_bookedViaDropdown; }
    void setBookedViaDropdown(QList<DropdownItem> value);
    QVariantList bookedViaDropdownVariant() const { return toVariantList(m_bookedViaDropdown); }
    const QList<DropdownItem>& bookedByFilterDropdown() const { return m_bookedByFilterDropdown; }
    void setBookedByFilterDropdown(QList<DropdownItem> value);
    QVariantList bookedByFilterDropdownVariant() const { return toVariantList(m_bookedByFilterDropdown); }
    const QList<DropdownItem>& displayCountDropdown() const { return m_displayCountDropdown; }
    void setDisplayCountDropdown(QList<DropdownItem> value);
    QVariantList displayCountDropdownVariant() const { return toVariantList(m_displayCountDropdown); }
    // Holds the choices as chips, while the chosen one is kept apart in mediaEntryType. Replacing
    // the bar does not by itself change the choice.
    const QList<HorizontalTopBar>& mediaEntryTypeBar() const { return m_mediaEntryTypeBar; }
    void setMediaEntryTypeBar(QList<HorizontalTopBar> value);
    QVariantList mediaEntryTypeBarVariant() const { return toVariantList(m_mediaEntryTypeBar); }
    const QList<DropdownItem>& prescriptionModeDropdown() const { return m_prescriptionModeDropdown; }
    void setPrescriptionModeDropdown(QList<DropdownItem> value);
    QVariantList prescriptionModeDropdownVariant() const { return toVariantList(m_prescriptionModeDropdown); }
    const QList<DropdownItem>& appointmentFormatDropdown() const { return m_appointmentFormatDropdown; }
    void setAppointmentFormatDropdown(QList<DropdownItem> value);
    QVariantList appointmentFormatDropdownVariant() const { return toVariantList(m_appointmentFormatDropdown); }
    // plays the notification sound
    // (made on first use: the sound system starts only when a sound plays)
    NotifySound* audioPlayer() const;
    // the clinic's shared board
    QTextDocument* sharedBoardController() const { return m_sharedBoardController; }
    // business setting isEnabledSharedBoard
    bool isSharedBoardEnabled() const { return m_isSharedBoardEnabled; }
    // Kept apart from bizInfo, so it has to be set again whenever the business record is replaced.
    // The board's document is a separate object, and this flag only says whether the board is
    // enabled.
    void setIsSharedBoardEnabled(bool value);
    // editor shared by complaints, quick notes and medical information
    QTextDocument* noteEditorController() const { return m_noteEditorController; }
    // the 120-second guard of fetchTotals
    bool totalsGuard() const { return m_totalsGuard; }
    // A plain flag that holds no time. Something has to set it back to false when the guard time
    // is over, since the flag cannot expire by itself.
    void setTotalsGuard(bool value);
    // staff manager filter on the access level
    QString staffAccessLevelFilter() const { return m_staffAccessLevelFilter; }
    void setStaffAccessLevelFilter(const QString& value);
    // The filters from here on live in the shared state and not in the screens, so a choice
    // outlasts the screen that made it and stays until it is set again.
    QString patientsFromDate() const { return m_patientsFromDate; }
    // A range changes in two steps, each with its own signal. A reader that reloads on both can
    // run once with the new start and the old end, so wait until both are set before acting on the
    // range. The payments, prints and tentative ranges are built the same way.
    void setPatientsFromDate(const QString& value);
    QString patientsToDate() const { return m_patientsToDate; }
    void setPatientsToDate(const QString& value);
    QString patientsPrescriberFilter() const { return m_patientsPrescriberFilter; }
    void setPatientsPrescriberFilter(const QString& value);
    // "" (All) or "Date-Range"
    QString patientsDateFilter() const { return m_patientsDateFilter; }
    // Starts empty, which is the "All" case. The other value is compared as text, so its capitals
    // and hyphen matter.
    void setPatientsDateFilter(const QString& value);
    QString bookingsDate() const { return m_bookingsDate; }
    // Bookings are shown by one day, so there is a single date here and no pair as in the lists
    // with a range.
    void setBookingsDate(const QString& value);
    QString bookingsBookedForFilter() const { return m_bookingsBookedForFilter; }
    void setBookingsBookedForFilter(const QString& value);
    QString waitingPrescriberFilter() const { return m_waitingPrescriberFilter; }
    // The waiting, patients, payments and tentative screens each have a prescriber filter of their
    // own. A choice in one must not be expected to show in another.
    void setWaitingPrescriberFilter(const QString& value);
    QString waitingBookedForFilter() const { return m_waitingBookedForFilter; }
    void setWaitingBookedForFilter(const QString& value);
    QString waitingBookedByFilter() const { return m_waitingBookedByFilter; }
    void setWaitingBookedByFilter(const QString& value);
    // "Writing", "Before" or "After"
    QString mediaEntryType() const { return m_mediaEntryType; }
    // The field starts as "Writing" and not empty, so there is a valid type before a user picks
    // one. A new type has to be added to mediaEntryTypeBar as well, or no chip stands for it.
    void setMediaEntryType(const QString& value);
    QString pharmacyPrescribedByFilter() const { return m_pharmacyPrescribedByFilter; }
    // Named after who prescribed and kept apart from the prescriber filters above, as is the
    // payment desk's filter below, so each screen narrows its own list.
    void setPharmacyPrescribedByFilter(const QString& value);
    QString paymentsPrescriberFilter() const { return m_paymentsPrescriberFilter; }
    void setPaymentsPrescriberFilter(const QString& value);
    QString paymentsFromDate() const { return m_paymentsFromDate; }
    void setPaymentsFromDate(const QString& value);
    QString paymentsToDate() const { return m_paymentsToDate; }
    void setPaymentsToDate(const QString& value);
    QString paymentsShiftFilter() const { return m_paymentsShiftFilter; }
    void setPaymentsShiftFilter(const QString& value);
    QString printsFromDate() const { return m_printsFromDate; }
    void setPrintsFromDate(const QString& value);
    QString printsToDate() const { return m_printsToDate; }
    void setPrintsToDate(const QString& value);
    QString tentativeFromDate() const { return m_tentativeFromDate; }
    void setTentativeFromDate(const QString& value);
    QString tentativeToDate() const { return m_tentativeToDate; }
    void setTentativeToDate(const QString& value);
    QString tentativePrescriberFilter() const { return m_tentativePrescriberFilter; }
    void setTentativePrescriberFilter(const QString& value);
    QString paymentDeskPrescribedByFilter() const { return m_paymentDeskPrescribedByFilter; }
    void setPaymentDeskPrescribedByFilter(const QString& value);

    // The menu definition, built once (also what access levels can grant).
    static QList<ConnectedScreen> buildMenuDefinition();
    // Fills the sixteen constant lists, in order.
    void _initializeDropdowns();

    // Flips showDesktopSideBar and stores it in the style container.
    Q_INVOKABLE void changeValue();

    // ---- initial data, notices (filled in with the initial load) ----
    QCoro::Task<bool> fetchInitData() override;
    // A QCoro task starts running at once and returns at its first suspension. The lists are ready
    // only after the caller has awaited it, and an exception thrown inside reaches the caller only
    // through co_await.
    QCoro::Task<> fetchRecords();
    // Returns nothing, despite a name that sounds like a question. Read isLoading() to learn
    // whether the load is still running.
    void isLoadingComplete();
    // The caller text is taken by value on purpose: a coroutine keeps its own copy across
    // suspensions, while a reference to a temporary would dangle as soon as the task first
    // suspends.
    QCoro::Task<> fetchBusinessDetails(QString caller);
    void checkMyVersion();
    void showWarningPop();
    void _showVersionDialog();
    void _handleVersionUpdate();
    // Returns no task, so a caller cannot await it or learn from the call when the totals have
    // arrived. The totalsGuard flag limits how often it does its work.
    void fetchTotals();

    // ---- menus and access rights ----
    void prepareMenu();
    // QML can call this, but a binding does not run again when the rights change, because a C++
    // method call is not tracked as a property read is. A view that must follow new rights has to
    // depend on a property too, such as sideMenu or currentStaff.
    Q_INVOKABLE bool isActivityAllowed(const QString& activity) override;
    Q_INVOKABLE void topBottomSelected(int index);

    // ---- connectivity and notification sound ----
    void _updateConnectionStatus(const QStringList& results);
    void _showNoConnectivityBanner();
    // Q_INVOKABLE makes this and playBeepSound() callable from QML. The neighbours without it are
    // reachable only from C++.
    Q_INVOKABLE void checkMyConnect();
    Q_INVOKABLE void playBeepSound();

signals:
    // The Changed signals carry no value, so a receiver reads the property again through its
    // getter. The field must therefore be written before the signal is emitted. A new property
    // needs its Q_PROPERTY line, getter, signal and field together, and moc rejects a NOTIFY name
    // that has no signal.
    void apiBaseUrlChanged();
    void mediaBaseUrlChanged();
    void connectivityEventCountChanged();
    void connectionStatusChanged();
    void isSavingChanged();
    void uploadProgressChanged();
    void buttonStateChanged();
    void formKeyChanged();
    void newPasswordChanged();
    void isLoadingChanged();
    void isLoadingStaffChanged();
    void isLoadingBusinessChanged();
    void isLoadingRecordsChanged();
    void warningQueueChanged();
    void isLimitedDisplayChanged();
    void topMenuChanged();
    void topMenuIconsChanged();
    void sideMenuChanged();
    // There is no signal for menuDefinition just before this one, nor for connectivity,
    // audioPlayer and the two text documents. Those five properties are CONSTANT, so their
    // pointers or values must not be replaced once QML has read them.
    void showDesktopSideBarChanged();
    void syncDateChanged();
    void selectedSideKeyChanged();
    void appVersionInfoChanged();
    void softwareVersionDataChanged();
    void currentStaffChanged();
    void bizInfoChanged();
    void whatsAppBalanceChanged();
    void isSessionClosedChanged();
    void otpChanged();
    void staffIdChanged();
    void isPrescriberChanged();
    void isV2Changed();
    void preClinicChargesListChanged();
    void patientTypeDropdownChanged();
    void bizStaffListChanged();
    void singleValueListChanged();
    void patientTagOptionsChanged();
    void patientTagBarChanged();
    void paymentMethodDropdownChanged();
    void appointmentTypeListChanged();
    void appointmentTypeBarChanged();
    void prescriberFilterDropdownChanged();
    void prescriberDropdownChanged();
    void prescriberBarChanged();
    void clipboardListChanged();
    void calendarListChanged();
    void medicineTypeListChanged();
    void stateDropdownChanged();
    void relationDropdownChanged();
    void registrationTypeDropdownChanged();
    void bloodGroupDropdownChanged();
    void maritalDropdownChanged();
    void languageDropdownChanged();
    void entryStatusOptionsChanged();
    void accountTypeDropdownChanged();
    void seriesTypeDropdownChanged();
    void searchPatternDropdownChanged();
    void bookedViaDropdownChanged();
    void bookedByFilterDropdownChanged();
    void displayCountDropdownChanged();
    void mediaEntryTypeBarChanged();
    void prescriptionModeDropdownChanged();
    void appointmentFormatDropdownChanged();
    void isSharedBoardEnabledChanged();
    void totalsGuardChanged();
    void staffAccessLevelFilterChanged();
    void patientsFromDateChanged();
    void patientsToDateChanged();
    void patientsPrescriberFilterChanged();
    void patientsDateFilterChanged();
    void bookingsDateChanged();
    void bookingsBookedForFilterChanged();
    void waitingPrescriberFilterChanged();
    void waitingBookedForFilterChanged();
    void waitingBookedByFilterChanged();
    void mediaEntryTypeChanged();
    void pharmacyPrescribedByFilterChanged();
    void paymentsPrescriberFilterChanged();
    void paymentsFromDateChanged();
    void paymentsToDateChanged();
    void paymentsShiftFilterChanged();
    void printsFromDateChanged();
    void printsToDateChanged();
    void tentativeFromDateChanged();
    void tentativeToDateChanged();
    void tentativePrescriberFilterChanged();
    void paymentDeskPrescribedByFilterChanged();
    // The log-out and reload actions ask the v2 frame to close a drawer
    // ("left" or "right").
    void closeDrawerRequested(const QString& side);
    // A password change went through: the change-password sheet closes.
    void changePasswordSheetCloseRequested();

protected:
    // These three are hooks of the Controller base and are protected, so screens do not call them.
    // Set-up and tear-down of what lasts as long as the controller belongs here, such as the
    // connectivity subscription.
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    // Turns a list of service records into the form QML can read. The getters above can use it
    // before it is declared, because bodies inside a class are compiled as if they stood after it.
    // A record type T needs a matching rec::toVariantMap(), or the getter that uses it does not
    // compile.
    template <class T>
    static QVariantList recordList(const QList<T>& records)
    {
        QVariantList out;
        // The final size is known, so the space is taken once and the list does not grow step by
        // step. An empty input gives an empty list.
        out.reserve(records.size());
        // Walks in list order and skips nothing, so row 3 in QML is record 3 in the C++ list. The
        // const reference avoids copying each record before it is converted.
        for (const T& r : records)
            out.append(rec::toVariantMap(r));
        return out;
    }

    QString m_apiBaseUrl;
    // Has no property and no signal, since it is bookkeeping for the controller itself and not
    // state for the views.
    bool m_registered = false;  // made by registerIn: the state of the running program
    QString m_mediaBaseUrl;
    int m_connectivityEventCount = 0;
    int m_connectionStatus = 1;
    // Null until it is given a monitor. Its property is CONSTANT, so that has to happen before QML
    // first reads it.
    ConnectivityMonitor* m_connectivity = nullptr;
    // Starts as true, so the application counts as busy until something clears the flag for the
    // first time.
    bool m_isSaving = true;
    double m_uploadProgress = 0;
    QString m_buttonState = QStringLiteral("idle");
    QString m_formKey;
    QString m_newPassword;
    // Starts as true together with the three flags below, which keeps the rule that it is true
    // while any of them is.
    bool m_isLoading = true;
    bool m_isLoadingStaff = true;
    bool m_isLoadingBusiness = true;
    bool m_isLoadingRecords = true;
    QList<SoftwareWarning> m_warningQueue;
    bool m_isLimitedDisplay = false;
    QList<ConnectedScreen> m_topMenu;
    QList<MenuIcon> m_topMenuIcons;
    QList<ConnectedScreen> m_sideMenu;
    QList<ConnectedScreen> m_menuDefinition;
    bool m_showDesktopSideBar = true;
    // Starts empty, which by the meaning of the marker asks for the initial data to be loaded.
    QString m_syncDate;
    QString m_selectedSideKey;
    // The four optionals start absent. That keeps "not loaded yet" apart from a loaded record
    // whose fields happen to be empty or zero.
    std::optional<AppVersionInfo> m_appVersionInfo;
    std::optional<MasterVersion> m_softwareVersionData;
    std::optional<BizStaff> m_currentStaff;
    std::optional<BizInfo> m_bizInfo;
    qint64 m_whatsAppBalance = 0;
    bool m_isSessionClosed = false;
    QString m_otp;
    QString m_staffId;
    bool m_isPrescriber = false;
    // Starts as true, so the flag says v2 until the claim in a token has been read and set.
    bool m_isV2 = true;
    QList<PreClinicCharges> m_preClinicChargesList;
    QList<DropdownItem> m_patientTypeDropdown;
    QList<BizStaff> m_bizStaffList;
    QList<SingleValue> m_singleValueList;
    QVariantList m_patientTagOptions;
    QList<HorizontalTopBar> m_patientTagBar;
    QList<DropdownItem> m_paymentMethodDropdown;
    QList<AppointmentType> m_appointmentTypeList;
    QList<HorizontalTopBar> m_appointmentTypeBar;
    QList<DropdownItem> m_prescriberFilterDropdown;
    QList<DropdownItem> m_prescriberDropdown;
    QList<HorizontalTopBar> m_prescriberBar;
    QList<Clipboard> m_clipboardList;
    QList<BizCalendar> m_calendarList;
    QList<MedicineType> m_medicineTypeList;
    QList<DropdownItem> m_stateDropdown;
    QList<DropdownItem> m_relationDropdown;
    QList<DropdownItem> m_registrationTypeDropdown;
    QList<DropdownItem> m_bloodGroupDropdown;
    QList<DropdownItem> m_maritalDropdown;
    QList<DropdownItem> m_languageDropdown;
    QList<FormOption> m_entryStatusOptions;
    QList<DropdownItem> m_accountTypeDropdown;
    QList<DropdownItem> m_seriesTypeDropdown;
    QList<DropdownItem> m_searchPatternDropdown;
    QList<DropdownItem> m_bookedViaDropdown;
    QList<DropdownItem> m_bookedByFilterDropdown;
    QList<DropdownItem> m_displayCountDropdown;
    QList<HorizontalTopBar> m_mediaEntryTypeBar;
    QList<DropdownItem> m_prescriptionModeDropdown;
    QList<DropdownItem> m_appointmentFormatDropdown;
    // Mutable because audioPlayer() is const but makes the player on first use. Read it through
    // that getter: the field itself is null until then, and a direct use would miss the player.
    mutable NotifySound* m_audioPlayer = nullptr;
    bool m_audioReleased = false;
    // This and the note editor's document are plain pointers that start as null, and their getters
    // return them as they are. Both have to be made before a view binds to them.
    QTextDocument* m_sharedBoardController = nullptr;
    bool m_isSharedBoardEnabled = false;
    QTextDocument* m_noteEditorController = nullptr;
    bool m_totalsGuard = false;
    QString m_staffAccessLevelFilter;
    QString m_patientsFromDate;
    QString m_patientsToDate;
    QString m_patientsPrescriberFilter;
    QString m_patientsDateFilter;
    QString m_bookingsDate;
    QString m_bookingsBookedForFilter;
    QString m_waitingPrescriberFilter;
    QString m_waitingBookedForFilter;
    QString m_waitingBookedByFilter;
    // Written here with the exact text that the getter's comment lists, so that the starting value
    // is one of the valid types.
    QString m_mediaEntryType = QStringLiteral("Writing");
    QString m_pharmacyPrescribedByFilter;
    QString m_paymentsPrescriberFilter;
    QString m_paymentsFromDate;
    QString m_paymentsToDate;
    QString m_paymentsShiftFilter;
    QString m_printsFromDate;
    QString m_printsToDate;
    QString m_tentativeFromDate;
    QString m_tentativeToDate;
    QString m_tentativePrescriberFilter;
    QString m_paymentDeskPrescribedByFilter;
    // Keeps the handle of a signal connection so that it can be ended on purpose. Destroying the
    // handle does not disconnect it: that takes QObject::disconnect() or the end of the sender or
    // receiver.
    QMetaObject::Connection _connectivitySubscription;
};
