import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The alphanumeric reset series (tab 1, searchable) and the current numbers
// of the three continuous counters (tab 2).
Page {
    id: view
    required property PatientSeriesController controller
    objectName: "patientSeriesView"

    readonly property var roles: Theme.colors
    readonly property GlobalStateController appState: AppStates.v2
    readonly property bool offline: view.appState.connectionStatus === 0
    // The rows are half the window wide on desktops, nine tenths on tablets.
    readonly property real rowWidth: view.AppResponsiveWidget.bodyWidth

    header: MyTabBar { controller: view.controller }

    StackLayout {
        anchors.fill: parent
        currentIndex: view.controller.selectedTab

        MyTab1DisplayArea {
            controller: view.controller
            showSearch: true
            rowDelegate: seriesRow
            floatingButton: addButton
        }

        Item {
            objectName: "countersArea"
            Loader {
                anchors.fill: parent
                active: view.offline
                visible: active
                sourceComponent: EmptyFailureNoInternetView {
                    objectName: "noInternetView"
                    title: "Network Error"
                    message: "Internet not found !!"
                    animation: "assets/lottie/no_internet_lottie.json"
                }
            }
            SkeletonLoader {
                anchors.fill: parent
                visible: !view.offline && view.controller.isLoadingTab2
            }
            Flickable {
                anchors.fill: parent
                visible: !view.offline && !view.controller.isLoadingTab2
                contentHeight: counters.implicitHeight + 50 + 32
                clip: true
                Flow {
                    id: counters
                    objectName: "counterCards"
                    y: 50
                    width: view.rowWidth
                    x: (view.width - view.rowWidth) / 2
                    spacing: 12
                    readonly property int perLine: Math.max(1, Math.floor((counters.width + 12) / 212))
                    leftPadding: Math.max(0, (counters.width - (Math.min(3, counters.perLine) * 212 - 12)) / 2)
                    Repeater {
                        model: [
                            { key: "numeric", value: view.controller.numericCounter, title: "Numeric Continuous" },
                            { key: "online", value: view.controller.onlineCounter, title: "Online Continuous" },
                            { key: "temporary", value: view.controller.temporaryCounter, title: "Temporary Continuous" }
                        ]
                        delegate: Pane {
                            id: card
                            required property var modelData
                            objectName: "counter_" + card.modelData.key
                            width: 200
                            height: 110
                            padding: 8
                            background: Rectangle {
                                radius: 10
                                color: card.Material.theme === Material.Dark ? Qt.lighter(card.Material.background, 1.3) : "white"
                                border.width: 1
                                border.color: Qt.rgba(0, 0, 0, 0.12)
                            }
                            ColumnLayout {
                                anchors.fill: parent
                                spacing: 4
                                Icon {
                                    Layout.alignment: Qt.AlignHCenter
                                    name: "format_list_numbered"
                                    size: 28
                                    color: Material.accent
                                }
                                Label {
                                    objectName: "counterValue"
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut("Currently @ " + card.modelData.value)
                                    font.bold: true
                                    font.pixelSize: 16
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut(card.modelData.title)
                                    color: Material.secondaryTextColor
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The rows are made by the list of another file, so this part is not
    // bound and qmllint is told so here.
    // qmllint disable unqualified
    Component {
        id: seriesRow
        V2MasterRow {
            id: row
            required property var model
            readonly property bool current: row.model.seriesStatus === "CURRENT"
            readonly property bool next: row.model.seriesStatus === "NEXT"
            objectName: "seriesRow"
            dense: true
            title: row.model.useSeries
            editAction: function() { view.controller.prepareInputForm("EDIT", 0, row.model.id) }
            below: Component {
                ColumnLayout {
                    spacing: 4
                    Label {
                        text: ShownText.cut(row.model.limitFrom + " to " + row.model.limitTill)
                        color: Material.secondaryTextColor
                    }
                    Label {
                        id: statusLabel
                        objectName: "seriesStatus"
                        readonly property color tone: row.current ? (view.roles.primary || Material.primary)
                                                     : row.next ? Material.color(Material.Cyan) : Material.color(Material.Grey)
                        text: ShownText.cut(row.current ? "Active @ " + row.model.currentlyAt : row.model.seriesStatus)
                        textFormat: Text.PlainText
                        color: tone
                        font.pixelSize: 12
                        font.bold: true
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 2
                        bottomPadding: 2
                        background: Rectangle {
                            radius: 6
                            color: "transparent"
                            border.width: 1
                            border.color: statusLabel.tone
                        }
                    }
                }
            }
            trailing: row.next ? null : noEdit
        }
    }
    Component {
        id: noEdit
        Item { implicitWidth: 1 }
    }

    // qmllint enable unqualified

    FloatingButton {
        id: addButton
        objectName: "addNewButton"
        visible: view.controller.selectedTab === 0
        placeholder: view.controller.isLoadingTab1
        iconName: "add"
        toolTipText: "Add New"
        onClicked: SharedActions.openNewRecordForm(view.controller)
    }
}
