/*
 * Stores the page the view reports through setPage() and passes move requests on as signals,
 * leaving m_page alone.
 */
#include "framework/PageController.h"

PageController::PageController(int initialPage, bool keepPage, qreal viewportFraction, QObject* parent)
    : QObject(parent)
    , m_initialPage(initialPage)
    , m_keepPage(keepPage)
    , m_viewportFraction(viewportFraction)
    , m_page(initialPage)
{
}

void PageController::setPage(int page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
}

void PageController::animateToPage(int page, int durationMs)
{
    emit animateToPageRequested(page, durationMs);
}

void PageController::nextPage(int durationMs)
{
    // From page 2, two calls before the view reports back both request page 3.
    animateToPage(m_page + 1, durationMs);
}
