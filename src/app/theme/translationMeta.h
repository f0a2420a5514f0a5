#pragma once
// The translation table of the application: per locale ("en_US", "hi_IN"),
// key to text. Installed as a translator, it answers a key in the locale it
// was made for; keys it lacks fall through to the next translator (or stay
// as they are).
#include <QHash>
#include <QLocale>
#include <QString>
#include <QTranslator>

class TranslationMeta : public QTranslator {
    Q_OBJECT
public:
    using Table = QHash<QString, QHash<QString, QString>>;

    explicit TranslationMeta(const QLocale& locale, QObject* parent = nullptr);

    static const Table& keys();

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
        int n = -1) const override;
    bool isEmpty() const override;
    QString localeName() const { return m_locale; }

private:
    QString m_locale;
};
