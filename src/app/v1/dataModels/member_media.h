#pragma once
// One image kept for a member: a handwriting-pad page ("Writing") or a report
// image ("Before", "After").
#include "json/Record.h"

namespace v1 {

struct MemberMedia {
    QString id;
    QString memberId;
    QString entryType;
    DateTime mediaDate;
    QString profileImage;
    QString remarks;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(MemberMedia)
};

QList<MemberMedia> memberMediaFromJson(rec::Source source);

// One day of a member's media, as the screens group a fetched list; it has no
// JSON form.
struct MediaCombo {
    DateTime mediaDate;
    QList<MemberMedia> mediaItems;

    bool operator==(const MediaCombo&) const = default;
};

} // namespace v1
