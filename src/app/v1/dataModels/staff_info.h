#pragma once
// One staff account with its access level embedded. The password is held as
// the service sends it; the debug form of the record never shows it.
#include "access_controls.h"

#include <QDebug>

namespace v1 {

using AccessLevel = AccessControls;

struct StaffInfo {
    QString id;
    QString staffName;
    QString staffContact;
    QString staffPassword;
    QString profileImage; // may be empty
    AccessLevel accessLevel;
    json::Json otp; // any value; absent is held as null
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(StaffInfo)
};

QList<StaffInfo> staffInfoFromJson(rec::Source source);

// Secrets (password, one-time code) are shown as "[Filtered]".
QDebug operator<<(QDebug debug, const StaffInfo& staff);

} // namespace v1
