/*
 * Turns the answer of a list request into the state of one tab: paging first, then the records,
 * then the failure and loading flags. prepareVariables readies a tab for a fresh fetch, and
 * prepareData takes in the answers that follow. All state lives in the controller.
 */
#include "lockedFiles/pageDataHelper.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/listQuery.h"
#include "lockedFiles/tabbedListController.h"

bool PageDataHelper::prepareData(TabbedListController* controller, int tabIndex, const json::Json& answer,
    std::optional<std::optional<ParsedPage>> parsedAhead)
{
    if (!controller || !TabbedListController::isTabIndex(tabIndex))
        return false;

    listQuery::Page page;
    try {
        page = listQuery::readPage(answer);
    } catch (const std::exception&) {
        // The capture reads the exception being handled, so it has to stay inside this catch
        // block.
        crash::Capture extra;
        extra.hint = json::Json{{"message", "Unreadable list page"}};
        crash::reporter().captureCurrentException(extra);
        controller->setFailed(tabIndex, true);
        controller->setLoading(tabIndex, false);
        commonWidgets::myMaterialBanner(json::Json{{"message", "Failed to fetch data"}}, QStringLiteral("error"));
        return false;
    }

    std::optional<ParsedPage> parsed;
    // Only a caller that parsed the page itself hands over its later slices.
    const bool sliced = parsedAhead && *parsedAhead && (*parsedAhead)->appendNext;
    // A given outer value prevents a second parse even when it is empty inside. A tab without a
    // parser leaves the result empty too, which ends below as a failure.
    if (parsedAhead)
        parsed = std::move(*parsedAhead);
    else if (const ListParser& parser = controller->tabDataModel(tabIndex))
        parsed = commonUtils::apiJsonHelper(parser, answer);

    controller->setMoreData(tabIndex, page.hasNextPage);
    // Without a next page number the tab keeps the one it has.
    if (page.hasNextPage && page.nextPage)
        controller->setUsePage(tabIndex, int(*page.nextPage));
    if (sliced)
        parsed->appendNext(*controller->tabData(tabIndex));
    else if (parsed && parsed->appendTo)
        parsed->appendTo(*controller->tabData(tabIndex));
    // Cleared even when the records did not parse, because the page itself was readable and paging
    // has moved on.
    controller->setFailed(tabIndex, false);
    if (!sliced)
        controller->setLoading(tabIndex, false);
    if (!parsed) {
        // The page is dropped whole; the user is told rather than left with a
        // silently shorter list.
        commonWidgets::myMaterialBanner(json::Json{{"message", "Failed to fetch data"}}, QStringLiteral("error"));
        return false;
    }
    return true;
}

void PageDataHelper::prepareVariables(TabbedListController* controller, int tabIndex)
{
    if (!controller || !TabbedListController::isTabIndex(tabIndex))
        return;
    controller->invalidateRequests(tabIndex);
    controller->setLoading(tabIndex, true);
    controller->tabData(tabIndex)->clear();
    controller->setUsePage(tabIndex, 1);
    controller->setMoreData(tabIndex, true);
    controller->setFailed(tabIndex, false);
}
