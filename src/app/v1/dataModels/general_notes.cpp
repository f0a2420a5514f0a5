/*
 * Reads titled notes from JSON. noteBody passes through as one string, so the Delta document
 * inside it is not decoded here and whoever displays a note must do that.
 */
#include "general_notes.h"

namespace v1 {

const rec::Schema<GeneralNotes>& GeneralNotes::schema()
{
    static const rec::Schema<GeneralNotes> s{
        rec::field("_id", &GeneralNotes::id),
        rec::field("noteTitle", &GeneralNotes::noteTitle),
        rec::field("noteBody", &GeneralNotes::noteBody),
        rec::field("status", &GeneralNotes::status),
        rec::field("createdAt", &GeneralNotes::createdAt),
        rec::field("updatedAt", &GeneralNotes::updatedAt),
    };
    return s;
}

QList<GeneralNotes> generalNotesFromJson(rec::Source source)
{
    return rec::parseList<GeneralNotes>(source);
}

} // namespace v1
