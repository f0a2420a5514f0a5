#pragma once
// Where items stand in the window, for the layout checks of screen tests.
#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QRectF>

// The item's rectangle in window coordinates.
inline QRectF sceneRectOf(const QQuickItem* item)
{
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

// Whether a text input is wide enough to show a ten-digit phone number whole
// between its paddings.
inline bool showsTenDigits(const QQuickItem* input)
{
    if (!input)
        return false;
    const QFontMetricsF metrics(input->property("font").value<QFont>());
    const qreal needed = metrics.horizontalAdvance(QStringLiteral("9876543210"))
        + input->property("leftPadding").toReal() + input->property("rightPadding").toReal();
    return input->width() >= needed;
}
