#pragma once
// Where the router shows pages. The window holds one outlet for the top-level
// routes; the view of a route declared with Route::outlet() holds one for its
// children. An outlet finds its route by looking up its parent items, so it
// needs no properties:
//
//   RouterOutlet { anchors.fill: parent }
//
// The page shown fills the outlet; pages kept below it in the history stay
// hidden inside it.
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class Router;

class RouterOutlet : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The view shown now (null while there is none).
    Q_PROPERTY(QQuickItem* currentItem READ currentItem NOTIFY currentItemChanged)
public:
    explicit RouterOutlet(QQuickItem* parent = nullptr);
    ~RouterOutlet() override;

    QQuickItem* currentItem() const { return m_current; }

signals:
    void currentItemChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    friend class Router;
    void show(QQuickItem* item);
    void holdLostKeyboard(QQuickItem* item);

    QPointer<Router> m_router;
    QPointer<QQuickItem> m_current;
};
