// The edit of a saved v1 prescription: opening, the visit request with the
// stored visit's prefill and the charges, and the keys of its save.
#include "v1/modules/editPrescription/EditPrescriptionController.h"

#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/searchableDropDown.h"
#include "lockedFiles/storageHelper.h"
#include "v1/dynamicFiles/globalController.h"

#include <QDateTime>

namespace v1 {

namespace {

const json::Json* entryAt(const json::Json& data, size_t index)
{
    if (!data.is_array() || data.size() <= index)
        return nullptr;
    const json::Json& entry = data.at(index);
    return entry.is_object() ? &entry : nullptr;
}

QDateTime courseEndOf(const Appointment& visit)
{
    return visit.appointDate.toQDateTime().toLocalTime().addDays(visit.vialDays);
}

} // namespace

EditPrescriptionController::EditPrescriptionController(QObject* parent)
    : PrescriptionBaseController(parent)
{
}

void EditPrescriptionController::onReady()
{
    const QVariantMap args = arguments();
    if (args.isEmpty()) {
        leaveForHome();
        return;
    }
    // The opener's route and arguments come back unchanged.
    setArguments(args.value(QStringLiteral("entryType")).toString(), args.value(QStringLiteral("appointId")).toString(),
        args.value(QStringLiteral("callBack")).toString(), args.value(QStringLiteral("parentCallback")).toMap());

    auto task = fetchInitData();
    (void)task;

    const qint64 stored = StorageHelper::readWhole(QStringLiteral("strokeColor")).value_or(0);
    replacePad(stored >= 0 && stored < 4 ? int(stored) : 0);
}

QCoro::Task<> EditPrescriptionController::fetchInitData()
{
    QPointer<EditPrescriptionController> self(this);
    const QString patientId = arguments().value(QStringLiteral("useProfileId")).toString();
    bool failed = false;
    try {
        co_await loadPatient(patientId);
        if (!self)
            co_return;
        setIsPageLoading(false);
        co_await fetchAppData();
        if (!self)
            co_return;
        co_await loadMediaLists();
    } catch (...) {
        failed = true; // shown by the REST client
    }
    if (self && failed)
        self->leaveForHome();
}

QCoro::Task<> EditPrescriptionController::fetchAppData()
{
    QPointer<EditPrescriptionController> self(this);
    if (!m_profile)
        co_return;
    try {
        // Only what names the visit: an edit records no cabin entry.
        json::Json body = json::Json::object();
        body["patient"] = m_profile->id.toStdString();
        body["entryType"] = entryType().toStdString();
        body["appointId"] = appointId().toStdString();
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("custom/updateCabinVisit"),
            QStringLiteral("POST"), std::move(body), true);
        if (!self)
            co_return;
        const json::Json& data = answer.at("data");
        applyComplaints(data);

        std::optional<Appointment> edited;
        if (const json::Json* stored = entryAt(data, 3))
            edited = Appointment::fromJson(*stored);
        if (edited)
            prefillStoredVisit(*edited);

        // A paid visit's own course counts; otherwise the previous visit's.
        QDateTime courseEnd = QDateTime::currentDateTime();
        const json::Json* previous = entryAt(data, 1);
        if (previous)
            courseEnd = edited && edited->isPaymentDone ? courseEndOf(*edited) : courseEndOf(Appointment::fromJson(*previous));
        const int days = DateTimeHandler::calculateDaysBetween(courseEnd, QDateTime::currentDateTime());
        applyCharges(previous != nullptr, days);
        applyLastDose(entryAt(data, 2));
    } catch (...) {
        // What was set before the failure stays; the opening goes on.
    }
}

void EditPrescriptionController::prefillStoredVisit(const Appointment& v)
{
    // The stored visit comes after the form is shown: what the doctor has
    // already typed stays. (A conversion rebuilds the form for the new
    // patient type first, so its refill puts the stored values back.)
    FormModel* form = prescriptionForm();
    const bool again = m_storedVisitShown;
    m_storedVisitShown = true;
    QVariant medicine;
    if (const GlobalController* g = gc(); g && v.cabinMedicine)
        for (const SearchableDropDown& item : g->cabinMedicineOptions())
            if (item.id == v.cabinMedicine->id) {
                medicine = QVariant::fromValue(item);
                break;
            }
    form->fill(QStringLiteral("cabinMedicine"), medicine);
    form->fill(QStringLiteral("cabinPotency"), v.cabinPotency);
    if (v.cabinPosology)
        form->fill(QStringLiteral("cabinPosology"), v.cabinPosology->id);
    form->fill(QStringLiteral("sachitMedicine"), v.sachitMedicine);
    form->fill(QStringLiteral("noOfSachit"), v.noOfSachit);
    if (v.sachitPosology)
        form->fill(QStringLiteral("sachitPosology"), v.sachitPosology->id);
    form->fill(QStringLiteral("vialMedicine"), v.vialMedicine);
    if (v.vialRepeat)
        form->fill(QStringLiteral("vialRepeat"), v.vialRepeat->id);
    form->fill(QStringLiteral("vialDays"), QString::number(v.vialDays));
    form->fill(QStringLiteral("appNote"), v.appNote);
    form->fill(QStringLiteral("visitDetails"), v.visitDetails);
    if (m_profile && m_profile->patientType == QLatin1String("ACUTE"))
        form->fill(QStringLiteral("giveCaseApp"), v.giveCaseApp);

    // Empty and one-letter rubrics are left out. Rubrics the doctor added
    // before the stored visit first came stay, after the visit's own (six at
    // most); a conversion puts the stored ones back.
    QStringList rubrics;
    for (const QString* r : {&v.rubrics1, &v.rubrics2, &v.rubrics3, &v.rubrics4, &v.rubrics5, &v.rubrics6})
        if (r->size() >= 2)
            rubrics.append(*r);
    if (!again)
        for (const QString& added : rubricList())
            if (rubrics.size() < 6)
                rubrics.append(added);
    setRubrics(rubrics);

    m_visitDateText = v.appointDate.isNull()
        ? QString()
        : DateTimeHandler::formatDateForUser(QString::fromStdString(v.appointDate.toCalendarDateString()));
    emit visitDateTextChanged();
}

QString EditPrescriptionController::missingSaveTarget() const
{
    return appointId().isEmpty() ? QStringLiteral("Visit Required") : QString();
}

void EditPrescriptionController::addSaveKeys(json::Json& body) const
{
    // No visit status, cabin-out time, doctor or new visit: the visit stays as it is.
    body["skipMiddleWare"] = true;
}

} // namespace v1
