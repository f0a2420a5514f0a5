// The consultation's state and the opening of a visit.
#include "modules/cabinPrescription/CabinPrescriptionController.h"

#include "dataModels/complaints.h"
#include "datetime/Age.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "framework/TabController.h"
#include "json/RecordListModel.h"
#include "launch/Launch.h"
#include "lockedFiles/sharedActions.h"
#include "lockedFiles/AppResponsiveWidget.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonConstants.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/medicineSlots.h"
#include "lockedFiles/storageHelper.h"
#include "modules/cabinPrescription/cabinPrescriptionSupport.h"
#include "pad/PadController.h"
#include "richtext/Delta.h"

#include <QTextDocument>
#include <QTimer>

using namespace cabinPrescription;

// The pad starts with the first colour, and onReady replaces it once the stored colour is read.
// The connections carry edits in the billing form into the members, let the recall date, medicine
// type and history follow the prescription form, and refresh the day labels when billing changes.
CabinPrescriptionController::CabinPrescriptionController(QObject* parent)
    : ConsultationBaseController(parent),
      m_beforeReportDays(new RecordListModel(this)),
      m_afterReportDays(new RecordListModel(this)),
      m_signatureController(new PadController(commonConstants::strokeColor(0), penWidth, this)),
      m_billingForm(new FormModel(this)),
      m_profileLinkForm(new FormModel(this))
{
    connect(m_billingForm, &FormModel::revisionChanged, this, &CabinPrescriptionController::takeBillingValues);
    connect(m_prescriptionForm, &FormModel::valueChanged, this, &CabinPrescriptionController::followPrescriptionForm);
    connect(this, &CabinPrescriptionController::billingChanged, this, &CabinPrescriptionController::relabelDays);
}

CabinPrescriptionController::~CabinPrescriptionController() = default;

// ---- members ---------------------------------------------------------------------

void CabinPrescriptionController::setSelectedIndex(int index)
{
    // An equal value sends no signal. The setters below keep to this too, except setProfile, which
    // announces each call.
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void CabinPrescriptionController::setProfile(std::optional<Patient> profile)
{
    m_profile = std::move(profile);
    emit useProfileDataChanged();
}

QString CabinPrescriptionController::displayTimelineImage() const
{
    // Without a profile or a stored picture, the placeholder is returned instead of a path built
    // from an empty name.
    if (!m_profile || m_profile->profileImage.isEmpty())
        return placeholderPhoto;
    return commonUtils::prepareMediaPath(QStringLiteral("profilePicture"), m_profile->profileImage);
}

void CabinPrescriptionController::setPriceValue(double value)
{
    // Changes the member only. The billing form shows it after the next buildBillingForm, and a
    // form edit before that would read the form's older text back over it.
    if (value == m_priceValue)
        return;
    m_priceValue = value;
    emit billingChanged();
}

void CabinPrescriptionController::setDayPrice(double value)
{
    if (value == m_dayPrice)
        return;
    m_dayPrice = value;
    emit billingChanged();
}

void CabinPrescriptionController::setDiscount(double value)
{
    if (value == m_discount)
        return;
    m_discount = value;
    emit billingChanged();
}

void CabinPrescriptionController::setSelectedPatientType(const QString& id)
{
    if (id == m_selectedPatientType)
        return;
    m_selectedPatientType = id;
    emit selectedPatientTypeChanged();
}

void CabinPrescriptionController::setUpdateFileNumber(bool value)
{
    if (value == m_updateFileNumber)
        return;
    m_updateFileNumber = value;
    emit updateFileNumberChanged();
}

void CabinPrescriptionController::setIsSavingSignature(bool value)
{
    if (value == m_isSavingSignature)
        return;
    m_isSavingSignature = value;
    emit isSavingSignatureChanged();
}

void CabinPrescriptionController::setWritingImageName(const QString& name)
{
    if (name == m_writingImageName)
        return;
    m_writingImageName = name;
    emit writingImageNameChanged();
}

void CabinPrescriptionController::setIsFileUploading(bool value)
{
    if (value == m_isFileUploading)
        return;
    m_isFileUploading = value;
    emit isFileUploadingChanged();
}

void CabinPrescriptionController::setIsReviewOnly(bool value)
{
    if (value == m_isReviewOnly)
        return;
    m_isReviewOnly = value;
    emit isReviewOnlyChanged();
}

QString CabinPrescriptionController::billingFormKey() const
{
    return m_billingForm->formKey();
}

QString CabinPrescriptionController::profileLinkFormKey() const
{
    return m_profileLinkForm->formKey();
}

// ---- lifecycle -------------------------------------------------------------------

void CabinPrescriptionController::onInit()
{
    // The prescription form is the app-wide form while the screen is open.
    takeAppWideForm();
    for (const ListTab& tab : listTabs())
        addTab(tab);

    const bool desktop = AppResponsiveWidget::isDesktop();
    // Each pair holds the wide label and the short one. The choice is made once, when the screen
    // is set up, so a later change of layout does not alter the labels.
    const QList<std::pair<const char*, const char*>> labels{
        {"Prescription", "Prescription"},
        {"History", "History"},
        {"Writing Pad", "Writing"},
        {"Before Reports", "Before"},
        {"After Reports", "After"},
    };
    // Matched to the labels by position: a new tab needs an entry in both lists, as icons.at(i)
    // requires the index to exist.
    const QStringList icons{QStringLiteral("edit_note"), QStringLiteral("history"), QStringLiteral("draw"),
        QStringLiteral("photo_library"), QStringLiteral("collections")};
    for (qsizetype i = 0; i < labels.size(); ++i) {
        m_bottomTabs.append(QVariantMap{
            {QStringLiteral("label"), QString::fromLatin1(desktop ? labels[i].first : labels[i].second)},
            {QStringLiteral("icon"), icons.at(i)},
            {QStringLiteral("enabled"), true},
        });
    }
    m_tabBottomController = new TabController(int(labels.size()), this);
    // Both forms are built here so that the views have something to show before the visit has
    // loaded; prepareAppointment builds them again with the visit's values.
    buildPrescriptionForm();
    buildBillingForm();
}

void CabinPrescriptionController::startTabs()
{
    // The four lists are fetched by the opening (fetchInitData).
}

void CabinPrescriptionController::onReady()
{
    // Without usable arguments nothing is loaded and the side bar stays as it is.
    if (!takeArguments(false))
        return;
    if (AppResponsiveWidget::isDesktop())
        if (auto* state = GlobalStateController::find())
            state->setShowDesktopSideBar(false);

    // Must be set before fetchInitData is called: the task runs straight away up to its first wait
    // and hands m_initiator to enterCabin.
    m_initiator = arguments().value(QStringLiteral("initiator")).toString();
    emit initiatorChanged();

    auto task = fetchInitData();
    (void)task;

    // A stored index outside the four colours falls back to the first.
    const qint64 stored = StorageHelper::readWhole(QStringLiteral("strokeColor")).value_or(0);
    // The range is tested on the 64-bit value before the cast. Casting first could turn 4294967297
    // into 1 and let it pass as a valid colour.
    m_penColorIndex = stored >= 0 && stored < commonConstants::strokeColors().size() ? int(stored) : 0;
    replacePad(m_penColorIndex);
}

void CabinPrescriptionController::onClose()
{
    // The counterpart of onReady, which hides the side bar on a desktop layout.
    if (AppResponsiveWidget::isDesktop())
        if (auto* state = GlobalStateController::find())
            state->setShowDesktopSideBar(true);
    m_medicineSlots->clear();
    if (m_tabBottomController)
        m_tabBottomController->deleteLater();
}

// ---- opening ---------------------------------------------------------------------

QCoro::Task<> CabinPrescriptionController::fetchInitData()
{
    // Loads the visit, fills the patient members, then starts the balance and the lists together.
    // An exception on the way leads back to the home page. The pointer is checked after waits
    // because the screen can be closed while a request is running.
    QPointer<CabinPrescriptionController> self(this);
    setIsLoading(true);
    bool failed = false;
    try {
        json::Json answer = co_await enterCabin(m_initiator);
        if (!self)
            co_return;

        // "data" and "patientInfo" are required: at() throws without them and the opening fails.
        // The last appointment is looked up with json::member instead, because a new patient has
        // none.
        const json::Json& data = answer.at("data");
        const json::Json& info = data.at("patientInfo");
        Patient patient = Patient::fromMap(info);
        // The name line is the fallback text; copyTemplate replaces it when a matching template
        // exists.
        m_patientInfoText = nameLine(patient);
        emit patientInfoTextChanged();
        // Set before the billing form is rebuilt in prepareAppointment, which takes the discount
        // from the member.
        setDiscount(patient.billing.discount);
        const PatientComplaints complaints = PatientComplaints::fromMap(info);
        applyComplaints(complaints.complaints);
        m_patientHistory = complaints.history;
        emit patientHistoryChanged();
        // Read before setProfile below, which moves the patient away; after that the local must
        // not be used.
        m_profileLink = patient.profileLink;
        emit profileLinkChanged();
        setProfile(std::move(patient));

        const json::Json* last = json::member(data, "lastAppointInfo");
        // A missing entry and a null one both count as a first visit, which selects the template
        // and the profile link step.
        const bool firstVisit = !last || last->is_null();
        copyTemplate(firstVisit);
        runProfileLinkSteps(firstVisit);

        // The balance and the four lists do not depend on one another:
        // asked for together, before the medicine lines are made, so that
        // the service works while this thread builds them.
        QCoro::Task<> history = fetchDataTab(0);
        // Nothing here waits for this list, so the loading state can end before it has arrived.
        startFetch(1);
        QCoro::Task<> before = fetchDataTab(2);
        QCoro::Task<> after = fetchDataTab(3);
        QCoro::Task<bool> prepared = prepareAppointment(answer);
        // The result is not looked at: a failure while preparing the appointment does not send the
        // user back to the home page.
        co_await prepared;
        co_await history;
        co_await before;
        co_await after;
        if (!self)
            co_return;
    } catch (...) {
        failed = true;
    }
    // Tested again because the catch above can also be reached after the controller was destroyed.
    if (!self)
        co_return;
    if (failed)
        leaveForHome();
    self->setIsLoading(false);
}

void CabinPrescriptionController::applyComplaints(const QString& stored)
{
    // The editor document belongs to the global state and outlives the visit. It is therefore
    // written even when nothing is stored: the blank document, a single line break, replaces the
    // text left from before.
    auto* state = GlobalStateController::find();
    QTextDocument* doc = state ? state->noteEditorController() : nullptr;
    if (!doc)
        return;
    // Stored text that is not a document (an old plain note) is shown and
    // kept as plain text.
    if (stored.trimmed().isEmpty())
        richtext::fromDelta(*doc, QStringLiteral("[{\"insert\":\"\\n\"}]"));
    else
        richtext::load(*doc, stored);
}

void CabinPrescriptionController::copyTemplate(bool firstVisit)
{
    auto* state = GlobalStateController::find();
    if (!state || !m_profile)
        return;
    const Clipboard* found = nullptr;
    for (const Clipboard& c : state->clipboardList()) {
        // The first template flagged for this kind of visit wins; one flagged only for returning
        // patients is passed over on a first visit.
        if (firstVisit ? c.isUseOnPrescription : c.isUseOnPrescriptionExists) {
            found = &c;
            break;
        }
    }
    // With no template, m_patientInfoText keeps the name line and the system clipboard is not
    // touched.
    if (!found)
        return;
    const Patient& p = *m_profile;
    TextTemplateValues values;
    values.regNo = p.regNo;
    values.name = p.name;
    values.favourOf = p.favourOf;
    values.favourName = p.favourName;
    // Joined without a separator: "+1" and "5550100" give "+15550100".
    values.contact = p.contact.countryCode + p.contact.number;
    values.age = ageText(p);
    values.address = p.address;
    values.tehsil = p.personalInfo.tehsil;
    values.district = p.personalInfo.district;
    values.todayDate = DateTimeHandler::formatDateForDisplay(QDate::currentDate());
    m_patientInfoText = commonUtils::fillTextTemplate(found->clipBody, values);
    emit patientInfoTextChanged();
    launch::copyText(m_patientInfoText);
}

void CabinPrescriptionController::runProfileLinkSteps(bool firstVisit)
{
    auto* state = GlobalStateController::find();
    // All of this depends on the business setting, and missing business info counts as switched
    // off.
    if (!state || !state->bizInfo() || !state->bizInfo()->businessSettings.profileLink)
        return;
    // A first visit opens the page for a new document, if one is configured, and then the dialog
    // where its link can be entered. A later visit just opens the stored link, if there is one.
    if (firstVisit) {
        // The new-document page of the document service, when the build names one.
        const QString page = AppSettings::current().documentServiceUrl;
        if (!page.isEmpty())
            openStoredLink(page);
        addProfileLink();
        return;
    }
    if (!m_profileLink.isEmpty())
        openStoredLink(m_profileLink);
}

QCoro::Task<bool> CabinPrescriptionController::prepareAppointment(json::Json answer)
{
    // The answer is taken by value, so it lives in this coroutine and the reference to its "data"
    // stays valid across the wait below. m_profile must already be set, since setPriceHead reads
    // it at once.
    QPointer<CabinPrescriptionController> self(this);
    try {
        // Asked for first; its answer is read once the lines below are made.
        QCoro::Task<bool> priced = setPriceHead(QStringLiteral("prepareAppointment"));
        auto* state = GlobalStateController::find();
        const json::Json& data = answer.at("data");
        QVariantMap appointmentRow;
        if (const json::Json* current = json::member(data, "currentAppointmentInfo"); current && !current->is_null()) {
            m_currentAppointment = PrescriptionAndPatient::fromMap(*current);
            emit currentAppointmentInfoChanged();
            // Has to come before the medicine lines and the form are made, because both depend on
            // m_isReviewOnly.
            setIsReviewOnly(m_currentAppointment->isReviewOnly);
            const std::optional<QString>& appType = m_currentAppointment->appType;
            if (state && appType) {
                for (const AppointmentType& t : state->appointmentTypeList()) {
                    // If no type matches, the appointment row stays empty; the slot text is filled
                    // only for a slot booking.
                    if (t.id != *appType)
                        continue;
                    appointmentRow = {
                        {QStringLiteral("name"), t.name},
                        {QStringLiteral("slot"), m_currentAppointment->isSlotBooking
                                ? QStringLiteral("Slot") + slotRangeText(m_currentAppointment->slotId)
                                : QString()},
                    };
                    break;
                }
            }
        }
        // Opens as many blank lines per type as its displayCount: counts of 2, 0 and 1 give three
        // lines. A review-only visit gets none.
        if (!m_isReviewOnly && state) {
            for (const MedicineType& type : state->medicineTypeList())
                for (qint64 i = 0; i < type.displayCount; ++i)
                    addMedicineSlot(type);
        }

        const bool linkRow = state && state->bizInfo() && state->bizInfo()->businessSettings.profileLink;
        m_patientInfoCard = {
            {QStringLiteral("patientType"), (m_profile ? m_profile->patientType.name : QString()) + QStringLiteral(" PATIENT")},
            {QStringLiteral("age"), m_profile ? ageText(*m_profile) : QString()},
            {QStringLiteral("showProfileLink"), linkRow},
            {QStringLiteral("showVisitLink"), linkRow && !m_profileLink.isEmpty()},
            {QStringLiteral("appointment"), appointmentRow},
        };
        // Shows the patient card without waiting for the last visit to be read; the second signal
        // below follows only if there was one.
        emit cardsChanged();

        if (const json::Json* last = json::member(data, "lastAppointInfo"); last && !last->is_null()) {
            const PrescriptionAndPatient visit = PrescriptionAndPatient::fromMap(*last);
            m_lastCabinDoseCard = lastCabinDose(visit);
            emit cardsChanged();
        }
        // Vitals and the review-only days start from the visit.
        buildPrescriptionForm();
        // The billing form copies the price, its label and the day price from the members that
        // setPriceHead fills. Built before this wait, it could show the values from before the
        // answer.
        co_await priced;
        if (!self)
            co_return false;
        buildBillingForm();
        co_return true;
    } catch (...) {
        co_return false;
    }
}

// ---- patient card and profile link ---------------------------------------------------

void CabinPrescriptionController::copyPatientInfo()
{
    launch::copyText(m_patientInfoText);
    // The timer is tied to this object, so closing the screen within the 100 ms drops the message.
    QTimer::singleShot(100, this, []() {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Patient Info Copied"}}, QStringLiteral("info"));
    });
}

void CabinPrescriptionController::visitProfileLink()
{
    openStoredLink(m_profileLink);
}

void CabinPrescriptionController::addProfileLink()
{
    // Filled afresh from m_profileLink at each opening, so text from a cancelled edit does not
    // return.
    m_profileLinkForm->clear();
    // A link is typed as it is: no case change.
    FormModel::Field link;
    link.name = QStringLiteral("profileLink");
    link.label = QStringLiteral("Profile Link");
    link.value = m_profileLink;
    link.validators = {FormModel::required()};
    link.cell = QStringLiteral("OnePart");
    link.validateOnChange = true;
    m_profileLinkForm->add(link);
    m_profileLinkDialogOpen = true;
    emit profileLinkDialogChanged();
}

void CabinPrescriptionController::cancelProfileLink()
{
    // Serves both the cancel action and a successful save; when the dialog is already closed it
    // sends no signal.
    if (!m_profileLinkDialogOpen)
        return;
    m_profileLinkDialogOpen = false;
    emit profileLinkDialogChanged();
}

void CabinPrescriptionController::updateProfileLink()
{
    auto task = updateProfileLinkTask();
    (void)task;
}

QCoro::Task<> CabinPrescriptionController::updateProfileLinkTask()
{
    // A second press while a save is running is ignored. The flag is raised only after the checks
    // below, so refused input does not block the next try.
    if (m_profileLinkSaving)
        co_return;
    if (!commonUtils::validateForm(m_profileLinkForm->formKey(), true))
        co_return;
    const QString link = m_profileLinkForm->savedValue(QStringLiteral("profileLink")).toString();
    const QString id = m_profile ? m_profile->id : QString();
    if (id.isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Patient is not loaded"}}, QStringLiteral("error"));
        co_return;
    }
    QPointer<CabinPrescriptionController> self(this);
    m_profileLinkSaving = true;
    try {
        json::Json body = profileLinkBody(id, link);
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("general/updateOne"),
            QStringLiteral("PUT"), std::move(body), true);
        if (!self)
            co_return;
        // The member changes only once the request has succeeded, so after a failure
        // visitProfileLink still opens the old link.
        m_profileLink = link;
        emit profileLinkChanged();
        cancelProfileLink();
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; the dialog keeps the typed link.
    }
    // Placed after the try block so that success and failure both lower the flag; left up, it
    // would block each later save on this screen.
    if (self)
        m_profileLinkSaving = false;
}
