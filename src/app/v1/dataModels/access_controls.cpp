/*
 * Binds the JSON keys of an access level to the members of AccessControls and parses lists of
 * them.
 */
#include "access_controls.h"

namespace v1 {

// Both control maps use rec::map instead of rec::field, because their keys are data and not fixed
// members.
const rec::Schema<AccessControls>& AccessControls::schema()
{
    static const rec::Schema<AccessControls> s{
        rec::field("_id", &AccessControls::id),
        rec::field("accessName", &AccessControls::accessName),
        rec::map("pageControls", &AccessControls::pageControls),
        rec::map("activityControls", &AccessControls::activityControls),
        rec::field("status", &AccessControls::status),
        rec::field("createdAt", &AccessControls::createdAt),
        rec::field("updatedAt", &AccessControls::updatedAt),
    };
    return s;
}

QList<AccessControls> accessControlsFromJson(rec::Source source)
{
    return rec::parseList<AccessControls>(source);
}

} // namespace v1
