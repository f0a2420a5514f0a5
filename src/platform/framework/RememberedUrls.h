#pragma once
// Keeps the answers of the engine's URL interceptors for local files.
//
// The application engine's file selector looks on disk for a "+selector"
// variant of every local URL the engine resolves: each Loader source, image
// and Qt.resolvedUrl of every delegate, again and again. The program's files
// do not change while it runs, so each answer is worked out once:
//
//   RememberedUrls::install(engine);   // once the main window is loaded
//
// Interceptors added later (by plugins) run after these, as before. Only
// "qrc:" and "file:" URLs are kept, and at most `limit` of each kind, so that
// a day of patients' photos picked from disk does not make it grow.
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QQmlAbstractUrlInterceptor>
#include <QUrl>

#include <array>

class QQmlEngine;

class RememberedUrls final : public QObject, public QQmlAbstractUrlInterceptor {
public:
    static constexpr qsizetype limit = 4096;

    // Replaces the engine's interceptors by one that asks them once per URL;
    // the engine owns the new one. Does nothing when it has none.
    static void install(QQmlEngine& engine);

    QUrl intercept(const QUrl& url, DataType type) override;

private:
    RememberedUrls(QQmlEngine* engine, QList<QQmlAbstractUrlInterceptor*> inner);
    QUrl ask(const QUrl& url, DataType type) const;

    QList<QQmlAbstractUrlInterceptor*> m_inner;
    // The type loader may ask from its own thread.
    QMutex m_lock;
    // By kind: QML file, script, qmldir, any other URL.
    std::array<QHash<QUrl, QUrl>, 4> m_known;
};
