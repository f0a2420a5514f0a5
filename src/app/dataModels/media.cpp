/*
 * Reads a patient's stored images into Media records and gives MediaCombo, the per-day group, a
 * table for reads by name.
 */
#include "dataModels/media.h"

const rec::Schema<Media>& Media::schema()
{
    using R = Media;
    // patientId, entryType and status have no member, so a caller that needs the patient or the
    // kind of image must keep it separately.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::checked<QString>("patientId"),
        rec::field("mediaDate", &R::mediaDate),
        rec::field("profileImage", &R::profileImage),
        rec::field("remarks", &R::remarks),
        rec::checked<QString>("entryType"),
        rec::checked<qint64>("status"),
    };
    return s;
}

const rec::Schema<MediaCombo>& MediaCombo::schema()
{
    using R = MediaCombo;
    static const rec::Schema<R> s{
        rec::field("mediaDate", &R::mediaDate),
        rec::field("mediaItems", &R::mediaItems),
    };
    return s;
}

QList<Media> mediaFromMap(rec::Source source)
{
    return rec::parseList<Media>(source);
}
