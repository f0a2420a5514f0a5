#include "framework/RouterOutlet.h"
#include "framework/AppHost.h"
#include "framework/Router.h"

#include <QQmlEngine>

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
    }
    emit currentItemChanged();
}
