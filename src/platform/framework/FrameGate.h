#pragma once
// Opens once the window of `item` has drawn a frame prepared after `when`
// became true, and stays open: what waits for it (LaterLoader) is made after
// the screen's first frame with its data, not before it.
//
//   FrameGate { id: gate; item: holder; when: !controller.isLoading }
//   Repeater { model: gate.open ? 1 : 0; ... }
//
// An item in no window, or in one that draws nothing (hidden), opens the
// gate after a short while instead.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <atomic>

class FrameGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool when READ when WRITE setWhen NOTIFY whenChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
public:
    explicit FrameGate(QObject* parent = nullptr);
    ~FrameGate() override;

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    bool when() const { return m_when; }
    void setWhen(bool when);
    bool isOpen() const { return m_open; }

signals:
    void itemChanged();
    void whenChanged();
    void openChanged();

private:
    void arm();
    void disarm();
    void openNow();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowChange;
    QMetaObject::Connection m_synced;
    QMetaObject::Connection m_swapped;
    QTimer m_fallback;
    // Set on the render thread while this thread waits for the sync.
    std::atomic<bool> m_frameAfterWhen{false};
    bool m_when = false;
    bool m_open = false;
};
