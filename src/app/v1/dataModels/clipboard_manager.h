#pragma once
// A clipboard text template and the screens that offer it.
#include "json/Record.h"

namespace v1 {

struct ClipboardManager {
    QString id;
    QString clipTitle;
    QString clipBody; // with placeholders
    bool isUseOnRegister = false;
    bool isUseOnPrescription = false;
    bool isUseOnPrescriptionExists = false;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(ClipboardManager)
};

QList<ClipboardManager> clipboardManagerFromJson(rec::Source source);

} // namespace v1
