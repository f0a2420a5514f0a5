#pragma once
// One quick note of a staff member.
#include "json/Record.h"

struct QuickNote {
    QString id;
    QString noteTitle;
    QString noteBody;
    DateTime updatedAt;
    QUELVO_RECORD(QuickNote)
};

QList<QuickNote> quickNoteFromMap(rec::Source source);
