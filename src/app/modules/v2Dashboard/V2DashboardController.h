#pragma once
// The controller of the v2 workspace frame: made at once when "/v2-dashboard"
// opens and kept while the frame is open. It holds the selection of the top
// menu (shared by the bar's tabs and the bottom tabs), asks the view to open
// its drawers, loads the right drawer's list of today's finished visits, and
// keeps the double-tap zoom animation and the clinic-logo upload state that
// other v2 screens use through V2DashboardController::to().
#include "framework/Controller.h"
#include "framework/TabController.h"
#include "json/Json.h"
#include "json/RecordListModel.h"
#include "lockedFiles/imageUploader.h"
#include "lockedFiles/tabbedListController.h"
#include "phone/PhoneInput.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <optional>

class QVariantAnimation;
class FormAction;
class FormModel;
struct AppointmentType;
struct PreClinicCharges;
struct PrescriptionAndPatient;

// One double-tap zoom: the scale it starts from and the scale it ends at,
// run over the frame's zoom animation controller (progress 0 to 1).
struct ZoomTween {
    double from = 1;
    double to = 1;
    double at(double progress) const { return from + (to - from) * progress; }
};

class V2DashboardController : public Controller, public ImageUploadController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by V2DashboardBinding")
    Q_PROPERTY(QString endDrawerMode READ endDrawerMode NOTIFY endDrawerModeChanged)
    Q_PROPERTY(TabController* tabControllerMainBar READ tabControllerMainBar CONSTANT)
    Q_PROPERTY(TabController* tabControllerSideBar READ tabControllerSideBar NOTIFY tabControllerSideBarChanged)
    Q_PROPERTY(int sideBarTabCount READ sideBarTabCount NOTIFY sideBarChanged)
    Q_PROPERTY(QString sideBarTab1Title READ sideBarTab1Title NOTIFY sideBarChanged)
    Q_PROPERTY(QString sideBarTab2Title READ sideBarTab2Title NOTIFY sideBarChanged)
    Q_PROPERTY(bool isLoadingSideBarTab1 READ isLoadingSideBarTab1 NOTIFY sideBarChanged)
    Q_PROPERTY(bool isLoadingSideBarTab2 READ isLoadingSideBarTab2 NOTIFY sideBarChanged)
    Q_PROPERTY(RecordListModel* sideBarTab1Data READ sideBarTab1Data CONSTANT)
    Q_PROPERTY(RecordListModel* sideBarTab2Data READ sideBarTab2Data CONSTANT)
    Q_PROPERTY(bool isAcuteCharges READ isAcuteCharges WRITE setIsAcuteCharges NOTIFY chargeFormChanged)
    Q_PROPERTY(bool isBasicChronicCharges READ isBasicChronicCharges WRITE setIsBasicChronicCharges NOTIFY chargeFormChanged)
    Q_PROPERTY(bool isAdvanceChronicCharges READ isAdvanceChronicCharges WRITE setIsAdvanceChronicCharges NOTIFY chargeFormChanged)
    Q_PROPERTY(bool isNriCharges READ isNriCharges WRITE setIsNriCharges NOTIFY chargeFormChanged)
    Q_PROPERTY(bool isGeneralCharges READ isGeneralCharges WRITE setIsGeneralCharges NOTIFY chargeFormChanged)
    Q_PROPERTY(QString firstImageName READ firstImageName WRITE setFirstImageName NOTIFY uploadChanged)
    Q_PROPERTY(QString logoMediaFolder READ logoMediaFolder CONSTANT)
    Q_PROPERTY(bool isFileSelected READ isFileSelected WRITE setIsFileSelected NOTIFY uploadChanged)
    Q_PROPERTY(bool isFileUploading READ isFileUploading WRITE setIsFileUploading NOTIFY uploadChanged)
    Q_PROPERTY(PhoneInput* clinicPhone READ clinicPhone CONSTANT)
public:
    explicit V2DashboardController(QObject* parent = nullptr);
    ~V2DashboardController() override;

    // The registered frame controller; null outside the v2 workspace.
    static V2DashboardController* to();

    QString endDrawerMode() const { return m_endDrawerMode; }
    TabController* tabControllerMainBar() const { return m_tabControllerMainBar; }
    TabController* tabControllerSideBar() const { return m_tabControllerSideBar; }

    int sideBarTabCount() const { return m_sideBarTabCount; }
    QString sideBarTab1Title() const { return m_sideBar[0].title; }
    QString sideBarTab2Title() const { return m_sideBar[1].title; }
    bool isLoadingSideBarTab1() const { return m_sideBar[0].loading; }
    bool isLoadingSideBarTab2() const { return m_sideBar[1].loading; }
    RecordListModel* sideBarTab1Data() const { return m_sideBar[0].data; }
    RecordListModel* sideBarTab2Data() const { return m_sideBar[1].data; }
    // The query of a notification tab (0 or 1) as it will be sent.
    const json::Json& sideBarQuery(int tab) const { return m_sideBar[size_t(tab)].query; }

    // The list parsers of the two notification tabs (unset until the
    // notifications open).
    ListParser sideBarTab1DataModel;
    ListParser sideBarTab2DataModel;

    // The double-tap zoom of the shared zoomable image: a 200 ms controller,
    // the tween of the running zoom (none before the first), and the step
    // run on each tick (at first one that does nothing).
    QVariantAnimation* zoomAnimationController() const { return m_zoomAnimationController; }
    std::optional<ZoomTween> zoomAnimation;
    std::function<void()> zoomTickListener = [] {};

    // Opens the left drawer unless it is open (the view decides).
    Q_INVOKABLE void openMainLeftDrawer();
    // "setting" shows the profile, "notify" today's finished visits (loaded
    // anew on each opening); then opens the right drawer unless it is open.
    Q_INVOKABLE void openMainEndDrawer(const QString& mode);
    // Reload a notification tab with a copy of its query.
    Q_INVOKABLE void fetchDataSideBarTab1();
    Q_INVOKABLE void fetchDataSideBarTab2();
    // Sends a tab's query (nothing when it is empty) and takes the answer.
    // A failed request changes nothing but the loading flag; an answer
    // overtaken by a newer request of the same tab is dropped.
    QCoro::Task<> fetchSideBarBodyData(int tab, json::Json query);
    // Replaces the tab's list by the visits of the answer's "docs".
    void prepareSideBarData(int tab, const json::Json& answer);

    // The booking line of notification row `index` of tab 1.
    Q_INVOKABLE QString sideBarBookingText(int index) const;
    // The name of the visit's appointment type, or "B: " and "bookedVia"
    // when it has none or the type is not in the list.
    static QString bookingText(const PrescriptionAndPatient& visit, const QList<AppointmentType>& types);

    // The date box of the application bar for the local date of `now`:
    // {"day": "dd", "monthYear": "MMM - y"}.
    static QVariantMap dateBoxTexts(const QDateTime& now);
    Q_INVOKABLE QVariantMap dateBox() const;

    // Applies theme `index` (0 to 3) and stores the choice.
    Q_INVOKABLE void changeThemeMode(int index);

    // Clinic-charges form switches, one per patient type.
    bool isAcuteCharges() const { return m_charges[0]; }
    void setIsAcuteCharges(bool v) { setCharge(0, v); }
    bool isBasicChronicCharges() const { return m_charges[1]; }
    void setIsBasicChronicCharges(bool v) { setCharge(1, v); }
    bool isAdvanceChronicCharges() const { return m_charges[2]; }
    void setIsAdvanceChronicCharges(bool v) { setCharge(2, v); }
    bool isNriCharges() const { return m_charges[3]; }
    void setIsNriCharges(bool v) { setCharge(3, v); }
    bool isGeneralCharges() const { return m_charges[4]; }
    void setIsGeneralCharges(bool v) { setCharge(4, v); }

    // The clinic logo of the clinic-information form (ImageUploadController).
    QString firstImageName() const override { return m_logoName; }
    void setFirstImageName(const QString& name) override;
    QString logoMediaFolder() const { return QStringLiteral("profilePicture"); }
    bool isFileSelected() const override { return m_isFileSelected; }
    void setIsFileSelected(bool selected) override;
    bool isFileUploading() const override { return m_isFileUploading; }
    void setIsFileUploading(bool uploading) override;

    // ---- business settings (V2DashboardBusinessForms.cpp) ----

    // The clinic contact of the clinic-information form.
    PhoneInput* clinicPhone() const { return m_clinicPhone; }
    // Open one business form on the generic form page, built from the v2
    // state's business record and charges.
    Q_INVOKABLE void businessInfoDisplay();
    Q_INVOKABLE void softwarePresetDisplay();
    Q_INVOKABLE void whatsAppPresetDisplay();
    Q_INVOKABLE void clinicCharges();
    // Saves the open business form of `kind` ("Clinic", "Presets",
    // "WhatsApp" or "Charges"); after the answer the v2 state reloads.
    QCoro::Task<> saveBusinessInfo(QString kind);
    // The form of the business form opened last (null before the first).
    FormModel* businessForm() const;
    // The charge-form flag of a patient type (false for a type without one).
    bool chargeFlag(const QString& typeName) const;

    // "useData" of each kind, from the saved values of `form`.
    static json::Json clinicUseData(const FormModel& form, const QString& logoName, const PhoneInput& phone);
    static json::Json presetsUseData(const FormModel& form);
    static json::Json whatsAppUseData(const FormModel& form);
    json::Json chargesUseData(const FormModel& form, const QList<PreClinicCharges>& charges) const;

signals:
    void endDrawerModeChanged();
    void tabControllerSideBarChanged();
    void sideBarChanged();
    void chargeFormChanged();
    void uploadChanged();
    // The view opens its drawers on these (each unless already open).
    void openLeftDrawerRequested();
    void openEndDrawerRequested();

protected:
    void onInit() override;
    void onClose() override;

private:
    struct SideBarTab {
        QString title;
        json::Json query = json::Json::object();
        bool loading = true;
        RecordListModel* data = nullptr;
        quint64 serial = 0; // newest request sent
    };
    void setCharge(int i, bool v);
    // The business form to fill: a fresh one, the earlier one deleted.
    FormModel* freshBusinessForm(const QString& kind);
    void openBusinessForm(const QString& title);
    // Shows or removes the alphabet fields as the series drop-downs change.
    void syncChargeAlphabets();
    void setSideBarLoading(int tab, bool loading);

    QString m_endDrawerMode = QStringLiteral("setting");
    TabController* m_tabControllerMainBar = nullptr;
    TabController* m_tabControllerSideBar = nullptr;
    QVariantAnimation* m_zoomAnimationController = nullptr;
    int m_sideBarTabCount = 0;
    std::array<SideBarTab, 2> m_sideBar;
    std::array<bool, 5> m_charges{};
    QString m_logoName;
    bool m_isFileSelected = false;
    bool m_isFileUploading = false;
    PhoneInput* m_clinicPhone = nullptr;
    QPointer<FormModel> m_businessForm;
    QPointer<FormAction> m_businessSave;
    bool m_savingBusiness = false;
};
