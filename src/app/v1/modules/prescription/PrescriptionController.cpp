// The v1 prescription screen: opening from the queue or the register, the
// visit request with its prefill and charges, the patient-info text, the
// profile link, and the keys of its save.
#include "v1/modules/prescription/PrescriptionController.h"

#include "datetime/Age.h"
#include "framework/AppHost.h"
#include "launch/Launch.h"
#include "lockedFiles/AppResponsiveWidget.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/storageHelper.h"
#include "v1/dataModels/business_info.h"
#include "v1/dataModels/clipboard_manager.h"
#include "v1/dynamicFiles/globalController.h"

#include <QDateTime>
#include <QTime>
#include <QTimer>

namespace v1 {

namespace {

QString nowTime()
{
    return DateTimeHandler::formatTimeString(QDateTime::currentDateTime());
}

// Gives null when the data is not an array, is too short or holds something other than an object
// at that place, so callers need one null test. The pointer refers into `data` and is good only
// while that answer is alive.
const json::Json* entryAt(const json::Json& data, size_t index)
{
    if (!data.is_array() || data.size() <= index)
        return nullptr;
    const json::Json& entry = data.at(index);
    return entry.is_object() ? &entry : nullptr;
}

} // namespace

PrescriptionController::PrescriptionController(QObject* parent)
    : PrescriptionBaseController(parent), m_profileLinkForm(new FormModel(this))
{
}

bool PrescriptionController::showProfileLink() const
{
    const BusinessInfo* b = business();
    return b && b->profileLink;
}

void PrescriptionController::onReady()
{
    // Without route arguments there is no patient to load, so the page leaves before any request
    // is sent.
    const QVariantMap args = arguments();
    if (args.isEmpty()) {
        leaveForHome();
        return;
    }
    const QString callBack = args.value(QStringLiteral("callBack")).toString();
    // The callback is split in two: "/queue?tab=2" gives the route "/queue" and the tab "2". With
    // no "=" in it, the tab is the empty text.
    const qsizetype eq = callBack.lastIndexOf(u'=');
    const QVariantMap back{{QStringLiteral("tab"), eq >= 0 ? callBack.mid(eq + 1) : QString()}};
    if (AppResponsiveWidget::isDesktop())
        if (GlobalController* g = gc())
            g->setDesktopSideBarShown(false);
    setArguments(args.value(QStringLiteral("entryType")).toString(), args.value(QStringLiteral("appointId")).toString(),
        callBack.section(u'?', 0, 0), back);

    // A QCoro task starts when it is called and runs on after its handle is dropped. That is why
    // the coroutine guards itself with a QPointer and handles its own failures: nobody awaits it
    // here.
    auto task = fetchInitData();
    (void)task;

    // A stored index outside the four colours falls back to the first.
    const qint64 stored = StorageHelper::readWhole(QStringLiteral("strokeColor")).value_or(0);
    replacePad(stored >= 0 && stored < 4 ? int(stored) : 0);
}

// Brings back the desktop side bar that onReady hid; without this it would stay hidden on the next
// page.
void PrescriptionController::onClose()
{
    if (AppResponsiveWidget::isDesktop())
        if (GlobalController* g = gc())
            g->setDesktopSideBarShown(true);
    PrescriptionBaseController::onClose();
}

QCoro::Task<> PrescriptionController::fetchInitData()
{
    // The controller can be closed while a request is pending. `self` turns null then, and it is
    // tested after each await before a member is touched.
    QPointer<PrescriptionController> self(this);
    const QString patientId = arguments().value(QStringLiteral("useProfileId")).toString();
    bool failed = false;
    try {
        // The visit, the earlier visits and the media lists do not depend on
        // one another: asked for together, once the patient is known and
        // before the form is made, so that the service works while this
        // thread makes it. Their answers are read after it is made.
        std::optional<QCoro::Task<>> visit;
        // The optionals let the tasks be started inside the callback and awaited further down,
        // outside it.
        std::optional<QCoro::Task<>> history;
        std::optional<QCoro::Task<>> media;
        co_await loadPatient(patientId, [&] {
            visit.emplace(fetchAppData());
            history.emplace(fetchDataTab(0));
            media.emplace(loadMediaLists());
        });
        if (!self)
            co_return;
        // The bare name is a first value: fillPatientInfo replaces it when a clipboard template
        // applies, and otherwise it stays.
        m_patientInfoText = m_profile->memberName;
        emit patientInfoTextChanged();
        m_profileLinkText = m_profile->profileLink.value_or(QString());
        emit profileLinkTextChanged();
        setIsPageLoading(false);

        // fetchAppData catches its own request failures, so a failed visit update does not reach
        // the handlers below. A failure of the patient, history or media load can, and it ends in
        // leaving for home.
        co_await *visit;
        if (!self)
            co_return;
        co_await *history;
        if (!self)
            co_return;
        // Readable only after `history` was awaited. It chooses both the template and the link
        // steps.
        const bool earlier = tabData(0)->count() > 0;
        // Must come before the link steps, which put m_patientInfoText on the clipboard.
        fillPatientInfo(earlier);
        runProfileLinkSteps(earlier);
        co_await *media;
    } catch (const UrlLaunchError& e) {
        // The desktop could not open the patient's link: said, then home.
        commonWidgets::myMaterialBanner(json::Json{{"message", e.what()}}, QStringLiteral("error"));
        failed = true;
    } catch (...) {
        failed = true; // shown by the REST client
    }
    // Once the controller is gone there is no page to leave, so a late failure must not navigate.
    if (self && failed)
        self->leaveForHome();
}

QCoro::Task<> PrescriptionController::fetchAppData()
{
    QPointer<PrescriptionController> self(this);
    if (!m_profile)
        co_return;
    try {
        const BusinessInfo* b = business();
        json::Json body = json::Json::object();
        body["patient"] = m_profile->id.toStdString();
        body["entryType"] = entryType().toStdString();
        body["appointId"] = appointId().toStdString();
        body["attendCabin"] = staffId().toStdString();
        body["cabinIn"] = nowTime().toStdString();
        body["isOldClinic"] = b && b->isOldClinic;
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("custom/updateCabinVisit"),
            QStringLiteral("POST"), std::move(body), true);
        if (!self)
            co_return;
        // The answer's "data" is read by position: entry 1 is the previous medicine visit and
        // entry 2 goes to applyLastDose. Either may be missing, which entryAt reports as null.
        const json::Json& data = answer.at("data");
        applyComplaints(data);

        // With no previous visit the course counts as ending now, so the day count below starts
        // from the present moment.
        QDateTime courseEnd = QDateTime::currentDateTime();
        const json::Json* previous = entryAt(data, 1);
        if (previous) {
            // Prefills the new form from the last medicines. The optional choices are filled only
            // when the old visit has them, and the sachit fields only when they are shown.
            const Appointment p = Appointment::fromJson(*previous);
            FormModel* form = prescriptionForm();
            if (showsSachit()) {
                form->fill(QStringLiteral("sachitMedicine"), p.sachitMedicine);
                form->fill(QStringLiteral("noOfSachit"), p.noOfSachit);
                if (p.sachitPosology)
                    form->fill(QStringLiteral("sachitPosology"), p.sachitPosology->id);
            }
            form->fill(QStringLiteral("vialMedicine"), p.vialMedicine);
            if (p.vialRepeat)
                form->fill(QStringLiteral("vialRepeat"), p.vialRepeat->id);
            form->fill(QStringLiteral("vialDays"), QString::number(p.vialDays));
            // The course ends vialDays after the visit date in local time: a visit on 1 March with
            // 15 days ends on 16 March. Conversion to local time comes first, so the date matches
            // the local clock it is compared with.
            courseEnd = p.appointDate.toQDateTime().toLocalTime().addDays(p.vialDays);
        }
        const int days = DateTimeHandler::calculateDaysBetween(courseEnd, QDateTime::currentDateTime());
        // Runs without a previous visit too, because a first visit also needs its charges.
        applyCharges(previous != nullptr, days);
        applyLastDose(entryAt(data, 2));
    } catch (...) {
        // What was set before the failure stays; the opening goes on.
    }
}

// Builds the patient text from the first clipboard template flagged for this case: one flag serves
// patients with earlier visits, another those without. When no template has the flag, the text is
// left as it was.
void PrescriptionController::fillPatientInfo(bool hasEarlierVisits)
{
    const GlobalController* g = gc();
    if (!g || !m_profile)
        return;
    const ClipboardManager* found = nullptr;
    for (const ClipboardManager& c : g->clipboards())
        if (hasEarlierVisits ? c.isUseOnPrescriptionExists : c.isUseOnPrescription) {
            found = &c;
            break;
        }
    if (!found)
        return;
    const MemberInfo& m = *m_profile;
    TextTemplateValues v;
    v.regNo = m.regNo;
    v.name = m.memberName;
    v.favourOf = m.memberFavourOf;
    v.favourName = m.memberFavourName;
    v.contact = m.countryCode + m.memberContact;
    v.age = ageText();
    v.address = m.memberAddress;
    v.tehsil = m.memberTehsil;
    v.district = m.memberDistrict;
    v.todayDate = DateTimeHandler::formatDateForUser(DateTimeHandler::todayDate());
    m_patientInfoText = commonUtils::fillTextTemplate(found->clipBody, v);
    emit patientInfoTextChanged();
}

// Does nothing unless the clinic keeps profile links. The patient text is copied before a page
// opens, so it is ready to paste there. A patient with earlier visits gets the stored link, if
// there is one, and no dialog; a first visit gets the new-document page and the dialog for its
// link.
void PrescriptionController::runProfileLinkSteps(bool hasEarlierVisits)
{
    if (!showProfileLink())
        return;
    launch::copyText(m_patientInfoText);
    if (hasEarlierVisits) {
        if (!m_profileLinkText.isEmpty())
            openStoredLink(m_profileLinkText);
        return;
    }
    // The new-document page of the document service, when the build names one.
    const QString page = AppSettings::current().documentServiceUrl;
    if (!page.isEmpty())
        openStoredLink(page);
    // The dialog opens even when no document page is configured, so a link can still be typed.
    addProfileLink();
}

void PrescriptionController::openStoredLink(const QString& link)
{
    try {
        UrlHelper::launchInBrowser(link);
    } catch (const UrlLaunchError& e) {
        // A refused scheme ends here with a toast, so a bad stored link does not stop the opening.
        // Other launch errors go to the caller: fetchInitData shows them and leaves for home,
        // openProfileLink drops them.
        if (!e.refusedScheme())
            throw;
        commonWidgets::myMaterialBanner(json::Json{{"message", e.what()}}, QStringLiteral("warning"));
    }
}

// Adds two sets of keys: the outer ones check this visit out, while "appData" describes a visit
// for today with the status "CHECKIN". Without a loaded patient its ids are sent as empty text.
void PrescriptionController::addSaveKeys(json::Json& body) const
{
    // Read once, so that the check-out and the times in "appData" are the same.
    const QString now = nowTime();
    body["attendCabin"] = staffId().toStdString();
    body["appStatus"] = "CHECKOUT";
    body["cabinOut"] = now.toStdString();
    body["skipMiddleWare"] = true;
    // "TOPD" gives "topd" with the flag true; each other entry type, such as "Cabin", gives "en"
    // with false.
    const bool topd = entryType() == QLatin1String("TOPD");
    json::Json app = json::Json::object();
    app["patient"] = (m_profile ? m_profile->id : QString()).toStdString();
    app["patientCategory"] = (m_profile ? m_profile->patientCategory.id : QString()).toStdString();
    app["cabin"] = (m_profile ? m_profile->cabin : QString()).toStdString();
    app["entryType"] = topd ? "topd" : "en";
    app["isTOpd"] = topd;
    app["appointDate"] = DateTimeHandler::todayDate().toStdString();
    app["appointTime"] = now.toStdString();
    app["checkIn"] = now.toStdString();
    app["cabinIn"] = now.toStdString();
    app["appStatus"] = "CHECKIN";
    body["appData"] = std::move(app);
}

// ---- patient info and profile link ------------------------------------------------

void PrescriptionController::copyPatientInfo()
{
    launch::copyText(m_patientInfoText);
    // Passing `this` as context drops the toast if the controller is destroyed within the 100 ms.
    QTimer::singleShot(100, this, []() {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Patient Info Copied"}}, QStringLiteral("info"));
    });
}

void PrescriptionController::openProfileLink()
{
    if (m_profileLinkText.isEmpty())
        return;
    try {
        openStoredLink(m_profileLinkText);
    } catch (...) {
        // The desktop could not open it; nothing more to do.
    }
}

void PrescriptionController::addProfileLink()
{
    // The form is reused for each opening; without the clear, a second opening would add the field
    // again.
    m_profileLinkForm->clear();
    m_profileLinkForm->add({.name = QStringLiteral("profileLink"), .label = QStringLiteral("Profile Link"),
        .value = m_profileLinkText, .validators = {FormModel::required()}, .cell = QStringLiteral("OnePart"),
        .validateOnChange = true});
    m_profileLinkDialogOpen = true;
    emit profileLinkDialogChanged();
}

// Also called after a successful update to close the dialog. When it is already closed, no signal
// is sent.
void PrescriptionController::cancelProfileLink()
{
    if (!m_profileLinkDialogOpen)
        return;
    m_profileLinkDialogOpen = false;
    emit profileLinkDialogChanged();
}

void PrescriptionController::updateProfileLink()
{
    auto task = updateProfileLinkTask();
    (void)task;
}

QCoro::Task<> PrescriptionController::updateProfileLinkTask()
{
    // A second press while a request is running is ignored. The flag is set before the await and
    // released at the end, after success and failure alike.
    if (m_profileLinkSaving || !m_profile)
        co_return;
    if (!commonUtils::validateForm(m_profileLinkForm->formKey(), true))
        co_return;
    const QString link = m_profileLinkForm->savedValue(QStringLiteral("profileLink")).toString();
    QPointer<PrescriptionController> self(this);
    m_profileLinkSaving = true;
    try {
        // "useData" carries just the link, and the patient's id says which record to update.
        json::Json body{{"useModel", "MemberInfo"}, {"useWhere", json::Json::object()}, {"useSort", "memberName"},
            {"useLimit", 1}, {"useMessage", "Patient Info"}, {"useData", json::Json{{"profileLink", link.toStdString()}}},
            {"useUpdateWhere", m_profile->id.toStdString()}, {"skipMiddleWare", true}};
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("common/updateOne"),
            QStringLiteral("PUT"), std::move(body), true);
        if (!self)
            co_return;
        // The shown link changes only after the request succeeded, so a failed update leaves the
        // old one in place.
        m_profileLinkText = link;
        emit profileLinkTextChanged();
        cancelProfileLink();
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; the dialog keeps the typed link.
    }
    if (self)
        m_profileLinkSaving = false;
}

} // namespace v1
