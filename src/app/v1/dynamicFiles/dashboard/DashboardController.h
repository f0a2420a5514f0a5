#pragma once
// The controller of the v1 workspace frame: made when "/dashboard" opens and
// kept while the frame is open. It holds what the frame itself shows beside
// the app-wide v1 state: the selected top tab, the right drawer's panel and
// the "Prescribed" notification tab of that drawer. The drawers belong to the
// view, which opens and closes them when asked through the signals below.
#include "framework/Controller.h"
#include "json/Json.h"
#include "v1/dataModels/appointment.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class FormAction;
class FormModel;
class ImageUploadState;
class PhoneInput;

namespace v1 {

class DashboardController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by DashboardBinding")
    // The selected tab of the top-menu tab bar (the tab last tapped).
    Q_PROPERTY(int mainTabIndex READ mainTabIndex WRITE setMainTabIndex NOTIFY mainTabIndexChanged)
    // "setting" (profile panel) or "notify" (notification panel).
    Q_PROPERTY(QString drawerMode READ drawerMode NOTIFY drawerModeChanged)
    Q_PROPERTY(int sideBarTotalTabs READ sideBarTotalTabs NOTIFY sideBarChanged)
    Q_PROPERTY(QString sideBarTab1Title READ sideBarTab1Title NOTIFY sideBarChanged)
    // The notification panel's tab selection; back to the first tab each time
    // the notifications open.
    Q_PROPERTY(int sideTabIndex READ sideTabIndex WRITE setSideTabIndex NOTIFY sideTabIndexChanged)
    Q_PROPERTY(bool isLoadingSideBarTab1 READ isLoadingSideBarTab1 NOTIFY isLoadingSideBarTab1Changed)
    // One row per visit of the tab: the fields its row shows.
    Q_PROPERTY(QVariantList sideBarTab1Data READ sideBarTab1Rows NOTIFY sideBarTab1DataChanged)
public:
    explicit DashboardController(QObject* parent = nullptr);

    // The frame's controller while the frame is open, or null.
    static DashboardController* to();

    int mainTabIndex() const { return m_mainTabIndex; }
    void setMainTabIndex(int index);
    QString drawerMode() const { return m_drawerMode; }
    int sideBarTotalTabs() const { return m_sideBarTotalTabs; }
    QString sideBarTab1Title() const { return m_sideBarTab1Title; }
    int sideTabIndex() const { return m_sideTabIndex; }
    void setSideTabIndex(int index);
    bool isLoadingSideBarTab1() const { return m_isLoadingSideBarTab1; }
    const QList<Appointment>& sideBarTab1Data() const { return m_sideBarTab1Data; }
    const json::Json& fetchSideBarTab1() const { return m_fetchSideBarTab1; }

    // Opens the left drawer (the view ignores it while the drawer is open).
    Q_INVOKABLE void openMainLeftDrawer();
    // Chooses the right drawer's panel and opens the drawer; "notify" also
    // prepares the notification tab with today's date and loads it.
    Q_INVOKABLE void openMainEndDrawer(const QString& mode);
    // Loads the notification tab again with a copy of its query.
    Q_INVOKABLE void fetchDataSideBarTab1();
    // Asks the view to close whichever drawer is open (one step back).
    Q_INVOKABLE void closeDrawers();
    // The application bar's menu button: from desktop widths it shows or
    // hides the side bar (stored), below it opens the left drawer.
    Q_INVOKABLE void menuButtonClicked();
    // A top-menu tab: selects it and hands it to the app-wide state, which
    // navigates when the entry is enabled.
    Q_INVOKABLE void topTabSelected(int index);
    // A left-menu entry: nothing without a route; otherwise selects it,
    // opens "/dashboard" + route, moves the tab bar to its first tab and,
    // below desktop widths, closes the drawer.
    Q_INVOKABLE void sideMenuSelected(const QString& key, const QString& route);

    // One notification tab's fetch (index 0 is the only tab): sends the body
    // to "common/getAll" and fills the tab; the loading flag is cleared on
    // every path. An answer overtaken by a newer fetch is dropped.
    QCoro::Task<> fetchSideBarBodyData(int tabIndex, json::Json body);
    // Fills the tab from an answer's "data" -> "docs" (an answer that does
    // not read empties it).
    void prepareSideBarData(int tabIndex, const json::Json& answer);

    // The notification tab's query for one day ("yyyy-MM-dd").
    static json::Json notificationQuery(const QString& day);

    // ---- the clinic's business record (dashboardBusinessForms.cpp) ----
    // The "Clinic Info" and "Presets Info" forms on the v1 form page, filled
    // from the business record GlobalController holds.
    Q_INVOKABLE void businessInfoDisplay();
    Q_INVOKABLE void softwarePresetDisplay();
    // Their save ("Business" or "Presets"): validates, sends the record with
    // "common/updateOne", returns home and reloads the initial data.
    Q_INVOKABLE void saveBusinessInfo(const QString& kind);
    QCoro::Task<> saveBusinessRecord(QString kind);
    // The body of the save for the form's values (tests read it).
    json::Json businessSaveBody(const QString& kind) const;
    ImageUploadState* imageUpload();
    PhoneInput* phoneController();
    FormModel* businessForm();
    // The sample message of a WhatsApp preset switch: {title, text}.
    static QPair<QString, QString> presetPreview(const QString& switchName);

signals:
    void mainTabIndexChanged();
    void drawerModeChanged();
    void sideBarChanged();
    void sideTabIndexChanged();
    void isLoadingSideBarTab1Changed();
    void sideBarTab1DataChanged();
    // To the view: open the "left" or the "end" drawer; close any drawer.
    void openDrawerRequested(const QString& which);
    void closeDrawerRequested();
    // To the view: show a preset's sample message ("OK" closes it).
    void presetPreviewRequested(const QString& title, const QString& text);

private:
    QVariantList sideBarTab1Rows() const;
    void setIsLoadingSideBarTab1(bool value);

    int m_mainTabIndex = 0;
    QString m_drawerMode = QStringLiteral("setting");
    int m_sideBarTotalTabs = 0;
    QString m_sideBarTab1Title = QStringLiteral("Notify 1");
    int m_sideTabIndex = 0;
    json::Json m_fetchSideBarTab1 = json::Json::object();
    bool m_isLoadingSideBarTab1 = true;
    QList<Appointment> m_sideBarTab1Data;
    quint64 m_fetchSerial = 0;
    FormModel* m_businessForm = nullptr;
    PhoneInput* m_phoneController = nullptr;
    ImageUploadState* m_logo = nullptr;
    QPointer<FormAction> m_businessSave;
    bool m_savingBusiness = false;
};

} // namespace v1
