/*
 * Turns icon names into glyph strings through a hash built from a compiled-in table, and registers
 * the bundled font when its family is first asked for. Both results sit in function-local statics,
 * so later calls reuse them; looking up a glyph does not load the font.
 */
#include "IconFont.h"

#include <QDebug>
#include <QFontDatabase>
#include <QHash>

namespace {

struct Entry {
    const char* name;
    char32_t code;
};

const Entry entries[] = {
#include "iconCodepoints.inc"
};

const QHash<QString, char32_t>& table()
{
    static const QHash<QString, char32_t> map = [] {
        QHash<QString, char32_t> m;
        m.reserve(int(std::size(entries)));
        for (const Entry& e : entries)
            m.insert(QString::fromLatin1(e.name), e.code);
        return m;
    }();
    return map;
}

} // namespace

QString IconFont::family()
{
    static const QString name = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qWarning("IconFont: the icon font could not be loaded");
            // Cached like a real family name, so a failed load warns once and is not retried.
            return QStringLiteral("Material Icons");
        }
        return families.constFirst();
    }();
    return name;
}

QString IconFont::glyph(const QString& name)
{
    if (name.isEmpty())
        return {};
    const auto it = table().constFind(name);
    if (it == table().constEnd()) {
        qWarning().noquote() << "IconFont: no icon named" << name;
        return {};
    }
    const char32_t code = *it;
    // A code point above U+FFFF becomes a surrogate pair, so the string may hold two QChars.
    return QString::fromUcs4(&code, 1);
}

bool IconFont::has(const QString& name)
{
    return table().contains(name);
}
