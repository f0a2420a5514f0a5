/*
 * Keeps shown and undone strokes in two lists, the latest last in each, and moves whole strokes
 * between them. A stroke opens with beginStroke, grows with extendStroke and closes with
 * endStroke; m_drawing tells whether the last shown one may still grow. Screen drawing and picture
 * export share paint().
 */
#include "pad/PadController.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

PadController::PadController(QColor penColor, qreal penWidth, QObject* parent)
    : QObject(parent), m_penColor(penColor), m_penWidth(penWidth > 0 ? penWidth : 1.0)
{
}

void PadController::beginStroke(QPointF point)
{
    m_undone.clear();
    // Each stroke holds at least this first point, which paint() relies on when it calls first().
    m_strokes.append(Stroke{{point}, m_penColor, m_penWidth});
    m_drawing = true;
    emit changed();
}

void PadController::extendStroke(QPointF point)
{
    if (!m_drawing || m_strokes.isEmpty())
        return;
    m_strokes.last().points.append(point);
    emit changed();
}

void PadController::endStroke()
{
    m_drawing = false;
}

void PadController::undo()
{
    if (m_strokes.isEmpty())
        return;
    // An undo in mid-stroke ends that stroke; otherwise further moves would lengthen the one
    // before it.
    m_drawing = false;
    m_undone.append(m_strokes.takeLast());
    emit changed();
}

void PadController::redo()
{
    if (m_undone.isEmpty())
        return;
    // m_drawing needs no reset here: beginStroke empties m_undone, so nothing can be redone while
    // a stroke is open.
    m_strokes.append(m_undone.takeLast());
    emit changed();
}

void PadController::clear()
{
    if (m_strokes.isEmpty() && m_undone.isEmpty())
        return;
    m_drawing = false;
    m_strokes.clear();
    m_undone.clear();
    emit changed();
}

void PadController::paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Stroke& s : m_strokes) {
        QPen pen(s.color, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        if (s.points.size() == 1) {
            // A tap leaves a dot.
            painter.setBrush(s.color);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(s.points.first(), s.width / 2, s.width / 2);
            // drawPath fills with the current brush, so a colour left from a dot would fill the
            // next stroke's shape.
            painter.setBrush(Qt::NoBrush);
            continue;
        }
        QPainterPath path(s.points.first());
        for (qsizetype i = 1; i < s.points.size(); ++i)
            path.lineTo(s.points.at(i));
        painter.drawPath(path);
    }
    painter.restore();
}

QImage PadController::toImage(QSize size) const
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

QByteArray PadController::toPng(QSize size) const
{
    if (isEmpty())
        return {};
    const QImage image = toImage(size);
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}
