#pragma once
// A PDF that the service rendered, as its bytes. These records are read with
// fromJson and written with toJson, and the JSON encoder takes them as they
// are (`json::Json j = buffer;` writes through toJson).
#include "json/Record.h"

#define QUELVO_PDF_RECORD(Type)                                                                                        \
    static const rec::Schema<Type>& schema();                                                                          \
    static Type fromJson(const json::Json& map) { return rec::read<Type>(map); }                                      \
    json::Json toJson() const { return rec::write(*this); }                                                            \
    QVariant value(QStringView name) const { return rec::get(*this, name); }                                          \
    bool operator==(const Type&) const = default;                                                                      \
    friend void to_json(json::Json& out, const Type& record) { out = record.toJson(); }

struct PdfServerBuffer {
    QString type;       // as the service sends it
    QList<qint64> data; // the bytes of the file in order, one number per byte
    QUELVO_PDF_RECORD(PdfServerBuffer)
};

struct PdfBuffer {
    PdfServerBuffer pdfServerBuffer;
    QUELVO_PDF_RECORD(PdfBuffer)
};

PdfBuffer pdfBufferFromJson(rec::Source source);
