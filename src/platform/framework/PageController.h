#pragma once
// The controller of a page view (pages side by side, one shown at a time):
// the page it starts on, whether it keeps its page when rebuilt, the share
// of the view that one page fills, the page shown, and requests to move to a
// page with an animation, which the view carries out.
//
//   auto* pages = new PageController(0, true, 1.0, this);
//   pages->nextPage(250);      // the view animates to the next page
//
// In QML the view follows it:
//   Connections { target: pages; function onAnimateToPageRequested(page, ms) { ... } }
//   onCurrentIndexChanged: pages.setPage(currentIndex)
#include <QObject>
#include <QtQml/qqmlregistration.h>

class PageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controller of its screen")
    Q_PROPERTY(int initialPage READ initialPage CONSTANT)
    Q_PROPERTY(bool keepPage READ keepPage CONSTANT)
    Q_PROPERTY(qreal viewportFraction READ viewportFraction CONSTANT)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
public:
    explicit PageController(int initialPage = 0, bool keepPage = true, qreal viewportFraction = 1.0,
        QObject* parent = nullptr);

    int initialPage() const { return m_initialPage; }
    bool keepPage() const { return m_keepPage; }
    qreal viewportFraction() const { return m_viewportFraction; }
    // The page shown, as the view last reported it.
    int page() const { return m_page; }

    // The view reports the page it shows.
    Q_INVOKABLE void setPage(int page);
    // Asks the view to move to `page` over `durationMs` with an ease-in-out curve.
    Q_INVOKABLE void animateToPage(int page, int durationMs);
    // The same to the page after the one shown.
    Q_INVOKABLE void nextPage(int durationMs);

signals:
    void pageChanged();
    void animateToPageRequested(int page, int durationMs);

private:
    int m_initialPage;
    bool m_keepPage;
    qreal m_viewportFraction;
    int m_page;
};
