/*
 * Supplies the walkthrough's fixed pages and keeps the shown page in step between the view and the
 * page controller. onInit makes the page controller, onPageChanged follows the view, and onClose
 * releases it. Once ready, the stored theme is applied.
 */
#include "modules/walkthrough/WalkthroughController.h"

#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"
#include "theme/themeService.h"

#include <QVariantMap>

WalkthroughController::WalkthroughController(QObject* parent) : Controller(parent) {}

const QList<WalkthroughContent>& WalkthroughController::contents()
{
    static const QList<WalkthroughContent> list{
        {QStringLiteral("assets/images/sduser.png"), QStringLiteral("Very User\nfriendly")},
        {QStringLiteral("assets/images/sdreport.png"), QStringLiteral("Monthly report\non hand")},
        {QStringLiteral("assets/images/sdclip.png"), QStringLiteral("Management made easy")},
    };
    return list;
}

QVariantList WalkthroughController::pagesVariant() const
{
    QVariantList out;
    for (const WalkthroughContent& page : contents())
        out << QVariantMap{{QStringLiteral("image"), page.image}, {QStringLiteral("title"), page.title}};
    return out;
}

void WalkthroughController::onPageChanged(int index)
{
    // Done before the comparison below, so the page controller gets the index even when
    // m_currentPage already holds it.
    if (m_pageController)
        m_pageController->setPage(index);
    // A repeated index emits no signal, so bindings are not run again for nothing.
    if (m_currentPage == index)
        return;
    m_currentPage = index;
    emit currentPageChanged();
}

void WalkthroughController::onInit()
{
    // Made here and not in the constructor, so the property is null until the signal below tells
    // the view to read it again.
    m_pageController = new PageController(0, true, 1.0, this);
    emit pageControllerChanged();
    Controller::onInit();
}

void WalkthroughController::onReady()
{
    _initializeTheme();
    commonUtils::prepareButtonState(QStringLiteral("idle"));
}

void WalkthroughController::_initializeTheme()
{
    // With no stored choice, theme 0 is applied.
    const qint64 theme
        = StorageHelper::readWhole(QStringLiteral("selectedTheme"), StorageHelper::styleStoreName).value_or(0);
    ThemeService().changeThemeMode(int(theme));
}

void WalkthroughController::onClose()
{
    // Deleted later: the view may still read it while it is taken down.
    if (m_pageController)
        m_pageController->deleteLater();
}
