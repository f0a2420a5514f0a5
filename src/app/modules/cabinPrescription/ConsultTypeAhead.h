#pragma once
// The suggestions of one type-ahead field of the consultation forms (rubrics,
// medicines, posology). Fewer than 3 typed characters ask nothing; from 3 the
// vocabulary of `kind` is searched for the text, literally and ignoring case.
// An answer that arrives after a newer question of the same field is dropped,
// so the list always belongs to what is typed now.
//
//   ConsultTypeAhead { id: source; kind: slot.typeId + "_MEDICINE" }
//   TextField { onTextEdited: source.ask(text) }   // source.suggestions
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ConsultTypeAhead : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
public:
    static constexpr int minimumLength = 3;

    explicit ConsultTypeAhead(QObject* parent = nullptr);

    QString kind() const { return m_kind; }
    void setKind(const QString& kind);
    QStringList suggestions() const { return m_suggestions; }

    // Asks for the suggestions of the typed text (none below 3 characters).
    Q_INVOKABLE void ask(const QString& text);
    Q_INVOKABLE void clear();

signals:
    void kindChanged();
    void suggestionsChanged();

private:
    void setSuggestions(const QStringList& list);

    QString m_kind;
    QStringList m_suggestions;
    quint64 m_asked = 0;
};
