/*
 * Reads the service's version record into one MasterVersion.
 */
#include "dataModels/master_version.h"

const rec::Schema<MasterVersion>& MasterVersion::schema()
{
    using R = MasterVersion;
    // status has a member here and is kept, as are both messages and the forceUpdate flag, so
    // callers can act on them.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("softVersion", &R::softVersion),
        rec::field("softMessage", &R::softMessage),
        rec::field("forceUpdate", &R::forceUpdate),
        rec::field("specialMessage", &R::specialMessage),
        rec::field("status", &R::status),
    };
    return s;
}

MasterVersion masterVersionFromMap(rec::Source source)
{
    return rec::parseOne<MasterVersion>(source);
}
