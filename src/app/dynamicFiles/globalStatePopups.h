#pragma once
// What the app-wide v2 state shows over whatever screen is current: the
// notice dialogs and the release-note dialog, the no-network banner and the
// network-status snackbar. It also remembers which of them are under way, so
// that one notice is never shown twice at once. One instance lives as a child
// of GlobalStateController (GlobalStatePopups::of).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class GlobalStateController;
class QTimer;

class GlobalStatePopups : public QObject {
    Q_OBJECT
public:
    // The state's own instance, made at first use.
    static GlobalStatePopups& of(GlobalStateController* state);

    // Makes a QML object of the module "Quelvo" (its file name without
    // ".qml") over the window's content. Throws std::runtime_error when
    // there is no window yet or the object cannot be made.
    static QObject* create(const QString& type, QVariantMap properties);
    // Runs `action` each time `object` emits the argument-less QML signal
    // `signal` (as SIGNAL() names it, e.g. "actionPressed()"), while the
    // object lives.
    static void onSignal(QObject* object, const char* signal, std::function<void()> action);

    // ---- notices ----
    // A chain of notices is running: a notice timer is pending or a notice
    // dialog is on screen.
    bool noticeChainRunning() const;
    QPointer<QTimer> noticeTimer;
    QPointer<QObject> noticeDialog;

    // ---- release note ----
    QPointer<QObject> versionDialog;
    bool versionUpdateSending = false;

    // ---- network ----
    QPointer<QObject> banner;
    QPointer<QObject> snackbar;
    void hideBanner();

private:
    explicit GlobalStatePopups(QObject* parent);
};

// Carries an argument-less signal of a QML object to a C++ function.
class PopupSignalRelay : public QObject {
    Q_OBJECT
public:
    PopupSignalRelay(QObject* source, std::function<void()> action);
public slots:
    void fire();

private:
    std::function<void()> m_action;
};
