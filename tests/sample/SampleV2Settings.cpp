// The sample professional clinic's business settings: the business record's
// updates by dotted path ("address.city", "businessSettings.allowOldReg") and
// the charges per patient type, both kept in memory so that the reload after
// a save shows the change.
#include "SampleClinic.h"

namespace {

using Answer = StandInService::Answer;

QString textOf(const json::Json& body, const char* key)
{
    const json::Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// Writes `value` at a dotted path of `record`, making the objects on the way.
void setPath(json::Json& record, const std::string& path, const json::Json& value)
{
    json::Json* at = &record;
    size_t start = 0;
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        json::Json& next = (*at)[path.substr(start, dot - start)];
        if (!next.is_object())
            next = json::Json::object();
        at = &next;
        start = dot + 1;
    }
    // A cleared field is kept as null, as the service stores it.
    (*at)[path.substr(start)] = value;
}

// A charge as the service stores it: a number from the form's text.
std::optional<json::Json> numberOf(const json::Json& value, bool whole)
{
    if (value.is_number())
        return value;
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const double v = json::toQString(value.get<std::string>()).trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return whole ? json::Json(qint64(v)) : json::Json(v);
}

} // namespace

std::optional<StandInService::Answer> SampleClinic::v2SettingsAnswer(const QString& path, const json::Json& body)
{
    if (path == QLatin1String("general/updateOne") && textOf(body, "useModel") == QLatin1String("BizInfo")) {
        json::Json& record = m_v2.business["data"];
        if (textOf(body, "useUpdateWhere") != json::toQString(record.value("_id", std::string())))
            return Answer::json(json::Json{{"message", "NotAcceptableError: No such business record"}}, 406);
        const json::Json* data = json::member(body, "useData");
        if (!data || !data->is_object())
            return Answer::json(json::Json{{"message", "NotAcceptableError: Nothing to update"}}, 406);
        for (auto it = data->begin(); it != data->end(); ++it)
            setPath(record, it.key(), it.value());
        const std::string message = textOf(body, "useMessage").isEmpty()
            ? std::string("Info updated successfully")
            : textOf(body, "useMessage").toStdString() + " updated successfully";
        return Answer::json(json::Json{{"message", message}, {"data", record}});
    }
    if (path == QLatin1String("customize/updatePreClinicCharges")) {
        const json::Json* list = json::member(body, "useData");
        if (!list || !list->is_array() || list->empty())
            return Answer::json(json::Json{{"message", "NotAcceptableError: No charges to update"}}, 406);
        json::Json& stored = m_v2.records["data"]["preClinicCharges"];
        // Check every entry first: a bad one changes nothing.
        json::Json updated = stored;
        for (const json::Json& entry : *list) {
            const QString id = textOf(entry, "id");
            json::Json* target = nullptr;
            for (json::Json& charge : updated)
                if (json::toQString(charge.value("_id", std::string())) == id)
                    target = &charge;
            if (!target)
                return Answer::json(json::Json{{"message", "NotAcceptableError: No such patient type"}}, 406);
            for (const char* key : {"consultation", "reConsultation", "medicineCharges", "visitCharges", "validity",
                     "medicineDays"}) {
                const json::Json* v = json::member(entry, key);
                const bool whole = std::string(key) == "validity" || std::string(key) == "medicineDays";
                const std::optional<json::Json> n = v ? numberOf(*v, whole) : std::nullopt;
                if (!n)
                    return Answer::json(json::Json{{"message", std::string("NotAcceptableError: ") + key + " must be a number"}}, 406);
                (*target)[key] = *n;
            }
            (*target)["series"] = json::toStd(textOf(entry, "series"));
            (*target)["useForAlphaContinuous"] = json::toStd(textOf(entry, "useForAlphaContinuous"));
        }
        stored = std::move(updated);
        return Answer::json(json::Json{{"message", "Clinic charges updated successfully"}});
    }
    return std::nullopt;
}
