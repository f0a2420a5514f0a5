import QtQuick
import Quelvo

// The list area of tab 1 (tab index 0).
BaseTabDisplayArea {
    tabIndex: 0
    loading: controller ? controller.isLoadingTab1 : false
    usePage: controller ? controller.tab1UsePage : 1
    records: controller ? controller.tab1Data : null
    moreData: controller ? controller.tab1MoreData : false
    searchText: controller ? controller.tab1SearchText : ""
    failed: controller ? controller.tab1Failed : false
}
