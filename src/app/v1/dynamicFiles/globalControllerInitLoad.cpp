// The v1 initial load: staff member, menus, the six shared lists and the
// business record; the version check, the notice queue and the release note.
#include "v1/dynamicFiles/globalController.h"

#include "richtext/Delta.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "v1/dynamicFiles/dynamic_utils.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>

#include <stdexcept>

namespace v1 {

namespace {

// Single-shot delays in milliseconds: each queued notice waits 6000 and the release note 3000. The
// calendar figure is a minimum, and _processClinicCalendar queues a notice when fewer entries
// arrive.
constexpr int noticeDelayMs = 6000;
constexpr int releaseNoteDelayMs = 3000;
constexpr int calendarEntriesWanted = 200;

const QUrl noticeDialogUrl(QStringLiteral("qrc:/Quelvo/V1/GlobalNoticeDialog.qml"));

// Runs a function once, when the notice dialog's button is pressed; later
// presses (a double click) do nothing, so one press removes one notice.
class NoticeRelay : public QObject {
    Q_OBJECT
public:
    // The dialog is both parent and target, so the relay lives exactly as long as the dialog whose
    // button it serves and needs no separate deletion.
    NoticeRelay(QObject* dialog, std::function<void()> onOkay)
        : QObject(dialog), m_dialog(dialog), m_onOkay(std::move(onOkay)) {}

public slots:
    void fire()
    {
        if (m_fired)
            return;
        // Set before the callback runs, so a second signal arriving during the callback is ignored
        // as well.
        m_fired = true;
        if (m_onOkay)
            m_onOkay();
        if (m_dialog) {
            QMetaObject::invokeMethod(m_dialog, "close");
            // Deletion is deferred because this slot runs inside the dialog's own signal, and the
            // relay, as a child, would be destroyed along with it.
            m_dialog->deleteLater();
        }
    }

private:
    QPointer<QObject> m_dialog;
    std::function<void()> m_onOkay;
    bool m_fired = false;
};

// Builds one query for records with status 1. Every shared list except the calendar uses it, since
// the calendar also filters by date and sets a limit.
json::Json activeQuery(const char* model, const char* sort)
{
    return json::Json{{"useModel", model}, {"useWhere", {{"status", 1}}}, {"useSort", sort}};
}

// The six queries of the shared-list request, in the order of the answers.
json::Json sharedListsBody(const QString& today)
{
    // Both conditions must hold: the entry is dated today or later, and its status is 1. Past
    // holidays therefore don't count towards the minimum that is checked later.
    json::Json calendarWhere = json::Json::object();
    calendarWhere["$and"] = json::Json::array({
        json::Json{{"entryDate", {{"$gte", today.toStdString()}}}},
        json::Json{{"status", 1}},
    });
    json::Json calendar = json::Json::object();
    calendar["useModel"] = "ClinicCalendar";
    calendar["useWhere"] = calendarWhere;
    calendar["useSort"] = "entryDate";
    // This must stay above calendarEntriesWanted. With a limit below 200, even a well-filled
    // calendar would come back short and raise the update notice on every load.
    calendar["useLimit"] = 300;

    // Answers are matched to their processors by position alone, so a query added, removed or
    // moved here needs the same change in the processors array of _loadSharedLists.
    json::Json queries = json::Json::array();
    queries.push_back(activeQuery("PaymentMethod", "methodName"));
    queries.push_back(activeQuery("PatientCategory", "categoryName"));
    queries.push_back(activeQuery("AdminStaff", "staffName"));
    queries.push_back(calendar);
    queries.push_back(activeQuery("MedicineInfo", "valueName"));
    queries.push_back(activeQuery("Clipboard", "clipTitle"));
    json::Json body = json::Json::object();
    body["useData"] = queries;
    return body;
}

// True only for a key that is present and holds the boolean true. A missing key or a value of
// another kind counts as no right, unlike in _activityAllowed, where a missing key permits the
// action.
bool grants(const json::Json& controls, const char* key)
{
    const json::Json* value = json::member(controls, key);
    return value && value->is_boolean() && value->get<bool>();
}

// A Delta document (a list of insert operations) into a text document, with
// every look the editor shows and the rest kept for the save. Throws when
// the text is not such a list.
void applyDelta(QTextDocument& document, const QString& deltaText)
{
    // The editor's error type is turned into the ReadError used for other unreadable data, with a
    // prefix that names the shared board in the report.
    try {
        richtext::fromDelta(document, deltaText);
    } catch (const richtext::DeltaError& e) {
        throw json::ReadError(std::string("shared board: ") + e.what());
    }
}

// Gives callers a reference they needn't test. A missing state becomes an exception, which the try
// blocks of the load, the version check and the release note turn into a failed result or a
// report.
SessionState& sharedState()
{
    SessionState* state = SessionState::find();
    if (!state)
        throw std::runtime_error("the app-wide state is not registered");
    return *state;
}

} // namespace

// ---- initial load ----

QCoro::Task<bool> GlobalController::fetchInitData()
{
    // The controller can be destroyed while a request is pending. After each wait this pointer is
    // tested before members are touched.
    QPointer<GlobalController> self(this);
    try {
        // Notices from an earlier load are dropped first, because the calendar step below appends
        // its own notice again if it is still due.
        m_warningQueue.clear();
        emit warningQueueChanged();
        setIsLoading(true);
        setSelectedSideKey(QString());
        _initializeDateFilters();

        // The staff member is identified by the token's "_id" claim. Without it there is nothing
        // to query, and the exception ends the load as false.
        const json::Json claims = AuthHelper::decodeToken();
        const json::Json* id = json::member(claims, "_id");
        if (!id)
            throw json::ReadError("token: no \"_id\" claim");
        json::Json where = json::Json::object();
        where["_id"] = json::readText(*id, "_id").toStdString();
        json::Json body = json::Json::object();
        body["useModel"] = "AdminStaff";
        body["useWhere"] = where;
        const json::Json answer =
            co_await BasicApiProvider::jsonApi(QStringLiteral("common/getOne"), QStringLiteral("POST"), body, true);
        if (!self)
            co_return false;
        std::optional<SingleStaffInfo> staff = commonUtils::apiSingleJsonHelper(&singleStaffInfoFromJson, answer);
        if (!staff)
            co_return false;
        // The record must be stored before the next steps: _checkPrescriberAccess reads its
        // rights, and prepareMenu throws when no staff member is loaded.
        m_currentStaff = std::move(*staff);
        emit currentStaffChanged();
        _checkPrescriberAccess();

        prepareMenu();
        // QCoro tasks start running when called, so both requests are under way before the first
        // wait and the load takes about as long as the slower one. Awaiting each call directly
        // would run them one after the other.
        QCoro::Task<SharedLists> lists = _loadSharedLists();
        QCoro::Task<> business = fetchBusinessDetails(QStringLiteral("init"));
        const SharedLists loaded = co_await std::move(lists);
        // The business record has no say in the result, since fetchBusinessDetails handles its own
        // failures. It is still awaited, so the load doesn't report back while that request is
        // running.
        co_await std::move(business);
        if (!self)
            co_return false;
        // A load whose shared lists did not all arrive would leave the v1
        // frame behind its progress indicator for good; it counts as failed,
        // so the splash offers its way on instead of opening the frame. A
        // failed request has been shown by the REST client; lists that did
        // not read are shown here, or the user would see no reason.
        if (loaded == SharedLists::NotRead)
            commonWidgets::myMaterialBanner(json::Json{{"message", "Failed to fetch data"}}, QStringLiteral("error"));
        co_return loaded == SharedLists::Loaded;
    } catch (...) {
        // Callers get false instead of an exception, whether the token, the staff request or the
        // menu rights failed.
        co_return false;
    }
}

void GlobalController::_initializeDateFilters()
{
    // The date is read once and reused, so a load running across midnight can't give the filters
    // different days. From and to both start as today, which makes each range a single day.
    const QString today = DateTimeHandler::todayDate();
    sharedState().setSyncDate(today);
    setOpdRegisterFromDate(today);
    setOpdRegisterToDate(today);
    setClinicPrintFromDate(today);
    setClinicPrintToDate(today);
    setRegisterFromDate(today);
    setRegisterToDate(today);
    setClinicOpdFromDate(today);
    setClinicOpdToDate(today);
}

void GlobalController::_checkPrescriberAccess()
{
    // Without a staff member the answer is false, and so it is when the right is missing from the
    // record.
    setIsPrescriber(m_currentStaff && grants(m_currentStaff->accessLevel.activityControls, "allow_prescription"));
}

// ---- shared lists ----

QCoro::Task<> GlobalController::fetchRecords()
{
    // The outcome is dropped here. The banner for unreadable lists belongs to fetchInitData, so a
    // refresh through this method doesn't show it.
    co_await _loadSharedLists();
}

// Sends one request for all six lists and hands each answer to its own processor. RequestFailed
// and NotRead are kept apart because fetchInitData shows a banner only for NotRead. The loading
// flag is cleared on full success and left as it was otherwise.
QCoro::Task<GlobalController::SharedLists> GlobalController::_loadSharedLists()
{
    QPointer<GlobalController> self(this);
    json::Json answer;
    try {
        json::Json body = sharedListsBody(DateTimeHandler::todayDate());
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("common/getMultipleAll"), QStringLiteral("POST"), body, true);
    } catch (...) {
        crash::reporter().captureCurrentException();
        co_return SharedLists::RequestFailed;
    }
    if (!self)
        co_return SharedLists::RequestFailed;

    using Processor = bool (GlobalController::*)(const json::Json&);
    // Entry i handles answer i, in the order built by sharedListsBody: index 3, for example, is
    // the calendar in both. A swap would feed records to the wrong parser.
    static constexpr Processor processors[] = {
        &GlobalController::_processPaymentMethods,
        &GlobalController::_processPatientCategories,
        &GlobalController::_processStaffList,
        &GlobalController::_processClinicCalendar,
        &GlobalController::_processMedicineInfo,
        &GlobalController::_processClipboard,
    };
    constexpr size_t count = std::size(processors);

    const json::Json* answers = answer.is_object() ? json::member(answer, "data") : nullptr;
    // Checked before any processor runs, so an answer with only five entries leaves the current
    // lists untouched. Entries beyond the sixth are ignored.
    if (!answers || !answers->is_array() || answers->size() < count) {
        // Thrown and caught on the spot because captureCurrentException needs an exception that is
        // being handled.
        try {
            throw json::ReadError("shared lists: \"data\" is not a list of six answers");
        } catch (...) {
            crash::reporter().captureCurrentException();
        }
        co_return SharedLists::NotRead;
    }

    bool allProcessed = true;
    for (size_t i = 0; i < count; ++i) {
        // Each list has its own try block, so one bad answer doesn't hold back the others. If the
        // fifth fails, the other five are still processed and the result is NotRead.
        try {
            if (!(this->*processors[i])((*answers)[i]))
                allProcessed = false;
        } catch (...) {
            crash::reporter().captureCurrentException();
            allProcessed = false;
        }
    }
    if (!allProcessed)
        co_return SharedLists::NotRead;
    setIsLoading(false);
    co_return SharedLists::Loaded;
}

bool GlobalController::_processPaymentMethods(const json::Json& answer)
{
    // Emptied before parsing, so an unreadable answer can't leave old records on show as if they
    // were current.
    m_paymentMethodList->setRecords(QList<PaymentMethods>{});
    std::optional<QList<PaymentMethods>> records = commonUtils::apiJsonHelper(&paymentMethodsFromJson, answer);
    if (!records)
        return false;
    m_paymentMethodList->setRecords(*records);
    m_paymentMethodDropdown.clear();
    for (const PaymentMethods& method : *records)
        m_paymentMethodDropdown.append(DropdownItem{method.id, method.methodName});
    // Sent after the refill, so readers see the complete dropdown and not the cleared one.
    emit paymentMethodDropdownChanged();
    return true;
}

bool GlobalController::_processPatientCategories(const json::Json& answer)
{
    // Parsed before anything is cleared: if the answer doesn't read, the previous dropdown stays
    // in use.
    std::optional<QList<PatientCategory>> records = commonUtils::apiJsonHelper(&patientCategoryFromJson, answer);
    if (!records)
        return false;
    m_patientCategoryDropdown.clear();
    for (const PatientCategory& category : *records)
        m_patientCategoryDropdown.append(DropdownItem{category.id, category.categoryName});
    emit patientCategoryDropdownChanged();
    return true;
}

bool GlobalController::_processStaffList(const json::Json& answer)
{
    m_staffList->setRecords(QList<StaffInfo>{});
    std::optional<QList<StaffInfo>> records = commonUtils::apiJsonHelper(&staffInfoFromJson, answer);
    if (!records)
        return false;
    m_staffList->setRecords(*records);
    // Has to follow setRecords, because the dropdowns are built from staffRecords() and not from
    // the answer.
    _updateDoctorCabinDropdowns();
    return true;
}

// Splits out the staff who may prescribe. Both lists get the same people, but the filter list
// starts with an extra "All" entry: with three staff members of whom two may prescribe, the first
// list has two entries and the filter three.
void GlobalController::_updateDoctorCabinDropdowns()
{
    m_prescriberDropdown.clear();
    m_prescriberFilterDropdown.clear();
    m_prescriberFilterDropdown.append(DropdownItem{QString(), QStringLiteral("All")});
    for (const StaffInfo& staff : staffRecords()) {
        if (!grants(staff.accessLevel.activityControls, "allow_prescription"))
            continue;
        const DropdownItem item{staff.id, staff.staffName};
        m_prescriberDropdown.append(item);
        m_prescriberFilterDropdown.append(item);
    }
    emit prescriberDropdownsChanged();
}

bool GlobalController::_processClinicCalendar(const json::Json& answer)
{
    m_calendarList->setRecords(QList<ClinicCalendar>{});
    std::optional<QList<ClinicCalendar>> records = commonUtils::apiJsonHelper(&clinicCalendarFromJson, answer);
    if (!records)
        return false;
    m_calendarList->setRecords(*records);
    // With 199 upcoming entries the notice is queued, with 200 it isn't. It is only queued here;
    // showWarningPop displays it later.
    if (records->size() < calendarEntriesWanted) {
        m_warningQueue.append(SoftwareWarning{QStringLiteral("Information"),
            QStringLiteral("Holiday Calendar Update is Required"), QStringLiteral("Okay"), {}});
        emit warningQueueChanged();
    }
    return true;
}

bool GlobalController::_processMedicineInfo(const json::Json& answer)
{
    std::optional<QList<MedicineInfo>> records = commonUtils::apiJsonHelper(&medicineInfoFromJson, answer);
    if (!records)
        return false;
    // Cleared only once the answer has been read, since the records are appended and would
    // otherwise double on every refresh.
    _clearMedicineLists();
    for (const MedicineInfo& record : *records)
        _categorizeMedicine(record);
    emit medicineListsChanged();
    return true;
}

void GlobalController::_clearMedicineLists()
{
    m_cabinMedicineOptions.clear();
    m_cabinPosologyDropdown.clear();
    m_sachitPosologyDropdown.clear();
    m_vialRepetitionDropdown.clear();
}

// Sorts one record into a list by its type text. The comparison is exact, including case, and a
// record of any other type is skipped without an error.
void GlobalController::_categorizeMedicine(const MedicineInfo& record)
{
    const QString& type = record.valueType;
    if (type == QLatin1String("CABIN MEDICINE")) {
        // The second value joins name and abbreviation in lower case with nothing between them:
        // "Abc" and "XY" give "abcxy". The spelling as entered is kept in the two values after it.
        m_cabinMedicineOptions.append(SearchableDropDown{record.id,
            record.valueName.toLower() + record.cabinDataAbbreviation.toLower(), record.valueName,
            record.cabinDataAbbreviation});
    } else if (type == QLatin1String("CABIN POSOLOGY")) {
        m_cabinPosologyDropdown.append(DropdownItem{record.id, record.valueName});
    } else if (type == QLatin1String("SACHIT POSOLOGY")) {
        m_sachitPosologyDropdown.append(DropdownItem{record.id, record.valueName});
    } else if (type == QLatin1String("VIAL REPETITION")) {
        m_vialRepetitionDropdown.append(DropdownItem{record.id, record.valueName});
    }
}

bool GlobalController::_processClipboard(const json::Json& answer)
{
    // Same order as the payment methods: empty the list, parse, and fill it only when the records
    // could be read.
    m_clipboardList->setRecords(QList<ClipboardManager>{});
    std::optional<QList<ClipboardManager>> records = commonUtils::apiJsonHelper(&clipboardManagerFromJson, answer);
    if (!records)
        return false;
    m_clipboardList->setRecords(*records);
    return true;
}

// ---- business record and version check ----

QCoro::Task<> GlobalController::fetchBusinessDetails(QString origin)
{
    QPointer<GlobalController> self(this);
    // Off until the new board text is in the editor. If the request, the parsing or the Delta
    // conversion fails, it stays off.
    setIsSharedBoardEnabled(false);
    try {
        json::Json body = json::Json::object();
        body["useModel"] = "BusinessInfo";
        body["useWhere"] = json::Json{{"status", 1}};
        body["useMessage"] = "Business Info";
        const json::Json answer =
            co_await BasicApiProvider::jsonApi(QStringLiteral("common/getOne"), QStringLiteral("POST"), body, true);
        if (!self)
            co_return;
        // A record that does not read has been reported by the parsing step.
        std::optional<BusinessInfo> record = commonUtils::apiSingleJsonHelper(&businessInfoFromJson, answer);
        if (!record)
            co_return;
        m_businessInfo = std::move(*record);
        emit businessInfoChanged();
        setWhatsAppBalance(m_businessInfo->smsLimit);
        // Must come before the board is enabled. A text that isn't a valid Delta throws here,
        // which skips both the enabling and the version check and is reported below.
        _initializeQuillEditor(m_businessInfo->sharedBoard);
        setIsSharedBoardEnabled(m_businessInfo->isEnabledSharedBoard);
        co_await checkMyVersion(origin);
    } catch (...) {
        crash::reporter().captureCurrentException();
    }
}

void GlobalController::_initializeQuillEditor(const QString& sharedBoard)
{
    if (!m_sharedBoardController)
        throw std::runtime_error("the shared board editor was released");
    applyDelta(*m_sharedBoardController, sharedBoard);
}

// Acts only for the origin "home"; the initial load passes "init", so no dialog is started during
// it. It then picks either the release note or the waiting notices.
QCoro::Task<> GlobalController::checkMyVersion(QString origin)
{
    if (origin != QLatin1String("home"))
        co_return;
    try {
        const SessionState& state = sharedState();
        if (!state.appVersionInfo())
            throw std::logic_error("the installed version is not known yet");
        const QString installed = state.appVersionInfo()->version;
        const QString service = state.softwareVersionData().softVersion;
        if (!m_businessInfo)
            throw std::logic_error("no business record loaded");
        // The note is due when the installed version is the service's current one but the business
        // record still names another. Installed 2.1, service 2.1 and record 2.0 show the note;
        // with 2.1 in all three, or with service 2.2, the notices start directly.
        if (service == installed && m_businessInfo->softVersion != installed)
            _showReleaseNoteDialog();
        else
            showWarningPop();
    } catch (...) {
        crash::reporter().captureCurrentException();
    }
}

// ---- notices and release note ----

void GlobalController::showWarningPop()
{
    if (m_warningQueue.isEmpty())
        return;
    // One chain shows the whole queue, one notice at a time; a second chain
    // would show the head twice and let its button drop the next notice.
    if ((m_noticeTimer && m_noticeTimer->isActive()) || m_noticeDialog)
        return;
    // Each notice gets its own delay: with two in the queue, the second appears six seconds after
    // Okay is pressed on the first.
    m_noticeTimer = oneShot(noticeDelayMs, [this] {
        // Tested again because a new initial load may have cleared the queue during the delay, and
        // first() needs an entry.
        if (m_warningQueue.isEmpty())
            return;
        QPointer<GlobalController> self(this);
        // The notice stays at the head of the queue while it is shown and is removed on Okay. If
        // no dialog could be opened, the queue is unchanged and a later call can try again.
        m_noticeDialog = _openNoticeDialog(QStringLiteral("Information"), m_warningQueue.first().message, [self] {
            if (!self)
                return;
            // Reset before showWarningPop is called below, whose guard would otherwise see an open
            // dialog and end the chain.
            self->m_noticeDialog = nullptr;
            if (!self->m_warningQueue.isEmpty()) {
                self->m_warningQueue.removeFirst();
                emit self->warningQueueChanged();
            }
            self->showWarningPop();
        });
    });
}

void GlobalController::_showReleaseNoteDialog()
{
    // A call while the note is pending or on screen does nothing, so the note isn't stacked.
    if ((m_releaseNoteTimer && m_releaseNoteTimer->isActive()) || m_releaseNoteDialog)
        return;
    m_releaseNoteTimer = oneShot(releaseNoteDelayMs, [this] {
        try {
            const SessionState& state = sharedState();
            const MasterVersion& service = state.softwareVersionData();
            // The state is read when the timer fires, not when the note was scheduled, so what
            // checkMyVersion established has to be tested again.
            if (!state.appVersionInfo() || !m_businessInfo)
                throw std::logic_error("release note without version information or business record");
            json::Json body = json::Json::object();
            body["softVersion"] = state.appVersionInfo()->version.toStdString();
            body["countryCode"] = m_businessInfo->countryCode.toStdString();
            body["businessContact"] = m_businessInfo->businessContact.toStdString();
            // The body is captured by value, so Okay sends the version and contact details as they
            // were when the dialog opened, even if the business record is reloaded meanwhile.
            m_releaseNoteDialog = _openNoticeDialog(QStringLiteral("Release Note: V") + service.softVersion,
                service.softMessage, [self = QPointer<GlobalController>(this), body] {
                    dynamic_utils::releaseNoteOld(body); // not awaited: the dialog closes at once
                    if (!self)
                        return;
                    self->m_releaseNoteDialog = nullptr;
                    // checkMyVersion chose the note instead of the notices, so the queue is
                    // started from here once the note is acknowledged.
                    self->showWarningPop();
                });
        } catch (...) {
            // An exception must not leave a slot, because Qt's event loop doesn't support
            // exceptions passing through it.
            crash::reporter().captureCurrentException();
        }
    });
}

// Runs the action once after the delay. The timer is a child of the controller, so destroying the
// controller also cancels the pending action.
QTimer* GlobalController::oneShot(int delayMs, std::function<void()> action)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [timer, action = std::move(action)] {
        // Requested before the action, so the timer is released even if the action throws. The
        // deletion waits for the event loop, which keeps the running lambda and its captures alive
        // until it returns.
        timer->deleteLater();
        action();
    });
    timer->start(delayMs);
    return timer;
}

// Creates and opens the dialog and returns it, or returns nullptr when there is no window or the
// QML doesn't load. In those cases onOkay never runs, so callers can't count on it.
QObject* GlobalController::_openNoticeDialog(const QString& title, const QString& message, std::function<void()> onOkay)
{
    AppHost* host = AppHost::current();
    if (!host || !host->window())
        return nullptr; // no window to show it over
    QQmlComponent component(&host->engine(), noticeDialogUrl);
    if (component.isError()) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    // The QML parent places the dialog visually within the window. Ownership is separate and is
    // set through setParent after creation.
    const QVariantMap properties{
        {QStringLiteral("parent"), QVariant::fromValue(host->window()->contentItem())},
        {QStringLiteral("title"), title},
        {QStringLiteral("message"), message},
        {QStringLiteral("buttonText"), QStringLiteral("Okay")},
    };
    QObject* dialog = component.createWithInitialProperties(properties);
    if (!dialog)
        return nullptr;
    // Owned by the window's content, where the screens' own popups live.
    dialog->setParent(host->window()->contentItem());
    auto* relay = new NoticeRelay(dialog, std::move(onOkay));
    // The signal is declared in QML and has no C++ member pointer, so the string form is needed.
    // It is connected before the dialog opens, so an early press isn't lost.
    QObject::connect(dialog, SIGNAL(okay()), relay, SLOT(fire()));
    QMetaObject::invokeMethod(dialog, "open");
    return dialog;
}

} // namespace v1

#include "globalControllerInitLoad.moc"
