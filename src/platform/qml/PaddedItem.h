#pragma once
// One item laid inside paddings: the item fills this one less its paddings,
// and this one's implicit size is the item's plus the paddings. It is what a
// form cell needs of a Control, at a fraction of a Control's cost (no style,
// font, palette or background of its own), so a form of dozens of cells opens
// quicker. The padding properties behave as a Control's: a side not set
// follows `padding`.
//
//   PaddedItem { padding: 5; rightPadding: 8; TextField {} }
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PaddedItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("DefaultProperty", "contentItem")
    Q_PROPERTY(QQuickItem* contentItem READ contentItem WRITE setContentItem NOTIFY contentItemChanged)
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding RESET resetTopPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal bottomPadding READ bottomPadding WRITE setBottomPadding RESET resetBottomPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding RESET resetLeftPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal rightPadding READ rightPadding WRITE setRightPadding RESET resetRightPadding NOTIFY paddingChanged)
public:
    explicit PaddedItem(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

    QQuickItem* contentItem() const { return m_content; }
    void setContentItem(QQuickItem* item);

    qreal padding() const { return m_padding; }
    void setPadding(qreal padding);
    qreal topPadding() const { return m_top.value_or(m_padding); }
    void setTopPadding(qreal value) { setSide(m_top, value); }
    void resetTopPadding() { setSide(m_top, std::nullopt); }
    qreal bottomPadding() const { return m_bottom.value_or(m_padding); }
    void setBottomPadding(qreal value) { setSide(m_bottom, value); }
    void resetBottomPadding() { setSide(m_bottom, std::nullopt); }
    qreal leftPadding() const { return m_left.value_or(m_padding); }
    void setLeftPadding(qreal value) { setSide(m_left, value); }
    void resetLeftPadding() { setSide(m_left, std::nullopt); }
    qreal rightPadding() const { return m_right.value_or(m_padding); }
    void setRightPadding(qreal value) { setSide(m_right, value); }
    void resetRightPadding() { setSide(m_right, std::nullopt); }

signals:
    void contentItemChanged();
    void paddingChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void setSide(std::optional<qreal>& side, std::optional<qreal> value);
    // The implicit size and the content's place, after a change of either.
    void placeContent();
    void updateImplicitSize();
    void layoutContent();

    QPointer<QQuickItem> m_content;
    qreal m_padding = 0;
    std::optional<qreal> m_top, m_bottom, m_left, m_right;
};
