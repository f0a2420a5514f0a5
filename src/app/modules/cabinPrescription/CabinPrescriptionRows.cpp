// The rows of the bottom tabs as the view shows them: visits of the history,
// written pages and the day groups of the reports.
#include "modules/cabinPrescription/CabinPrescriptionController.h"

#include "dataModels/media.h"
#include "json/RecordListModel.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"

#include <QDateTime>

QVariantMap CabinPrescriptionController::historyRow(int index) const
{
    const QList<PrescriptionAndPatient> visits = tabData(0)->records<PrescriptionAndPatient>();
    if (index < 0 || index >= visits.size())
        return {};
    const PrescriptionAndPatient& v = visits.at(index);
    QStringList medicines;
    for (const Medicine& m : v.medicines)
        medicines << m.typeName + QStringLiteral(": ") + m.medicine + QStringLiteral(" | ") + m.dosage
                + QStringLiteral(" | ") + m.posology;
    QStringList vitals;
    const Vitals& x = v.vitals;
    if (!(x.weight.isEmpty() && x.height.isEmpty() && x.bp.isEmpty() && x.spo2.isEmpty() && x.pulse.isEmpty()
            && x.temperature.isEmpty())) {
        vitals << QStringLiteral("Weight: ") + x.weight << QStringLiteral("Height: ") + x.height
               << QStringLiteral("BP: ") + x.bp << QStringLiteral("SpO2: ") + x.spo2 << QStringLiteral("Pulse: ") + x.pulse
               << QStringLiteral("Temp: ") + x.temperature;
    }
    QStringList rubrics;
    for (const QString& r : v.rubrics)
        if (!r.isEmpty())
            rubrics << r;
    const QDateTime day = v.appDate.isNull() ? QDateTime() : v.appDate.toQDateTime();
    const int ago = v.appDate.isNull() ? 0 : DateTimeHandler::calculateDaysBetween(v.appDate, QDateTime::currentDateTime());
    return {
        {QStringLiteral("id"), v.id},
        {QStringLiteral("daysAgo"), QString::number(ago) + QStringLiteral(" Days Ago")},
        {QStringLiteral("prescriber"), prescriberName(v.prescribedBy.value_or(QString()))},
        {QStringLiteral("entryType"), v.entryType},
        {QStringLiteral("day"), day.isValid() ? day.toString(QStringLiteral("dd")) : QString()},
        {QStringLiteral("monthYear"), day.isValid() ? QLocale(QLocale::English).toString(day, QStringLiteral("MMM - yyyy")) : QString()},
        {QStringLiteral("visitDetails"), v.visitDetails},
        {QStringLiteral("medicines"), medicines},
        {QStringLiteral("medicineNote"), v.medicineNote},
        {QStringLiteral("vitals"), vitals},
        {QStringLiteral("rubrics"), rubrics},
        {QStringLiteral("daysText"), QString::number(v.medicineDays) + QStringLiteral(" Days Medicine")},
        {QStringLiteral("isReviewOnly"), v.isReviewOnly},
    };
}

QVariantMap CabinPrescriptionController::writingRow(int index) const
{
    const QList<Media> pages = tabData(1)->records<Media>();
    if (index < 0 || index >= pages.size())
        return {};
    const Media& m = pages.at(index);
    return {
        {QStringLiteral("id"), m.id},
        {QStringLiteral("date"), m.mediaDate.isNull() ? QString() : DateTimeHandler::formatDateForDisplay(m.mediaDate)},
        {QStringLiteral("address"), commonUtils::prepareMediaPath(mediaFolder(), m.profileImage)},
    };
}

QVariantList CabinPrescriptionController::reportDays(int tab) const
{
    const RecordListModel* days = tab == 2 ? m_beforeReportDays : tab == 3 ? m_afterReportDays : nullptr;
    QVariantList out;
    if (!days)
        return out;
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
