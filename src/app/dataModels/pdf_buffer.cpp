/*
 * Ties the keys of a rendered PDF's JSON to its records: the outer object has the single key
 * pdfServerBuffer, which holds type and data, and the same schemas serve fromJson and toJson.
 */
#include "dataModels/pdf_buffer.h"

const rec::Schema<PdfServerBuffer>& PdfServerBuffer::schema()
{
    using R = PdfServerBuffer;
    static const rec::Schema<R> s{
        rec::field("type", &R::type),
        rec::field("data", &R::data),
    };
    return s;
}

const rec::Schema<PdfBuffer>& PdfBuffer::schema()
{
    static const rec::Schema<PdfBuffer> s{
        rec::field("pdfServerBuffer", &PdfBuffer::pdfServerBuffer),
    };
    return s;
}

PdfBuffer pdfBufferFromJson(rec::Source source)
{
    return rec::parseOne<PdfBuffer>(source);
}
