// The sample standard clinic's cabin: the visit entering the cabin with the
// patient's complaints, previous medicine and last cabin dose, the rubric
// search, the prescription save (the visit leaves the day's queue for the
// prescribed tab and the patient's history), the chronic conversion and the
// patient's type and profile link, all kept in memory. The cabin lists the
// clinic's one OPD queue (m_v1Queue, SampleV1CheckIn.cpp), so a check-in at
// the desk shows in the cabin. Medicine values are the clinic's masters'
// (SampleV1Masters).
#include "SampleClinic.h"

#include "TestData.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// A missing key and a value that is not text both read as an empty string, so callers below test
// for emptiness instead of handling absence and type errors apart.
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// Midnight is built in UTC, so the day isn't shifted by the local time zone: 4 March 2025 gives
// "2025-03-04T00:00:00.000Z". The fixed width, with the year first, lets such dates be compared as
// plain text.
std::string isoDay(const QDate& day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

// The simple conditions of a "useWhere" (through "$and"): field -> value.
void conditions(const Json& where, QHash<QString, Json>& out)
{
    // An array, such as the value of "$and", is flattened entry by entry into the same table.
    // {"$and": [{"cabin": "A"}, {"appStatus": "CHECKOUT"}]} ends as two entries, cabin and
    // appStatus. A field named twice keeps the value read last.
    if (where.is_array()) {
        for (const Json& w : where)
            conditions(w, out);
        return;
    }
    if (!where.is_object())
        return;
    for (auto it = where.begin(); it != where.end(); ++it) {
        // Only "$and" is opened up. Any other key is stored as a field with its value as it
        // stands, so a nested operator object remains the value of its field.
        if (it.key() == "$and")
            conditions(it.value(), out);
        else
            out.insert(QString::fromStdString(it.key()), it.value());
    }
}

// Keep these texts plain ASCII: the search reads them as Latin-1, while the reply puts the same
// bytes into JSON, which expects UTF-8.
const char* const rubrics[] = {
    "Head, pain, sun, from exposure to",
    "Head, pain, forehead, morning",
    "Head, pain, bursting",
    "Mind, anxiety, health, about",
    "Mind, irritability, morning",
    "Mind, fear, dark, of",
    "Mind, weeping, consolation aggravates",
    "Stomach, eructations, sour",
    "Stomach, appetite, increased",
    "Stomach, thirst, large quantities, for",
    "Extremities, pain, knee, ascending stairs",
    "Extremities, stiffness, morning",
    "Back, pain, lumbar region, sitting, while",
    "Skin, eruptions, itching, night",
    "Skin, eruptions, eczema, hands",
    "Sleep, restless",
    "Sleep, sleeplessness, after midnight",
    "Generals, food, spices, aggravates",
    "Generals, heat, sensation of",
    "Generals, cold, aggravates",
    "Nose, coryza, spring",
    "Female, menses, irregular",
};

} // namespace

// Each branch recognises one request by its path, some also by the model or the conditions, and
// returns at once. An empty result means that the request was not recognised here, which differs
// from a 406 answer, where it was recognised and refused.
std::optional<StandInService::Answer> SampleClinic::v1RxAnswer(const QString& path, const json::Json& body)
{
    const QString kind = textOf(body, "useModel");
    QHash<QString, Json> c;
    if (const Json* w = json::member(body, "useWhere"))
        conditions(*w, c);
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // Without a text condition on the cabin, the lookup gives a null value and every visit
    // matches. With one, the visit's cabin must be equal to it, and a visit without a cabin counts
    // as having an empty name.
    auto cabinMatches = [&c](const Json& visit) {
        const Json cabin = c.value(QStringLiteral("cabin"));
        return !cabin.is_string() || visit.value("cabin", std::string()) == cabin.get<std::string>();
    };

    // The day's prescribed visits; the waiting ones come from the OPD queue.
    if (path == QLatin1String("common/getAll") && kind == QLatin1String("Appointment") && !c.contains(QStringLiteral("patient"))
        && c.value(QStringLiteral("appointDate")) == Json(today) && c.value(QStringLiteral("appStatus")) == Json("CHECKOUT")) {
        // The day and status conditions choose this branch, with the day as plain "yyyy-MM-dd"
        // text; the loop then narrows the visits by cabin alone. A request that names a patient
        // doesn't come here.
        Json docs = Json::array();
        for (const Json& a : m_v1Visits)
            if (cabinMatches(a))
                docs.push_back(a);
        return Answer::json(Json{{"message", "Appointment Info"}, {"data", Json{{"docs", docs}, {"hasNextPage", false}}}});
    }
    if (path == QLatin1String("common/getOne") && kind == QLatin1String("MemberInfo")) {
        const Json id = c.value(QStringLiteral("_id"));
        // The members' own records are searched first because they take the later changes of type
        // and profile link. The copy inside a finished visit is only the fallback for a patient
        // who isn't among them.
        for (const Json& m : m_v1Members)
            if (m.value("_id", Json()) == id)
                return Answer::json(Json{{"message", "Patient Info"}, {"data", m}});
        for (const Json& a : m_v1Visits)
            if (a["patient"].value("_id", Json()) == id)
                return Answer::json(Json{{"message", "Patient Info"}, {"data", a["patient"]}});
        return Answer::json(Json{{"message", "NotAcceptableError: No such patient"}}, 406);
    }
    if (path == QLatin1String("custom/searchRubrics")) {
        // The typed text may stand anywhere in a rubric and its case doesn't matter: "MORNING"
        // finds the three rubrics that contain "morning". Empty text finds nothing, not the whole
        // list.
        const QString typed = textOf(body, "searchData").toLower();
        Json found = Json::array();
        for (const char* r : rubrics)
            if (!typed.isEmpty() && QString::fromLatin1(r).toLower().contains(typed))
                found.push_back(r);
        return Answer::json(Json{{"message", "Rubrics Data"}, {"data", found}});
    }
    if (path == QLatin1String("custom/updateCabinVisit")) {
        const QString patient = textOf(body, "patient");
        const std::string appointId = textOf(body, "appointId").toStdString();
        // The queue entry is touched only when the request carries both a visit id and "cabinIn".
        // Without them the branch just reads the patient's earlier data, and nothing changes in
        // the queue.
        for (Json& a : m_v1Queue)
            if (!appointId.empty() && a.value("_id", std::string()) == appointId && body.contains("cabinIn")) {
                a["appStatus"] = "CABIN";
                // The first entry time is kept, so opening the same visit again doesn't move it.
                // The attending cabin, in contrast, is replaced on each entry.
                if (a.value("cabinIn", std::string()).empty())
                    a["cabinIn"] = body["cabinIn"];
                a["attendCabin"] = body.value("attendCabin", Json(""));
            }
        ensureV1Member(patient);
        // Stays null for a patient without a medical record; the reply then carries null in that
        // place.
        Json medical = nullptr;
        if (m_v1Medical.contains(patient.toStdString()))
            medical = m_v1Medical.at(patient.toStdString());
        // The newest finished visit with medicine, and the newest with a cabin dose.
        Json previous = nullptr, dose = nullptr;
        for (const Json& a : m_v1MemberVisits) {
            // The visit now in the cabin is left out, so it can't be offered as its own previous
            // visit.
            if (a["patient"].value("_id", std::string()) != patient.toStdString() || a.value("_id", std::string()) == appointId)
                continue;
            const std::string day = a.value("appointDate", std::string());
            // Both searches need a strictly later day, so of two visits on one day the one nearer
            // the front of the list wins. The prescription save inserts at the front, which makes
            // that the one saved last.
            if (!a.value("vialMedicine", std::string()).empty()
                && (previous.is_null() || day > previous.value("appointDate", std::string())))
                previous = a;
            // The presence of the key is enough here, because the save removes it from a visit
            // when no cabin medicine was chosen. The dose may come from an older visit than the
            // previous medicine does.
            if (a.contains("cabinMedicine") && (dose.is_null() || day > dose.value("appointDate", std::string())))
                dose = a;
        }
        // The values of older visits, as the clinic's masters hold them now (by name, else the first of the kind).
        auto current = [this](Json& visit) {
            // No earlier visit was found, so the value is null and must stay so in the reply.
            if (!visit.is_object())
                return;
            for (const char* key : {"cabinMedicine", "cabinPosology", "sachitPosology", "vialRepeat"}) {
                if (!visit.contains(key) || !visit[key].is_object())
                    continue;
                const Json& old = visit[key];
                // A match by name is preferred, and the first active value of the same type is the
                // fallback. If the old value is named "X" and the masters now hold only "Y" and
                // "Z" of that type, in this order, "Y" is taken.
                Json byType = nullptr, byName = nullptr;
                for (const Json& v : m_v1Masters.documents(QStringLiteral("MedicineInfo"))) {
                    // Both the type must agree and the master must be active; a master without a
                    // status counts as active.
                    if (v.value("valueType", std::string()) != old.value("valueType", std::string()) || v.value("status", 1) != 1)
                        continue;
                    if (byType.is_null())
                        byType = v;
                    if (QString::fromStdString(v.value("valueName", std::string()))
                            .compare(QString::fromStdString(old.value("valueName", std::string())), Qt::CaseInsensitive) == 0)
                        byName = v;
                }
                Json chosen = byName.is_null() ? byType : byName;
                // With no active master of that type the visit keeps its old value. Only the
                // copies for the reply are changed, never the stored visits.
                if (!chosen.is_null()) {
                    chosen.erase("materiaRemarks");
                    visit[key] = chosen;
                }
            }
        };
        current(previous);
        current(dose);
        // The three places are fixed: medical record, previous visit, last dose. Whatever wasn't
        // found is sent as null, so the others don't move up.
        return Answer::json(Json{{"message", "Cabin Visit Updated"}, {"data", Json::array({medical, previous, dose})}});
    }
    if (path == QLatin1String("custom/savePrescription")) {
        const std::string patient = textOf(body, "patient").toStdString();
        const std::string appointId = textOf(body, "appointId").toStdString();
        // Both required fields are checked before anything is changed, so a refused save leaves
        // the visit in the queue.
        if (patient.empty())
            return Answer::json(Json{{"message", "NotAcceptableError: Patient is required"}}, 406);
        if (textOf(body, "vialMedicine").isEmpty())
            return Answer::json(Json{{"message", "NotAcceptableError: Vial Medicine is required"}}, 406);
        Json visit = nullptr;
        // The visit is copied before it is erased, and the loop ends right there because erasing
        // invalidates the iterator. An empty visit id skips the search altogether.
        for (auto it = m_v1Queue.begin(); !appointId.empty() && it != m_v1Queue.end(); ++it)
            if (it->value("_id", std::string()) == appointId) {
                visit = *it;
                m_v1Queue.erase(it);
                break;
            }
        if (visit.is_null()) {
            // A direct or tele-OPD visit: made from "appData".
            visit = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
            visit["_id"] = v1NewId().toStdString();
            // The fixture brings a patient of its own, which is replaced by the member with the
            // requested id.
            for (const Json& m : m_v1Members)
                if (m.value("_id", std::string()) == patient)
                    visit["patient"] = m;
            // The fields of "appData" overwrite those of the fixture, except for the patient and
            // its category, so the member record set above isn't lost. The date is set after this
            // loop and therefore wins over one sent in "appData".
            if (const Json* app = json::member(body, "appData"); app && app->is_object())
                for (auto it = app->begin(); it != app->end(); ++it)
                    if (it.key() != "patient" && it.key() != "patientCategory")
                        visit[it.key()] = it.value();
            visit["appointDate"] = isoDay(QDate::currentDate());
        }
        // Turns an id from the request into a full copy of the master, so that the visit carries
        // the value itself. An id that isn't text or isn't known gives null.
        auto valueById = [this](const Json& id) -> Json {
            for (const Json& v : m_v1Masters.documents(QStringLiteral("MedicineInfo")))
                if (id.is_string() && v.value("_id", std::string()) == id.get<std::string>()) {
                    Json copy = v;
                    copy.erase("materiaRemarks");
                    return copy;
                }
            return nullptr;
        };
        for (const char* key : {"cabinMedicine", "cabinPosology", "sachitPosology", "vialRepeat"}) {
            const Json value = body.contains(key) ? valueById(body[key]) : Json(nullptr);
            // The key is removed, not set to null, since the search for the last dose relies on
            // its presence alone. This also clears a value that came with the queue entry or the
            // fixture.
            if (value.is_null())
                visit.erase(key);
            else
                visit[key] = value;
        }
        // A field missing from the request becomes an empty text, so nothing left over from the
        // queue entry or the fixture survives the save.
        for (const char* key : {"cabinPotency", "sachitMedicine", "noOfSachit", "vialMedicine", "appNote", "visitDetails",
                 "rubrics1", "rubrics2", "rubrics3", "rubrics4", "rubrics5", "rubrics6", "cabinOut", "attendCabin"})
            visit[key] = body.value(key, Json(""));
        // The days arrive as text and are stored as a number: "15" becomes 15, and text that is no
        // number becomes 0.
        visit["vialDays"] = QString::fromStdString(body.value("vialDays", std::string("0"))).toLongLong();
        visit["giveCaseApp"] = body.value("giveCaseApp", false);
        visit["appStatus"] = "CHECKOUT";
        visit["status"] = 1;
        // A visit that never entered the cabin, such as a direct one, takes its leaving time as
        // its entry time too.
        if (visit.value("cabinIn", std::string()).empty())
            visit["cabinIn"] = body.value("cabinOut", Json(""));
        // Only an existing medical record is updated; none is created here. Complaints or history
        // missing from the request are overwritten with empty text.
        if (m_v1Medical.contains(patient)) {
            m_v1Medical[patient]["complaints"] = body.value("complaints", Json(""));
            m_v1Medical[patient]["history"] = body.value("history", Json(""));
        }
        // The visit is stored as two separate copies, one for the day's prescribed list and one at
        // the front of the history. A later change to one doesn't reach the other.
        m_v1Visits.push_back(visit);
        m_v1MemberVisits.insert(m_v1MemberVisits.begin(), visit);
        return Answer::json(Json{{"message", "Prescription Saved Successfully"}, {"data", visit}});
    }
    if (path == QLatin1String("custom/convertToChronic")) {
        const std::string id = textOf(body, "memberId").toStdString();
        for (Json& m : m_v1Members)
            if (m.value("_id", std::string()) == id) {
                m["patientType"] = "BASIC CHRONIC";
                m["chronicDate"] = isoDay(QDate::currentDate());
                // Called once the new type stands in the record, and before the record is copied
                // into the queue, so the waiting visits receive the finished state.
                setV1TypeCharges(m);
                for (Json& a : m_v1Queue)
                    if (a["patient"].value("_id", std::string()) == id)
                        a["patient"] = m;
                return Answer::json(Json{{"message", "Patient converted to BASIC CHRONIC"}, {"data", m}});
            }
        return Answer::json(Json{{"message", "NotAcceptableError: No such patient"}}, 406);
    }
    if (path == QLatin1String("common/updateOne") && kind == QLatin1String("MemberInfo")) {
        // The prescription's own changes: the patient's type or profile link.
        const Json* data = json::member(body, "useData");
        // Exactly one field may be sent, and it must be one of these two. Any other update of a
        // member is left unanswered here.
        if (!data || !data->is_object() || data->size() != 1 || !(data->contains("patientType") || data->contains("profileLink")))
            return std::nullopt;
        const std::string id = textOf(body, "useUpdateWhere").toStdString();
        for (Json& m : m_v1Members)
            if (m.value("_id", std::string()) == id) {
                // The comparison must come before the update; afterwards the old type would be
                // gone and no change could be seen. Sending the type that the patient already has
                // leaves the charges alone.
                const bool typeChanged = data->contains("patientType") && m.value("patientType", Json()) != data->at("patientType");
                m.update(*data);
                if (typeChanged)
                    setV1TypeCharges(m);
                // Queued visits hold their own copy of the patient, which has to be replaced for
                // the cabin's list to show the change.
                for (Json& a : m_v1Queue)
                    if (a["patient"].value("_id", std::string()) == id)
                        a["patient"] = m;
                return Answer::json(Json{{"message", "Patient Info updated successfully"}, {"data", m}});
            }
        return Answer::json(Json{{"message", "NotAcceptableError: No such record"}}, 406);
    }
    return std::nullopt;
}
