import QtQuick
import Quelvo

// The list area of a screen with one list and no tab bar (the pages of one
// patient): the members of tab 1.
BaseTabDisplayArea {
    tabIndex: 0
    loading: controller ? controller.isLoadingTab1 : false
    usePage: controller ? controller.tab1UsePage : 1
    records: controller ? controller.tab1Data : null
    moreData: controller ? controller.tab1MoreData : false
    searchText: controller ? controller.tab1SearchText : ""
    failed: controller ? controller.tab1Failed : false
}
