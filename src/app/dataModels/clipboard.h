#pragma once
// A text template for the clipboard, with the moments it is offered at.
#include "json/Record.h"

struct Clipboard {
    QString id;
    QString clipTitle;
    QString clipBody; // the template with its placeholders
    bool isUseOnRegister = false;
    bool isUseOnPrescription = false;
    bool isUseOnPrescriptionExists = false;
    DateTime updatedAt;
    QUELVO_RECORD(Clipboard)
};

QList<Clipboard> clipboardFromMap(rec::Source source);
