#pragma once
// Parts of a name or an address in one line: each trimmed, the empty ones
// left out, joined by single spaces.
#include <QString>
#include <QStringList>

inline QString joinedWords(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(u' ');
}
