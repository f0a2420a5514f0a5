#pragma once
// A titled note; its body is a rich-text document as Delta JSON text.
#include "json/Record.h"

namespace v1 {

struct GeneralNotes {
    QString id;
    QString noteTitle;
    QString noteBody;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(GeneralNotes)
};

QList<GeneralNotes> generalNotesFromJson(rec::Source source);

} // namespace v1
