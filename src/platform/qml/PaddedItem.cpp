/*
 * Insets one child by four paddings in two passes: updateImplicitSize() works outward from the
 * child's implicit size, layoutContent() inward from this item's actual size. Changes of content
 * or padding run both through placeContent(), while a resize runs the second alone. Until
 * componentComplete() the setters just store their values.
 */
#include "qml/PaddedItem.h"

#include <algorithm>

void PaddedItem::setContentItem(QQuickItem* item)
{
    if (m_content == item)
        return;
    // Otherwise the replaced item would keep triggering size updates here.
    if (m_content)
        disconnect(m_content, nullptr, this, nullptr);
    m_content = item;
    if (item) {
        item->setParentItem(this);
        connect(item, &QQuickItem::implicitWidthChanged, this, &PaddedItem::updateImplicitSize);
        connect(item, &QQuickItem::implicitHeightChanged, this, &PaddedItem::updateImplicitSize);
    }
    placeContent();
    emit contentItemChanged();
}

void PaddedItem::setPadding(qreal padding)
{
    if (m_padding == padding)
        return;
    m_padding = padding;
    placeContent();
    emit paddingChanged();
}

void PaddedItem::setSide(std::optional<qreal>& side, std::optional<qreal> value)
{
    // Unset differs from a value equal to `padding`: setting 5 over a padding of 5 still pins the
    // side.
    if (side == value)
        return;
    side = value;
    placeContent();
    emit paddingChanged();
}

void PaddedItem::componentComplete()
{
    QQuickItem::componentComplete();
    placeContent();
}

void PaddedItem::placeContent()
{
    updateImplicitSize();
    layoutContent();
}

void PaddedItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The content's position is relative to this item, so a plain move needs no layout.
    if (newGeometry.size() != oldGeometry.size())
        layoutContent();
}

// Both wait for the end of the item's creation: its content is then sized
// once, at its final width, instead of once per binding as they come in.
void PaddedItem::updateImplicitSize()
{
    if (!isComponentComplete())
        return;
    const qreal w = m_content ? m_content->implicitWidth() : 0;
    const qreal h = m_content ? m_content->implicitHeight() : 0;
    setImplicitSize(w + leftPadding() + rightPadding(), h + topPadding() + bottomPadding());
}

void PaddedItem::layoutContent()
{
    if (!m_content || !isComponentComplete())
        return;
    m_content->setPosition(QPointF(leftPadding(), topPadding()));
    // Width 10 with side paddings of 8 gives -6, clamped to 0.
    m_content->setSize(QSizeF(std::max<qreal>(0, width() - leftPadding() - rightPadding()),
        std::max<qreal>(0, height() - topPadding() - bottomPadding())));
}
