#pragma once
// The drawing surface of a handwriting pad: draws the strokes of its
// PadController on a white ground and turns mouse, pen and touch drags into
// strokes.
//
//   HandwritingPad { controller: screen.signatureController; width: 600; height: 400 }
#include "pad/PadController.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class HandwritingPad : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PadController* controller READ controller WRITE setController NOTIFY controllerChanged)
public:
    explicit HandwritingPad(QQuickItem* parent = nullptr);

    PadController* controller() const { return m_controller; }
    void setController(PadController* controller);

    void paint(QPainter* painter) override;

signals:
    void controllerChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;

private:
    QPointer<PadController> m_controller;
    QMetaObject::Connection m_changed;
};
