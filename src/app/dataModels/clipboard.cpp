/*
 * Reads clipboard templates together with the flags for the moments they are offered at.
 */
#include "dataModels/clipboard.h"

const rec::Schema<Clipboard>& Clipboard::schema()
{
    using R = Clipboard;
    // The three flags are independent, so one template can be offered at several moments. status
    // has no member and is dropped.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("clipTitle", &R::clipTitle),
        rec::field("clipBody", &R::clipBody),
        rec::field("isUseOnRegister", &R::isUseOnRegister),
        rec::field("isUseOnPrescription", &R::isUseOnPrescription),
        rec::field("isUseOnPrescriptionExists", &R::isUseOnPrescriptionExists),
        rec::checked<qint64>("status"),
        rec::field("updatedAt", &R::updatedAt),
    };
    return s;
}

QList<Clipboard> clipboardFromMap(rec::Source source)
{
    return rec::parseList<Clipboard>(source);
}
