/*
 * Reads a list of quick notes, keeping the id, title, body and update time of each.
 */
#include "dataModels/quick_note.h"

const rec::Schema<QuickNote>& QuickNote::schema()
{
    using R = QuickNote;
    // staffId and status are checked and then dropped, so a note does not tell whose it is.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::checked<QString>("staffId"),
        rec::field("noteTitle", &R::noteTitle),
        rec::field("noteBody", &R::noteBody),
        rec::checked<qint64>("status"),
        rec::field("updatedAt", &R::updatedAt),
    };
    return s;
}

QList<QuickNote> quickNoteFromMap(rec::Source source)
{
    return rec::parseList<QuickNote>(source);
}
