#pragma once
// The strokes of a handwriting pad with their history: a stroke is drawn
// point by point, undone and redone whole, and the pad exports its drawing
// as a picture. The view item (HandwritingPad) draws one controller and feeds
// it the pointer's moves; screens keep the controller and replace it to change
// the pen.
//
//   auto* pad = new PadController(QColor(0xFF235DD9), 3.0, this);
//   pad->beginStroke({10, 10}); pad->extendStroke({40, 25}); pad->endStroke();
//   pad->undo(); pad->redo();
//   QByteArray png = pad->toPng(QSize(1200, 450));   // empty for an empty pad
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QtQml/qqmlregistration.h>

class QPainter;

class PadController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controller of its screen")
    Q_PROPERTY(QColor penColor READ penColor CONSTANT)
    Q_PROPERTY(qreal penWidth READ penWidth CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)
    Q_PROPERTY(int strokeCount READ strokeCount NOTIFY changed)
public:
    struct Stroke {
        QList<QPointF> points;
        QColor color;
        qreal width = 0;
    };

    explicit PadController(QColor penColor = Qt::black, qreal penWidth = 3.0, QObject* parent = nullptr);

    QColor penColor() const { return m_penColor; }
    qreal penWidth() const { return m_penWidth; }
    // No stroke is shown (an undone stroke does not count).
    bool isEmpty() const { return m_strokes.isEmpty(); }
    bool canUndo() const { return !m_strokes.isEmpty(); }
    bool canRedo() const { return !m_undone.isEmpty(); }
    int strokeCount() const { return int(m_strokes.size()); }
    const QList<Stroke>& strokes() const { return m_strokes; }

    // A new stroke starts at the point; strokes undone before it are dropped.
    Q_INVOKABLE void beginStroke(QPointF point);
    // Adds a point to the stroke being drawn (ignored when none is).
    Q_INVOKABLE void extendStroke(QPointF point);
    Q_INVOKABLE void endStroke();

    // Takes the last stroke away / puts the last undone stroke back.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // Removes every stroke and the undo history: the pad starts anew.
    Q_INVOKABLE void clear();

    // Draws the strokes at their own coordinates.
    void paint(QPainter& painter) const;
    // The drawing on a white picture of `size` (strokes beyond it are cut).
    QImage toImage(QSize size) const;
    // The same encoded as PNG; empty for an empty pad or an empty size.
    QByteArray toPng(QSize size) const;
    Q_INVOKABLE QByteArray toPng(int width, int height) const { return toPng(QSize(width, height)); }

signals:
    void changed();

private:
    QColor m_penColor;
    qreal m_penWidth;
    QList<Stroke> m_strokes;
    QList<Stroke> m_undone;
    bool m_drawing = false;
};
