/*
 * Gives QML the width classes of the window around an object and switches a view between two
 * components by its own width. The attached object searches the object tree once, then follows the
 * item and window it found and signals their width changes. In the view, completion, resizes and
 * new components all lead to _update, which makes or replaces the one shown child, fits it to the
 * view and passes its implicit size on.
 */
#include "lockedFiles/AppResponsiveWidget.h"

#include <algorithm>

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlInfo>
#include <QQuickWindow>

// ---- attached width classes ----

AppResponsiveWidgetAttached::AppResponsiveWidgetAttached(QObject* attachee) : QObject(attachee)
{
    // bodyWidth derives from the window's width, so a change of the window is announced for it
    // too; the item's own width is connected separately below.
    connect(this, &AppResponsiveWidgetAttached::changed, this, &AppResponsiveWidgetAttached::bodyWidthChanged);
    // The nearest item up the object tree decides the window; a window itself
    // may carry the properties too.
    for (QObject* o = attachee; o; o = o->parent()) {
        if (auto* window = qobject_cast<QQuickWindow*>(o)) {
            _followWindow(window);
            return;
        }
        if (auto* item = qobject_cast<QQuickItem*>(o)) {
            m_item = item;
            connect(item, &QQuickItem::widthChanged, this, &AppResponsiveWidgetAttached::bodyWidthChanged);
            connect(item, &QQuickItem::windowChanged, this, &AppResponsiveWidgetAttached::_followWindow);
            _followWindow(item->window());
            return;
        }
    }
}

void AppResponsiveWidgetAttached::_followWindow(QQuickWindow* window)
{
    // The connection is tested as well, so that the first call with a null window still goes on
    // and emits changed.
    if (window == m_window && m_widthConnection)
        return;
    disconnect(m_widthConnection);
    m_window = window;
    if (window)
        m_widthConnection = connect(window, &QWindow::widthChanged, this, &AppResponsiveWidgetAttached::changed);
    emit changed();
}

// An item that has no window reads 0 here, which counts as mini and mobile; the application window
// is asked only when no item was found.
qreal AppResponsiveWidgetAttached::windowWidth() const
{
    if (m_window)
        return m_window->width();
    // Not inside a window yet: the application window stands in.
    return m_item ? 0 : AppResponsiveWidget::applicationWindowWidth();
}

bool AppResponsiveWidgetAttached::isMiniScreen() const { return AppResponsiveWidget::isMiniScreen(windowWidth()); }
bool AppResponsiveWidgetAttached::isSmallScreen() const { return AppResponsiveWidget::isSmallScreen(windowWidth()); }
bool AppResponsiveWidgetAttached::isMobile() const { return AppResponsiveWidget::isMobile(windowWidth()); }
bool AppResponsiveWidgetAttached::isTablet() const { return AppResponsiveWidget::isTablet(windowWidth()); }
bool AppResponsiveWidgetAttached::isDesktop() const { return AppResponsiveWidget::isDesktop(windowWidth()); }

// In a wide enough item, a window of 1200 gives 600, one of 800 gives 720 and one of 700 gives
// 700; an item 500 wide caps all three at 500.
qreal AppResponsiveWidgetAttached::bodyWidth() const
{
    const qreal window = windowWidth();
    const qreal share = AppResponsiveWidget::isDesktop(window) ? window / 2
        : AppResponsiveWidget::isTablet(window)                ? window * 0.9
                                                               : window;
    return m_item ? std::min(share, m_item->width()) : share;
}

// ---- the view ----

AppResponsiveWidget::AppResponsiveWidget(QQuickItem* parent) : QQuickItem(parent) {}

qreal AppResponsiveWidget::applicationWindowWidth()
{
    // The program has one main window; dialogs and pop-ups are transient.
    QWindow* fallback = nullptr;
    // The first visible Quick window without a transient parent wins; a window of another kind
    // counts only when there is no such one. With neither, the width is 0 and isDesktop() is
    // false.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || window->transientParent())
            continue;
        if (qobject_cast<QQuickWindow*>(window))
            return window->width();
        if (!fallback)
            fallback = window;
    }
    return fallback ? fallback->width() : 0;
}

AppResponsiveWidgetAttached* AppResponsiveWidget::qmlAttachedProperties(QObject* object)
{
    return new AppResponsiveWidgetAttached(object);
}

void AppResponsiveWidget::setNarrow(QQmlComponent* component)
{
    if (m_narrow == component)
        return;
    m_narrow = component;
    emit narrowChanged();
    // Only a change of the component on show rebuilds. Before completion _update returns at once,
    // so QML may set the two components in either order.
    if (!m_showsWide)
        _update(true);
}

void AppResponsiveWidget::setWide(QQmlComponent* component)
{
    if (m_wide == component)
        return;
    m_wide = component;
    emit wideChanged();
    if (m_showsWide)
        _update(true);
}

void AppResponsiveWidget::componentComplete()
{
    QQuickItem::componentComplete();
    _update(true);
}

void AppResponsiveWidget::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    _update(false);
}

void AppResponsiveWidget::_update(bool rebuild)
{
    if (!isComponentComplete())
        return;
    const bool wide = width() >= desktopFrom;
    // Growing from 900 to 1000 rebuilds, from 1000 to 1100 only resizes. While no child is shown,
    // each pass tries to make one again.
    if (wide != m_showsWide || !m_shown)
        rebuild = true;
    if (rebuild) {
        // The old child leaves the scene at once but is deleted later, as its own code may still
        // be running further up the call stack.
        if (m_shown) {
            m_shown->setParentItem(nullptr);
            m_shown->deleteLater();
            m_shown = nullptr;
        }
        m_showsWide = wide;
        QQmlComponent* component = wide ? m_wide.data() : m_narrow.data();
        if (component) {
            QQmlContext* context = component->creationContext() ? component->creationContext() : qmlContext(this);
            // Creation is split in two so that the child already has its owner and its visual
            // parent when completeCreate finishes it.
            QObject* made = component->beginCreate(context);
            auto* item = qobject_cast<QQuickItem*>(made);
            if (item) {
                item->setParent(this);
                item->setParentItem(this);
                component->completeCreate();
                m_shown = item;
                connect(item, &QQuickItem::implicitWidthChanged, this, &AppResponsiveWidget::_takeImplicitSize);
                connect(item, &QQuickItem::implicitHeightChanged, this, &AppResponsiveWidget::_takeImplicitSize);
            } else {
                if (made) {
                    component->completeCreate();
                    delete made;
                    qmlWarning(this) << "the narrow and wide children must be items";
                } else {
                    qmlWarning(this) << component->errorString();
                }
            }
        }
        emit shownChanged();
    }
    if (m_shown) {
        m_shown->setPosition(QPointF(0, 0));
        m_shown->setSize(size());
    }
    _takeImplicitSize();
}

void AppResponsiveWidget::_takeImplicitSize()
{
    if (m_shown)
        setImplicitSize(m_shown->implicitWidth(), m_shown->implicitHeight());
    else
        setImplicitSize(0, 0);
}
