/*
 * Builds the filters, request bodies and short display texts that the consultation works with. The
 * functions are free and keep no state of their own; besides their arguments some read the clock,
 * and tagNames reads the clinic's tag list from the app-wide state. The tab number is the thread
 * between listTabs, mediaEntryType and tabWhere: the first gives each tab its query, the other two
 * narrow it to one patient and one kind of entry.
 */
#include "modules/cabinPrescription/cabinPrescriptionSupport.h"

#include "dataModels/media.h"
#include "datetime/Age.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/billCore.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/listQuery.h"

#include <QDateTime>
#include <QTime>

namespace cabinPrescription {

QList<ListTab> listTabs()
{
    auto tab = [](const char* model, const char* sortField, qint64 limit, const char* message, ListParser parser) {
        ListTab t;
        json::Json sort = json::Json::object();
        sort[sortField] = -1;
        t.query = listQuery::listTemplate(QString::fromLatin1(model), sort, limit, QString::fromLatin1(message));
        t.parser = std::move(parser);
        return t;
    };
    // The position in this list is the tab number used by tabWhere. The three media tabs are
    // identical here and differ only through the entryType that tabWhere adds, so reordering them
    // means changing mediaEntryType too.
    return {
        tab("Prescription", "appDate", 2000, "Timeline Info", listParserOf<PrescriptionAndPatient>()),
        tab("Media", "mediaDate", 500, "Media Info", listParserOf<Media>()),
        tab("Media", "mediaDate", 500, "Media Info", listParserOf<Media>()),
        tab("Media", "mediaDate", 500, "Media Info", listParserOf<Media>()),
    };
}

QString mediaEntryType(int tab)
{
    // Tab 0 and numbers outside 1 to 3 have no media kind and give an empty string.
    switch (tab) {
    case 1: return QStringLiteral("Writing");
    case 2: return QStringLiteral("Before");
    case 3: return QStringLiteral("After");
    default: return {};
    }
}

json::Json tabWhere(int tab, const QString& patientId, const QString& appointId)
{
    json::Json where = json::Json::object();
    where["patientId"] = patientId.toStdString();
    // The history takes only checked-out visits and leaves out the open one, if there is one; an
    // empty appointId adds no _id condition. Tab 2, by contrast, asks for the patient's entries
    // with entryType "Before" and status 1.
    if (tab == 0) {
        if (!appointId.isEmpty())
            where["_id"] = listQuery::notEqual(appointId.toStdString());
        where["status"] = 1;
        where["appStatus"] = "CHECKOUT";
        return where;
    }
    where["entryType"] = mediaEntryType(tab).toStdString();
    where["status"] = 1;
    return where;
}

QString nowTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

QString today()
{
    return DateTimeHandler::todayDate();
}

QString nameLine(const Patient& patient)
{
    // Both blanks are written even when a part is empty, so a patient with only a name gets two
    // trailing blanks.
    return patient.name + u' ' + patient.favourOf + u' ' + patient.favourName;
}

QString ageText(const Patient& patient)
{
    // The birth time is made local before its date is taken, because the day can differ between
    // time zones. A null birth date goes on as an invalid QDate.
    const QDate birth = patient.dob.isNull() ? QDate() : patient.dob.toLocalQDateTime().date();
    return age::text(age::between(birth, QDate::currentDate()));
}

QString slotRangeText(const QString& slotId)
{
    return dynamicUtils::formatSlotRange(slotId);
}

QVariantMap lastCabinDose(const PrescriptionAndPatient& visit)
{
    QVariantList medicines;
    for (const Medicine& m : visit.medicines) {
        // The match ignores case and looks anywhere in the type's name, so "In-Cabin" counts as
        // well.
        if (!m.typeName.toLower().contains(QLatin1String("cabin")))
            continue;
        medicines.append(QVariantMap{{QStringLiteral("medicine"), m.medicine}, {QStringLiteral("dosage"), m.dosage},
            {QStringLiteral("posology"), m.posology}});
    }
    if (medicines.isEmpty())
        return {};
    return {
        {QStringLiteral("date"), visit.appDate.isNull() ? QString() : DateTimeHandler::formatDateForDisplay(visit.appDate)},
        {QStringLiteral("title"), QStringLiteral("Last Cabin Dose")},
        {QStringLiteral("medicines"), medicines},
        {QStringLiteral("medicineNote"), visit.medicineNote},
    };
}

QString medicineDaysLabel(qint64 multiple)
{
    // The blank at the end belongs to the label in both cases: 1 gives "Medicine Days " and 15
    // gives "Medicine Days (Multiples of 15)".
    QString label = QStringLiteral("Medicine Days ");
    if (multiple >= 2)
        label += QStringLiteral("(Multiples of ") + QString::number(multiple) + u')';
    return label;
}

QString recallDay(const QString& medicineDays)
{
    bool ok = false;
    // Blanks around the number are dropped, so " 10 " entered on the 1st gives the 11th. "7.5" is
    // not a whole number, fails to parse and gives today; a negative number gives a past day.
    const qint64 days = medicineDays.trimmed().toLongLong(&ok);
    const QDateTime when = QDateTime::currentDateTime().addSecs((ok ? days : 0) * 24 * 3600);
    return when.date().toString(Qt::ISODate);
}

QStringList tagNames(const Patient& patient)
{
    QStringList out;
    // Anything but an array yields no names, and entries that are not strings are skipped, so the
    // result can be shorter than the stored list.
    if (!patient.tags.is_array())
        return out;
    auto* state = GlobalStateController::find();
    for (const json::Json& tag : patient.tags) {
        if (!tag.is_string())
            continue;
        const QString id = json::toQString(tag.get<std::string>());
        QString name = id;
        // The search does not stop at a hit, so if two entries share an identifier the later label
        // wins.
        if (state)
            for (const HorizontalTopBar& entry : state->patientTagBar())
                if (entry.identifier == id)
                    name = entry.label;
        out.append(name);
    }
    return out;
}

void openStoredLink(const QString& link)
{
    try {
        UrlHelper::launchInBrowser(link);
    } catch (const UrlLaunchError& e) {
        // Only a refused scheme is turned into a banner; any other launch error goes on to the
        // caller, who has to handle it.
        if (!e.refusedScheme())
            throw;
        commonWidgets::myMaterialBanner(json::Json{{"message", e.what()}}, QStringLiteral("warning"));
    }
}

// Writes into a body the caller has begun, replacing keys of the same name. The body has to be a
// JSON object or still null, as access by key throws on other kinds.
void addEntries(json::Json& body, const PrescriptionEntries& entries)
{
    auto s = [](const QString& t) { return t.toStdString(); };
    json::Json medicines = json::Json::array();
    for (const Medicine& m : entries.medicines)
        medicines.push_back(billCore::medicineEntry(m, {m.medicine, m.dosage, m.posology}));
    json::Json rubrics = json::Json::array();
    for (const QString& r : entries.rubrics)
        rubrics.push_back(s(r));
    const Vitals& v = entries.vitals;
    body["medicines"] = std::move(medicines);
    // Sent as the typed text, not as a number, so an empty entry stays distinct from "0".
    body["medicineDays"] = s(entries.medicineDays);
    body["medicineNote"] = s(entries.medicineNote);
    body["visitDetails"] = s(entries.visitDetails);
    body["vitals"] = json::Json{{"weight", s(v.weight)}, {"height", s(v.height)}, {"bp", s(v.bp)}, {"spo2", s(v.spo2)},
        {"pulse", s(v.pulse)}, {"temperature", s(v.temperature)}};
    body["rubrics"] = std::move(rubrics);
}

json::Json cabinEntryBody(const QString& patientId, const QString& appointId, const QString& initiator,
    const QString& staffId, const QString& cabinIn)
{
    // Both conditions are needed: the waiting list's initiator with visit "a1" gives true, the
    // same initiator without a visit gives false. The text has to match the one
    // CabinWaitingController puts into its route arguments.
    const bool fromWaiting = initiator == QLatin1String("/cabin-waiting") && !appointId.isEmpty();
    return json::Json{
        {"patientId", patientId.toStdString()},
        {"appointId", appointId.toStdString()},
        {"isFromCabinWaiting", fromWaiting},
        {"prescribedBy", staffId.toStdString()},
        {"cabinIn", cabinIn.toStdString()},
    };
}

json::Json balanceBody(const QString& patientId, const QString& patientTypeId)
{
    return json::Json{{"patientId", patientId.toStdString()}, {"patientTypeId", patientTypeId.toStdString()}};
}

json::Json patientTypeBody(const QString& patientId, const QString& typeId, bool updateFileNumber,
    const QString& series, const QString& typeName, const QString& alphaContinuous)
{
    return json::Json{
        {"pId", patientId.toStdString()},
        {"patientType", typeId.toStdString()},
        {"updateFileNumber", updateFileNumber},
        {"patientSeries", series.toStdString()},
        {"patientTypeName", typeName.toStdString()},
        {"alphaContinuous", alphaContinuous.toStdString()},
        {"skipMiddleWare", true},
    };
}

// The entryType should be a text that mediaEntryType returns, since tabWhere filters on exactly
// those; a record of another kind would match none of the media tabs.
json::Json mediaInsertBody(const QString& fileName, const QString& patientId, const QString& entryType,
    const QString& mediaDate)
{
    return json::Json{
        {"useModel", "Media"},
        {"useWhere", json::Json::object()},
        {"useData", json::Json{{"profileImage", fileName.toStdString()}, {"patientId", patientId.toStdString()},
                        {"entryType", entryType.toStdString()}, {"mediaDate", mediaDate.toStdString()}}},
    };
}

// The record is marked with status 0, and tabWhere asks for status 1, so an entry marked this way
// no longer matches a media tab's filter.
json::Json mediaDeleteBody(const QString& mediaId)
{
    return json::Json{
        {"useModel", "Media"},
        {"useWhere", json::Json::object()},
        {"useMessage", "Media Entry"},
        {"useData", json::Json{{"status", 0}}},
        {"useUpdateWhere", mediaId.toStdString()},
        {"skipMiddleWare", true},
        {"isDelete", true},
    };
}

json::Json profileLinkBody(const QString& patientId, const QString& link)
{
    // The patient to change is named by useUpdateWhere alone; useWhere stays empty.
    return json::Json{
        {"useModel", "Patient"},
        {"useWhere", json::Json::object()},
        {"useSort", "name"},
        {"useLimit", 1},
        {"useMessage", "Patient Info"},
        {"useData", json::Json{{"profileLink", link.toStdString()}}},
        {"useUpdateWhere", patientId.toStdString()},
        {"skipMiddleWare", true},
    };
}

} // namespace cabinPrescription
