#pragma once
// Takes one answered page into a tab of a list controller, and resets a tab's
// paging. Tabs are addressed by index 0..3; any other index does nothing.
#include "json/Json.h"
#include "lockedFiles/tabbedListController.h"

#include <optional>

class PageDataHelper {
public:
    PageDataHelper() = delete;

    // One page into the tab: the records of "docs" (inside "data") are parsed
    // with the tab's parser and appended, the more-data flag follows
    // "hasNextPage" and, while it is true, the page number "nextPage"; the
    // loading flag is cleared. An answer whose page cannot be read, or whose
    // records do not parse, appends nothing: the failure is reported to the
    // crash reporter and the toast "Failed to fetch data" shown. Records that
    // do not parse still move the paging on (the next request asks for the
    // following page); an unreadable page leaves it, and marks the tab failed.
    // True when the records were taken in.
    // `parsed`, when given, holds the records already parsed from this answer
    // (nothing inside: they did not parse, and the failure was reported).
    // Of such a page in slices (appendNext), only the first slice is taken
    // in and the loading flag stays set: the caller hands over the rest.
    static bool prepareData(TabbedListController* controller, int tabIndex, const json::Json& answer,
        std::optional<std::optional<ParsedPage>> parsed = std::nullopt);

    // Resets the tab's paging: loading flag set, records emptied, page 1,
    // more-data true, no failure; the template stays. A request under way is
    // overtaken (its answer will be dropped).
    static void prepareVariables(TabbedListController* controller, int tabIndex);
};
