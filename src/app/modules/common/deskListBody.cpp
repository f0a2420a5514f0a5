/*
 * Puts together a list request from a tab's template, a filter and the paging numbers.
 */
#include "modules/common/deskListBody.h"

namespace deskList {

json::Json pageBody(const json::Json& tabTemplate, json::Json where, qint64 limit, qint64 page)
{
    json::Json body = json::Json::object();
    // A key the template lacks is left out, not sent as null.
    for (const char* key : {"useModel", "useSort", "useMessage"})
        if (const json::Json* v = json::member(tabTemplate, key))
            body[key] = *v;
    body["useWhere"] = where.is_object() ? std::move(where) : json::Json::object();
    body["useLimit"] = limit;
    body["usePage"] = page;
    return body;
}

} // namespace deskList
