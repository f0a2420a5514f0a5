#pragma once
// A named set of page rights and activity rights. Both maps are kept as the
// service sends them; the rules for absent keys belong to where rights apply.
#include "json/Record.h"

struct BizAccessLevel {
    QString id;
    QString accessName;
    qint64 status = 0; // 2 marks the built-in administrator level
    json::Json pageControls;
    json::Json activityControls;
    QUELVO_RECORD(BizAccessLevel)
};

QList<BizAccessLevel> bizAccessLevelFromMap(rec::Source source);
