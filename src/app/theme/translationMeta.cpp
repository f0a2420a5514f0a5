/*
 * Looks up texts by locale name first and key second, in one static table shared by all instances.
 */
#include "theme/translationMeta.h"

TranslationMeta::TranslationMeta(const QLocale& locale, QObject* parent)
    : QTranslator(parent), m_locale(locale.name())
{
}

const TranslationMeta::Table& TranslationMeta::keys()
{
    static const Table table{
        {QStringLiteral("en_US"), {{QStringLiteral("hello"), QStringLiteral("Hello")}}},
        {QStringLiteral("hi_IN"), {{QStringLiteral("hello"), QStringLiteral("नमस्कार")}}},
    };
    return table;
}

QString TranslationMeta::translate(const char*, const char* sourceText, const char*, int) const
{
    if (!sourceText)
        return {};
    // A missing locale or key gives a null string, which Qt takes as "no translation here". The
    // context is ignored.
    return keys().value(m_locale).value(QString::fromUtf8(sourceText));
}

bool TranslationMeta::isEmpty() const
{
    return keys().value(m_locale).isEmpty();
}
