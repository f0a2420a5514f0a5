#pragma once
// The keyboard in dialogs and pop-ups, for every one the window opens:
// - a dialog or modal pop-up takes the keyboard focus when it opens, so that
//   Escape reaches it (it closes by its own close policy) and typing no longer
//   goes into the field behind it; a plain pop-up takes it when it asks for it
//   (`focus: true`, which the platform Popup does);
// - Enter that nothing inside handles presses the focused button, or else the
//   button the pop-up names in `property Item defaultButton`, or else its only
//   button (a notice's "Okay");
// - Escape presses the button named in `property Item cancelButton` when the
//   pop-up has one (a dialog whose "Cancel" does more than close);
// - Tab walks a dialog's title, body, then buttons;
// - once it has closed, the keyboard goes back to the item that had it, as it
//   came (a control reached by Tab shows its focus ring again).
// Main.qml holds the one instance:  PopupKeys { targetWindow: window }
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;
Q_MOC_INCLUDE(<QQuickWindow>)

class PopupKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* targetWindow READ targetWindow WRITE setTargetWindow NOTIFY targetWindowChanged)
public:
    explicit PopupKeys(QObject* parent = nullptr) : QObject(parent) {}

    QQuickWindow* targetWindow() const;
    void setTargetWindow(QQuickWindow* window);

signals:
    void targetWindowChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findOverlay();
    void hookPopups();
    void popupVisibilityChanged();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_overlay;
    // What had the keyboard when each open pop-up opened, and how it is given back.
    struct Before {
        QPointer<QQuickItem> item;
        Qt::FocusReason reason = Qt::PopupFocusReason;
    };
    QHash<QQuickItem*, Before> m_focusBefore;
};
