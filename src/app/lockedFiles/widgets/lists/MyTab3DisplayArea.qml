import QtQuick
import Quelvo

// The list area of tab 3 (tab index 2).
BaseTabDisplayArea {
    tabIndex: 2
    loading: controller ? controller.isLoadingTab3 : false
    usePage: controller ? controller.tab3UsePage : 1
    records: controller ? controller.tab3Data : null
    moreData: controller ? controller.tab3MoreData : false
    searchText: controller ? controller.tab3SearchText : ""
    failed: controller ? controller.tab3Failed : false
}
