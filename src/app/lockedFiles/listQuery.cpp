/*
 * Builds the JSON bodies and paths for listing, saving and deleting generic records, and reads the
 * answers back. A list request goes from listTemplate to listBody, with its filter assembled by a
 * Where out of the pieces that the filter functions return. Saves and deletes start from a copy of
 * the tab template and add their own keys to it. Nothing here sends a request or keeps state
 * between calls, so the caller carries the template and the page number.
 */
#include "lockedFiles/listQuery.h"

#include "lockedFiles/commonUtils.h"

namespace listQuery {

QString getAllPath(Edition edition)
{
    return edition == Edition::V1 ? QStringLiteral("common/getAll") : QStringLiteral("general/getAll");
}

QString insertOnePath(Edition edition)
{
    return edition == Edition::V1 ? QStringLiteral("common/insertOne") : QStringLiteral("general/insertOne");
}

QString updateOnePath(Edition edition)
{
    return edition == Edition::V1 ? QStringLiteral("common/updateOne") : QStringLiteral("general/updateOne");
}

Json listTemplate(const QString& model, const Json& sort, qint64 limit, const QString& message)
{
    Json t = Json::object();
    t["useModel"] = model.toStdString();
    t["useWhere"] = Json::object();
    t["useSort"] = sort;
    t["useLimit"] = limit;
    t["useMessage"] = message.toStdString();
    return t;
}

namespace {
// A key missing from the source stays missing in the target instead of becoming null, and a source
// that is not an object copies nothing.
void copyKey(Json& to, const Json& from, const char* key)
{
    if (from.is_object()) {
        if (auto it = from.find(key); it != from.end()) {
            to[key] = *it;
        }
    }
}
} // namespace

// The body starts empty and takes only three keys from the template, so the template's own
// "useWhere" and "useLimit" never reach it. A null filter is sent as {}.
Json listBody(const Json& tabTemplate, Json where, qint64 limit, qint64 page)
{
    Json b = Json::object();
    copyKey(b, tabTemplate, "useModel");
    b["useWhere"] = where.is_null() ? Json::object() : std::move(where);
    copyKey(b, tabTemplate, "useSort");
    b["useLimit"] = limit;
    b["usePage"] = page;
    copyKey(b, tabTemplate, "useMessage");
    return b;
}

Json containsText(const QString& text)
{
    return commonUtils::regexFilter(text);
}

// The null result for a blank text or an empty field list is skipped by Where::all, so callers can
// chain a search without testing it. The text " ana " over two fields gives an "$or" of two
// entries, each looking for "ana".
Json searchAny(const QStringList& fields, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || fields.isEmpty())
        return nullptr;
    if (fields.size() == 1) {
        Json f = Json::object();
        f[fields.first().toStdString()] = containsText(t);
        return f;
    }
    Json any = Json::array();
    for (const QString& field : fields) {
        Json f = Json::object();
        f[field.toStdString()] = containsText(t);
        any.push_back(std::move(f));
    }
    Json f = Json::object();
    f["$or"] = std::move(any);
    return f;
}

// Both ends are inclusive: the same day passed twice covers it from its first to its last
// millisecond. The "Z" is appended to the day as given, with no conversion from local time. Both
// dates must be valid, because an invalid QDate formats as empty text.
Json dateRange(const QDate& from, const QDate& to)
{
    Json f = Json::object();
    f["$gte"] = (from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000Z")).toStdString();
    f["$lte"] = (to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T23:59:59.999Z")).toStdString();
    return f;
}

// A value that is not an array becomes an empty list, not a list of one.
Json inList(const Json& values)
{
    Json f = Json::object();
    f["$in"] = values.is_array() ? values : Json::array();
    return f;
}

Json notEqual(const Json& value)
{
    Json f = Json::object();
    f["$ne"] = value;
    return f;
}

// The scan keeps one entry per field, so active() after equals("status", 0) leaves 1.
Where& Where::equals(const QString& field, Json value)
{
    const std::string key = field.toStdString();
    for (auto& [k, v] : m_fields) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    m_fields.emplace_back(key, std::move(value));
    return *this;
}

Where& Where::all(Json filter)
{
    if (filter.is_object() && !filter.empty())
        m_parts.push_back(std::move(filter));
    return *this;
}

Where& Where::active()
{
    return equals(QStringLiteral("status"), 1);
}

Json Where::build() const
{
    Json w = Json::object();
    // A single part is merged in without "$and": a search over two fields plus active() builds
    // {"$or": [...], "status": 1}. Two or more parts need "$and", since two "$or" keys cannot
    // stand in one object.
    if (m_parts.size() == 1) {
        for (auto it = m_parts.front().begin(); it != m_parts.front().end(); ++it)
            w[it.key()] = it.value();
    } else if (m_parts.size() > 1) {
        w["$and"] = Json(m_parts);
    }
    // Plain fields are written last, so on a name clash with a merged part the value given to
    // equals() wins.
    for (const auto& [k, v] : m_fields)
        w[k] = v;
    return w;
}

// Only the exact text "0" means insert. Every other reference, the empty one included, takes the
// update branch; listRecipes::sendSave refuses to send an empty target.
Request saveRequest(Edition edition, const Json& tabTemplate, Json useData, const QString& editReference)
{
    Request r;
    r.body = tabTemplate.is_object() ? tabTemplate : Json::object();
    r.body["useData"] = useData.is_null() ? Json::object() : std::move(useData);
    if (editReference == QLatin1String("0")) {
        r.path = insertOnePath(edition);
        r.method = QStringLiteral("POST");
    } else {
        r.body["useUpdateWhere"] = editReference.toStdString();
        r.path = updateOnePath(edition);
        r.method = QStringLiteral("PUT");
    }
    return r;
}

Request deleteRequest(Edition edition, const Json& tabTemplate, const QString& editReference)
{
    Request r;
    r.body = tabTemplate.is_object() ? tabTemplate : Json::object();
    Json data = Json::object();
    data["status"] = 0;
    r.body["useData"] = std::move(data);
    r.body["useUpdateWhere"] = editReference.toStdString();
    r.body["skipMiddleWare"] = true;
    r.body["isDelete"] = true;
    r.path = updateOnePath(edition);
    r.method = QStringLiteral("PUT");
    return r;
}

// The returned page holds a pointer into the answer, so the answer must outlive it and stay
// unmodified. Each missing member throws with its own path in the text.
Page readPage(const Json& answer)
{
    const Json& root = json::readObject(answer, "answer");
    const Json* data = json::member(root, "data");
    if (!data)
        throw json::ReadError("\"data\": required, absent");
    json::readObject(*data, "data");
    const Json* docs = json::member(*data, "docs");
    if (!docs)
        throw json::ReadError("\"data.docs\": required, absent");
    json::readArray(*docs, "data.docs");
    const Json* more = json::member(*data, "hasNextPage");
    if (!more)
        throw json::ReadError("\"data.hasNextPage\": required, absent");
    Page p;
    p.docs = docs;
    p.hasNextPage = json::readBool(*more, "data.hasNextPage");
    // A "nextPage" sent along with a false "hasNextPage" is ignored, so the optional is set
    // exactly when there is a page to ask for.
    if (p.hasNextPage) {
        const Json* next = json::member(*data, "nextPage");
        if (!next)
            throw json::ReadError("\"data.nextPage\": required while hasNextPage is true, absent");
        p.nextPage = json::readWhole(*next, "data.nextPage");
    }
    return p;
}

// Never throws for a missing message: an answer that is no object, or a null message, gives an
// empty text. A number such as 5 comes back as "5".
QString answerMessage(const Json& answer)
{
    if (!answer.is_object())
        return {};
    const Json* m = json::member(answer, "message");
    if (!m || m->is_null())
        return {};
    if (m->is_string())
        return json::toQString(m->get_ref<const std::string&>());
    return QString::fromStdString(json::write(*m));
}

} // namespace listQuery
