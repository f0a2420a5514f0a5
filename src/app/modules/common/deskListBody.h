#pragma once
// The list body of the v2 front-desk lists, keys in the order the service
// documents them: "useModel", "useSort" and "useMessage" of the tab's
// template, then "useWhere", "useLimit" and "usePage".
#include "json/Json.h"

namespace deskList {

json::Json pageBody(const json::Json& tabTemplate, json::Json where, qint64 limit, qint64 page);

} // namespace deskList
