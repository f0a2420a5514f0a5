// The sample standard clinic's edit of a saved prescription: the visit
// request of an edit answers the patient's complaints, the medicine visit
// before the edited one, the last cabin dose and the edited visit itself;
// the edit's save rewrites that visit in the patient's history, in memory.
// Medicine values are the clinic's masters' (SampleV1Masters).
#include "SampleClinic.h"

namespace {

using Answer = StandInService::Answer;
using json::Json;

// A missing key and a value that isn't text both come back as an empty string, so callers compare
// or test for empty without a null check.
std::string textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The visit fields that hold a whole master record as an object. The visit request refreshes them
// and the save replaces them, so a further field of this kind belongs here.
const char* const valueKeys[] = {"cabinMedicine", "cabinPosology", "sachitPosology", "vialRepeat"};

} // namespace

std::optional<StandInService::Answer> SampleClinic::v1EditAnswer(const QString& path, const json::Json& body)
{
    const bool visitRequest = path == QLatin1String("custom/updateCabinVisit") && textOf(body, "entryType") == "Edit";
    const bool save = path == QLatin1String("custom/savePrescription") && textOf(body, "nowEntryType") == "Edit";
    if (!visitRequest && !save)
        return std::nullopt;
    const std::string patient = textOf(body, "patient");
    const std::string appointId = textOf(body, "appointId");
    // Must come before `edited` is taken: that pointer goes into m_v1MemberVisits and would dangle
    // if the array grew afterwards.
    ensureV1Member(QString::fromStdString(patient));
    Json* edited = nullptr;
    for (Json& a : m_v1MemberVisits)
        if (a.value("_id", std::string()) == appointId && a["patient"].value("_id", std::string()) == patient)
            edited = &a;
    if (!edited)
        return Answer::json(Json{{"message", "NotAcceptableError: No such visit"}}, 406);

    // A stored value as the clinic's masters hold it now: by id, else by name, else the first of its kind.
    auto current = [this](const Json& old) -> Json {
        if (!old.is_object())
            return nullptr;
        Json byType = nullptr, byName = nullptr;
        for (const Json& v : m_v1Masters.documents(QStringLiteral("MedicineInfo"))) {
            // An entry without a status counts as active (1).
            if (v.value("valueType", std::string()) != old.value("valueType", std::string()) || v.value("status", 1) != 1)
                continue;
            // A match by id overwrites an earlier match by name, and once byName is set the test
            // below can't replace it. So the id wins wherever it stands in the list.
            if (v.value("_id", std::string()) == old.value("_id", std::string()))
                byName = v;
            if (byType.is_null())
                byType = v;
            if (byName.is_null()
                && QString::fromStdString(v.value("valueName", std::string()))
                        .compare(QString::fromStdString(old.value("valueName", std::string())), Qt::CaseInsensitive) == 0)
                byName = v;
        }
        Json chosen = byName.is_null() ? byType : byName;
        // `chosen` is a copy, so the masters keep their remarks.
        if (chosen.is_object())
            chosen.erase("materiaRemarks");
        return chosen;
    };
    // Takes the visit by value: the refresh goes into the answer, while the stored history keeps
    // its old values.
    auto currentVisit = [&current](Json visit) {
        for (const char* key : valueKeys)
            if (visit.contains(key) && visit[key].is_object()) {
                Json now = current(visit[key]);
                if (now.is_null())
                    visit.erase(key);
                else
                    visit[key] = now;
            }
        return visit;
    };

    if (visitRequest) {
        // Dates are compared as text, which follows the calendar for ISO dates. With the edited
        // visit on 2024-05-10 and others on 05-03, 05-08 and 05-12, the last is skipped and 05-08
        // wins. Another visit of the same day still counts, and on equal dates the first in the
        // list stays.
        const std::string day = edited->value("appointDate", std::string());
        Json previous = nullptr, dose = nullptr;
        for (const Json& a : m_v1MemberVisits) {
            const std::string other = a.value("appointDate", std::string());
            if (&a == edited || a["patient"].value("_id", std::string()) != patient || other > day)
                continue;
            if (!a.value("vialMedicine", std::string()).empty()
                && (previous.is_null() || other > previous.value("appointDate", std::string())))
                previous = a;
            if (a.contains("cabinMedicine") && (dose.is_null() || other > dose.value("appointDate", std::string())))
                dose = a;
        }
        Json medical = m_v1Medical.contains(patient) ? m_v1Medical.at(patient) : Json(nullptr);
        // The four places are fixed: a missing record, previous visit or dose stays as null so
        // that the others don't shift.
        return Answer::json(Json{{"message", "Cabin Visit Updated"},
            {"data", Json::array({medical, previous.is_null() ? previous : currentVisit(previous),
                         dose.is_null() ? dose : currentVisit(dose), currentVisit(*edited)})}});
    }

    // Checked before the first change to the visit, so a refused save leaves it as it was.
    if (textOf(body, "vialMedicine").empty())
        return Answer::json(Json{{"message", "NotAcceptableError: Vial Medicine is required"}}, 406);
    // The body names each medicine by id, and the visit stores the record. An id that is left out
    // or unknown removes the field from the visit.
    for (const char* key : valueKeys) {
        Json value = nullptr;
        if (const Json* id = json::member(body, key); id && id->is_string())
            for (const Json& v : m_v1Masters.documents(QStringLiteral("MedicineInfo")))
                if (v.value("_id", std::string()) == id->get<std::string>())
                    value = current(v);
        if (value.is_null())
            edited->erase(key);
        else
            (*edited)[key] = value;
    }
    // The save replaces these fields rather than patching them: one missing from the body becomes
    // empty. vialDays arrives as text and is stored as a number, "15" as 15.
    for (const char* key : {"cabinPotency", "sachitMedicine", "noOfSachit", "vialMedicine", "appNote", "visitDetails",
             "rubrics1", "rubrics2", "rubrics3", "rubrics4", "rubrics5", "rubrics6", "priceHead", "priceValue",
             "dayPrice", "discount"})
        (*edited)[key] = body.value(key, Json(""));
    (*edited)["vialDays"] = QString::fromStdString(body.value("vialDays", std::string("0"))).toLongLong();
    // Unlike the fields above, this flag keeps its stored value when the body doesn't send it.
    if (body.contains("giveCaseApp"))
        (*edited)["giveCaseApp"] = body.value("giveCaseApp", false);
    if (m_v1Medical.contains(patient)) {
        m_v1Medical[patient]["complaints"] = body.value("complaints", Json(""));
        m_v1Medical[patient]["history"] = body.value("history", Json(""));
    }
    // The day's finished visits show the correction too.
    for (Json& a : m_v1Visits)
        if (a.value("_id", std::string()) == appointId)
            a = *edited;
    return Answer::json(Json{{"message", "Prescription Updated Successfully"}, {"data", *edited}});
}
