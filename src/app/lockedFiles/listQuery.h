#pragma once
// The request bodies of the service's generic record operations and the
// answers they get back.
//
// A list tab starts from a template and sends a body built from it:
//
//   json::Json tmpl = listQuery::listTemplate("SingleValue", "valueName", 30, "Patient Tags");
//   listQuery::Where where;
//   where.equals("valueType", "PATIENT_TAGS")
//        .all(listQuery::searchAny({"valueName"}, searchText))
//        .active();
//   json::Json body = listQuery::listBody(tmpl, where.build(), 30, page);
//
// Filters on different fields stand side by side in one "useWhere" object
// (all must hold); "$and" joins only filters that are themselves built from
// several parts, such as two searches over several fields.
//
// Text that a user types becomes a "$regex" that matches it literally.
#include "json/Json.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace listQuery {

using json::Json;

// The two generations of the service: v1 uses the `common` paths, v2 the
// `general` paths.
enum class Edition { V1, V2 };

QString getAllPath(Edition edition);
QString insertOnePath(Edition edition);
QString updateOnePath(Edition edition);

// ---- bodies -------------------------------------------------------------

// A tab's starting template: "useModel", an empty "useWhere", "useSort",
// "useLimit", "useMessage". `sort` is a field name or an object from field
// name to 1 or -1.
Json listTemplate(const QString& model, const Json& sort, qint64 limit, const QString& message);

// A tab's list body: "useModel", "useSort" and "useMessage" copied from the
// template, the given "useWhere", then "useLimit" and "usePage".
Json listBody(const Json& tabTemplate, Json where, qint64 limit, qint64 page);

// ---- filters ----------------------------------------------------------------

// {"$regex": the text with its metacharacters escaped, "$options": "i"}: the
// field contains the text, literally, ignoring case (commonUtils::regexFilter).
Json containsText(const QString& text);
// The search of a search bar: for one field {field: containsText}, for several
// {"$or": [{field: containsText}, ...]}. A null value for a blank text (no
// filter). The text is trimmed.
Json searchAny(const QStringList& fields, const QString& text);
// {"$gte": from "T00:00:00.000Z", "$lte": to "T23:59:59.999Z"}, days as
// "yyyy-MM-dd".
Json dateRange(const QDate& from, const QDate& to);
// {"$in": values}
Json inList(const Json& values);
// {"$ne": value}
Json notEqual(const Json& value);

// Builds one "useWhere" object.
class Where {
public:
    // field: value (a plain value, or an operator object such as dateRange()).
    // A later call for the same field replaces the earlier value.
    Where& equals(const QString& field, Json value);
    // A filter built from several parts (such as a search over several fields).
    // A null filter is skipped.
    Where& all(Json filter);
    // "status": 1
    Where& active();
    Json build() const;

private:
    std::vector<std::pair<std::string, Json>> m_fields;
    std::vector<Json> m_parts;
};

// ---- saves and deletes -------------------------------------------------------

struct Request {
    QString path;
    QString method; // "POST" or "PUT"
    Json body;
};

// The save of a list form: the tab template with "useData"; with
// `editReference` "0" an insert ("POST"), otherwise an update ("PUT") of that
// "_id" ("useUpdateWhere").
Request saveRequest(Edition edition, const Json& tabTemplate, Json useData, const QString& editReference);

// The soft delete from the form page: the tab template with "useData"
// {"status": 0}, "useUpdateWhere", "skipMiddleWare" and "isDelete" true, "PUT".
Request deleteRequest(Edition edition, const Json& tabTemplate, const QString& editReference);

// ---- answers -----------------------------------------------------------------

// One page of a list answer; `docs` points into the answer it was read from.
struct Page {
    const Json* docs = nullptr;
    bool hasNextPage = false;
    std::optional<qint64> nextPage;
};

// Reads "data" of a list answer strictly: "docs" an array, "hasNextPage" a
// flag, and a whole "nextPage" when there is a next page. Throws
// json::ReadError otherwise.
Page readPage(const Json& answer);

// The answer's "message" as text: a text as it is, another value as its JSON
// text, "" when absent.
QString answerMessage(const Json& answer);

} // namespace listQuery
