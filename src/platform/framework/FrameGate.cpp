#include "framework/FrameGate.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {
// A window that draws no frame (hidden, or not yet shown) does not keep
// the content back for longer than this.
constexpr int kFallbackMs = 250;
}

FrameGate::FrameGate(QObject* parent) : QObject(parent)
{
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(kFallbackMs);
    connect(&m_fallback, &QTimer::timeout, this, &FrameGate::openNow);
}

FrameGate::~FrameGate()
{
    disarm();
}

void FrameGate::setItem(QQuickItem* item)
{
    if (m_item == item)
        return;
    disconnect(m_windowChange);
    m_item = item;
    if (item)
        m_windowChange = connect(item, &QQuickItem::windowChanged, this, [this] {
            disarm();
            arm();
        });
    emit itemChanged();
    disarm();
    arm();
}

void FrameGate::setWhen(bool when)
{
    if (m_when == when)
        return;
    m_when = when;
    emit whenChanged();
    disarm();
    arm();
}

void FrameGate::arm()
{
    if (m_open || !m_when || !m_item)
        return;
    m_window = m_item->window();
    m_fallback.start();
    if (!m_window)
        return;
    m_frameAfterWhen = false;
    // The sync runs on the render thread while this thread waits: the frame
    // it prepares holds what was true when it began.
    m_synced = connect(m_window, &QQuickWindow::beforeSynchronizing, this, [this] { m_frameAfterWhen = true; },
        Qt::DirectConnection);
    m_swapped = connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
        if (m_frameAfterWhen)
            openNow();
    }, Qt::QueuedConnection);
    m_window->update();
}

void FrameGate::disarm()
{
    disconnect(m_synced);
    disconnect(m_swapped);
    m_fallback.stop();
}

void FrameGate::openNow()
{
    disarm();
    if (m_open)
        return;
    m_open = true;
    emit openChanged();
}
