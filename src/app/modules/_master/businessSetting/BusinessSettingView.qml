pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The business settings: four cards, each opening one business form.
Page {
    id: page
    required property BusinessSettingController controller
    objectName: "businessSettingView"

    readonly property var roles: Theme.colors
    readonly property color primaryColor: page.roles.primary || Material.primary
    readonly property real wrapWidth: page.AppResponsiveWidget.bodyWidth

    // The strip the other master screens carry as their tab bar, with the
    // screen's own name.
    header: ToolBar {
        objectName: "settingsTitleStrip"
        implicitHeight: 50
        Material.background: page.roles.secondary || Material.primary
        Label {
            anchors.centerIn: parent
            text: "Settings"
            font.bold: true
            font.pixelSize: 15
            color: page.roles.onSecondary || "white"
        }
    }

    component SettingCard: Pane {
        id: card
        required property string label
        required property string iconName
        objectName: "settingCard_" + card.label
        width: 200
        height: 100
        padding: 0
        Material.elevation: hover.hovered ? 6 : 2
        background: Rectangle {
            radius: 12
            color: page.roles.surface || card.Material.backgroundColor
            border.width: hover.hovered ? 2 : 1
            border.color: hover.hovered ? page.primaryColor : (page.roles.outline || card.Material.dividerColor)
        }
        activeFocusOnTab: true
        readonly property bool showsFocusRing: true
        HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: page.controller.navigateAndExecute(card.label) }
        Keys.onReturnPressed: page.controller.navigateAndExecute(card.label)
        Keys.onSpacePressed: page.controller.navigateAndExecute(card.label)
        Column {
            anchors.centerIn: parent
            spacing: 4
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: card.iconName
                size: 50
                color: page.primaryColor
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: ShownText.cut(card.label)
                font.bold: true
                font.pixelSize: 16
                color: page.primaryColor
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, cards.implicitHeight + 32)
        clip: true
        Flow {
            id: cards
            objectName: "settingCards"
            // Centred rows: the flow is as wide as the cards that fit.
            readonly property int perRow: Math.max(1, Math.floor((page.wrapWidth - 16 + 16) / (200 + 16)))
            width: Math.min(4, cards.perRow) * 216 - 16
            x: (page.width - width) / 2
            y: Math.max(16, (page.height - cards.height) / 2)
            spacing: 16
            SettingCard { label: "Charges"; iconName: "calculate" }
            SettingCard { label: "Information"; iconName: "storefront" }
            SettingCard { label: "Presets"; iconName: "tune" }
            SettingCard { label: "WhatsApp"; iconName: "whatsapp" }
        }
    }
}
