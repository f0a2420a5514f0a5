#pragma once
// Text from the service, a record or a user, made fit to show: cut to a sane
// length with an ellipsis before any layout. Laying out a megabyte of text
// takes seconds; nobody reads past the first few hundred characters of a name
// or a message. The plain-text controls of this module show every text through
// it; a Label that shows service text calls it on its binding:
//
//   Label { text: ShownText.cut(patient.name); elide: Text.ElideRight }
//   Label { text: ShownText.cut(visit.remarks, ShownText.blockLimit); wrapMode: Text.Wrap }
#include "richtext/Delta.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ShownText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int lineLimit READ lineLimit CONSTANT)
    Q_PROPERTY(int blockLimit READ blockLimit CONSTANT)
    // The longest stored note an editor lays out (richtext::kMaxShownLength).
    Q_PROPERTY(int noteLimit READ noteLimit CONSTANT)
public:
    // A line (a name, a title, a button) and a paragraph (remarks, a note).
    static constexpr int line = 300;
    static constexpr int block = 5000;

    explicit ShownText(QObject* parent = nullptr) : QObject(parent) {}

    int lineLimit() const { return line; }
    int blockLimit() const { return block; }
    int noteLimit() const { return int(richtext::kMaxShownLength); }

    // The text with at most `limit` characters: longer text keeps its first
    // `limit - 1` and ends with "…" (never inside a surrogate pair).
    static QString cut(const QString& text, int limit = line);
    // The same for any value QML holds: null and undefined show as "".
    Q_INVOKABLE static QString cut(const QVariant& value, int limit = line);
};
