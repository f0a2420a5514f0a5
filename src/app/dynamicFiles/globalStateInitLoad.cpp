// The initial data of a v2 session (staff member, menus, master lists and the
// business record), the version check of the v2 home with its release note,
// the queue of pop-up notices and the totals guard.
#include "dynamicFiles/globalStateController.h"

#include "crash/CrashReporter.h"
#include "dataModels/appointment_type.h"
#include "dataModels/biz_calendar.h"
#include "dataModels/biz_info.h"
#include "dataModels/biz_staff.h"
#include "dataModels/clipboard.h"
#include "dataModels/medicine_type.h"
#include "dataModels/pre_clinic_charges.h"
#include "dataModels/single_value.h"
#include "dynamicFiles/globalStatePopups.h"
#include "framework/AppHost.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/searchableDropDown.h"
#include "richtext/Delta.h"

#include <QPointer>
#include <QTextDocument>
#include <QTimer>
#include <stdexcept>

namespace {

// Notices appear this long after the queue starts, and after each answer.
constexpr int noticeDelayMs = 6000;
// The release note opens this long after the version check.
constexpr int releaseNoteDelayMs = 3000;
// fetchTotals stays armed this long.
constexpr int totalsGuardMs = 120000;

// Passes the exception being handled to the crash reporter, with a one-entry hint made of the key
// and the text. It is called from catch blocks, where a current exception exists to capture.
void report(const char* key, const char* text)
{
    crash::Capture capture;
    capture.hint = json::Json{{key, text}};
    crash::reporter().captureCurrentException(capture);
}

// Turns a charge's series code into the words shown in the patient type dropdown. An unknown code
// throws instead of yielding an empty label, and that stops fetchRecords at the charge concerned.
QString seriesLabel(const QString& series)
{
    if (series == QLatin1String("NUMERIC_CONTINUOUS"))
        return QStringLiteral("Numeric Continuous");
    if (series == QLatin1String("NUMERIC_RESET"))
        return QStringLiteral("Numeric Daily Reset");
    if (series == QLatin1String("ALPHANUMERIC_CONTINUOUS"))
        return QStringLiteral("Alpha Continuous");
    if (series == QLatin1String("ALPHANUMERIC_RESET"))
        return QStringLiteral("Alpha Reset");
    if (series == QLatin1String("TEMPORARY"))
        return QStringLiteral("Temporary");
    throw std::runtime_error("a charge has the unknown series \"" + series.toStdString() + "\"");
}

// True only when the key holds the boolean true; a missing key, a number, a string such as "true",
// or rights that are not an object all give false. This is stricter than isActivityAllowed, which
// lets an activity run when the access level does not mention it.
bool grants(const json::Json& rights, const char* key)
{
    const json::Json* value = rights.is_object() ? json::member(rights, key) : nullptr;
    return value && value->is_boolean() && value->get<bool>();
}

// One list of the master-list answer, parsed; a list that is missing or does
// not parse fails the load.
template <class Parser>
auto masterList(Parser parser, const json::Json& data, const char* key)
{
    auto list = commonUtils::apiMultiJsonHelper(parser, data.at(key));
    if (!list)
        throw std::runtime_error(std::string("the master list \"") + key + "\" does not parse");
    // The list is moved out of the optional, so the caller receives it by value and it does not
    // depend on the answer it was parsed from.
    return std::move(*list);
}

// The stored board (Delta JSON) into the editor's document through the one
// Delta reader, every look it knows kept for the next save. Throws when the
// text is not a Delta document.
void applyDelta(QTextDocument& document, const QString& deltaText)
{
    richtext::fromDelta(document, deltaText);
}

// Compares the three visible texts and leaves out the action, so two notices with equal texts
// count as the same one even when their actions differ.
bool sameNotice(const SoftwareWarning& a, const SoftwareWarning& b)
{
    return a.title == b.title && a.message == b.message && a.actionText == b.actionText;
}

// Answers the notice a dialog shows: runs its action and takes it off the
// queue, closes the dialog and lets the next notice follow.
void answerWarning(QPointer<GlobalStateController> state, QPointer<QObject> dialog, SoftwareWarning notice)
{
    // Both pointers become null when their object is destroyed, so a press that arrives after
    // either is gone does nothing.
    if (!state || !dialog)
        return;
    GlobalStatePopups& popups = GlobalStatePopups::of(state);
    if (popups.noticeDialog != dialog)
        return; // answered already
    popups.noticeDialog = nullptr;

    // The notice answered is the head that the dialog showed; when the queue
    // was replaced meanwhile, the head is another notice and stays.
    QList<SoftwareWarning> queue = state->warningQueue();
    if (!queue.isEmpty() && sameNotice(queue.first(), notice)) {
        // The action is foreign code: it may replace the queue or destroy the controller. That is
        // why the state is checked and the queue read again afterwards, and the head is removed
        // only if it is still this notice. With A and B queued, answering A leaves B; if the
        // action put C at the head, C stays.
        if (notice.action)
            notice.action();
        if (!state)
            return;
        queue = state->warningQueue();
        if (!queue.isEmpty() && sameNotice(queue.first(), notice)) {
            queue.removeFirst();
            state->setWarningQueue(queue);
        }
    }
    if (dialog) {
        QMetaObject::invokeMethod(dialog, "close");
        // Deletion is deferred to the event loop because this code can run from the dialog's own
        // signal, where deleting it at once would destroy the sender during its call.
        dialog->deleteLater();
    }
    // Goes through showWarningPop rather than opening the next dialog directly, so the usual delay
    // applies again.
    if (state && !state->warningQueue().isEmpty())
        state->showWarningPop();
}

// Shows the notice at the head of the queue (it stays queued until its
// button is pressed).
void showNextWarning(QPointer<GlobalStateController> state)
{
    if (!state || state->warningQueue().isEmpty())
        return;
    // A copy is taken because the queue can change while the dialog is open; the press handler
    // later compares this copy with the head at that time.
    const SoftwareWarning notice = state->warningQueue().first();
    try {
        QObject* dialog = GlobalStatePopups::create(QStringLiteral("SoftwareWarningDialog"),
            {
                {QStringLiteral("objectName"), QStringLiteral("softwareWarningDialog")},
                {QStringLiteral("title"), notice.title},
                {QStringLiteral("message"), notice.message},
                {QStringLiteral("actionText"), notice.actionText},
            });
        // The dialog is recorded before its button is connected, since answerWarning ignores a
        // press from any dialog other than the recorded one.
        GlobalStatePopups::of(state).noticeDialog = dialog;
        QPointer<QObject> shown(dialog);
        GlobalStatePopups::onSignal(dialog, "actionPressed()", [state, shown, notice] {
            answerWarning(state, shown, notice);
        });
        QMetaObject::invokeMethod(dialog, "open");
    } catch (...) {
        report("message", "Error showing notice");
    }
}

} // namespace

// Loads the staff member first, then the records and the business details, and returns true once
// both of those have finished. True does not mean that they succeeded, because they report their
// own failures. False means that the staff step failed or the controller was destroyed during a
// wait.
QCoro::Task<bool> GlobalStateController::fetchInitData()
{
    QPointer<GlobalStateController> self(this);
    setIsLoading(true);
    setIsLoadingStaff(true);
    setIsLoadingBusiness(true);
    setIsLoadingRecords(true);
    setSelectedSideKey(QString());
    setSyncDate(DateTimeHandler::todayDate());

    bool staffLoaded = false;
    try {
        const json::Json claims = AuthHelper::decodeToken();
        const json::Json* idClaim = json::member(claims, "_id");
        if (!idClaim || !idClaim->is_string())
            throw std::runtime_error("the stored token names no staff member");
        const std::string staffId = idClaim->get<std::string>();
        json::Json body = json::Json::object();
        body["useModel"] = "BizStaff";
        body["useWhere"] = json::Json{{"_id", staffId}};
        const json::Json answer
            = co_await BasicApiProvider::jsonApi(QStringLiteral("general/getOne"), QStringLiteral("POST"), body, true);
        // The controller can be destroyed while the coroutine is suspended, so each wait on an
        // answer is followed by this check before a member is touched.
        if (!self)
            co_return false;
        std::optional<BizStaff> staff = commonUtils::apiSingleJsonHelper(singleBizStaffFromMap, answer);
        if (!staff)
            throw std::runtime_error("the staff answer holds no staff record");
        // The staff member has to be stored before the next steps: the prescriber flag reads
        // m_currentStaff, and prepareMenu throws without it. staffLoaded is set last, so a failure
        // in building the menus also counts as a failed staff load.
        setCurrentStaff(std::move(staff));
        setIsLoadingStaff(false);
        setIsPrescriber(grants(m_currentStaff->accessLevel.activityControls, "allow_prescription"));
        prepareMenu();
        staffLoaded = true;
    } catch (...) {
        report("message", "Error fetching initial data");
    }
    if (!self)
        co_return false;
    if (!staffLoaded) {
        isLoadingComplete();
        co_return false;
    }

    // Both run together; each deals with its own failures.
    QCoro::Task<> records = fetchRecords();
    // A QCoro task starts running when it is called, so this request goes out while the records
    // are still awaited. The order of the two waits below does not make the requests sequential.
    QCoro::Task<> business = fetchBusinessDetails(QStringLiteral("init"));
    co_await records;
    co_await business;
    if (!self)
        co_return false;
    isLoadingComplete();
    co_return true;
}

// Fetches all master lists in one request and derives the dropdowns and chip bars from them. The
// lists are stored one after another, so an exception keeps those already set and skips the rest:
// if "clipboard" does not parse, the appointment types are new while the calendar and medicine
// types keep their former content.
QCoro::Task<> GlobalStateController::fetchRecords()
{
    QPointer<GlobalStateController> self(this);
    setIsLoadingRecords(true);
    try {
        const json::Json answer = co_await BasicApiProvider::jsonApi(
            QStringLiteral("customize/initialRecords"), QStringLiteral("POST"), json::Json::object(), true);
        if (!self)
            co_return;
        const json::Json& data = answer.at("data");

        setPreClinicChargesList({});
        setPreClinicChargesList(masterList(preClinicChargesFromMap, data, "preClinicCharges"));
        // Emptied before the labels are built, so an unknown series leaves an empty dropdown
        // rather than entries that belong to the previous charges.
        setPatientTypeDropdown({});
        QList<DropdownItem> patientTypes;
        // A charge named "General" with the series NUMERIC_RESET is listed as "General - [Numeric
        // Daily Reset Series]".
        for (const PreClinicCharges& charge : m_preClinicChargesList)
            patientTypes.append(DropdownItem{charge.id,
                charge.name + QStringLiteral(" - [") + seriesLabel(charge.series) + QStringLiteral(" Series]")});
        setPatientTypeDropdown(std::move(patientTypes));

        setBizStaffList(masterList(bizStaffFromMap, data, "bizStaff"));
        QList<DropdownItem> prescribers;
        QList<DropdownItem> prescriberFilter{DropdownItem{QString(), QStringLiteral("All")}};
        QList<HorizontalTopBar> prescriberChips;
        // bizStaffList keeps all staff, while the three prescriber lists take only those
        // explicitly granted "allow_prescription". The filter list alone begins with an "All"
        // entry.
        for (const BizStaff& staff : m_bizStaffList) {
            if (!grants(staff.accessLevel.activityControls, "allow_prescription"))
                continue;
            prescribers.append(DropdownItem{staff.id, staff.staffName});
            prescriberFilter.append(DropdownItem{staff.id, staff.staffName});
            prescriberChips.append(HorizontalTopBar{staff.id, staff.staffName,
                MenuIcon{QStringLiteral("fontAwesome"), 0xF0F1, {}}});
        }
        setPrescriberDropdown(std::move(prescribers));
        setPrescriberFilterDropdown(std::move(prescriberFilter));
        setPrescriberBar(std::move(prescriberChips));

        setSingleValueList(masterList(singleValueFromMap, data, "singleValue"));
        QList<DropdownItem> paymentMethods;
        QVariantList tagOptions;
        QList<HorizontalTopBar> tagChips;
        // One mixed list is split by valueType. Values of other types stay in singleValueList but
        // enter neither the payment methods nor the tags.
        for (const SingleValue& value : m_singleValueList) {
            if (value.valueType == QLatin1String("PAYMENT_METHOD")) {
                paymentMethods.append(DropdownItem{value.id, value.valueName});
            } else if (value.valueType == QLatin1String("PATIENT_TAGS")) {
                // The tag carries its name twice, once in lower case and once as written.
                tagOptions.append(QVariant::fromValue(
                    SearchableDropDown{value.id, value.valueName.toLower(), value.valueName, QString()}));
                tagChips.append(HorizontalTopBar{value.id, value.valueName,
                    MenuIcon{QStringLiteral("fontAwesome"), 0xF02C, {}}});
            }
        }
        setPaymentMethodDropdown(std::move(paymentMethods));
        setPatientTagOptions(std::move(tagOptions));
        setPatientTagBar(std::move(tagChips));

        setAppointmentTypeList(masterList(appointmentTypeFromMap, data, "appointmentType"));
        // The "All" chip comes first, so the chip of the appointment type at index 0 stands at
        // index 1 of the bar.
        QList<HorizontalTopBar> typeChips{HorizontalTopBar{QStringLiteral("all"), QStringLiteral("All"),
            MenuIcon{QStringLiteral("material"), 0xEB3D, QStringLiteral("all_inclusive")}}};
        for (const AppointmentType& type : m_appointmentTypeList) {
            const MenuIcon icon = type.appointmentFormat == QLatin1String("WITHOUT_MEDICINE")
                ? MenuIcon{QStringLiteral("entypo"), 0xF1EE, {}}
                : MenuIcon{QStringLiteral("materialDesignIcons"), 0xF1265, {}};
            typeChips.append(HorizontalTopBar{type.id, type.name, icon});
        }
        setAppointmentTypeBar(std::move(typeChips));

        setClipboardList(masterList(clipboardFromMap, data, "clipboard"));
        setCalendarList(masterList(bizCalendarFromMap, data, "calendar"));
        if (m_calendarList.isEmpty()) {
            // The notice is added behind those already waiting, and the queue is changed through
            // its setter. Nothing is shown from here; the notice waits until showWarningPop is
            // called.
            QList<SoftwareWarning> queue = m_warningQueue;
            queue.append(SoftwareWarning{QStringLiteral("Missing Data"), QStringLiteral("Clinic Calendar Required"),
                QStringLiteral("Add Now"), [] {
                    // The host is looked up when the button is pressed, not when the notice is
                    // queued, and without one the action does nothing.
                    if (AppHost* host = AppHost::current())
                        host->router().toNamed(QStringLiteral("/v2-dashboard/master-clinic-schedule"));
                }});
            setWarningQueue(std::move(queue));
        }

        setMedicineTypeList(masterList(medicineTypeFromMap, data, "medicineType"));
    } catch (...) {
        report("error_context", "Error fetching records");
    }
    if (!self)
        co_return;
    // Reached after a failure as well, so a failed request does not leave the records flag set.
    setIsLoadingRecords(false);
    isLoadingComplete();
}

// Despite its name it returns nothing: it recomputes the overall flag from the three partial ones.
// With staff and records done but business still loading, isLoading stays true; it turns false
// when the last of the three clears.
void GlobalStateController::isLoadingComplete()
{
    setIsLoading(m_isLoadingStaff || m_isLoadingBusiness || m_isLoadingRecords);
}

// Loads the business record and fills the shared board from it. The caller value matters only when
// it is "home", which adds the version check; fetchInitData passes "init" and so skips it.
QCoro::Task<> GlobalStateController::fetchBusinessDetails(QString caller)
{
    QPointer<GlobalStateController> self(this);
    setIsLoadingBusiness(true);
    // Switched off up front and set from the business settings only after the board text has been
    // applied, so any failure in between leaves the board disabled.
    setIsSharedBoardEnabled(false);
    try {
        json::Json body = json::Json::object();
        body["useModel"] = "BizInfo";
        body["useWhere"] = json::Json{{"status", 1}};
        body["useMessage"] = "Business Info";
        const json::Json answer
            = co_await BasicApiProvider::jsonApi(QStringLiteral("general/getOne"), QStringLiteral("POST"), body, true);
        if (!self)
            co_return;
        std::optional<BizInfo> info = commonUtils::apiSingleJsonHelper(bizInfoFromMap, answer);
        if (!info)
            throw std::runtime_error("the business answer holds no business record");
        setBizInfo(std::move(info));
        // The check needs the record stored just above. It handles its own exceptions, so a failed
        // check does not keep the balance and the board from being updated.
        if (caller == QLatin1String("home"))
            checkMyVersion();
        setWhatsAppBalance(m_bizInfo->smsLimit);
        if (!m_sharedBoardController)
            throw std::runtime_error("the shared board's editor is released");
        applyDelta(*m_sharedBoardController, m_bizInfo->sharedBoard);
        setIsSharedBoardEnabled(m_bizInfo->businessSettings.isEnabledSharedBoard);
    } catch (...) {
        report("message", "Error fetching business details");
    }
    if (!self)
        co_return;
    setIsLoadingBusiness(false);
    isLoadingComplete();
}

void GlobalStateController::checkMyVersion()
{
    try {
        if (!m_appVersionInfo)
            throw std::runtime_error("the installed version is not known yet");
        if (!m_bizInfo)
            throw std::runtime_error("the business record is not loaded");
        const QString installed = m_appVersionInfo->version;
        const MasterVersion& service = softwareVersionData();
        // The release note is due only when the installed version is the service's current one and
        // the business record does not carry it yet. With service 2.5, installed 2.5 and record
        // 2.4 the note opens; with installed 2.4, or with the record already at 2.5, the queued
        // notices start instead.
        if (service.softVersion != installed || m_bizInfo->softVersion == installed) {
            showWarningPop();
            return;
        }
        QTimer::singleShot(releaseNoteDelayMs, this, [this] { _showVersionDialog(); });
    } catch (...) {
        report("message", "Error checking software version");
    }
}

void GlobalStateController::_showVersionDialog()
{
    GlobalStatePopups& popups = GlobalStatePopups::of(this);
    // One release note at a time: a second home visit does not stack another.
    if (popups.versionDialog)
        return;
    try {
        const MasterVersion& service = softwareVersionData();
        QObject* dialog = GlobalStatePopups::create(QStringLiteral("SoftwareWarningDialog"),
            {
                {QStringLiteral("objectName"), QStringLiteral("releaseNoteDialog")},
                {QStringLiteral("title"), QStringLiteral("Release Note: V") + service.softVersion},
                {QStringLiteral("message"), service.softMessage},
                {QStringLiteral("actionText"), QStringLiteral("Okay")},
            });
        popups.versionDialog = dialog;
        QPointer<GlobalStateController> self(this);
        GlobalStatePopups::onSignal(dialog, "actionPressed()", [self] {
            if (self)
                self->_handleVersionUpdate();
        });
        QMetaObject::invokeMethod(dialog, "open");
    } catch (...) {
        report("message", "Error checking software version");
    }
}

// Reports the installed version for this business and, once that succeeds, closes the release note
// and starts the queued notices.
void GlobalStateController::_handleVersionUpdate()
{
    GlobalStatePopups& popups = GlobalStatePopups::of(this);
    // "Okay" pressed again while the answer is awaited sends nothing more.
    if (popups.versionUpdateSending)
        return;
    popups.versionUpdateSending = true;
    // The pointer is a parameter, not a capture: a coroutine copies its parameters into its own
    // frame, whereas captures live in the lambda object, which is gone when the enclosing method
    // returns.
    auto send = [](QPointer<GlobalStateController> self) -> QCoro::Task<> {
        bool sent = false;
        try {
            // No null check is needed yet, because the coroutine runs inside the call up to its
            // first wait and the controller still exists then.
            if (!self->m_appVersionInfo)
                throw std::runtime_error("the installed version is not known");
            if (!self->m_bizInfo)
                throw std::runtime_error("the business record is not loaded");
            json::Json body = json::Json::object();
            body["softVersion"] = self->m_appVersionInfo->version.toStdString();
            body["countryCode"] = self->m_bizInfo->countryCode.toStdString();
            body["businessContact"] = self->m_bizInfo->businessContact.toStdString();
            co_await BasicApiProvider::jsonApi(
                QStringLiteral("customize/releaseNote"), QStringLiteral("POST"), body, true);
            sent = true;
        } catch (...) {
            report("message", "Error updating version info");
        }
        if (!self)
            co_return;
        GlobalStatePopups& popups = GlobalStatePopups::of(self);
        // Cleared after success and failure alike; otherwise a failed attempt would block every
        // later press of "Okay".
        popups.versionUpdateSending = false;
        if (!sent)
            co_return; // the dialog stays, so "Okay" can be pressed again
        if (popups.versionDialog) {
            QMetaObject::invokeMethod(popups.versionDialog, "close");
            popups.versionDialog->deleteLater();
            popups.versionDialog = nullptr;
        }
        self->showWarningPop();
    };
    // The returned task is dropped on purpose: a QCoro coroutine continues to run after its task
    // object is destroyed.
    send(QPointer<GlobalStateController>(this));
}

void GlobalStateController::showWarningPop()
{
    if (m_warningQueue.isEmpty())
        return;
    GlobalStatePopups& popups = GlobalStatePopups::of(this);
    // One chain shows the whole queue, one notice at a time; a second chain
    // would show the head twice and let its button drop the next notice.
    if (popups.noticeChainRunning())
        return;
    auto* timer = new QTimer(&popups);
    timer->setSingleShot(true);
    QPointer<GlobalStateController> self(this);
    // The queue may have been emptied during the delay, so showNextWarning checks it again. The
    // timer is single-shot and disposes of itself here.
    connect(timer, &QTimer::timeout, this, [self, timer] {
        timer->deleteLater();
        if (self)
            showNextWarning(self);
    });
    popups.noticeTimer = timer;
    timer->start(noticeDelayMs);
}

// Arms the totals guard for 120000 ms, which is two minutes. Calls during that time return at once
// and do not extend it, so a call at 0 s and another at 60 s still release the guard at 120 s.
void GlobalStateController::fetchTotals()
{
    if (m_totalsGuard)
        return;
    setTotalsGuard(true);
    QPointer<GlobalStateController> self(this);
    QTimer::singleShot(totalsGuardMs, this, [self] {
        if (self)
            self->setTotalsGuard(false);
    });
}
