// The sample professional clinic's consultation: a visit enters the cabin,
// the patient's balance and type change, earlier visits, written pages and
// report images are listed, stored and deleted, the profile link is kept,
// and the saved prescription becomes a finished visit of the patient. All in
// memory.
#include "SampleClinic.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// Gives empty text for a missing key and also for a value that isn't text, so a number sent as 15
// reads as empty here.
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// The envelope that successful answers share: the payload under "data" beside its message. Data is
// taken by value so that it can be moved in.
Json answerOf(Json data, const char* message)
{
    return Json{{"message", message}, {"data", std::move(data)}};
}

// The day comes from the local calendar and the midnight suffix is merely appended, without
// conversion to UTC. On 20 June, isoDay(15) gives 5 June; isoDay(0) is today.
std::string isoDay(int daysAgo)
{
    return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate).toStdString() + "T00:00:00.000Z";
}

// The type id is more than a label: vocabulary() uses the same id, followed by "_MEDICINE" or
// "_TIMES", as its key. A new type needs entries there to get suggestions.
Json medicine(const char* type, const char* typeName, const char* display, const char* name, const char* dosage,
    const char* posology)
{
    return Json{{"typeId", type}, {"typeName", typeName}, {"dosageDisplay", display}, {"medicine", name},
        {"dosage", dosage}, {"posology", posology}};
}

// Earlier finished visits of a patient, newest first.
Json earlierVisits(const Json& templateVisit, const Json& patient, const std::string& staffId)
{
    // Index 0 is the latest visit, 15 days ago, and index 2 the oldest, 90 days ago, which is
    // therefore marked as the first appointment and as DIRECT. Callers rely on this order when
    // they take at(0) as the last visit.
    Json visits = Json::array();
    const char* notes[] = {"Avoid coffee and raw onion", "Repeat if cough returns", ""};
    const int ago[] = {15, 45, 90};
    for (int i = 0; i < 3; ++i) {
        // Starting from a whole finished visit keeps the keys not listed below, so the result has
        // the same shape as the clinic's other visits.
        Json v = templateVisit;
        const Json fields{{"vitals", Json{{"weight", i == 2 ? "" : "61 kg"}, {"height", i == 2 ? "" : "158 cm"},
                              {"bp", i == 2 ? "" : "124/82"}, {"spo2", ""}, {"pulse", ""}, {"temperature", ""}}},
            {"_id", "6650c0de000000000000000" + std::to_string(i + 1)}, {"patientId", patient},
            {"prescriber", staffId}, {"bookedFor", staffId}, {"appType", nullptr}, {"appDate", isoDay(ago[i])},
            {"slotId", "00_00"}, {"entryType", i == 2 ? "DIRECT" : "PLANNED"}, {"appStatus", "CHECKOUT"},
            {"bookedVia", "RECEPTION"}, {"isBookingAdjustable", false}, {"bookingRemarks", ""}, {"checkIn", "10:05"},
            {"cabinIn", "10:20"}, {"cabinOut", "10:34"}, {"checkInNumber", i + 2}, {"isFirstApp", i == 2},
            {"isTCheckIn", false}, {"isSlotBooking", false}, {"isReviewOnly", false}, {"isPaymentDone", true},
            {"isMedicinePrinted", true}, {"isPaymentPrinted", true}, {"prescriptionMode", "VISITING"},
            {"medicineDays", 15}, {"medicineNote", notes[i]}, {"visitDetails", i == 0 ? "Cough better, sleep improved" : ""},
            {"rubrics", i == 0 ? Json::array({"Cough, dry, night", "Thirst for cold water"}) : Json::array()},
            {"medicines", Json::array({medicine("65e0aa11bb22cc33dd44ee70", "Dilution", "Drops", i == 0 ? "Bryonia 30" : "Pulsatilla 200", "4", "TDS"),
                              medicine("65e0aa11bb22cc33dd44ee71", "Globules", "Pills", "Sac Lac", "4", "BD")})},
            {"prescribedBy", staffId}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            v[it.key()] = it.value();
        visits.push_back(std::move(v));
    }
    return visits;
}

// Status 1 marks an entry as present; the media list shows no others, and deleting sets it to 0.
// The image name is derived from the id, so a caller that fills in the id later must set the image
// too.
Json mediaOf(const char* id, const std::string& patientId, int daysAgo, const char* type, const char* remarks)
{
    return Json{{"_id", id}, {"patientId", patientId}, {"mediaDate", isoDay(daysAgo)},
        {"profileImage", std::string(id) + ".jpeg"}, {"remarks", remarks}, {"entryType", type}, {"status", 1}};
}

// The clinic's vocabularies for the type-ahead fields: rubrics, and per
// medicine type its medicines and times.
QStringList vocabulary(const QString& kind)
{
    // Built once, on first use. A kind without an entry gives an empty list, which
    // v2ConsultTypeData takes as a question that isn't its own.
    static const QHash<QString, QStringList> words{
        {QStringLiteral("RUBRICS"),
            {"Cough, dry, night", "Cough, dry, tickling in throat", "Cough, loose, morning", "Thirst for cold water",
                "Thirstless", "Headache, forehead, morning", "Headache, sun, from", "Fear of dark", "Anxiety, health, about",
                "Desire for sweets", "Sleep, restless, after midnight", "Perspiration, head, during sleep"}},
        {QStringLiteral("65e0aa11bb22cc33dd44ee70_MEDICINE"),
            {"Arnica Montana 30", "Arsenicum Album 30", "Arsenicum Album 200", "Belladonna 30", "Bryonia Alba 30",
                "Bryonia Alba 200", "Calcarea Carbonica 200", "Nux Vomica 30", "Nux Vomica 200", "Pulsatilla 30",
                "Pulsatilla 200", "Rhus Toxicodendron 30", "Sulphur 200", "Lycopodium 200", "Natrum Muriaticum 200"}},
        {QStringLiteral("65e0aa11bb22cc33dd44ee71_MEDICINE"),
            {"Sac Lac", "Sac Lac No. 40", "Biochemic Combination 6", "Ferrum Phos 6X", "Kali Mur 6X", "Calc Phos 6X"}},
        {QStringLiteral("65e0aa11bb22cc33dd44ee70_TIMES"),
            {"TDS", "TDS after food", "BD", "BD before food", "OD morning", "OD at bedtime", "SOS", "Weekly once"}},
        {QStringLiteral("65e0aa11bb22cc33dd44ee71_TIMES"),
            {"TDS", "BD", "QID", "OD at bedtime", "Dissolve on tongue, BD"}},
    };
    return words.value(kind);
}

} // namespace

// Opens a patient's file on first use and returns the held record afterwards, so changes made
// through the reference last. It also creates the patient's visit list and shares out the sample
// media, which is why the other steps call it before they read those.
Json& SampleClinic::consultPatient(const QString& patientId)
{
    const std::string id = patientId.toStdString();
    if (!m_consult.contains("patients")) {
        m_consult["patients"] = Json::object();
        m_consult["visits"] = Json::object();
        // The sample reports belong to nobody yet; they are given to a patient further down.
        m_consult["media"] = Json::array({
            mediaOf("6661c0de0000000000000001", "", 20, "Before", "CBC report"),
            mediaOf("6661c0de0000000000000002", "", 20, "Before", "Chest X-ray"),
            mediaOf("6661c0de0000000000000003", "", 62, "Before", "Skin patch, left arm"),
            mediaOf("6661c0de0000000000000004", "", 5, "After", "Skin patch after 8 weeks"),
        });
    }
    Json& patients = m_consult["patients"];
    // Everything inside runs once per patient. Running it again would replace the visits and edits
    // made since.
    if (!patients.contains(id)) {
        // A patient of the register, the patient of a visit of the day, or a
        // new file.
        Json patient;
        if (m_v2Patients.is_array())
            for (const Json& p : m_v2Patients)
                if (p.value("_id", std::string()) == id)
                    patient = p;
        // The register has precedence: the day's visits are searched only while no patient has
        // been found.
        for (const Json& v : m_v2.finishedVisits["data"]["docs"])
            if (patient.is_null() && v["patientId"].value("_id", std::string()) == id)
                patient = v["patientId"];
        if (patient.is_null()) {
            // An unknown id borrows the patient record of the first finished visit and gets its
            // own id, so the consultation can still open. At least one finished visit must exist,
            // as at(0) throws on an empty list.
            patient = m_v2.finishedVisits["data"]["docs"].at(0)["patientId"];
            patient["_id"] = id;
        }
        const auto blank = [&patient](const char* key) {
            const Json* v = json::member(patient, key);
            return !v || !v->is_string() || v->get<std::string>().empty();
        };
        // Asked once and used for all four decisions below, so that a new patient has no made-up
        // complaints, history, visits or reports.
        const bool isNew = m_patientLedger.isNew(id);
        // The complaints are text that itself holds JSON, a list of inserts with their formatting.
        // The raw string keeps each \n as two characters, as JSON inside a string needs.
        if (blank("complaints") && !isNew)
            patient["complaints"] = R"([{"insert":"Dry cough at night for two weeks"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"Worse after cold drinks"},{"insert":"\n","attributes":{"list":"bullet"}}])";
        if (blank("history") && !isNew)
            patient["history"] = "Childhood asthma; mother diabetic";
        // Stored only after the blanks are filled, and the earlier visits below are built from the
        // same record, so they carry the same complaints and history.
        patients[id] = patient;
        // A patient registered now has no earlier visits or reports.
        m_consult["visits"][id] = isNew ? Json::array()
                                        : earlierVisits(m_v2.finishedVisits["data"]["docs"].at(0), patient, m_v2.staff["data"].value("_id", std::string()));
        // The first patient opened who isn't new takes all the unassigned reports. If A is opened
        // and then B, A has the four and B has none.
        for (Json& m : m_consult["media"])
            if (m["patientId"] == "" && !isNew)
                m["patientId"] = id;
    }
    return patients[id];
}

// Answers type-ahead questions from the fixed word lists. Returns nullopt for another path or an
// unknown kind, leaving the request unanswered here.
std::optional<StandInService::Answer> SampleClinic::v2ConsultTypeData(const QString& path, const Json& body)
{
    if (path != QLatin1String("general/typeData"))
        return std::nullopt;
    // {"useWhere": {"type": kind, "value": {"$regex": escaped text}}}
    const Json* where = json::member(body, "useWhere");
    // A request without useWhere yields no words and returns just below, so where can be
    // dereferenced after that check.
    const QStringList words = vocabulary(where ? textOf(*where, "type") : QString());
    if (words.isEmpty())
        return std::nullopt;
    const Json* value = json::member(*where, "value");
    QString typed = value && value->is_object() ? textOf(*value, "$regex") : QString();
    // The escaped characters read as themselves again.
    typed.remove(QRegularExpression(QStringLiteral("\\\\(?=[^A-Za-z0-9])")));
    Json docs = Json::array();
    // Matches anywhere in the word and ignores case: "puls" among the drops finds Pulsatilla 30
    // and Pulsatilla 200. With nothing typed, the whole list is returned.
    for (const QString& word : words)
        if (word.contains(typed, Qt::CaseInsensitive))
            docs.push_back(Json{{"value", word.toStdString()}});
    return Answer::json(answerOf(Json{{"docs", docs}}, "Type Data"));
}

// Picks the step by path and, for the general paths, also by useModel, since updateOne serves
// prescriptions, media and patients alike. A request that fits no branch returns nullopt.
std::optional<StandInService::Answer> SampleClinic::v2ConsultAnswer(const QString& path, const Json& body)
{
    const QString useModel = textOf(body, "useModel");
    if (path == QLatin1String("general/updateOne") && useModel == QLatin1String("Prescription")) {
        // The correction of a saved prescription.
        const std::string id = textOf(body, "useUpdateWhere").toStdString();
        const Json* data = json::member(body, "useData");
        // The request names no patient, so the visit is looked for in the lists of all patients
        // opened so far.
        for (auto& [patient, visits] : m_consult["visits"].items()) {
            for (Json& v : visits) {
                // Without useData no visit can match, so such a request ends in the same 406 as an
                // unknown id.
                if (v.value("_id", std::string()) != id || !data)
                    continue;
                for (auto it = data->begin(); it != data->end(); ++it)
                    v[it.key()] = it.value();
                // The form may send the days as text; "15" is stored as 15. This must come before
                // the copy below, so that the desks and the ledger get the number too.
                if (v["medicineDays"].is_string())
                    v["medicineDays"] = QString::fromStdString(v["medicineDays"].get<std::string>()).toLongLong();
                // followV2Visit writes into the very list that holds v, so it is given a separate
                // copy to read from.
                const Json corrected = v;
                followV2Visit(corrected); // the desks and the ledger show the correction too
                return Answer::json(answerOf(corrected, "Prescription updated successfully"));
            }
        }
        return Answer::json(Json{{"message", "NotAcceptableError: Prescription not found"}}, 406);
    }
    if (path == QLatin1String("customize/updateCabinVisit")) {
        // Has to come first, because it creates the visit list read in the next lines.
        Json& patient = consultPatient(textOf(body, "patientId"));
        const std::string id = patient.value("_id", std::string());
        const Json& visits = m_consult["visits"][id];
        Json current = nullptr;
        const std::string appointId = textOf(body, "appointId").toStdString();
        // The visit is copied out, so the CABIN status and the real dates below go into the answer
        // while the stored visit stays as it is.
        for (const Json& v : m_v2.finishedVisits["data"]["docs"])
            if (!appointId.empty() && v.value("_id", std::string()) == appointId)
                current = v;
        if (!current.is_null()) {
            current["appStatus"] = "CABIN";
            // The day's visits carry "TODAY" for their date.
            const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
            for (const char* key : {"appDate", "checkIn", "cabinIn", "cabinOut"}) {
                std::string t = current.value(key, std::string());
                // Only a leading "TODAY" is replaced, by its five characters; whatever follows it,
                // such as a time, is kept.
                if (t.rfind("TODAY", 0) == 0)
                    current[key] = t.replace(0, 5, today);
            }
        }
        // A saved prescription opened again for its correction.
        for (Json& v : m_consult["visits"][id]) {
            if (appointId.empty() || v.value("_id", std::string()) != appointId)
                continue;
            // Unlike the copy above, this changes the stored visit. It then takes the place of a
            // match from the day's visits, so the answer shows the prescription as saved.
            v["prescribedBy"] = body.value("prescribedBy", std::string());
            v["cabinIn"] = body.value("cabinIn", std::string());
            current = v;
        }
        // The list is newest first, so at(0) is the last visit; a patient without visits gets
        // null. When the newest visit is being corrected, it appears as both last and current.
        return Answer::json(answerOf(Json{{"patientInfo", patient}, {"lastAppointInfo", visits.empty() ? Json() : visits.at(0)},
                                         {"currentAppointmentInfo", current}},
            "Cabin visit updated"));
    }
    if (path == QLatin1String("customize/getPatientBalance")) {
        Json& patient = consultPatient(textOf(body, "patientId"));
        // The type is read from the consultation's own record, so a type changed by the next
        // branch counts in the balance at once.
        return m_patientLedger.balanceAnswer(body, json::member(patient, "patientType"));
    }
    if (path == QLatin1String("customize/updatePatientType")) {
        // This request names the patient "pId", not "patientId" as the others do.
        Json& patient = consultPatient(textOf(body, "pId"));
        // The whole charge record is stored as the type, not just its id. An id not on the list
        // leaves the type as it was.
        for (const Json& t : m_v2.records["data"]["preClinicCharges"])
            if (t.value("_id", std::string()) == textOf(body, "patientType").toStdString())
                patient["patientType"] = t;
        return Answer::json(answerOf(patient, "Patient type updated"));
    }
    if (path == QLatin1String("customize/savePrescription")) {
        const Json* info = json::member(body, "patientInformation");
        const QString pid = info ? textOf(*info, "patientId") : QString();
        // From here on info is known to be present, since a missing block also gives an empty
        // patient id.
        if (pid.isEmpty())
            return Answer::json(Json{{"message", "NotAcceptableError: Patient is required"}}, 406);
        Json& patient = consultPatient(pid);
        // Complaints are replaced even when none are sent, while the history is kept unless the
        // request brings one. Both are set before the visit takes its copy of the patient.
        patient["complaints"] = info->value("complaints", std::string());
        if (info->contains("history"))
            patient["history"] = info->at("history");
        // The visit under way (a booking of the day) becomes the finished visit.
        const std::string patientKey = patient.value("_id", std::string());
        const std::string appointId = textOf(body, "appointId").toStdString();
        Json visit;
        if (m_v2Visits.is_array())
            for (const Json& v : m_v2Visits)
                if (!appointId.empty() && v.value("_id", std::string()) == appointId)
                    visit = v;
        Json& visits = m_consult["visits"][patientKey];
        // Without a matching booking, the patient's newest visit serves as the base, or else the
        // clinic's first finished one. Fields that aren't set below are inherited from it.
        if (visit.is_null()) {
            visit = visits.empty() ? m_v2.finishedVisits["data"]["docs"].at(0) : visits.at(0);
            // A visit without an appointment gets an id from the milliseconds since midnight: at
            // 10:00 exactly, the prefix is followed by 36000000.
            visit["_id"] = appointId.empty() ? "6670c0de" + std::to_string(QTime::currentTime().msecsSinceStartOfDay()) : appointId;
        }
        visit["patientId"] = patient;
        visit["appDate"] = isoDay(0);
        visit["appStatus"] = "CHECKOUT";
        // The base may be an old visit that was paid and printed, so these marks are cleared and
        // the visit starts open at the desks.
        for (const char* k : {"isPaymentDone", "isPharmacyDone", "isMedicinePrinted", "isPaymentPrinted"})
            visit[k] = false;
        visit["updatedAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
        for (const char* k : {"medicines", "medicineNote", "visitDetails", "vitals", "rubrics", "prescriptionMode",
                 "isReviewOnly", "prescribedBy", "cabinOut"})
            if (body.contains(k))
                visit[k] = body.at(k);
        // Set whether or not it was sent, so days inherited from the base don't remain. The text
        // "15" becomes 15; missing or unreadable text becomes 0.
        visit["medicineDays"] = textOf(body, "medicineDays").toLongLong();
        // Saved again (a correction): the one visit changes.
        const auto held = std::find_if(visits.begin(), visits.end(),
            [&visit](const Json& v) { return v.value("_id", std::string()) == visit.value("_id", std::string()); });
        // A visit not held yet goes to the front, which keeps the newest-first order that at(0)
        // depends on.
        if (held != visits.end())
            *held = visit;
        else
            visits.insert(visits.begin(), visit);
        // Comes last, so the desk and the ledger receive the visit with its marks, days and
        // patient all set.
        finishV2Visit(visit);
        return Answer::json(answerOf(Json::object(), "Prescription saved successfully"));
    }
    const Json* where = json::member(body, "useWhere");
    if (path == QLatin1String("general/getAll") && where && where->is_object() && where->contains("patientId")) {
        const QString pid = textOf(*where, "patientId");
        // Called for its effect: it fills the patient's visits and media on first use, before they
        // are listed below.
        consultPatient(pid);
        Json docs = Json::array();
        if (useModel == QLatin1String("Prescription")) {
            // A condition {"_id": {"$ne": id}} leaves out one visit, for instance the one under
            // way.
            const Json* skip = json::member(*where, "_id");
            const std::string skipId = skip && skip->is_object() ? skip->value("$ne", std::string()) : std::string();
            for (const Json& v : m_consult["visits"][pid.toStdString()])
                if (v.value("_id", std::string()) != skipId)
                    docs.push_back(v);
        } else if (useModel == QLatin1String("Media")) {
            // An entry must match the patient and the entry type and still have status 1, so
            // deleted entries stay out.
            const std::string type = textOf(*where, "entryType").toStdString();
            for (const Json& m : m_consult["media"])
                if (m.value("patientId", std::string()) == pid.toStdString() && m.value("entryType", std::string()) == type
                    && m.value("status", 0) == 1)
                    docs.push_back(m);
        } else {
            return std::nullopt;
        }
        // The whole list goes out as one page, so there is never a next one.
        return Answer::json(answerOf(Json{{"docs", docs}, {"hasNextPage", false}}, "Fetched"));
    }
    if (path == QLatin1String("general/insertOne") && useModel == QLatin1String("Media")) {
        Json data = body.value("useData", Json::object());
        // mediaOf supplies the full shape and status 1; the fields it can't know yet are
        // overwritten below.
        Json m = mediaOf("", data.value("patientId", std::string()), 0, "", "");
        m["_id"] = "6671c0de" + std::to_string(QTime::currentTime().msecsSinceStartOfDay());
        m["profileImage"] = data.value("profileImage", std::string());
        m["entryType"] = data.value("entryType", std::string());
        // The request brings a bare day, and the suffix gives it the same form as the dates from
        // isoDay.
        m["mediaDate"] = data.value("mediaDate", std::string()) + "T00:00:00.000Z";
        m["remarks"] = m["entryType"] == "Writing" ? "" : "Uploaded report";
        // New entries go to the front, so they are listed before the older ones.
        m_consult["media"].insert(m_consult["media"].begin(), m);
        return Answer::json(answerOf(m, "Media Info added successfully"));
    }
    if (path == QLatin1String("general/updateOne") && useModel == QLatin1String("Media")) {
        // Deleting only sets the status to 0; the entry stays in memory. An unknown id changes
        // nothing and gets the same answer.
        for (Json& m : m_consult["media"])
            if (m.value("_id", std::string()) == textOf(body, "useUpdateWhere").toStdString())
                m["status"] = 0;
        return Answer::json(answerOf(Json::object(), "Media Entry deleted successfully"));
    }
    if (path == QLatin1String("general/updateOne") && useModel == QLatin1String("Patient")) {
        Json& patient = consultPatient(textOf(body, "useUpdateWhere"));
        const Json* data = json::member(body, "useData");
        // Only the profile link is taken over; other fields in useData are ignored.
        if (data && data->contains("profileLink"))
            patient["profileLink"] = data->at("profileLink");
        return Answer::json(answerOf(patient, "Patient Info updated successfully"));
    }
    return std::nullopt;
}
