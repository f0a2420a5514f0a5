#pragma once
// The service's software version record, checked by the splash.
#include "json/Record.h"

struct MasterVersion {
    QString id;
    QString softVersion;
    QString softMessage;
    bool forceUpdate = false;
    QString specialMessage; // a notice for every user
    qint64 status = 0;
    QUELVO_RECORD(MasterVersion)
};

MasterVersion masterVersionFromMap(rec::Source source);
