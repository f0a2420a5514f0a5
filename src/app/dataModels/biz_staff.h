#pragma once
// One staff member with the access level granted to them and their booking
// limits. The signed-in user's token claim "_id" names one of these.
#include "dataModels/biz_access_level.h"

struct BizStaff {
    QString id;
    QString staffName;
    QString staffContact;
    QString profileImage;
    BizAccessLevel accessLevel;
    qint64 newCaseLimit = 0;
    qint64 followUpLimit = 0;
    qint64 minutesPerSlot = 0;
    bool isDirectCheckIn = false;
    QUELVO_RECORD(BizStaff)
};

QList<BizStaff> bizStaffFromMap(rec::Source source);
BizStaff singleBizStaffFromMap(rec::Source source);
