#pragma once
// What the two v1 prescription screens share (the prescription of a visit
// in the cabin, and the edit of a saved one): the patient, the form of
// medicines, notes and charges with its rules, the rubrics with their
// type-ahead, the charge rule, the last cabin dose, the bottom tabs with the
// writing pad and the lists of writing pages and before/after reports, the
// chronic conversion, the media saves and deletes, and leaving.
//
// A screen derives from it and supplies what differs: how it reads its
// route arguments, the visit request (fetchAppData), the opening load
// (fetchInitData) and the keys its save adds.
//
// List tabs (TabbedListController): index 0 earlier visits, 1 writing pages,
// 2 before reports, 3 after reports; bottom tab i (0..4) shows list 0 for
// tabs 0 and 1, the pad for 2, reports 2 or 3 for tabs 3 and 4. The
// consultation uploads (consultUploads::uploadWriting, uploadMultipleImage)
// work on it as an UploadingScreen.
#include "framework/TabController.h"
#include "lockedFiles/consultUploads.h"
#include "lockedFiles/tabbedListController.h"
#include "pad/PadController.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/member_info.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace v1 {

class GlobalController;
struct BusinessInfo;

class PrescriptionBaseController : public TabbedListController, public UploadingScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("prescription screens derive their own controllers")
    Q_PROPERTY(bool isPageLoading READ isPageLoading NOTIFY isPageLoadingChanged)
    Q_PROPERTY(QString entryType READ entryType NOTIFY argumentsChanged)
    Q_PROPERTY(QString appointId READ appointId NOTIFY argumentsChanged)
    Q_PROPERTY(QString returnRoute READ returnRoute NOTIFY argumentsChanged)
    Q_PROPERTY(QVariantMap returnArguments READ returnArguments NOTIFY argumentsChanged)
    Q_PROPERTY(QVariantMap useProfileData READ useProfileDataVariant NOTIFY useProfileDataChanged)
    // The patient's photo address ("" for the placeholder picture).
    Q_PROPERTY(QString displayTimelineImage READ displayTimelineImage NOTIFY useProfileDataChanged)
    Q_PROPERTY(QString ageText READ ageText NOTIFY useProfileDataChanged)
    // {date, medicine, potency, posology, appNote}; empty: no card.
    Q_PROPERTY(QVariantMap lastDoseCard READ lastDoseCard NOTIFY lastDoseCardChanged)
    Q_PROPERTY(QString complaintsText READ complaintsText WRITE setComplaintsText NOTIFY complaintsTextChanged)
    Q_PROPERTY(QString historyText READ historyText WRITE setHistoryText NOTIFY historyTextChanged)
    Q_PROPERTY(QString chargeTitle READ chargeTitle NOTIFY chargesChanged)
    Q_PROPERTY(QString priceHead READ priceHead NOTIFY chargesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QVariantList tabItems READ tabItems CONSTANT)
    Q_PROPERTY(TabController* tabBottomController READ tabBottomController CONSTANT)
    Q_PROPERTY(QString rubricInput READ rubricInput WRITE setRubricInput NOTIFY rubricInputChanged)
    Q_PROPERTY(QStringList rubricList READ rubricList NOTIFY rubricListChanged)
    Q_PROPERTY(QStringList rubricSuggestions READ rubricSuggestions NOTIFY rubricSuggestionsChanged)
    // [{day: "dd-MMM-y", items: [{id, profileImage, remarks}]}]
    Q_PROPERTY(QVariantList tab3DayGroups READ tab3DayGroups NOTIFY dayGroupsChanged)
    Q_PROPERTY(QVariantList tab4DayGroups READ tab4DayGroups NOTIFY dayGroupsChanged)
    Q_PROPERTY(PadController* writingPadController READ writingPadController NOTIFY writingPadControllerChanged)
    Q_PROPERTY(int penColorIndex READ penColorIndex NOTIFY writingPadControllerChanged)
    Q_PROPERTY(QVariantList penColors READ penColors CONSTANT)
    Q_PROPERTY(bool isSavingSignature READ isSavingSignature WRITE setIsSavingSignature NOTIFY isSavingSignatureChanged)
    Q_PROPERTY(QString writingImageName READ writingImageName WRITE setWritingImageName NOTIFY writingImageNameChanged)
    Q_PROPERTY(bool isFileUploading READ isFileUploading WRITE setIsFileUploading NOTIFY isFileUploadingChanged)
    Q_PROPERTY(int medicineChargeDays READ medicineChargeDays NOTIFY argumentsChanged)
    Q_PROPERTY(FormModel* prescriptionForm READ prescriptionForm CONSTANT)
    // The clinic's settings the page reads.
    Q_PROPERTY(bool useChronicSeries READ useChronicSeries NOTIFY argumentsChanged)
    Q_PROPERTY(bool showsSachit READ showsSachit NOTIFY argumentsChanged)

public:
    explicit PrescriptionBaseController(QObject* parent = nullptr);
    ~PrescriptionBaseController() override;

    static inline const QString frameRoute = QStringLiteral("/dashboard");
    static inline const QString homeRoute = QStringLiteral("/dashboard/home-page");

    bool isPageLoading() const { return m_isPageLoading; }
    QString entryType() const { return m_entryType; }
    QString appointId() const { return m_appointId; }
    QString returnRoute() const { return m_returnRoute; }
    QVariantMap returnArguments() const { return m_returnArguments; }
    const std::optional<MemberInfo>& useProfileData() const { return m_profile; }
    QVariantMap useProfileDataVariant() const;
    QString displayTimelineImage() const;
    QString ageText() const;
    QVariantMap lastDoseCard() const { return m_lastDoseCard; }
    QString complaintsText() const { return m_complaintsText; }
    void setComplaintsText(const QString& text);
    QString historyText() const { return m_historyText; }
    void setHistoryText(const QString& text);
    QString chargeTitle() const { return m_chargeTitle; }
    QString priceHead() const { return m_priceHead; }
    int selectedIndex() const override { return m_selectedIndex; }
    void setSelectedIndex(int index);
    QVariantList tabItems() const { return m_tabItems; }
    TabController* tabBottomController() const { return m_tabBottomController; }
    QString rubricInput() const { return m_rubricInput; }
    void setRubricInput(const QString& text);
    QStringList rubricList() const { return m_rubricList; }
    QStringList rubricSuggestions() const { return m_rubricSuggestions; }
    QVariantList tab3DayGroups() const { return m_dayGroups[0]; }
    QVariantList tab4DayGroups() const { return m_dayGroups[1]; }
    PadController* writingPadController() const { return m_writingPadController; }
    int penColorIndex() const { return m_penColorIndex; }
    QVariantList penColors() const;
    bool isSavingSignature() const { return m_isSavingSignature; }
    void setIsSavingSignature(bool value) override;
    QString writingImageName() const { return m_writingImageName; }
    void setWritingImageName(const QString& name) override;
    bool isFileUploading() const { return m_isFileUploading; }
    void setIsFileUploading(bool value) override;
    int medicineChargeDays() const { return m_medicineChargeDays; }
    FormModel* prescriptionForm() const { return m_form; }
    bool useChronicSeries() const;
    virtual bool showsSachit() const;

    // ---- the opening ----
    virtual QCoro::Task<> fetchInitData() = 0;
    // The visit request and what follows from its answer.
    virtual QCoro::Task<> fetchAppData() = 0;

    // ---- rubrics ----
    // The type-ahead's text changed: keeps it and asks for suggestions
    // from 3 characters on ("custom/searchRubrics").
    Q_INVOKABLE void rubricTyped(const QString& text);
    QCoro::Task<QStringList> searchRubrics(QString text);
    // The add button: appends rubricInput (fewer than six held) and empties it.
    Q_INVOKABLE void addRubric();
    Q_INVOKABLE void removeRubric(int index);

    // ---- bottom tabs, pad, media ----
    // A tap on bottom tab i; the History tab writes historyText into its
    // field, the Writing Pad tab asks the view to show the pad, both after
    // the screen's delay.
    Q_INVOKABLE void selectBottomTab(int index);
    // A pen swatch: stored as "strokeColor"; the pad starts empty with it.
    Q_INVOKABLE void choosePenColor(int index);
    // The pad's save button: the drawing as PNG to the upload (nothing for an
    // empty pad).
    Q_INVOKABLE void saveWritingPad(int width, int height);
    Q_INVOKABLE void saveWritingData() override;
    QCoro::Task<> saveWritingDataTask();
    Q_INVOKABLE void saveMediaData(const QString& fileName) override;
    QCoro::Task<> saveMediaDataTask(QString fileName);
    // The delete of a writing page (list 1) or a report (lists 2, 3).
    Q_INVOKABLE void deleteMedia(int tab, const QString& mediaId);
    QCoro::Task<> deleteMediaTask(int tab, QString mediaId);
    // The add-photo area of the report tabs.
    Q_INVOKABLE void uploadReports();
    // A media address of the "documents" folder.
    Q_INVOKABLE QString documentPath(const QString& fileName) const;

    // ---- earlier visits ----
    // What the row of visit `row` of list 0 shows: entryType, day, month,
    // year, daysAgo, visitDetails, chips [{kind, name, second, third}],
    // appNote, rubrics, doctor.
    Q_INVOKABLE QVariantMap visitRow(int row) const;
    // A writing page of list 1: {id, profileImage, day ("dd-MMM-y")}.
    Q_INVOKABLE QVariantMap writingRow(int row) const;
    // The row's copy button: the visit's medicines into the form.
    Q_INVOKABLE void prefillFromHistory(int row);
    void prefillFromVisit(const Appointment& visit);

    // ---- patient ----
    // The avatar tap: "convert" (ask to convert to BASIC CHRONIC), "level"
    // (the chronic-level dialog) or "" (nothing).
    Q_INVOKABLE QString avatarAction() const;
    // The avatar tap: asks "Convert <name> to BASIC CHRONIC" and converts on
    // "Yes", or asks the view for the chronic-level dialog.
    Q_INVOKABLE void avatarTapped();
    QCoro::Task<> avatarTappedTask();
    Q_INVOKABLE void convertToChronic();
    QCoro::Task<> convertToChronicTask();
    Q_INVOKABLE void toggleChronic(const QString& type);
    QCoro::Task<> toggleChronicTask(QString type);

    // ---- saving, leaving ----
    Q_INVOKABLE void saveFormData();
    QCoro::Task<> saveFormDataTask();
    // The body of "custom/savePrescription" from the saved form values;
    // the error toast that stops the save in `refusal`.
    json::Json saveBody(QString* refusal) const;
    Q_INVOKABLE void goBack();

signals:
    void isPageLoadingChanged();
    void argumentsChanged();
    void useProfileDataChanged();
    void lastDoseCardChanged();
    void complaintsTextChanged();
    void historyTextChanged();
    void chargesChanged();
    void selectedIndexChanged();
    void rubricInputChanged();
    void rubricListChanged();
    void rubricSuggestionsChanged();
    void dayGroupsChanged();
    void writingPadControllerChanged();
    void isSavingSignatureChanged();
    void writingImageNameChanged();
    void isFileUploadingChanged();
    // The view scrolls the pad's column into view.
    void showWritingPadRequested();
    // The chronic-level dialog opens / closes.
    void chronicLevelRequested();
    void chronicLevelDone();

protected:
    void onInit() override;
    void onClose() override;
    void startTabs() override {}
    json::Json tabBody(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;

    // ---- what differs between the screens ----
    // Follow-ups of a bottom-tab tap wait this long (ms).
    virtual int tabFollowUpDelay() const { return 500; }
    // The add button appends an empty rubric too.
    virtual bool addsEmptyRubric() const { return false; }
    // Page size of the media lists.
    virtual qint64 mediaPageSize() const { return 500; }
    // The keys the screen adds after "priceHead" (in order), on the body
    // in place.
    virtual void addSaveKeys(json::Json& body) const = 0;
    // The sachit checks: keep an empty sachit medicine as "".
    virtual bool keepsEmptySachit() const { return false; }
    // What the save lacks to name what it writes to ("" when nothing): it is
    // said as an error and nothing is sent.
    virtual QString missingSaveTarget() const { return {}; }
    // "vialDays" shows its rule's message from its first display, not only
    // once it has been changed.
    virtual bool checksDaysAlways() const { return false; }

    // ---- shared steps ----
    GlobalController* gc() const;
    const BusinessInfo* business() const;
    QString staffId() const;
    void setIsPageLoading(bool value);
    void setArguments(const QString& entryType, const QString& appointId, const QString& returnRoute,
        const QVariantMap& returnArguments);
    void setProfile(std::optional<MemberInfo> profile);
    // "common/getOne" of the patient, then the form; throws on failure.
    // `beforeForm` runs once the patient is known and before the form is
    // made: requests started there reach the service while it is made.
    QCoro::Task<> loadPatient(QString patientId, std::function<void()> beforeForm = {});
    // Builds the form's fields for the patient (the "history" field only
    // while the History tab is shown).
    void buildForm();
    // data[0] of the visit answer: complaints and history into the form.
    void applyComplaints(const json::Json& data);
    // The charge rule with the patient's type and the screen's inputs,
    // written into priceHead, chargeTitle, "priceValue" and "dayPrice".
    void applyCharges(bool hasPreviousVisit, qint64 daysSinceCourseEnd);
    // data[2] of the visit answer: the last cabin dose card.
    void applyLastDose(const json::Json* visit);
    void setRubrics(const QStringList& rubrics);
    // The media lists from page 1, one after another as the opening runs them.
    QCoro::Task<> loadMediaLists();
    void replacePad(int colorIndex);
    void leaveForHome();
    // A form field's value as text ("" when empty).
    QString formText(const QString& name) const;

    std::optional<MemberInfo> m_profile;

private:
    void regroupDays(int tab);

    bool m_isPageLoading = true;
    QString m_entryType;
    QString m_appointId;
    QString m_returnRoute;
    QVariantMap m_returnArguments;
    QVariantMap m_lastDoseCard;
    QString m_complaintsText;
    QString m_historyText;
    QString m_chargeTitle;
    QString m_priceHead;
    int m_selectedIndex = 0;
    QVariantList m_tabItems;
    QPointer<TabController> m_tabBottomController;
    QString m_rubricInput;
    QStringList m_rubricList;
    QStringList m_rubricSuggestions;
    quint64 m_rubricTicket = 0;
    QVariantList m_dayGroups[2];
    PadController* m_writingPadController = nullptr;
    int m_penColorIndex = 0;
    bool m_isSavingSignature = false;
    QString m_writingImageName;
    bool m_isFileUploading = false;
    int m_medicineChargeDays = 1;
    FormModel* m_form = nullptr;
    bool m_saving = false;
};

} // namespace v1
