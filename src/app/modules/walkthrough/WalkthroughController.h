#pragma once
// The three introduction pages shown before the first sign-in: a page view
// with its dots, a forward button on the first two pages and "Get Started"
// (to the sign-in screen) on the last.
#include "framework/Controller.h"
#include "framework/PageController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One walkthrough page: an image (an asset path) and its title.
struct WalkthroughContent {
    QString image;
    QString title;
};

class WalkthroughController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    Q_PROPERTY(PageController* pageController READ pageController NOTIFY pageControllerChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    // [{image, title}] of contents(), in order.
    Q_PROPERTY(QVariantList pages READ pagesVariant CONSTANT)
public:
    explicit WalkthroughController(QObject* parent = nullptr);

    // The three pages, in order.
    static const QList<WalkthroughContent>& contents();

    PageController* pageController() const { return m_pageController; }
    int currentPage() const { return m_currentPage; }
    QVariantList pagesVariant() const;

    // The page view reports the page it shows.
    Q_INVOKABLE void onPageChanged(int index);

signals:
    void pageControllerChanged();
    void currentPageChanged();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void _initializeTheme();

    QPointer<PageController> m_pageController;
    int m_currentPage = 0;
};
