pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// A report card ("Before Report" or "After Report"): the add-photos button
// (or the upload's progress), then the report images by day.
Pane {
    id: card

    required property CabinPrescriptionController controller
    // The list tab: 2 before reports, 3 after reports.
    required property int tab
    readonly property var days: card.tab === 2 ? card.controller.beforeReportDays : card.controller.afterReportDays
    readonly property bool moreData: card.tab === 2 ? card.controller.tab3MoreData : card.controller.tab4MoreData
    // Rebuilt whenever the day groups change.
    readonly property var groups: card.days.count >= 0 ? card.controller.reportDays(card.tab) : []

    objectName: card.tab === 2 ? "beforeReportCard" : "afterReportCard"
    padding: 0
    Material.elevation: 2
    background: CardBackground { elevation: card.Material.elevation; color: card.Material.backgroundColor }

    ColumnLayout {
        width: card.availableWidth
        spacing: 0

        // Made on the first zoom; hidden, so the layout gives it no room.
        LazyPopup {
            id: zoom
            ConsultImageDialog {}
        }

        Label {
            Layout.margins: 10
            text: card.tab === 2 ? "Before Report" : "After Report"
            font.pixelSize: 15
            font.bold: true
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Material.dividerColor }

        UploadImageArea {
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 10
            visible: !card.controller.isFileUploading
            action: () => V2DynamicUtils.uploadMultipleImage(card.controller)
        }
        UploadingImageArea {
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 10
            visible: card.controller.isFileUploading
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Material.dividerColor }

        Repeater {
            model: card.groups
            delegate: ColumnLayout {
                id: day
                required property int index
                required property var modelData
                property bool expanded: true
                objectName: "reportDay" + day.index
                Layout.fillWidth: true
                spacing: 0
                ItemDelegate {
                    Layout.fillWidth: true
                    onClicked: day.expanded = !day.expanded
                    contentItem: RowLayout {
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(day.modelData.title)
                            font.bold: true
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Icon { name: day.expanded ? "expand_less" : "expand_more"; size: 22 }
                    }
                }
                Repeater {
                    model: day.expanded ? day.modelData.items : []
                    delegate: ItemDelegate {
                        id: media
                        required property int index
                        required property var modelData
                        objectName: "reportImage" + day.index + "_" + media.index
                        Layout.fillWidth: true
                        leftPadding: 16
                        onClicked: {
                            const shown = zoom.make() as ConsultImageDialog
                            shown.source = media.modelData.address
                            shown.open()
                        }
                        contentItem: RowLayout {
                            spacing: 12
                            MyThumbnail { source: media.modelData.address; size: 40 }
                            Label {
                                Layout.fillWidth: true
                                text: ShownText.cut(media.modelData.remarks)
                                textFormat: Text.PlainText
                                font.bold: true
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            IconButton {
                                objectName: "deleteReport" + day.index + "_" + media.index
                                width: 32
                                height: 32
                                iconName: "delete"
                                iconSize: 20
                                iconColor: "#CD5C5C"
                                toolTip: "Delete Media"
                                onClicked: card.controller.deleteMedia(card.tab, media.modelData.id)
                            }
                        }
                    }
                }
            }
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: card.moreData
            running: visible
        }
    }
}
