/*
 * Maps pointer events to begin, extend and end calls on the attached controller, which holds the
 * strokes. The event handlers draw nothing themselves: the controller's changed signal schedules a
 * repaint, and paint() then hands it the painter. Without a controller the item stays white and
 * ignores presses.
 */
#include "pad/HandwritingPad.h"

#include <QPainter>

HandwritingPad::HandwritingPad(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // A QQuickItem receives neither mouse presses nor touches until it asks for them.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setFillColor(Qt::white);
    setAntialiasing(true);
}

void HandwritingPad::setController(PadController* controller)
{
    if (m_controller == controller)
        return;
    // The old controller may live on; left connected, it would keep repainting this item.
    disconnect(m_changed);
    m_controller = controller;
    if (controller)
        m_changed = connect(controller, &PadController::changed, this, [this]() { update(); });
    emit controllerChanged();
    update();
}

void HandwritingPad::paint(QPainter* painter)
{
    if (m_controller)
        m_controller->paint(*painter);
}

void HandwritingPad::mousePressEvent(QMouseEvent* event)
{
    if (!m_controller) {
        event->ignore();
        return;
    }
    // A pad inside a scrolling page keeps the pointer while writing: the
    // page must not take the stroke for a flick.
    setKeepMouseGrab(true);
    m_controller->beginStroke(event->position());
    event->accept();
}

void HandwritingPad::mouseMoveEvent(QMouseEvent* event)
{
    // The controller can be destroyed in mid-stroke, which clears the QPointer. Moves outside a
    // stroke are dropped by extendStroke itself.
    if (m_controller)
        m_controller->extendStroke(event->position());
}

void HandwritingPad::mouseReleaseEvent(QMouseEvent* event)
{
    setKeepMouseGrab(false);
    if (m_controller)
        m_controller->endStroke();
}

void HandwritingPad::touchEvent(QTouchEvent* event)
{
    if (!m_controller || event->points().isEmpty()) {
        event->ignore();
        return;
    }
    // One finger writes; further fingers are ignored.
    const QEventPoint& p = event->points().first();
    switch (p.state()) {
    case QEventPoint::Pressed:
        setKeepTouchGrab(true);
        m_controller->beginStroke(p.position());
        break;
    case QEventPoint::Updated: m_controller->extendStroke(p.position()); break;
    case QEventPoint::Released:
        setKeepTouchGrab(false);
        m_controller->endStroke();
        break;
    default: break;
    }
    event->accept();
}
