// The sample professional clinic's masters: appointment types, payment
// methods and patient tags, medicine types, staff and access levels. Listed,
// searched, added, edited and deleted as the master screens ask, kept in
// memory; the start-up lists of the v2 state follow them, so that a saved
// master shows in every drop-down after the state reloads its lists.
#include "SampleClinic.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// The models kept in m_v2Masters under these same names. Each one that recordsKey knows must be
// filled by loadV2Masters, because the start-up answer reads it with at(), which throws on a
// missing key.
const char* const masterModels[] = {"AppointmentType", "SingleValue", "MedicineType", "BizStaff", "BizAccessLevel"};

QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// Turns a field into text for filters and sorting: text stays as it is, an embedded document
// stands for its "_id", and the rest is dumped, so 1 becomes "1". A missing field gives an empty
// text.
QString fieldText(const Json& record, const std::string& key)
{
    const Json* v = json::member(record, key.c_str());
    if (!v)
        return {};
    if (v->is_string())
        return json::toQString(v->get<std::string>());
    if (v->is_object())
        return textOf(*v, "_id");
    return QString::fromStdString(v->dump());
}

// Every key of `where` must hold, and $or and $and call back into this function, so they can nest.
// Values are compared as text, so a filter of "1" finds a stored 1, unlike the desk's filter,
// which compares types too.
bool matches(const Json& record, const Json& where)
{
    if (!where.is_object())
        return true;
    for (auto it = where.begin(); it != where.end(); ++it) {
        const std::string& key = it.key();
        const Json& cond = it.value();
        // One alternative is enough; an empty $or matches nothing, whereas an empty $and lets
        // everything through.
        if (key == "$or") {
            bool any = false;
            for (const Json& c : cond)
                any = any || matches(record, c);
            if (!any)
                return false;
        } else if (key == "$and") {
            for (const Json& c : cond)
                if (!matches(record, c))
                    return false;
        } else if (cond.is_object() && cond.contains("$regex")) {
            // The pattern may match anywhere in the field and ignores case, so a search for "card"
            // finds "Card". An invalid pattern matches no record.
            const QRegularExpression rx(json::toQString(cond.at("$regex").get<std::string>()),
                QRegularExpression::CaseInsensitiveOption);
            if (!rx.isValid() || !fieldText(record, key).contains(rx))
                return false;
        } else if (cond.is_object() && cond.contains("$ne")) {
            const Json& w = cond.at("$ne");
            if (fieldText(record, key) == (w.is_string() ? json::toQString(w.get<std::string>()) : QString::fromStdString(w.dump())))
                return false;
        } else if (cond.is_object() && cond.contains("$in")) {
            bool any = false;
            for (const Json& w : cond.at("$in"))
                any = any || fieldText(record, key) == (w.is_string() ? json::toQString(w.get<std::string>()) : QString::fromStdString(w.dump()));
            if (!any)
                return false;
        } else {
            // Plain equality, and also the end of the line for an operator not handled above,
            // whose condition is then compared as dumped text.
            const QString wanted = cond.is_string() ? json::toQString(cond.get<std::string>()) : QString::fromStdString(cond.dump());
            if (fieldText(record, key) != wanted)
                return false;
        }
    }
    return true;
}

// The form pages send numbers as typed text; the service stores them as its
// schema says.
void castNumbers(Json& record, std::initializer_list<const char*> wholes, std::initializer_list<const char*> reals = {})
{
    // " 4 " becomes 4 and 2.9 becomes 2, while text that is no whole number becomes 0. A field
    // that is absent stays absent, so an update does not write zeros over values it did not send.
    for (const char* key : wholes) {
        auto found = record.find(key);
        Json* v = found == record.end() ? nullptr : &*found;
        if (v && v->is_string()) {
            bool ok = false;
            const qint64 n = json::toQString(v->get<std::string>()).trimmed().toLongLong(&ok);
            *v = ok ? Json(n) : Json(0);
        } else if (v && v->is_number_float()) {
            *v = Json(qint64(v->get<double>()));
        }
    }
    // Only text is converted here; a fee already sent as a number keeps its value and type.
    for (const char* key : reals) {
        auto found = record.find(key);
        Json* v = found == record.end() ? nullptr : &*found;
        if (v && v->is_string()) {
            bool ok = false;
            const double d = json::toQString(v->get<std::string>()).trimmed().toDouble(&ok);
            *v = ok ? Json(d) : Json(0.0);
        }
    }
}

Json appointmentType(const char* id, const char* name, const char* format, int minHours, int maxHours, double staffFee,
    double patientFee, bool forNri, const char* remarks)
{
    // The switches follow from the fees: with 200 and 250 both fees count towards the total, and
    // with 0 and 0 neither does and patients cannot book it themselves. Booking by staff is on in
    // either case.
    return Json{{"_id", id}, {"name", name}, {"appointmentFormat", format}, {"minBeforeHours", minHours},
        {"maxBeforeHours", maxHours}, {"isForBookedByStaff", true}, {"bookedByStaffFee", staffFee},
        {"isAdjustBookedByStaffFeeInTotal", staffFee > 0}, {"isForBookedByPatient", patientFee > 0},
        {"bookedByPatientFee", patientFee}, {"isAdjustBookedByPatientFeeInTotal", patientFee > 0}, {"isForAcute", true},
        {"isForBasicChronic", true}, {"isForAdvanceChronic", true}, {"isForNri", forNri}, {"isForGeneral", true},
        {"isForTemporary", true}, {"remarks", remarks}, {"status", 1}};
}

// Payment methods and patient tags share this one model; valueType tells them apart, so lists of
// either have to filter on it.
Json singleValue(const char* id, const char* type, const char* name, const char* remarks)
{
    return Json{{"_id", id}, {"valueType", type}, {"valueName", name}, {"remarks", remarks}, {"status", 1}};
}

Json medicineType(const char* id, const char* name, const char* dosage, int count)
{
    return Json{{"_id", id}, {"name", name}, {"dosageDisplay", dosage}, {"displayCount", count}, {"status", 1}};
}

// The record's list in the start-up lists of the v2 state.
const char* recordsKey(const QString& model)
{
    // Null means the model has no start-up list of its own, as with BizAccessLevel; callers must
    // test for it before using the key.
    if (model == QLatin1String("AppointmentType"))
        return "appointmentType";
    if (model == QLatin1String("SingleValue"))
        return "singleValue";
    if (model == QLatin1String("MedicineType"))
        return "medicineType";
    if (model == QLatin1String("BizStaff"))
        return "bizStaff";
    return nullptr;
}

} // namespace

// Builds the working lists from copies of the start-up records plus some extra entries. It runs
// once, on the first call of v2MastersAnswer; running it again would throw away everything saved
// since.
void SampleClinic::loadV2Masters()
{
    m_v2Masters = Json::object();
    const Json* data = json::member(m_v2.records, "data");
    // Returns a copy, so the records of the v2 state stay as loaded, and an empty array when the
    // list is missing, so the push_back calls below work either way.
    const auto listOf = [&](const char* key) {
        const Json* list = data ? json::member(*data, key) : nullptr;
        return list && list->is_array() ? *list : Json::array();
    };

    Json types = listOf("appointmentType");
    types.push_back(appointmentType("65e0aa11bb22cc33dd44ee52", "New Case", "WITH_MEDICINE", 4, 336, 200, 250, true,
        "Case taking of about 45 minutes"));
    types.push_back(appointmentType("65e0aa11bb22cc33dd44ee53", "Follow-Up", "WITH_MEDICINE", 1, 168, 0, 0, true, ""));
    types.push_back(appointmentType("65e0aa11bb22cc33dd44ee54", "Tele-Consultation", "WITH_MEDICINE", 2, 72, 150, 150, true,
        "Medicines sent by courier"));
    m_v2Masters["AppointmentType"] = std::move(types);

    Json values = listOf("singleValue");
    values.push_back(singleValue("65e0aa11bb22cc33dd44ee82", "PAYMENT_METHOD", "Card", "Debit and credit cards at the desk"));
    values.push_back(singleValue("65e0aa11bb22cc33dd44ee83", "PAYMENT_METHOD", "Bank Transfer", "NEFT/IMPS to the clinic account"));
    values.push_back(singleValue("65e0aa11bb22cc33dd44ee84", "PAYMENT_METHOD", "Paytm Wallet", ""));
    values.push_back(singleValue("65e0aa11bb22cc33dd44ee92", "PATIENT_TAGS", "Hypertension", "Note the BP at every visit"));
    values.push_back(singleValue("65e0aa11bb22cc33dd44ee93", "PATIENT_TAGS", "Thyroid", ""));
    values.push_back(singleValue("65e0aa11bb22cc33dd44ee94", "PATIENT_TAGS", "Senior Citizen", "Seat near the desk"));
    values.push_back(singleValue("65e0aa11bb22cc33dd44ee95", "PATIENT_TAGS", "Skin Case", "Photos in media at each visit"));
    m_v2Masters["SingleValue"] = std::move(values);

    Json medicines = listOf("medicineType");
    medicines.push_back(medicineType("65e0aa11bb22cc33dd44ee72", "Mother Tincture", "Drops", 2));
    medicines.push_back(medicineType("65e0aa11bb22cc33dd44ee73", "Biochemic Tablets", "Tablets", 4));
    medicines.push_back(medicineType("65e0aa11bb22cc33dd44ee74", "Trituration", "Powder", 1));
    medicines.push_back(medicineType("65e0aa11bb22cc33dd44ee75", "Ointment", "Apply", 1));
    m_v2Masters["MedicineType"] = std::move(medicines);

    // The levels are the ones the staff carry, and one more nobody holds yet.
    Json levels = Json::array();
    Json staff = listOf("bizStaff");
    // Each level is taken once, from the first staff member carrying it; members without an
    // embedded level add nothing.
    for (const Json& member : staff) {
        const Json* level = json::member(member, "accessLevel");
        if (!level || !level->is_object())
            continue;
        bool known = false;
        for (const Json& l : levels)
            known = known || l.value("_id", Json("")) == level->value("_id", Json("x"));
        if (!known) {
            Json l = *level;
            // Both maps are made sure to exist, as insertion does for new levels, so every level
            // has the same shape.
            l["pageControls"] = l.value("pageControls", Json::object());
            l["activityControls"] = l.value("activityControls", Json::object());
            levels.push_back(std::move(l));
        }
    }
    // Built once and used both in the list of levels and inside the staff member below, so the two
    // copies agree from the start.
    Json pharmacy = Json{{"_id", "65e0aa11bb22cc33dd44ec04"}, {"accessName", "Pharmacy"}, {"status", 1},
        {"pageControls", {{"cabinWaiting", false}, {"masterStaffManager", false}}},
        {"activityControls", {{"add_data", true}, {"edit_data", true}, {"delete_data", false}, {"allow_repeat_medicine", true}}}};
    levels.push_back(pharmacy);
    staff.push_back(Json{{"_id", "65e0aa11bb22cc33dd44ef40"}, {"staffName", "Gurpreet Singh"}, {"staffContact", "9876503456"},
        {"profileImage", ""}, {"accessLevel", pharmacy}, {"newCaseLimit", 0}, {"followUpLimit", 0}, {"minutesPerSlot", 0},
        {"isDirectCheckIn", false}, {"status", 1}});
    m_v2Masters["BizAccessLevel"] = std::move(levels);
    m_v2Masters["BizStaff"] = std::move(staff);
}

// Answers the start-up lists, then listing, adding and editing for the held models. An empty
// result leaves the request to other handlers. Deleting has no branch of its own: it is an update
// that sets status to 0.
std::optional<StandInService::Answer> SampleClinic::v2MastersAnswer(const QString& path, const QByteArray& method, const Json& body)
{
    if (!m_v2Masters.is_object())
        loadV2Masters();
    // Handled before the model is looked at, since this request covers all the lists at once.
    if (path == QLatin1String("customize/initialRecords")) {
        // The start-up lists as they are now.
        Json answer = m_v2.records;
        // The answer is a copy, so only the lists replaced below differ from the stored records
        // and the rest pass through unchanged.
        Json& data = answer["data"];
        for (const char* model : masterModels) {
            const char* key = recordsKey(QString::fromLatin1(model));
            if (!key)
                continue;
            Json live = Json::array();
            // Deleted records keep status 0 in memory and are dropped here; a record without a
            // status counts as live.
            for (const Json& r : m_v2Masters.at(model))
                if (r.value("status", 1) != 0)
                    live.push_back(r);
            data[key] = std::move(live);
        }
        return Answer::json(answer);
    }

    const QString model = textOf(body, "useModel");
    const std::string key = model.toStdString();
    if (!m_v2Masters.contains(key))
        return std::nullopt;
    // Listing takes any HTTP method, but adding needs POST and editing needs PUT; other
    // combinations fall through.
    const bool list = path == QLatin1String("general/getAll");
    const bool insert = path == QLatin1String("general/insertOne") && method == "POST";
    const bool update = path == QLatin1String("general/updateOne") && method == "PUT";
    if (!list && !insert && !update)
        return std::nullopt;
    Json& records = m_v2Masters[key];
    const std::string noun = textOf(body, "useMessage").isEmpty() ? key : textOf(body, "useMessage").toStdString();

    if (list) {
        // Deleted records are not left out by themselves here: a caller that does not want them
        // has to say so in "useWhere".
        Json where = body.value("useWhere", Json::object());
        Json found = Json::array();
        for (const Json& r : records)
            if (matches(r, where))
                found.push_back(r);
        // Sorting is by the field's text, ignoring case, and ties keep the order of entry. Without
        // a field name the records come in that order too.
        if (const Json* sort = json::member(body, "useSort"); sort && sort->is_string()) {
            const std::string by = sort->get<std::string>();
            std::stable_sort(found.begin(), found.end(), [&](const Json& a, const Json& b) {
                return fieldText(a, by).compare(fieldText(b, by), Qt::CaseInsensitive) < 0;
            });
        }
        // Both are held to at least 1, as a limit of 0 would divide by zero in the page count
        // below.
        const qint64 limit = qMax<qint64>(1, body.value("useLimit", 30));
        const qint64 page = qMax<qint64>(1, body.value("usePage", 1));
        Json docs = Json::array();
        for (qint64 i = (page - 1) * limit; i < qint64(found.size()) && i < page * limit; ++i)
            docs.push_back(found.at(size_t(i)));
        const bool more = page * limit < qint64(found.size());
        // totalPages rounds up: 31 records at 30 a page give (31 + 29) / 30 = 2, and no records
        // give 0. totalDocs counts all matches, not just this page.
        return Answer::json(Json{{"message", noun + " fetched"},
            {"data", {{"docs", docs}, {"totalDocs", found.size()}, {"limit", limit}, {"page", page},
                         {"totalPages", (qint64(found.size()) + limit - 1) / limit}, {"hasNextPage", more},
                         {"nextPage", more ? Json(page + 1) : Json()}}}});
    }

    Json data = body.value("useData", Json::object());
    if (!data.is_object())
        return Answer::json(Json{{"message", "ValidationError: useData must be an object"}}, 422);
    // Form-only switches and passwords are never kept in a record.
    for (const char* k : {"staffPassword", "enablePassword", "removeLogin", "loginToken"})
        data.erase(k);
    // The form sends the level as an id, but staff records embed the whole document, so it is
    // looked up here. An unknown id is refused before anything is stored; a level sent as an
    // object is kept as it is.
    if (key == "BizStaff") {
        if (const Json* level = json::member(data, "accessLevel"); level && level->is_string()) {
            Json embedded;
            for (const Json& l : m_v2Masters.at("BizAccessLevel"))
                if (l.value("_id", Json("")) == *level)
                    embedded = l;
            if (embedded.is_null())
                return Answer::json(Json{{"message", "ValidationError: Unknown access level"}}, 422);
            data["accessLevel"] = std::move(embedded);
        }
    }
    // This must come before both writes: the code below reads status as a number, and a status
    // left as text such as "0" would make that read throw.
    castNumbers(data, {"minBeforeHours", "maxBeforeHours", "newCaseLimit", "followUpLimit", "minutesPerSlot", "displayCount", "status"},
        {"bookedByStaffFee", "bookedByPatientFee"});

    if (insert) {
        Json record = Json::object();
        // "67" and the counter as 22 zero-padded hex digits make 24 characters, the length of the
        // sample ids; a counter of 26 ends in "1a".
        record["_id"] = QStringLiteral("67%1").arg(++m_v2MasterIds, 22, 16, QLatin1Char('0')).toStdString();
        if (key == "BizStaff")
            record.update(Json{{"profileImage", ""}, {"newCaseLimit", 0}, {"followUpLimit", 0}, {"minutesPerSlot", 0},
                {"isDirectCheckIn", false}});
        if (key == "BizAccessLevel")
            record.update(Json{{"pageControls", Json::object()}, {"activityControls", Json::object()}});
        if (key == "SingleValue")
            record["remarks"] = "";
        // The sent fields go over the defaults set above, and status is written after them, so a
        // new record starts live whatever the form sent.
        for (auto it = data.begin(); it != data.end(); ++it)
            record[it.key()] = it.value();
        record["status"] = 1;
        records.push_back(record);
        return Answer::json(Json{{"message", noun + " created successfully"}, {"data", record}});
    }

    const QString id = textOf(body, "useUpdateWhere");
    for (Json& r : records) {
        if (textOf(r, "_id") != id)
            continue;
        // Status 2 marks the administrator level. Renaming it or sending any status, which
        // includes deleting it, is refused, but its other fields can still be edited.
        if (r.value("status", 1) == 2 && (data.contains("accessName") || data.contains("status")))
            return Answer::json(Json{{"message", "NotAcceptableError: The administrator level cannot be changed"}}, 406);
        // Only the sent fields change, yet each is replaced whole: a pageControls object with one
        // switch drops the switches it leaves out.
        for (auto it = data.begin(); it != data.end(); ++it)
            r[it.key()] = it.value();
        // Staff records hold their own copy of the level, so every member with this id gets the
        // new one; otherwise they would go on showing the old name and controls.
        if (key == "BizAccessLevel")
            for (Json& member : m_v2Masters["BizStaff"])
                if (member.contains("accessLevel") && member["accessLevel"].value("_id", Json("")) == r.value("_id", Json()))
                    member["accessLevel"] = r;
        // Read after the merge, so it reflects the status just saved. The record itself stays in
        // the list.
        const bool deleted = r.value("status", 1) == 0;
        return Answer::json(Json{{"message", noun + (deleted ? " deleted successfully" : " updated successfully")}, {"data", r}});
    }
    return Answer::json(Json{{"message", "NotFoundError: No such " + noun}}, 404);
}
