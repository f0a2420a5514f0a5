#include "framework/RouterOutlet.h"
#include "framework/AppHost.h"
#include "framework/Router.h"

#include <QQmlEngine>
#include <QQuickWindow>

RouterOutlet::RouterOutlet(QQuickItem* parent) : QQuickItem(parent)
{
    setClip(true);
}

RouterOutlet::~RouterOutlet()
{
    if (m_router)
        m_router->detachOutlet(this);
}

void RouterOutlet::componentComplete()
{
    QQuickItem::componentComplete();
    AppHost* host = AppHost::of(qmlEngine(this));
    if (!host) {
        qWarning("RouterOutlet: no application host for this engine");
        return;
    }
    m_router = &host->router();
    m_router->attachOutlet(this);
}

void RouterOutlet::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_current)
        m_current->setSize(newGeometry.size());
}

void RouterOutlet::show(QQuickItem* item)
{
    if (m_current == item) {
        if (item)
            item->setVisible(true);
        return;
    }
    if (m_current)
        m_current->setVisible(false);
    m_current = item;
    if (item) {
        item->setParentItem(this);
        item->setPosition({0, 0});
        item->setSize(size());
        item->setVisible(true);
        holdLostKeyboard(item);
    }
    emit currentItemChanged();
}

// The keyboard was on the page just hidden (the row or button that opened this
// one) and is now nowhere: the new page holds it, so that Tab goes on into it
// rather than from the window's top. A page that took it itself keeps its
// choice, and keyboard held elsewhere (a frame's menu) stays there.
void RouterOutlet::holdLostKeyboard(QQuickItem* item)
{
    QQuickWindow* window = item->window();
    if (!window)
        return;
    // Lost, it falls back to a focus scope around the page (the window's content).
    QQuickItem* now = window->activeFocusItem();
    if (now && !now->isAncestorOf(item))
        return;
    item->forceActiveFocus(Qt::OtherFocusReason);
}
