import QtQuick
import Quelvo

// The list area of tab 2 (tab index 1).
BaseTabDisplayArea {
    tabIndex: 1
    loading: controller ? controller.isLoadingTab2 : false
    usePage: controller ? controller.tab2UsePage : 1
    records: controller ? controller.tab2Data : null
    moreData: controller ? controller.tab2MoreData : false
    searchText: controller ? controller.tab2SearchText : ""
    failed: controller ? controller.tab2Failed : false
}
