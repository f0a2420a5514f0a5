#pragma once
// Width classes of the window and the narrow/wide switch of a view.
//
// Width tests, in logical pixels (the classes overlap: 500 is small and mobile):
//   mini below 340, small 340 to 575, mobile below 768, tablet 768 to 959,
//   desktop 960 and up.
// C++ asks the application window at the moment of the call
// (AppResponsiveWidget::isDesktop()); QML reads the window of the item as
// attached properties that follow its width:
//
//   visible: AppResponsiveWidget.isDesktop
//
// A body centred in an item (a box of cards, a week of day cards) is half the
// window wide on desktops, nine tenths of it on tablets and the whole window
// below, and never wider than the item itself (a side bar may share the row):
//
//   width: view.AppResponsiveWidget.bodyWidth
//
// As a view it shows `wide` when its own width is at least 960 and `narrow`
// otherwise; the shown child fills it and is made anew when the choice flips.
//
//   AppResponsiveWidget { anchors.fill: parent; narrow: NarrowBody {} wide: WideBody {} }
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;
class QWindow;

class AppResponsiveWidgetAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal windowWidth READ windowWidth NOTIFY changed)
    Q_PROPERTY(bool isMiniScreen READ isMiniScreen NOTIFY changed)
    Q_PROPERTY(bool isSmallScreen READ isSmallScreen NOTIFY changed)
    Q_PROPERTY(bool isMobile READ isMobile NOTIFY changed)
    Q_PROPERTY(bool isTablet READ isTablet NOTIFY changed)
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY changed)
    Q_PROPERTY(qreal bodyWidth READ bodyWidth NOTIFY bodyWidthChanged)
public:
    explicit AppResponsiveWidgetAttached(QObject* attachee);

    qreal windowWidth() const;
    bool isMiniScreen() const;
    bool isSmallScreen() const;
    bool isMobile() const;
    bool isTablet() const;
    bool isDesktop() const;
    qreal bodyWidth() const;

signals:
    void changed();
    void bodyWidthChanged();

private:
    void _followWindow(QQuickWindow* window);

    QPointer<QQuickItem> m_item;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_widthConnection;
};

class AppResponsiveWidget : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(AppResponsiveWidgetAttached)
    Q_PROPERTY(QQmlComponent* narrow READ narrow WRITE setNarrow NOTIFY narrowChanged)
    Q_PROPERTY(QQmlComponent* wide READ wide WRITE setWide NOTIFY wideChanged)
    Q_PROPERTY(bool showsWide READ showsWide NOTIFY shownChanged)
    Q_PROPERTY(QQuickItem* shownItem READ shownItem NOTIFY shownChanged)
public:
    static constexpr qreal smallFrom = 340;
    static constexpr qreal tabletFrom = 768;
    static constexpr qreal smallUntil = 576;
    static constexpr qreal desktopFrom = 960;

    explicit AppResponsiveWidget(QQuickItem* parent = nullptr);

    // On a given width.
    static bool isMiniScreen(qreal width) { return width < smallFrom; }
    static bool isSmallScreen(qreal width) { return width >= smallFrom && width < smallUntil; }
    static bool isMobile(qreal width) { return width < tabletFrom; }
    static bool isTablet(qreal width) { return width >= tabletFrom && width < desktopFrom; }
    static bool isDesktop(qreal width) { return width >= desktopFrom; }

    // On the application window's width now (0 while there is no window).
    static qreal applicationWindowWidth();
    static bool isMiniScreen() { return isMiniScreen(applicationWindowWidth()); }
    static bool isSmallScreen() { return isSmallScreen(applicationWindowWidth()); }
    static bool isMobile() { return isMobile(applicationWindowWidth()); }
    static bool isTablet() { return isTablet(applicationWindowWidth()); }
    static bool isDesktop() { return isDesktop(applicationWindowWidth()); }

    QQmlComponent* narrow() const { return m_narrow; }
    void setNarrow(QQmlComponent* component);
    QQmlComponent* wide() const { return m_wide; }
    void setWide(QQmlComponent* component);
    bool showsWide() const { return m_showsWide; }
    QQuickItem* shownItem() const { return m_shown; }

    static AppResponsiveWidgetAttached* qmlAttachedProperties(QObject* object);

signals:
    void narrowChanged();
    void wideChanged();
    void shownChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void _update(bool rebuild);
    void _takeImplicitSize();

    QPointer<QQmlComponent> m_narrow;
    QPointer<QQmlComponent> m_wide;
    QPointer<QQuickItem> m_shown;
    bool m_showsWide = false;
};
