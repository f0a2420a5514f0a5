pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One booked visit of a bookings list: the patient, the visit's type, file
// number, date and slot, and the options (WhatsApp chat, text templates).
// What a tap does is the list's choice.
ItemDelegate {
    id: row
    required property int index
    property VisitListController controller
    // The tab whose records the row shows (0 for tab 1).
    property int tab: 0
    // The prefix of the row's object name, followed by its index.
    property string namePrefix: "visitRow_"
    // The options button shows the visit's token number (and, without
    // templates, a token button stands in its place).
    property bool showToken: false

    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors

    signal tapped(int row)

    // The fields shown, read from the list's roles (not a map of the whole record per row).
    required property var appStatus
    required property var bookedVia
    required property var checkInNumber
    required property var isFirstApp
    required property var isReviewOnly
    required property var isTCheckIn
    required property var patientId
    readonly property var patient: row.patientId || ({})
    readonly property var templates: row.appState.clipboardList
    readonly property string whatsApp: (row.controller ? row.controller.whatsAppNumber(row.tab, row.index) : "")
    readonly property var bizInfo: row.appState.bizInfo
    readonly property bool profileMark: row.bizInfo.businessSettings !== undefined
        && row.bizInfo.businessSettings.profileLink === true && (row.patient.profileLink || "") !== ""

    objectName: row.namePrefix + row.index
    width: ListView.view ? ListView.view.width : implicitWidth
    padding: 10
    onClicked: row.tapped(row.index)
    background: Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: 6
        color: row.appStatus === "CABIN" ? (row.roles.secondaryContainer || "#dde")
             : row.hovered ? (row.roles.surfaceVariant || "#f2f2f2") : (row.roles.surface || row.Material.background)
        border.width: 1
        border.color: row.roles.outlineVariant || row.Material.dividerColor
    }

    implicitHeight: rowContent.implicitHeight + row.topPadding + row.bottomPadding

    RowLayout {
        id: rowContent
        x: row.leftPadding
        y: row.topPadding
        width: row.availableWidth
        spacing: 10
        Item {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            Layout.alignment: Qt.AlignTop
            MyTextAvatar {
                visible: (row.patient.profileImage || "") === ""
                text: row.patient.name || ""
                size: 40
            }
            ZoomProfileImage {
                visible: (row.patient.profileImage || "") !== ""
                anchors.fill: parent
                fileName: row.patient.profileImage || ""
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            RowLayout {
                spacing: 4
                Icon { visible: row.isFirstApp === true; name: "fiber_new"; size: 18; color: row.roles.tertiary || Material.accent }
                Icon { visible: row.isReviewOnly === true; name: "rate_review"; size: 18; color: row.roles.primary || Material.primary }
                Label {
                    objectName: "rowName"
                    Layout.fillWidth: true
                    text: ShownText.cut(row.patient.name)
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
            }
            Label {
                Layout.fillWidth: true
                text: ShownText.cut((row.patient.favourOf || "") + " " + (row.patient.favourName || ""))
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Material.secondaryTextColor
            }
            RowLayout {
                spacing: 2
                Icon { visible: row.profileMark; name: "description"; size: 16; color: row.roles.primary || Material.primary }
                Label {
                    text: ShownText.cut((row.controller ? row.controller.typeAndStaff(row.tab, row.index) : ""))
                    textFormat: Text.PlainText
                    color: Material.secondaryTextColor
                    elide: Text.ElideRight
                }
            }
            RowLayout {
                spacing: 6
                Button {
                    focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                    objectName: "typeButton"
                    text: (row.controller ? row.controller.typeLabel(row.tab, row.index) : "")
                    flat: true
                    font.capitalization: Font.MixedCase
                    topInset: 0
                    bottomInset: 0
                    implicitHeight: 30
                    background: Rectangle {
                        radius: 6
                        color: "transparent"
                        border.width: 1
                        border.color: row.roles.outline || Material.hintTextColor
                    }
                }
                Button {
                    focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                    objectName: "regNoButton"
                    topInset: 0
                    bottomInset: 0
                    topPadding: 0
                    bottomPadding: 0
                    leftPadding: 10
                    rightPadding: 10
                    implicitHeight: 30
                    font.capitalization: Font.MixedCase
                    contentItem: RowLayout {
                        spacing: 4
                        Icon { name: "badge"; size: 16; color: row.roles.primary || Material.primary }
                        Label {
                            text: ShownText.cut(row.patient.regNo || "")
                            font.bold: true
                            color: row.roles.primary || Material.primary
                        }
                    }
                    background: Rectangle {
                        radius: 6
                        color: row.roles.inversePrimary || row.roles.primaryContainer || "#cde"
                        border.width: row.bookedVia === "APP" ? 2 : 0
                        border.color: row.roles.tertiary || Material.accent
                    }
                }
                Icon { visible: row.isTCheckIn === true; name: "phone_in_talk"; size: 18; color: row.roles.primary || Material.primary }
            }
            Rectangle {
                implicitWidth: slotText.implicitWidth + 16
                implicitHeight: 26
                radius: 13
                color: row.roles.surfaceVariant || "#ececec"
                Label {
                    id: slotText
                    objectName: "rowSlot"
                    anchors.centerIn: parent
                    text: ShownText.cut((row.controller ? row.controller.dateAndSlot(row.tab, row.index) : ""))
                    font.pixelSize: 13
                }
            }
        }
        // Options: the WhatsApp chat and the clinic's text templates.
        RoundButton {
            id: options
            objectName: "rowOptions"
            Layout.alignment: Qt.AlignTop
            visible: row.templates.length > 0
            highlighted: true
            ToolTip.visible: hovered
            ToolTip.text: "Options"
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24
                Icon {
                    anchors.centerIn: parent
                    visible: !row.showToken
                    name: options.menuShown ? "close" : "more_vert"
                    size: 22
                    color: row.roles.onPrimary || "white"
                }
                Label {
                    anchors.centerIn: parent
                    visible: row.showToken
                    text: ShownText.cut(options.menuShown ? "×" : String(row.checkInNumber || 0))
                    font.bold: true
                    color: row.roles.onPrimary || "white"
                }
            }
            // The menu is made the first time it opens: a list shows many rows
            // and most of their menus are never opened.
            readonly property bool menuShown: optionsHolder.popup !== null && optionsHolder.popup.visible
            onClicked: options.menuShown ? optionsHolder.close() : optionsHolder.open()
            LazyPopup {
                id: optionsHolder
                Menu {
                    id: optionsMenu
                    objectName: "rowOptionsMenu"
                    // Downwards on the first row, upwards on every other.
                    y: row.index === 0 ? options.height : -optionsMenu.height
                    x: options.width - optionsMenu.width
                    MenuItem {
                        objectName: "openWhatsApp"
                        visible: row.whatsApp.length > 0
                        height: visible ? implicitHeight : 0
                        text: "Open Whatsapp"
                        icon.source: ""
                        onTriggered: row.controller.openWhatsAppChat(row.tab, row.index)
                    }
                    Repeater {
                        model: row.templates
                        delegate: MenuItem {
                            required property var modelData
                            required property int index
                            objectName: "template_" + index
                            text: modelData.clipTitle
                            onTriggered: row.controller.copyClipboardTemplate(row.tab, row.index, index)
                        }
                    }
                }
            }
        }
        Button {
            focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
            objectName: "tokenButton"
            Layout.alignment: Qt.AlignTop
            visible: row.showToken && row.templates.length === 0
            highlighted: true
            text: String(row.checkInNumber || 0)
            font.bold: true
        }
    }
}
