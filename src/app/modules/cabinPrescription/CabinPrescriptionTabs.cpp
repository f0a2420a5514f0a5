// The four lists of the bottom tabs, the written pages and report images.
#include "modules/cabinPrescription/CabinPrescriptionController.h"

#include "dynamicFiles/globalStateController.h"
#include "json/RecordListModel.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/medicineSlots.h"
#include "lockedFiles/visitTimeline.h"
#include "modules/cabinPrescription/cabinPrescriptionSupport.h"
#include "pad/PadController.h"

using namespace cabinPrescription;

// Builds the request for the next page of one list. The fixed parts come from the tab's template,
// while filter, limit and page are worked out on each call. Until a profile is loaded, the patient
// id of the route stands in for the profile's id.
json::Json CabinPrescriptionController::tabBody(int tab) const
{
    // Keys in the service's order: model, sort, message, filter, limit, page.
    const QString patient = m_profile ? m_profile->id : m_patientId;
    const json::Json& tmpl = fetchTab(tab);
    json::Json body = json::Json::object();
    // A key the template lacks is left out of the body instead of being sent as null.
    for (const char* key : {"useModel", "useSort", "useMessage"})
        if (const json::Json* v = json::member(tmpl, key))
            body[key] = *v;
    body["useWhere"] = tabWhere(tab, patient, m_appointId);
    body["useLimit"] = pageSize(tab);
    body["usePage"] = usePage(tab);
    return body;
}

QCoro::Task<> CabinPrescriptionController::fetchTabData(int tab)
{
    if (!moreData(tab))
        co_return;
    // The screen can be closed while the request runs, so the guarded pointer is checked before
    // members are touched again.
    QPointer<CabinPrescriptionController> self(this);
    json::Json body = tabBody(tab);
    co_await commonUtils::fetchBodyData(QPointer<TabbedListController>(this), tab, std::move(body),
        QStringLiteral("general/getAll"));
    // Only the two report lists are also shown by day; history and written pages are read directly
    // from their tab data.
    if (self && (tab == 2 || tab == 3))
        self->regroupDays(tab);
}

// Groups all the images the tab holds, not just those of the latest answer, and replaces the old
// groups in one go. A tab other than 2 lands in the after list, so callers must pass 2 or 3.
void CabinPrescriptionController::regroupDays(int tab)
{
    RecordListModel* days = tab == 2 ? m_beforeReportDays : m_afterReportDays;
    days->setRecords<MediaCombo>(consultCore::groupByDay(tabData(tab)->records<Media>()));
}

// ---- written pages and report images ------------------------------------------------

void CabinPrescriptionController::saveWritingData()
{
    // The task starts running at this call and goes on after the returned object is dropped; its
    // errors must therefore be handled inside it.
    auto task = saveWritingDataTask();
    (void)task;
}

QCoro::Task<> CabinPrescriptionController::saveWritingDataTask()
{
    QPointer<CabinPrescriptionController> self(this);
    if (m_writingImageName.isEmpty()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Media File is Required"}}, QStringLiteral("error"));
    } else {
        try {
            json::Json body = mediaInsertBody(m_writingImageName, m_profile ? m_profile->id : m_patientId,
                QStringLiteral("Writing"), today());
            co_await BasicApiProvider::jsonApi(QStringLiteral("general/insertOne"), QStringLiteral("POST"),
                std::move(body), true);
            // Pad and image name are cleared only after the insert succeeded. After a failure both
            // remain, so the same page can be saved again. List tab 1 is then fetched afresh to
            // include the new page.
            if (self) {
                m_signatureController->clear();
                setWritingImageName(QString());
                commonUtils::resetThenFetchNewData(this, 1);
            }
        } catch (...) {
            // Shown by the REST client; the pad keeps the drawing.
        }
    }
    // Reached after a missing file, a success and a failure alike, so the saving flag can't stay
    // set while the screen lives.
    if (self)
        self->setIsSavingSignature(false);
}

void CabinPrescriptionController::saveMediaData(const QString& fileName)
{
    auto task = saveMediaDataTask(fileName);
    (void)task;
}

// The file name is taken by value because the task outlives the call that started it; a reference
// could dangle after the first wait.
QCoro::Task<> CabinPrescriptionController::saveMediaDataTask(QString fileName)
{
    // Bottom tab 3 shows list tab 2, the before reports; another index counts as "After". It is
    // read before the request, so switching tabs meanwhile doesn't change the entry type.
    const QString entryType = m_selectedIndex == 3 ? QStringLiteral("Before") : QStringLiteral("After");
    try {
        json::Json body = mediaInsertBody(fileName, m_profile ? m_profile->id : m_patientId, entryType, today());
        co_await BasicApiProvider::jsonApi(QStringLiteral("general/insertOne"), QStringLiteral("POST"),
            std::move(body), true);
    } catch (...) {
        // Shown by the REST client.
    }
}

void CabinPrescriptionController::deleteMedia(int tab, const QString& mediaId)
{
    auto task = deleteMediaTask(tab, mediaId);
    (void)task;
}

QCoro::Task<> CabinPrescriptionController::deleteMediaTask(int tab, QString mediaId)
{
    // List tab 0 holds visits, not media, so it is refused along with an empty id.
    if (tab < 1 || tab > 3 || mediaId.isEmpty())
        co_return;
    QPointer<CabinPrescriptionController> self(this);
    const bool confirmed = co_await commonWidgets::confirmDialog(QStringLiteral("You won't be able to revert this!"),
        QStringLiteral("Delete"), true);
    // The dialog may outlast the screen, so a confirmed delete is also dropped when the controller
    // is gone.
    if (!confirmed || !self)
        co_return;
    try {
        json::Json body = mediaDeleteBody(mediaId);
        json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("general/updateOne"),
            QStringLiteral("PUT"), std::move(body), true);
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // Shown by the REST client; the list is reloaded all the same.
    }
    if (self)
        commonUtils::resetThenFetchNewData(self, tab);
}

// ---- history rows ---------------------------------------------------------------------

void CabinPrescriptionController::prefillFromHistory(const QString& visitId)
{
    // The id is searched among loaded records, and an unknown one does nothing. The pointer is
    // used at once, before the list can change.
    if (const auto* visit = recordWithId<PrescriptionAndPatient>(visitId))
        prefillFromVisit(*visit);
}

void CabinPrescriptionController::prefillFromVisit(const PrescriptionAndPatient& visit)
{
    // Returning before the slots are touched keeps the lines already on the screen when the chosen
    // visit was a review.
    if (visit.isReviewOnly)
        return;
    // Must come before the loop: the old lines give way to the visit's, and run afterwards it
    // would switch off the prefilled ones too.
    m_medicineSlots->deactivateAll();
    for (const Medicine& m : visit.medicines)
        addPrefilledMedicineSlot(m);
    // An empty note in the visit leaves the note already in the form as it is.
    if (!visit.medicineNote.isEmpty())
        m_prescriptionForm->setValue(QStringLiteral("medicineNote"), visit.medicineNote);
    commonWidgets::myMaterialBanner(json::Json{{"message", "Selected prescription has been prefilled"}});
}

QString CabinPrescriptionController::prescriberName(const QString& staffId) const
{
    return visitTimeline::prescriberName(AppState::staffName(listQuery::Edition::V2, staffId));
}
