// The consultation's medicine lines, rubrics, forms, billing head, patient
// type and pen.
#include "modules/cabinPrescription/CabinPrescriptionController.h"
#include "lockedFiles/decimalText.h"

#include "dataModels/patient_balance.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonConstants.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/medicineSlots.h"
#include "lockedFiles/storageHelper.h"
#include "modules/cabinPrescription/cabinPrescriptionSupport.h"
#include "pad/PadController.h"

#include <QRegularExpression>
#include <QSet>
#include <QTimer>

using namespace cabinPrescription;

// ---- forms -------------------------------------------------------------------------

void CabinPrescriptionController::buildPrescriptionForm()
{
    // Runs twice in an opening: from onInit with the default state, then from prepareAppointment
    // once the visit is known. Clearing first drops what was typed in between, apart from the
    // history, which followPrescriptionForm has already copied into m_patientHistory.
    FormModel& f = *m_prescriptionForm;
    // The views take the new form at once, when it is complete.
    FormModel::Rebuild rebuild(&f);
    f.clear();
    // A review-only visit starts at 0 days and the field is locked; otherwise the field starts
    // empty for the doctor to fill in.
    FormModel::Field days = medicineDaysField(QStringLiteral("Medicine Days "),
        m_isReviewOnly ? QStringLiteral("0") : QString(), QStringLiteral("ThreePart"));
    days.enabled = !m_isReviewOnly;
    f.add(days);
    relabelDays();
    // The recall date is worked out from the days, so it is disabled here, and
    // followPrescriptionForm rewrites it whenever the days change.
    FormModel::Field recall = field(QStringLiteral("recallDate"), QStringLiteral("Recall Date"),
        recallDay(days.value.toString()), QStringLiteral("ThreePart"));
    recall.kind = QStringLiteral("date");
    recall.enabled = false;
    recall.inValues = false;
    f.add(recall);
    f.add(medicineTypeField(QStringLiteral("ThreePart")));
    addNotesAndVitals(false);
    // Shown on the History tab only; sent only from there (saveFormData).
    FormModel::Field history = field(QStringLiteral("history"), QStringLiteral("Medical History"), m_patientHistory,
        QStringLiteral("OnePart"));
    history.kind = QStringLiteral("multiline");
    f.add(history);
}

// Also runs on every billingChanged. Changing a label on the billing form can come back as a form
// revision, which would call takeBillingValues, emit billingChanged and land here again; the
// m_syncingBilling flag breaks that circle. With a multiple of 15 the price label reads "Medicine
// Charges per 15 Day(s)".
void CabinPrescriptionController::relabelDays()
{
    m_prescriptionForm->setLabel(QStringLiteral("medicineDays"), medicineDaysLabel(m_medicineDaysMultiple));
    // A new label is no entry: the billing members keep their values.
    const bool syncing = std::exchange(m_syncingBilling, true);
    m_billingForm->setLabel(QStringLiteral("dayPrice"),
        QStringLiteral("Medicine Charges per ") + QString::number(m_medicineDaysMultiple) + QStringLiteral(" Day(s)"));
    // Puts back the earlier value instead of a plain false, so a caller that had already raised
    // the flag is still covered afterwards.
    m_syncingBilling = syncing;
}

void CabinPrescriptionController::followPrescriptionForm(const QString& name)
{
    // Writing recallDate from here can raise the same signal again, but that name matches no
    // branch, so the chain ends there.
    if (name == QLatin1String("medicineDays")) {
        m_prescriptionForm->setValue(QStringLiteral("recallDate"),
            recallDay(m_prescriptionForm->value(name).toString()));
    } else if (name == QLatin1String("newMedicineType")) {
        setSelectedMedicineType(m_prescriptionForm->value(name).toString());
    } else if (name == QLatin1String("history")) {
        // The History tab puts this back each time it is chosen: it must be
        // what the doctor last wrote there, not the history loaded at opening.
        const QString history = m_prescriptionForm->value(name).toString();
        // selectBottomTab writes the stored text back into the field; the comparison keeps that
        // from being announced as a change.
        if (history != m_patientHistory) {
            m_patientHistory = history;
            emit patientHistoryChanged();
        }
    }
}

void CabinPrescriptionController::buildBillingForm()
{
    FormModel& f = *m_billingForm;
    FormModel::Rebuild rebuild(&f);
    // The flag has to be up before clear(): with the fields gone, takeBillingValues would read
    // each amount as 0 and wipe the members that the lines below use to fill the form.
    m_syncingBilling = true;
    f.clear();
    auto amount = [](const QString& name, const QString& label, double value) {
        FormModel::Field a = field(name, label, decimalText(value), QStringLiteral("OnePart"));
        a.hint = QStringLiteral("-");
        // An empty amount passes validation, which fits takeBillingValues, where it is read as 0.
        a.validators = {FormModel::numeric(FormModel::EmptyPasses)};
        a.validateOnChange = true;
        return a;
    };
    f.add(amount(QStringLiteral("priceValue"), m_priceHeadName, m_priceValue));
    f.add(amount(QStringLiteral("dayPrice"),
        QStringLiteral("Medicine Charges per ") + QString::number(m_medicineDaysMultiple) + QStringLiteral(" Day(s)"),
        m_dayPrice));
    f.add(amount(QStringLiteral("discount"), QStringLiteral("Medicine Discount Percent (%)"), m_discount));
    f.add(prescriptionModeField());
    FormModel::Field review = field(QStringLiteral("isReviewOnly"), QStringLiteral("Review Only - No Medicine"),
        m_isReviewOnly, QStringLiteral("OnePart"));
    review.kind = QStringLiteral("checkbox");
    f.add(review);
    m_syncingBilling = false;
}

// Receives every revision of the billing form and copies the form into the members. It assigns the
// amounts directly instead of calling their setters, so that listeners get one billingChanged
// after all three are in place.
void CabinPrescriptionController::takeBillingValues()
{
    if (m_syncingBilling)
        return;
    const FormModel& f = *m_billingForm;
    // An amount that is empty or not a number counts as 0.
    auto amount = [&f](const char* name) {
        bool ok = false;
        const double v = f.value(QString::fromLatin1(name)).toString().trimmed().toDouble(&ok);
        // A number too large for a double comes back as infinity with ok false, so testing ok
        // keeps infinity out of the billing.
        return ok ? v : 0.0;
    };
    m_priceValue = amount("priceValue");
    m_dayPrice = amount("dayPrice");
    m_discount = amount("discount");
    emit billingChanged();
    const QVariant mode = f.value(QStringLiteral("prescriptionMode"));
    if (mode.isValid() && !mode.toString().isEmpty())
        setPrescriptionMode(mode.toString());
    const QVariant review = f.value(QStringLiteral("isReviewOnly"));
    // Acts only when the tick really changes. Without the comparison, each edit of a price would
    // also reset the medicine days. Ticking sets the days to 0 and locks them, unticking empties
    // and unlocks them.
    if (review.isValid() && review.toBool() != m_isReviewOnly) {
        setIsReviewOnly(review.toBool());
        m_prescriptionForm->setEnabled(QStringLiteral("medicineDays"), !m_isReviewOnly);
        m_prescriptionForm->setValue(QStringLiteral("medicineDays"), m_isReviewOnly ? QStringLiteral("0") : QString());
    }
}

// ---- medicine lines -------------------------------------------------------------------

void CabinPrescriptionController::addMedicineSlot(const QString& medicineTypeId)
{
    auto* state = GlobalStateController::find();
    if (!state)
        return;
    // An id that is not in the list adds no line and gives no message.
    for (const MedicineType& type : state->medicineTypeList()) {
        if (type.id == medicineTypeId) {
            addMedicineSlot(type);
            return;
        }
    }
}

void CabinPrescriptionController::addMedicineSlot(const MedicineType& type)
{
    m_medicineSlots->addMedicineSlot(type);
}

void CabinPrescriptionController::addNewMedicine()
{
    if (!m_isReviewOnly)
        addMedicineSlot(m_selectedMedicineType);
}

void CabinPrescriptionController::addPrefilledMedicineSlot(const Medicine& medicine)
{
    m_medicineSlots->addPrefilledMedicineSlot(medicine);
}

// ---- billing head ---------------------------------------------------------------------

QCoro::Task<bool> CabinPrescriptionController::setPriceHead(QString caller)
{
    // Each way out returns true, a failed request included, so the result does not tell whether
    // the billing was updated; callers only wait for the end. The pointer is tested after the
    // request because the controller may be destroyed meanwhile.
    QPointer<CabinPrescriptionController> self(this);
    if (!m_profile)
        co_return true;
    // A copy, because m_profile can be replaced while the request is under way; the charges are
    // then worked out for the same patient type that was sent.
    const Patient patient = *m_profile;
    try {
        json::Json body = balanceBody(m_patientId, patient.patientType.id);
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/getPatientBalance"),
            QStringLiteral("POST"), std::move(body), true);
        if (!self)
            co_return true;
        const json::Json* data = json::member(answer, "data");
        if (!data || data->is_null())
            co_return true;
        const PatientBalance balance = PatientBalance::fromMap(*data);
        const consultCore::Charges charges = consultCore::visitCharges({
            .eligibleType = balance.eligibleFor.type,
            .eligibleName = balance.eligibleFor.name,
            .eligibleAmount = balance.eligibleFor.amount,
            .ownPriceHead = patient.billing.priceHead,
            .ownPriceValue = patient.billing.priceValue,
            .ownDayPrice = patient.billing.dayPrice,
            .typeMedicineCharges = patient.patientType.medicineCharges,
            .typeMedicineDays = patient.patientType.medicineDays,
        });
        m_patientBalance = balance.balance;
        m_billingPriceHead = charges.priceHead;
        m_priceHeadName = charges.priceHeadName;
        m_priceValue = charges.priceValue;
        m_dayPrice = charges.dayPrice;
        m_medicineDaysMultiple = charges.daysMultiple;
        // Comes after the assignments, since relabelDays answers this signal and reads the new
        // m_medicineDaysMultiple.
        emit billingChanged();
        // Brings the choice back to the patient's actual type; confirmPatientType then refuses it
        // as unchanged until another is picked.
        setSelectedPatientType(patient.patientType.id);
        // Only a change of type writes to the form here, and only the two prices, so a typed
        // discount stays. When the visit is opened, prepareAppointment rebuilds the whole form
        // instead.
        if (caller == QLatin1String("toggleChronic")) {
            // Both fields first, then the members follow them as typed.
            m_syncingBilling = true;
            // Without the flag, this write could trigger takeBillingValues while the form still
            // holds the old day price. If the new day price is 20 and the form shows 10,
            // m_dayPrice would fall back to 10 and the next line would write that 10.
            m_billingForm->setValue(QStringLiteral("priceValue"), decimalText(m_priceValue));
            m_billingForm->setValue(QStringLiteral("dayPrice"), decimalText(m_dayPrice));
            m_syncingBilling = false;
            takeBillingValues();
        }
    } catch (...) {
        // Shown by the REST client (or a balance that could not be read):
        // the billing keeps its values.
    }
    co_return true;
}

// True means the change was started, not that the server accepted it; toggleChronic does not wait
// for the answer.
bool CabinPrescriptionController::confirmPatientType()
{
    if (m_selectedPatientType.isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Please select a patient type"}}, QStringLiteral("error"));
        return false;
    }
    if (m_profile && m_selectedPatientType == m_profile->patientType.id) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Selected Type is same as current patient type"}},
            QStringLiteral("warning"));
        return false;
    }
    toggleChronic();
    return true;
}

QString CabinPrescriptionController::currentPatientTypeName() const
{
    return m_profile ? m_profile->patientType.name : QString();
}

QVariantList CabinPrescriptionController::patientTypeChoices() const
{
    QVariantList out;
    auto* state = GlobalStateController::find();
    if (!state)
        return out;
    // The dropdown items are checked by value against the ids of the TEMPORARY entries, so these
    // ids are gathered first and such types are not offered.
    QSet<QString> temporary;
    for (const PreClinicCharges& c : state->preClinicChargesList())
        if (c.series == QLatin1String("TEMPORARY"))
            temporary.insert(c.id);
    for (const DropdownItem& item : state->patientTypeDropdown())
        if (!temporary.contains(item.value.toString()))
            out.append(item.toVariant());
    return out;
}

void CabinPrescriptionController::toggleChronic()
{
    // The task starts at once and runs to its first wait, so the saving state is already set when
    // this returns. Dropping the handle does not stop it.
    auto task = toggleChronicTask();
    (void)task;
}

QCoro::Task<> CabinPrescriptionController::toggleChronicTask()
{
    auto* state = GlobalStateController::find();
    if (!state || !m_profile)
        co_return;
    std::optional<PreClinicCharges> entry;
    // The loop does not stop at a match: if two entries share the id, the later one supplies the
    // series and name.
    for (const PreClinicCharges& c : state->preClinicChargesList())
        if (c.id == m_selectedPatientType)
            entry = c;
    if (!entry) {
        state->setIsSaving(false);
        co_return;
    }
    QPointer<CabinPrescriptionController> self(this);
    // The saving state belongs to the global controller and must be cleared even if this screen is
    // gone by then, so that object is tracked separately.
    QPointer<GlobalStateController> global(state);
    state->setIsSaving(true);
    try {
        json::Json body = patientTypeBody(m_profile->id, m_selectedPatientType, m_updateFileNumber, entry->series,
            entry->name, entry->useForAlphaContinuous);
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/updatePatientType"),
            QStringLiteral("POST"), std::move(body), true);
        if (self) {
            // The new profile has to be in place first, because setPriceHead takes the patient
            // type from m_profile. If "data" is missing, at() throws before anything is replaced.
            setProfile(Patient::fromMap(answer.at("data")));
            co_await setPriceHead(QStringLiteral("toggleChronic"));
            commonWidgets::myMaterialBanner(answer);
        }
    } catch (...) {
        // Shown by the REST client; the patient and billing stay as they were.
    }
    if (global)
        global->setIsSaving(false);
}

// ---- bottom tabs and pen -----------------------------------------------------------------

void CabinPrescriptionController::selectBottomTab(int index)
{
    if (index < 0 || index >= m_bottomTabs.size())
        return;
    setSelectedIndex(index);
    // 1 and 2 are the positions of History and Writing Pad in the list made by onInit; reordering
    // that list means changing these numbers too.
    if (index != 1 && index != 2)
        return;
    // The tab must still be chosen after half a second. Choosing 1 and then 2 after 300 ms makes
    // the first timer do nothing, and the pad is requested at 800 ms.
    QTimer::singleShot(500, this, [this, index]() {
        if (m_selectedIndex != index)
            return;
        if (index == 1)
            m_prescriptionForm->setValue(QStringLiteral("history"), m_patientHistory);
        else
            emit showWritingPadRequested();
    });
}

void CabinPrescriptionController::choosePenColor(int index)
{
    // An index outside the palette becomes 0, and this corrected value is what gets stored for
    // onReady to read next time.
    const int valid = index >= 0 && index < commonConstants::strokeColors().size() ? index : 0;
    StorageHelper::write(QStringLiteral("strokeColor"), valid);
    m_penColorIndex = valid;
    replacePad(valid);
}

bool CabinPrescriptionController::saveWritingPad(int width, int height)
{
    // Refuses when there is no pad, nothing drawn or a save under way. A true result means only
    // that the upload was started.
    if (!m_signatureController || m_signatureController->isEmpty() || m_isSavingSignature)
        return false;
    const QByteArray png = m_signatureController->toPng(QSize(width, height));
    if (png.isEmpty())
        return false;
    auto task = consultUploads::uploadWriting(QPointer<QObject>(this), png);
    (void)task;
    return true;
}

void CabinPrescriptionController::replacePad(int colorIndex)
{
    // The new pad is announced before the old one is released, and deleteLater waits for the event
    // loop, so views can let go of the old object first.
    PadController* old = m_signatureController;
    m_signatureController = new PadController(commonConstants::strokeColor(colorIndex), penWidth, this);
    emit signatureControllerChanged();
    if (old)
        old->deleteLater();
}
