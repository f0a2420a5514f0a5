pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The time windows of one weekday: a row per window (start, end, enabled),
// "Add New" and the remove button under them, and the floating "Save".
Page {
    id: page
    required property ScheduleManagerController controller
    objectName: "scheduleManagerView"

    readonly property var roles: Theme.colors
    readonly property GlobalStateController appState: AppStates.v2
    readonly property bool busy: page.appState.isSaving
    readonly property FormModel form: page.controller.form
    readonly property int revision: page.form ? page.form.revision : 0

    title: page.controller.pageTitle

    header: ToolBar {
        objectName: "scheduleManagerBar"
        visible: !page.controller.isLoading
        Material.background: page.roles.primary || Material.primary
        Material.foreground: page.roles.onPrimary || "white"
        RowLayout {
            anchors.fill: parent
            spacing: 0
            IconButton {
                objectName: "scheduleBackButton"
                visible: !page.busy
                iconName: "arrow_back"
                iconColor: page.roles.onPrimary || "white"
                onClicked: page.controller.goBack()
            }
            Label {
                objectName: "scheduleTitle"
                Layout.fillWidth: true
                text: ShownText.cut(page.title)
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 20
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                elide: Text.ElideRight
            }
            Item { implicitWidth: 48 }
        }
    }

    SkeletonLoader {
        anchors.fill: parent
        visible: page.controller.isLoading
    }

    Connections {
        target: page.form
        // The first invalid field scrolls into view.
        function onInvalidField(name: string, moveFocus: bool) {
            const index = parseInt(name.split("_")[1], 10)
            const row = rows.itemAt(index)
            if (!row)
                return
            const y = row.mapToItem(column, 0, 0).y
            scroller.contentY = Math.max(0, Math.min(y - 16, scroller.contentHeight - scroller.height))
        }
    }

    Flickable {
        id: scroller
        objectName: "scheduleScroller"
        anchors.fill: parent
        visible: !page.controller.isLoading
        contentHeight: column.implicitHeight + 32 + saveButton.room
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Math.max(8, (scroller.width - width) / 2)
            y: 16
            width: Math.min(800, scroller.width - 16)
            spacing: 12

            Repeater {
                id: rows
                model: page.controller.rowCount
                delegate: Pane {
                    id: row
                    required property int index
                    readonly property string day: page.controller.scheduleDay
                    readonly property string switchName: "isEnabled_" + row.index + "_" + row.day
                    objectName: "windowRow_" + row.index
                    Layout.fillWidth: true
                    padding: 12
                    background: Rectangle {
                        radius: 8
                        color: row.Material.theme === Material.Dark ? Qt.lighter(row.Material.background, 1.3) : "white"
                        border.width: 1
                        border.color: Qt.rgba(0, 0, 0, 0.1)
                    }
                    RowLayout {
                        anchors.fill: parent
                        spacing: 16
                        TimeOfDayField {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            form: page.form
                            name: "startTime_" + row.index + "_" + row.day
                        }
                        TimeOfDayField {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            form: page.form
                            name: "endTime_" + row.index + "_" + row.day
                        }
                        Switch {
                            objectName: row.switchName
                            Layout.alignment: Qt.AlignVCenter
                            checked: page.revision >= 0 && page.form.value(row.switchName) === true
                            onToggled: page.form.setValue(row.switchName, checked)
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Button {
                    objectName: "addWindowButton"
                    text: "Add New"
                    flat: true
                    enabled: !page.busy
                    font.capitalization: Font.MixedCase
                    icon.width: 0
                    contentItem: RowLayout {
                        spacing: 6
                        Icon { name: "add"; size: 20; color: Material.accent }
                        Label { text: "Add New"; color: Material.accent; font.bold: true }
                    }
                    onClicked: page.controller.addRow()
                }
                Item { Layout.fillWidth: true }
                RoundButton {
                    objectName: "removeWindowButton"
                    visible: page.controller.rowCount > 0
                    enabled: !page.busy
                    flat: true
                    ToolTip.visible: hovered
                    ToolTip.text: "Remove the last row"
                    background: Rectangle {
                        radius: width / 2
                        color: page.roles.errorContainer || Material.color(Material.Red, Material.Shade50)
                    }
                    contentItem: Item {
                        implicitWidth: 24
                        implicitHeight: 24
                        Icon {
                            anchors.centerIn: parent
                            name: "delete"
                            size: 22
                            color: page.roles.error || Material.color(Material.Red)
                        }
                    }
                    onClicked: page.controller.removeLastRow()
                }
            }
        }
    }

    FloatingButton {
        id: saveButton
        objectName: "scheduleSaveButton"
        visible: !page.controller.isLoading
        enabled: !page.busy
        busy: page.busy
        iconName: "save"
        toolTipText: "Save"
        onClicked: {
            forceActiveFocus()
            page.controller.saveFormData()
        }
    }
}
