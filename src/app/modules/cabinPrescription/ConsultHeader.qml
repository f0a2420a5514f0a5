import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The pinned header of the consultation screens: the back arrow, the
// patient's avatar and file number (a tappable block when `avatarTappable`),
// name and favour line, and the balance chip when `showBalance`.
ToolBar {
    id: bar

    required property var patient
    property bool avatarTappable: false
    property bool showBalance: false
    property real balance: 0

    signal backClicked()
    signal avatarClicked()

    readonly property var roles: Theme.colors
    readonly property color textColour: bar.roles.onPrimary || "white"
    // The small width class has no room for the chip.
    readonly property bool smallWidth: bar.Window.width >= 340 && bar.Window.width <= 575

    objectName: "consultHeader"
    height: 56
    Material.background: bar.roles.primary || Material.primary
    Material.foreground: bar.textColour

    RowLayout {
        anchors.fill: parent
        anchors.rightMargin: 12
        spacing: 8

        IconButton {
            objectName: "backButton"
            iconName: "arrow_back"
            iconColor: bar.textColour
            toolTip: "Back"
            onClicked: bar.backClicked()
        }

        AbstractButton {
            id: avatarBlock
            objectName: "patientTypeButton"
            enabled: bar.avatarTappable
            Layout.preferredWidth: 64
            Layout.fillHeight: true
            activeFocusOnTab: bar.avatarTappable
            readonly property bool showsFocusRing: true
            hoverEnabled: true
            onClicked: bar.avatarClicked()
            HoverHandler { cursorShape: bar.avatarTappable ? Qt.PointingHandCursor : Qt.ArrowCursor }
            contentItem: ColumnLayout {
                spacing: 0
                MyGenderAvatar {
                    Layout.alignment: Qt.AlignHCenter
                    relation: bar.patient.favourOf || ""
                    size: 32
                }
                Label {
                    objectName: "patientRegNo"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 64
                    text: ShownText.cut(bar.patient.regNo || "")
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    elide: Text.ElideRight
                    color: bar.textColour
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: "patientName"
                Layout.fillWidth: true
                text: ShownText.cut(bar.patient.name || "")
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 17
                elide: Text.ElideRight
                color: bar.textColour
            }
            Label {
                Layout.fillWidth: true
                text: ShownText.cut((bar.patient.favourOf || "") + " " + (bar.patient.favourName || ""))
                textFormat: Text.PlainText
                font.pixelSize: 13
                elide: Text.ElideRight
                color: bar.textColour
                opacity: 0.75
            }
        }

        Rectangle {
            objectName: "balanceChip"
            visible: bar.showBalance && !bar.smallWidth
            Layout.preferredHeight: 32
            Layout.preferredWidth: chipText.implicitWidth + 24
            radius: 16
            color: bar.balance > 0 ? (bar.roles.error || Material.color(Material.Red)) : (bar.roles.primary || Material.primary)
            border.width: 1
            border.color: bar.textColour
            Label {
                id: chipText
                objectName: "balanceText"
                anchors.centerIn: parent
                text: (bar.balance < 0 ? "Advance " : "") + "Balance " + CommonUtils.indianPriceFormat(String(bar.balance))
                font.bold: true
                color: bar.balance > 0 ? (bar.roles.onError || "white") : bar.textColour
            }
        }
    }
}
