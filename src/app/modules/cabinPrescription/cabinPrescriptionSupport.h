#pragma once
// The request bodies and small texts of the consultation, kept apart from
// the controller so that they read as the service's contract.
#include "dataModels/patient.h"
#include "dataModels/prescription_patient.h"
#include "json/Json.h"
#include "lockedFiles/tabbedListController.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace cabinPrescription {

inline constexpr qreal penWidth = 3.0;
// Shown while a patient has no photo.
inline const QString placeholderPhoto = QStringLiteral("qrc:/assets/images/sduser.png");

// The four list tabs: earlier finished visits, written pages, before and
// after reports.
QList<ListTab> listTabs();
// The media kind ("entryType") of list tab 1, 2 or 3.
QString mediaEntryType(int tab);
// "useWhere" of a list tab for the patient (the visit left out of the history).
json::Json tabWhere(int tab, const QString& patientId, const QString& appointId);

// The current local time "HH:mm" and today's local date "yyyy-MM-dd".
QString nowTime();
QString today();
// Name, favour-of and favour name joined with blanks.
QString nameLine(const Patient& patient);
// "Years: y, Months: m, Days: d" from the birth date to today.
QString ageText(const Patient& patient);
// The text of a booked slot (" : 10:30-10:45 AM").
QString slotRangeText(const QString& slotId);
// The last visit's cabin medicines (a medicine type named like "cabin"): {date,
// title, medicines [{medicine, dosage, posology}], medicineNote}; empty when
// there are none.
QVariantMap lastCabinDose(const PrescriptionAndPatient& visit);
// The label of the medicine days: "Medicine Days " and, for a multiple of 2
// or more, "(Multiples of N)".
QString medicineDaysLabel(qint64 multiple);
// The recall day ("yyyy-MM-dd") of a medicine-days entry: now plus that many
// days of 24 hours (an empty or unreadable entry counts as 0).
QString recallDay(const QString& medicineDays);
// The names of the patient's tags in the clinic's tag list, or the tag
// itself when the list has no such tag.
QStringList tagNames(const Patient& patient);
// Opens a link taken from stored data in the browser. Only http and https
// are handed on: another scheme is refused with a warning toast. Throws
// UrlLaunchError when the desktop cannot open an accepted link.
void openStoredLink(const QString& link);

// ---- bodies ----
// What both the consultation and the correction of a saved visit send of the
// prescription form.
struct PrescriptionEntries {
    QList<Medicine> medicines;
    QString medicineDays; // as typed
    QString medicineNote;
    QString visitDetails;
    Vitals vitals;
    QStringList rubrics;
    QString prescriptionMode;
};
// Appends "medicines", "medicineDays", "medicineNote", "visitDetails",
// "vitals" and "rubrics" to the body, in that order ("prescriptionMode" goes
// where each request places it).
void addEntries(json::Json& body, const PrescriptionEntries& entries);
json::Json cabinEntryBody(const QString& patientId, const QString& appointId, const QString& initiator,
    const QString& staffId, const QString& cabinIn);
json::Json balanceBody(const QString& patientId, const QString& patientTypeId);
json::Json patientTypeBody(const QString& patientId, const QString& typeId, bool updateFileNumber,
    const QString& series, const QString& typeName, const QString& alphaContinuous);
json::Json mediaInsertBody(const QString& fileName, const QString& patientId, const QString& entryType,
    const QString& mediaDate);
json::Json mediaDeleteBody(const QString& mediaId);
json::Json profileLinkBody(const QString& patientId, const QString& link);

} // namespace cabinPrescription
