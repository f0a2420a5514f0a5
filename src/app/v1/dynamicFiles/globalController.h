#pragma once
// The app-wide state of the v1 screens: the signed-in staff member and the
// clinic's business record, the menus and access rights, the shared lists
// loaded after sign-in, constant option lists, the busy and loading flags,
// the notice queue, the shared board, the notification sound and the list
// filters that outlive a screen. Start-up makes the one instance and
// registers it with the locator for the whole run; v1 screens find it there.
//
// Its members are spread over three files: this class's fields, menu
// definition, option lists and small operations (globalController.cpp), the
// menus, rights and sound (globalControllerMenus.cpp), and the initial load
// with its notices (globalControllerInitLoad.cpp).
//
// Views read every field by its name. Record lists are list models (roles are
// the record's field names); drop-down lists are lists of {value, text};
// menus are lists of menu-entry maps. C++ callers use the typed accessors of
// the same names.
#include "dynamicFiles/globalStateRecords.h"
#include "framework/Controller.h"
#include "json/RecordListModel.h"
#include "lockedFiles/searchableDropDown.h"
#include "sound/NotifySound.h"
#include "v1/dataModels/business_info.h"
#include "v1/dataModels/clinic_calendar.h"
#include "v1/dataModels/clipboard_manager.h"
#include "v1/dataModels/medicine_info.h"
#include "v1/dataModels/patient_category.h"
#include "v1/dataModels/payment_methods.h"
#include "v1/dataModels/single_staff_info.h"
#include "v1/dataModels/staff_info.h"
#include "v1/dynamicFiles/dateTimelineController.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QTimer;

namespace v1 {

class GlobalController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made at start-up")

    Q_PROPERTY(bool isSaving READ isSaving WRITE setIsSaving NOTIFY isSavingChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QVariantList warningQueue READ warningQueueVariant NOTIFY warningQueueChanged)
    Q_PROPERTY(bool isLimitedDisplay READ isLimitedDisplay NOTIFY isLimitedDisplayChanged)
    Q_PROPERTY(QVariantList topMenu READ topMenuVariant NOTIFY topMenuChanged)
    Q_PROPERTY(QVariantList topMenuIcons READ topMenuIconsVariant NOTIFY topMenuIconsChanged)
    Q_PROPERTY(QVariantList sideMenu READ sideMenuVariant NOTIFY sideMenuChanged)
    Q_PROPERTY(QVariantList menuDefinition READ menuDefinitionVariant CONSTANT)
    Q_PROPERTY(bool showDesktopSideBar READ showDesktopSideBar NOTIFY showDesktopSideBarChanged)
    Q_PROPERTY(QString selectedSideKey READ selectedSideKey WRITE setSelectedSideKey NOTIFY selectedSideKeyChanged)
    Q_PROPERTY(QVariantMap currentStaff READ currentStaffVariant NOTIFY currentStaffChanged)
    Q_PROPERTY(QVariantMap businessInfo READ businessInfoVariant NOTIFY businessInfoChanged)
    Q_PROPERTY(qint64 whatsAppBalance READ whatsAppBalance NOTIFY whatsAppBalanceChanged)
    Q_PROPERTY(bool isPrescriber READ isPrescriber NOTIFY isPrescriberChanged)
    Q_PROPERTY(RecordListModel* paymentMethodList READ paymentMethodList CONSTANT)
    Q_PROPERTY(QVariantList paymentMethodDropdown READ paymentMethodDropdownVariant NOTIFY paymentMethodDropdownChanged)
    Q_PROPERTY(QVariantList patientCategoryDropdown READ patientCategoryDropdownVariant NOTIFY patientCategoryDropdownChanged)
    Q_PROPERTY(RecordListModel* staffList READ staffList CONSTANT)
    Q_PROPERTY(QVariantList prescriberFilterDropdown READ prescriberFilterDropdownVariant NOTIFY prescriberDropdownsChanged)
    Q_PROPERTY(QVariantList prescriberDropdown READ prescriberDropdownVariant NOTIFY prescriberDropdownsChanged)
    Q_PROPERTY(RecordListModel* calendarList READ calendarList CONSTANT)
    Q_PROPERTY(RecordListModel* clipboardList READ clipboardList CONSTANT)
    Q_PROPERTY(QVariantList cabinMedicineOptions READ cabinMedicineOptionsVariant NOTIFY medicineListsChanged)
    Q_PROPERTY(QVariantList cabinPosologyDropdown READ cabinPosologyDropdownVariant NOTIFY medicineListsChanged)
    Q_PROPERTY(QVariantList sachitPosologyDropdown READ sachitPosologyDropdownVariant NOTIFY medicineListsChanged)
    Q_PROPERTY(QVariantList vialRepetitionDropdown READ vialRepetitionDropdownVariant NOTIFY medicineListsChanged)
    Q_PROPERTY(QVariantList registrationTypeDropdown READ registrationTypeDropdownVariant NOTIFY constantListsChanged)
    Q_PROPERTY(QVariantList patientTypeDropdown READ patientTypeDropdownVariant NOTIFY constantListsChanged)
    Q_PROPERTY(QVariantList entryStatusOptions READ entryStatusOptionsVariant NOTIFY constantListsChanged)
    Q_PROPERTY(QVariantList valueTypeDropdown READ valueTypeDropdownVariant NOTIFY constantListsChanged)
    Q_PROPERTY(QVariantList searchPatternDropdown READ searchPatternDropdownVariant NOTIFY constantListsChanged)
    Q_PROPERTY(QTextDocument* sharedBoardController READ sharedBoardController CONSTANT)
    Q_PROPERTY(bool isSharedBoardEnabled READ isSharedBoardEnabled WRITE setIsSharedBoardEnabled NOTIFY isSharedBoardEnabledChanged)
    Q_PROPERTY(QTextDocument* noteEditorController READ noteEditorController CONSTANT)
    Q_PROPERTY(QString medicinePatientValueType READ medicinePatientValueType WRITE setMedicinePatientValueType NOTIFY medicinePatientValueTypeChanged)
    Q_PROPERTY(QString loginControlsAccessLevelFilter READ loginControlsAccessLevelFilter WRITE setLoginControlsAccessLevelFilter NOTIFY loginControlsAccessLevelFilterChanged)
    Q_PROPERTY(QString opdRegisterFromDate READ opdRegisterFromDate WRITE setOpdRegisterFromDate NOTIFY opdRegisterFromDateChanged)
    Q_PROPERTY(QString opdRegisterToDate READ opdRegisterToDate WRITE setOpdRegisterToDate NOTIFY opdRegisterToDateChanged)
    Q_PROPERTY(QString opdRegisterPrescriberFilter READ opdRegisterPrescriberFilter WRITE setOpdRegisterPrescriberFilter NOTIFY opdRegisterPrescriberFilterChanged)
    Q_PROPERTY(QString opdRegisterShiftFilter READ opdRegisterShiftFilter WRITE setOpdRegisterShiftFilter NOTIFY opdRegisterShiftFilterChanged)
    Q_PROPERTY(QString clinicPrintFromDate READ clinicPrintFromDate WRITE setClinicPrintFromDate NOTIFY clinicPrintFromDateChanged)
    Q_PROPERTY(QString clinicPrintToDate READ clinicPrintToDate WRITE setClinicPrintToDate NOTIFY clinicPrintToDateChanged)
    Q_PROPERTY(QString registerFromDate READ registerFromDate WRITE setRegisterFromDate NOTIFY registerFromDateChanged)
    Q_PROPERTY(QString registerToDate READ registerToDate WRITE setRegisterToDate NOTIFY registerToDateChanged)
    Q_PROPERTY(QString registerPrescriberFilter READ registerPrescriberFilter WRITE setRegisterPrescriberFilter NOTIFY registerPrescriberFilterChanged)
    Q_PROPERTY(QString registerDateFilter READ registerDateFilter WRITE setRegisterDateFilter NOTIFY registerDateFilterChanged)
    Q_PROPERTY(QString clinicOpdFromDate READ clinicOpdFromDate WRITE setClinicOpdFromDate NOTIFY clinicOpdFromDateChanged)
    Q_PROPERTY(QString clinicOpdToDate READ clinicOpdToDate WRITE setClinicOpdToDate NOTIFY clinicOpdToDateChanged)
    Q_PROPERTY(QString clinicOpdPrescriberFilter READ clinicOpdPrescriberFilter WRITE setClinicOpdPrescriberFilter NOTIFY clinicOpdPrescriberFilterChanged)
    Q_PROPERTY(v1::DateTimelineController* clinicOpdDatePicker READ clinicOpdDatePicker CONSTANT)
    Q_PROPERTY(QString clinicPaymentPrescriberFilter READ clinicPaymentPrescriberFilter WRITE setClinicPaymentPrescriberFilter NOTIFY clinicPaymentPrescriberFilterChanged)
    Q_PROPERTY(QString clinicPharmacyPrescriberFilter READ clinicPharmacyPrescriberFilter WRITE setClinicPharmacyPrescriberFilter NOTIFY clinicPharmacyPrescriberFilterChanged)
    Q_PROPERTY(QString cabinPrescriberFilter READ cabinPrescriberFilter WRITE setCabinPrescriberFilter NOTIFY cabinPrescriberFilterChanged)
    Q_PROPERTY(QString tentativeFromDate READ tentativeFromDate WRITE setTentativeFromDate NOTIFY tentativeFromDateChanged)
    Q_PROPERTY(QString tentativeToDate READ tentativeToDate WRITE setTentativeToDate NOTIFY tentativeToDateChanged)
    Q_PROPERTY(QString tentativePrescriberFilter READ tentativePrescriberFilter WRITE setTentativePrescriberFilter NOTIFY tentativePrescriberFilterChanged)

public:
    explicit GlobalController(QObject* parent = nullptr);
    ~GlobalController() override;

    // The app-wide state of the running program; nullptr before start-up.
    static GlobalController* to();

    // ---- fields (typed) ----
    bool isSaving() const { return m_isSaving; }
    void setIsSaving(bool value);
    bool isLoading() const { return m_isLoading; }
    const QList<SoftwareWarning>& warningQueue() const { return m_warningQueue; }
    bool isLimitedDisplay() const { return m_isLimitedDisplay; }
    const QList<ConnectedScreen>& topMenu() const { return m_topMenu; }
    const QList<MenuIcon>& topMenuIcons() const { return m_topMenuIcons; }
    const QList<ConnectedScreen>& sideMenu() const { return m_sideMenu; }
    const QList<ConnectedScreen>& menuDefinition() const { return m_menuDefinition; }
    bool showDesktopSideBar() const { return m_showDesktopSideBar; }
    QString selectedSideKey() const { return m_selectedSideKey; }
    void setSelectedSideKey(const QString& value);
    const std::optional<SingleStaffInfo>& currentStaff() const { return m_currentStaff; }
    const std::optional<BusinessInfo>& businessInfo() const { return m_businessInfo; }
    qint64 whatsAppBalance() const { return m_whatsAppBalance; }
    bool isPrescriber() const { return m_isPrescriber; }
    RecordListModel* paymentMethodList() const { return m_paymentMethodList; }
    const QList<DropdownItem>& paymentMethodDropdown() const { return m_paymentMethodDropdown; }
    const QList<DropdownItem>& patientCategoryDropdown() const { return m_patientCategoryDropdown; }
    RecordListModel* staffList() const { return m_staffList; }
    const QList<DropdownItem>& prescriberFilterDropdown() const { return m_prescriberFilterDropdown; }
    const QList<DropdownItem>& prescriberDropdown() const { return m_prescriberDropdown; }
    RecordListModel* calendarList() const { return m_calendarList; }
    RecordListModel* clipboardList() const { return m_clipboardList; }
    const QList<SearchableDropDown>& cabinMedicineOptions() const { return m_cabinMedicineOptions; }
    const QList<DropdownItem>& cabinPosologyDropdown() const { return m_cabinPosologyDropdown; }
    const QList<DropdownItem>& sachitPosologyDropdown() const { return m_sachitPosologyDropdown; }
    const QList<DropdownItem>& vialRepetitionDropdown() const { return m_vialRepetitionDropdown; }
    const QList<DropdownItem>& registrationTypeDropdown() const { return m_registrationTypeDropdown; }
    const QList<DropdownItem>& patientTypeDropdown() const { return m_patientTypeDropdown; }
    const QList<FormOption>& entryStatusOptions() const { return m_entryStatusOptions; }
    const QList<DropdownItem>& valueTypeDropdown() const { return m_valueTypeDropdown; }
    const QList<DropdownItem>& searchPatternDropdown() const { return m_searchPatternDropdown; }
    // Made on first use: the sound system starts only when a sound plays.
    NotifySound* audioPlayer() const;
    QTextDocument* sharedBoardController() const { return m_sharedBoardController; }
    bool isSharedBoardEnabled() const { return m_isSharedBoardEnabled; }
    void setIsSharedBoardEnabled(bool value);
    QTextDocument* noteEditorController() const { return m_noteEditorController; }

    // The list filters that outlive a screen ("yyyy-MM-dd" dates; a
    // prescriber filter is a staff `_id`, empty for all).
    QString medicinePatientValueType() const { return m_medicinePatientValueType; }
    void setMedicinePatientValueType(const QString& value);
    QString loginControlsAccessLevelFilter() const { return m_loginControlsAccessLevelFilter; }
    void setLoginControlsAccessLevelFilter(const QString& value);
    QString opdRegisterFromDate() const { return m_opdRegisterFromDate; }
    void setOpdRegisterFromDate(const QString& value);
    QString opdRegisterToDate() const { return m_opdRegisterToDate; }
    void setOpdRegisterToDate(const QString& value);
    QString opdRegisterPrescriberFilter() const { return m_opdRegisterPrescriberFilter; }
    void setOpdRegisterPrescriberFilter(const QString& value);
    QString opdRegisterShiftFilter() const { return m_opdRegisterShiftFilter; }
    void setOpdRegisterShiftFilter(const QString& value);
    QString clinicPrintFromDate() const { return m_clinicPrintFromDate; }
    void setClinicPrintFromDate(const QString& value);
    QString clinicPrintToDate() const { return m_clinicPrintToDate; }
    void setClinicPrintToDate(const QString& value);
    QString registerFromDate() const { return m_registerFromDate; }
    void setRegisterFromDate(const QString& value);
    QString registerToDate() const { return m_registerToDate; }
    void setRegisterToDate(const QString& value);
    QString registerPrescriberFilter() const { return m_registerPrescriberFilter; }
    void setRegisterPrescriberFilter(const QString& value);
    QString registerDateFilter() const { return m_registerDateFilter; }
    void setRegisterDateFilter(const QString& value);
    QString clinicOpdFromDate() const { return m_clinicOpdFromDate; }
    void setClinicOpdFromDate(const QString& value);
    QString clinicOpdToDate() const { return m_clinicOpdToDate; }
    void setClinicOpdToDate(const QString& value);
    QString clinicOpdPrescriberFilter() const { return m_clinicOpdPrescriberFilter; }
    void setClinicOpdPrescriberFilter(const QString& value);
    DateTimelineController* clinicOpdDatePicker() const { return m_clinicOpdDatePicker; }
    QString clinicPaymentPrescriberFilter() const { return m_clinicPaymentPrescriberFilter; }
    void setClinicPaymentPrescriberFilter(const QString& value);
    QString clinicPharmacyPrescriberFilter() const { return m_clinicPharmacyPrescriberFilter; }
    void setClinicPharmacyPrescriberFilter(const QString& value);
    QString cabinPrescriberFilter() const { return m_cabinPrescriberFilter; }
    void setCabinPrescriberFilter(const QString& value);
    QString tentativeFromDate() const { return m_tentativeFromDate; }
    void setTentativeFromDate(const QString& value);
    QString tentativeToDate() const { return m_tentativeToDate; }
    void setTentativeToDate(const QString& value);
    QString tentativePrescriberFilter() const { return m_tentativePrescriberFilter; }
    void setTentativePrescriberFilter(const QString& value);

    // Typed views of the record lists.
    const QList<PaymentMethods>& paymentMethods() const;
    const QList<StaffInfo>& staffRecords() const;
    // The name of a staff member by id; empty for an empty or unknown id.
    QString staffNameOf(const QString& staffId) const;
    const QList<ClinicCalendar>& calendarEntries() const;
    const QList<ClipboardManager>& clipboards() const;

    // ---- small operations ----
    // Flips showDesktopSideBar and stores it in the style container.
    Q_INVOKABLE void changeValue();
    // Shows or hides the desktop side bar for a while (a form page's own
    // time) without storing the choice.
    void setDesktopSideBarShown(bool shown) { setShowDesktopSideBar(shown); }
    // A top-bar entry was chosen (its position in topMenu): clears
    // selectedSideKey and, for an enabled entry, pushes "/dashboard" + route.
    Q_INVOKABLE void topBottomSelected(int index);

    // ---- menus, rights, sound ----
    // Rebuilds topMenu, sideMenu and topMenuIcons from the signed-in staff
    // member's page rights and reloads showDesktopSideBar. Throws when there
    // is no staff member or a page right is not a bool.
    void prepareMenu();
    // Activity checks before adding, editing or deleting a record: an absent
    // right counts as granted; a refusal shows "Limited Access!" and answers
    // false.
    Q_INVOKABLE bool isAddAllowed();
    Q_INVOKABLE bool isEditAllowed();
    Q_INVOKABLE bool isDeleteAllowed();
    // Plays the notification sound unless the clinic muted it; never fails.
    QCoro::Task<> playBeepSound();
    static void reportSoundFailure(const std::exception& error);

    // ---- initial load and notices ----
    // The initial load after sign-in: true when the staff member, the menus
    // and all six shared lists were loaded; false on any failure (a failed
    // request has been shown by the REST client, shared lists that did not
    // read by the toast "Failed to fetch data").
    QCoro::Task<bool> fetchInitData();
    // Reloads the six shared lists; never fails to its caller.
    QCoro::Task<> fetchRecords();
    // Loads the business record; origin "init" (initial load) or "home"
    // (v1 home page, which also runs the version check). Never fails.
    QCoro::Task<> fetchBusinessDetails(QString origin);
    QCoro::Task<> checkMyVersion(QString origin);
    // Shows the queued notices one at a time, the first 6 seconds from now.
    Q_INVOKABLE void showWarningPop();

    // The notices as the views and tests read them: one map per notice.
    QVariantList warningQueueVariant() const;

signals:
    void isSavingChanged();
    void isLoadingChanged();
    void warningQueueChanged();
    void isLimitedDisplayChanged();
    void topMenuChanged();
    void topMenuIconsChanged();
    void sideMenuChanged();
    void showDesktopSideBarChanged();
    void selectedSideKeyChanged();
    void currentStaffChanged();
    void businessInfoChanged();
    void whatsAppBalanceChanged();
    void isPrescriberChanged();
    void paymentMethodDropdownChanged();
    void patientCategoryDropdownChanged();
    void prescriberDropdownsChanged();
    void medicineListsChanged();
    void constantListsChanged();
    void isSharedBoardEnabledChanged();
    void medicinePatientValueTypeChanged();
    void loginControlsAccessLevelFilterChanged();
    void opdRegisterFromDateChanged();
    void opdRegisterToDateChanged();
    void opdRegisterPrescriberFilterChanged();
    void opdRegisterShiftFilterChanged();
    void clinicPrintFromDateChanged();
    void clinicPrintToDateChanged();
    void registerFromDateChanged();
    void registerToDateChanged();
    void registerPrescriberFilterChanged();
    void registerDateFilterChanged();
    void clinicOpdFromDateChanged();
    void clinicOpdToDateChanged();
    void clinicOpdPrescriberFilterChanged();
    void clinicPaymentPrescriberFilterChanged();
    void clinicPharmacyPrescriberFilterChanged();
    void cabinPrescriberFilterChanged();
    void tentativeFromDateChanged();
    void tentativeToDateChanged();
    void tentativePrescriberFilterChanged();

protected:
    void onInit() override;
    void onClose() override;

private:
    // Constant lists and the menu definition.
    void _buildMenuDefinition();
    void _initializeRegTypeDropdown();
    void _initializePatientTypeDropdown();
    void _initializeCalendarOptions();
    void _initializeMedicineOptionsDropdown();
    void _initializePatientSearchDropdown();

    // Rights.
    std::optional<bool> _pageRight(const QString& key) const;
    bool _activityAllowed(const char* key);

    // Initial load.
    void _initializeDateFilters();
    void _checkPrescriberAccess();
    // The shared-list load: all six lists processed, the request failed, or
    // the answer (or one of its lists) did not read.
    enum class SharedLists { Loaded, RequestFailed, NotRead };
    QCoro::Task<SharedLists> _loadSharedLists();
    bool _processPaymentMethods(const json::Json& answer);
    bool _processPatientCategories(const json::Json& answer);
    bool _processStaffList(const json::Json& answer);
    bool _processClinicCalendar(const json::Json& answer);
    bool _processMedicineInfo(const json::Json& answer);
    bool _processClipboard(const json::Json& answer);
    void _updateDoctorCabinDropdowns();
    void _clearMedicineLists();
    void _categorizeMedicine(const MedicineInfo& record);
    void _initializeQuillEditor(const QString& sharedBoard);
    void _showReleaseNoteDialog();
    // A one-shot timer owned by this controller, so it ends with it.
    QTimer* oneShot(int delayMs, std::function<void()> action);
    // Opens the one-button notice dialog over the current screen; `onOkay`
    // runs when its button is pressed, after which the dialog closes.
    QObject* _openNoticeDialog(const QString& title, const QString& message, std::function<void()> onOkay);

    void setIsLoading(bool value);
    void setShowDesktopSideBar(bool value);
    void setWhatsAppBalance(qint64 value);
    void setIsPrescriber(bool value);

    QVariantMap currentStaffVariant() const;
    QVariantMap businessInfoVariant() const;
    QVariantList topMenuVariant() const;
    QVariantList topMenuIconsVariant() const;
    QVariantList sideMenuVariant() const;
    QVariantList menuDefinitionVariant() const;
    QVariantList paymentMethodDropdownVariant() const { return toVariantList(m_paymentMethodDropdown); }
    QVariantList patientCategoryDropdownVariant() const { return toVariantList(m_patientCategoryDropdown); }
    QVariantList prescriberFilterDropdownVariant() const { return toVariantList(m_prescriberFilterDropdown); }
    QVariantList prescriberDropdownVariant() const { return toVariantList(m_prescriberDropdown); }
    QVariantList cabinMedicineOptionsVariant() const;
    QVariantList cabinPosologyDropdownVariant() const { return toVariantList(m_cabinPosologyDropdown); }
    QVariantList sachitPosologyDropdownVariant() const { return toVariantList(m_sachitPosologyDropdown); }
    QVariantList vialRepetitionDropdownVariant() const { return toVariantList(m_vialRepetitionDropdown); }
    QVariantList registrationTypeDropdownVariant() const { return toVariantList(m_registrationTypeDropdown); }
    QVariantList patientTypeDropdownVariant() const { return toVariantList(m_patientTypeDropdown); }
    QVariantList entryStatusOptionsVariant() const { return toVariantList(m_entryStatusOptions); }
    QVariantList valueTypeDropdownVariant() const { return toVariantList(m_valueTypeDropdown); }
    QVariantList searchPatternDropdownVariant() const { return toVariantList(m_searchPatternDropdown); }

    // Fields, in the order of the state's description.
    bool m_isSaving = true;
    bool m_isLoading = true;
    QList<SoftwareWarning> m_warningQueue;
    // The notice chain and the release note under way (a pending timer or an
    // open dialog): a second home visit never stacks the same notice again.
    QPointer<QTimer> m_noticeTimer;
    QPointer<QObject> m_noticeDialog;
    QPointer<QTimer> m_releaseNoteTimer;
    QPointer<QObject> m_releaseNoteDialog;
    bool m_isLimitedDisplay = false;
    QList<ConnectedScreen> m_topMenu;
    QList<MenuIcon> m_topMenuIcons;
    QList<ConnectedScreen> m_sideMenu;
    QList<ConnectedScreen> m_menuDefinition;
    bool m_showDesktopSideBar = true;
    QString m_selectedSideKey;
    std::optional<SingleStaffInfo> m_currentStaff;
    std::optional<BusinessInfo> m_businessInfo;
    qint64 m_whatsAppBalance = 0;
    bool m_isPrescriber = false;
    RecordListModel* m_paymentMethodList;
    QList<DropdownItem> m_paymentMethodDropdown;
    QList<DropdownItem> m_patientCategoryDropdown;
    RecordListModel* m_staffList;
    QList<DropdownItem> m_prescriberFilterDropdown;
    QList<DropdownItem> m_prescriberDropdown;
    RecordListModel* m_calendarList;
    RecordListModel* m_clipboardList;
    QList<SearchableDropDown> m_cabinMedicineOptions;
    QList<DropdownItem> m_cabinPosologyDropdown;
    QList<DropdownItem> m_sachitPosologyDropdown;
    QList<DropdownItem> m_vialRepetitionDropdown;
    QList<DropdownItem> m_registrationTypeDropdown;
    QList<DropdownItem> m_patientTypeDropdown;
    QList<FormOption> m_entryStatusOptions;
    QList<DropdownItem> m_valueTypeDropdown;
    QList<DropdownItem> m_searchPatternDropdown;
    mutable QPointer<NotifySound> m_audioPlayer;
    bool m_audioReleased = false;
    QPointer<QTextDocument> m_sharedBoardController;
    bool m_isSharedBoardEnabled = false;
    QPointer<QTextDocument> m_noteEditorController;
    QString m_medicinePatientValueType = QStringLiteral("CABIN MEDICINE");
    QString m_loginControlsAccessLevelFilter;
    QString m_opdRegisterFromDate;
    QString m_opdRegisterToDate;
    QString m_opdRegisterPrescriberFilter;
    QString m_opdRegisterShiftFilter;
    QString m_clinicPrintFromDate;
    QString m_clinicPrintToDate;
    QString m_registerFromDate;
    QString m_registerToDate;
    QString m_registerPrescriberFilter;
    QString m_registerDateFilter;
    QString m_clinicOpdFromDate;
    QString m_clinicOpdToDate;
    QString m_clinicOpdPrescriberFilter;
    QPointer<DateTimelineController> m_clinicOpdDatePicker;
    QString m_clinicPaymentPrescriberFilter;
    QString m_clinicPharmacyPrescriberFilter;
    QString m_cabinPrescriberFilter;
    QString m_tentativeFromDate;
    QString m_tentativeToDate;
    QString m_tentativePrescriberFilter;
};

} // namespace v1
