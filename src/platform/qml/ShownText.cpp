/*
 * Cuts strings by their UTF-16 length; the QVariant form converts its value, then uses the same
 * cut.
 */
#include "ShownText.h"

QString ShownText::cut(const QString& text, int limit)
{
    // A limit of 0 would make keep -1, and left(-1) returns the whole text.
    if (limit < 1)
        limit = 1;
    if (text.size() <= limit)
        return text;
    qsizetype keep = limit - 1;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

QString ShownText::cut(const QVariant& value, int limit)
{
    if (!value.isValid() || value.isNull())
        return {};
    return cut(value.toString(), limit);
}
