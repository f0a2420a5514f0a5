import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The settings launcher: "Clinic Info" and "Software Preset", each opening its
// form over the home page.
Page {
    id: view
    required property BizSettingsController controller
    objectName: "bizSettingsView"

    readonly property var roles: Theme.colors
    readonly property real boxWidth: view.AppResponsiveWidget.bodyWidth

    Pane {
        objectName: "settingsBox"
        anchors.centerIn: parent
        width: view.boxWidth
        padding: 10
        background: Item {}
        Pane {
            width: parent.width
            padding: 16
            Material.elevation: 2
            background: Rectangle {
                radius: 12
                color: view.Material.background
                border.width: 1
                border.color: view.roles.outlineVariant || view.Material.dividerColor
            }
            ColumnLayout {
                width: parent.width
                spacing: 12
                Button {
                    objectName: "clinicInfoButton"
                    Layout.fillWidth: true
                    padding: 20
                    highlighted: true
                    Material.background: view.roles.primary || Material.primary
                    font.capitalization: Font.MixedCase
                    contentItem: RowLayout {
                        spacing: 10
                        Item { Layout.fillWidth: true }
                        Icon { name: "business"; size: 24; color: view.roles.onPrimary || "white" }
                        Label { text: "Clinic Info"; font.pixelSize: 16; font.bold: true; color: view.roles.onPrimary || "white" }
                        Item { Layout.fillWidth: true }
                    }
                    onClicked: view.controller.openClinicInfo()
                }
                Button {
                    objectName: "softwarePresetButton"
                    Layout.fillWidth: true
                    padding: 20
                    highlighted: true
                    Material.background: view.roles.secondary || Material.accent
                    font.capitalization: Font.MixedCase
                    contentItem: RowLayout {
                        spacing: 10
                        Item { Layout.fillWidth: true }
                        Icon { name: "tune"; size: 24; color: view.roles.onSecondary || "white" }
                        Label { text: "Software Preset"; font.pixelSize: 16; font.bold: true; color: view.roles.onSecondary || "white" }
                        Item { Layout.fillWidth: true }
                    }
                    onClicked: view.controller.openSoftwarePreset()
                }
            }
        }
    }
}
