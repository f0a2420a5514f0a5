// The rows of the bottom tabs as the view shows them: visits of the history,
// written pages and the day groups of the reports.
#include "modules/cabinPrescription/CabinPrescriptionController.h"

#include "dataModels/media.h"
#include "json/RecordListModel.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/visitTimeline.h"

#include <QDateTime>

// The index comes from the view, so one below zero or past the end gives an empty map instead of a
// read outside the list.
QVariantMap CabinPrescriptionController::historyRow(int index) const
{
    // The visit taken below is a reference into this list, so the list has to stay a named
    // variable until the row is built.
    const QList<PrescriptionAndPatient> visits = tabData(0)->records<PrescriptionAndPatient>();
    if (index < 0 || index >= visits.size())
        return {};
    const PrescriptionAndPatient& visit = visits.at(index);
    // A visit without a prescriber is looked up with an empty staff id. The current time is read
    // on each call, so a row asked for again later is built against the new time.
    return visitTimeline::row(visit, AppState::staffName(listQuery::Edition::V2, visit.prescribedBy.value_or(QString())),
        QDateTime::currentDateTime());
}

QVariantMap CabinPrescriptionController::writingRow(int index) const
{
    const QList<Media> pages = tabData(1)->records<Media>();
    if (index < 0 || index >= pages.size())
        return {};
    const Media& m = pages.at(index);
    // A page without a date gets an empty date text, and its address is built from the media
    // folder and the stored file name.
    return {
        {QStringLiteral("id"), m.id},
        {QStringLiteral("date"), m.mediaDate.isNull() ? QString() : DateTimeHandler::formatDateForDisplay(m.mediaDate)},
        {QStringLiteral("address"), commonUtils::prepareMediaPath(mediaFolder(), m.profileImage)},
    };
}

QVariantList CabinPrescriptionController::reportDays(int tab) const
{
    // Tab 2 picks the before reports and tab 3 the after reports; for another number the pointer
    // stays null and the answer is an empty list.
    const RecordListModel* days = tab == 2 ? m_beforeReportDays : tab == 3 ? m_afterReportDays : nullptr;
    QVariantList out;
    if (!days)
        return out;
    // The groups come from the day models that regroupDays fills, not from tabData, so newly
    // loaded images show up here only after a regrouping.
    for (const MediaCombo& group : days->records<MediaCombo>()) {
        QVariantList items;
        for (const Media& m : group.mediaItems)
            items.append(QVariantMap{{QStringLiteral("id"), m.id},
                {QStringLiteral("address"), commonUtils::prepareMediaPath(mediaFolder(), m.profileImage)},
                {QStringLiteral("remarks"), m.remarks}});
        out.append(QVariantMap{
            {QStringLiteral("title"),
                group.mediaDate.isNull() ? QString() : DateTimeHandler::formatDateForDisplay(group.mediaDate)},
            {QStringLiteral("items"), items}});
    }
    return out;
}
