import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The v2 home: the clinic's shared board, the day's totals as cards and the
// patients visited on the recent days (bars in the on-primary colour over
// the primary). A failed first load offers a retry.
Page {
    id: page
    required property V2HomeController controller
    objectName: "v2HomeView"

    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors

    background: Rectangle { color: page.roles.background || page.Material.background }

    HomeBoardBody {
        anchors.fill: parent
        controller: page.controller
        boardShown: page.appState.isSharedBoardEnabled
        // The linter of Qt 6.4 has no type for a text document.
        // qmllint disable
        boardDocument: page.appState.sharedBoardController
        whatsAppBalance: String(page.appState.whatsAppBalance)
        // qmllint enable
        failureTitle: "Failed to load the clinic's totals"
        cardIcons: ["contacts", "currency_rupee", "groups", "chat"]
        chartColor: page.roles.primary || Material.primary
        chartInk: page.roles.onPrimary || "white"
        barColor: page.roles.onPrimary || "white"
        chatIconSize: 34
    }
}
