#pragma once
// The notification sound's player. The sound system lives in a module loaded
// when the first player is made (framework/LazyModule.h), so start-up does not
// load it; without the module the player reports the Error status.
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class NotifySound : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the state controllers")
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
public:
    // In the sound system's own order.
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit NotifySound(QObject* parent = nullptr);

    QUrl source() const;
    void setSource(const QUrl& url);
    Status status() const;
    bool isPlaying() const;
    // Plays at once when loaded, or as soon as loading ends.
    Q_INVOKABLE void play();
    // Sets the source when it differs and plays it (now or once loaded);
    // false when it cannot be played. A load that fails later emits
    // loadFailed(). Nothing waits here: a queued signal of the sound system
    // can never reach a waiter that has gone.
    bool playSource(const QUrl& url);

    // Whether the machine has a sound output at all.
    static bool hasAudioOutput();

signals:
    void statusChanged();
    void playingChanged();
    void loadFailed();

private:
    QPointer<QObject> m_effect;
};
