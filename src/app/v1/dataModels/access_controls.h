#pragma once
// An access level: which menu entries and activities a staff account may use.
// Staff records embed the same document as their AccessLevel, so this class
// serves them too.
#include "json/Record.h"

namespace v1 {

struct AccessControls {
    QString id;
    QString accessName;
    json::Json pageControls;     // menu key -> true/false, held as received
    json::Json activityControls; // activity key -> true/false, held as received
    qint64 status = 0;           // 2: the built-in administrator level
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(AccessControls)
};

QList<AccessControls> accessControlsFromJson(rec::Source source);

} // namespace v1
