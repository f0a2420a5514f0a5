#pragma once
// One stored image of a patient (a handwriting page or a photo), and the
// media of one day as the screens group them for display.
#include "json/Record.h"

struct Media {
    QString id;
    DateTime mediaDate;
    QString profileImage; // stored file name, joined into the media path
    QString remarks;
    QUELVO_RECORD(Media)
};

// Built by the screens, never read from or written to JSON: its field table
// serves only the reads by name (and list models in views).
struct MediaCombo {
    DateTime mediaDate;
    QList<Media> mediaItems;

    static const rec::Schema<MediaCombo>& schema();
    QVariant value(QStringView name) const { return rec::get(*this, name); }
    bool operator==(const MediaCombo&) const = default;
};

QList<Media> mediaFromMap(rec::Source source);
