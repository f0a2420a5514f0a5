pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The patient column of the consultation: the photo, the visit kind, the
// patient card (type and age, profile link, appointment type), the last
// cabin dose, the billing form and the patient's tags.
ColumnLayout {
    id: column

    required property CabinPrescriptionController controller
    readonly property var roles: Theme.colors
    readonly property var patient: column.controller.useProfileData
    readonly property var infoCard: column.controller.patientInfoCard
    readonly property var doseCard: column.controller.lastCabinDoseCard
    readonly property var appointment: column.infoCard.appointment || ({})

    objectName: "patientColumn"
    spacing: 0

    component Box: Rectangle {
        id: box
        default property alias rows: boxColumn.data
        readonly property var roles: Theme.colors
        Layout.fillWidth: true
        Layout.topMargin: 6
        implicitHeight: boxColumn.implicitHeight + 20
        radius: 8
        color: box.roles.surfaceVariant || "#f3f3f3"
        ColumnLayout {
            id: boxColumn
            anchors.fill: parent
            anchors.margins: 10
            spacing: 6
        }
    }
    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Material.dividerColor
    }

    // Made on the first zoom.
    LazyPopup {
        id: zoom
        ConsultImageDialog {}
    }

    Rectangle {
        objectName: "patientPhoto"
        Layout.fillWidth: true
        Layout.preferredHeight: 170
        radius: 8
        clip: true
        color: column.roles.surfaceVariant || "#eeeeee"
        Image {
            anchors.fill: parent
            source: column.controller.displayTimelineImage
            // The placeholder fills the box; a photo shows whole.
            fillMode: (column.patient.profileImage || "") === "" ? Image.PreserveAspectCrop : Image.PreserveAspectFit
            asynchronous: true
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                const shown = zoom.make() as ConsultImageDialog
                shown.source = column.controller.displayTimelineImage
                shown.open()
            }
        }
    }
    Label {
        objectName: "visitKind"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        text: ShownText.cut((column.controller.initiator === "/cabin-waiting" ? "PLANNED" : "DIRECT") + " VISIT")
        font.bold: true
        font.pixelSize: 15
    }

    Box {
        objectName: "patientInfoCard"
        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "patientTypeLabel"
                Layout.fillWidth: true
                text: ShownText.cut(column.infoCard.patientType || "", ShownText.blockLimit)
                font.bold: true
                wrapMode: Text.WordWrap
                // It copies the patient's line: by Enter or Space as by a click.
                activeFocusOnTab: true
                readonly property bool showsFocusRing: true
                Keys.onReturnPressed: column.controller.copyPatientInfo()
                Keys.onEnterPressed: column.controller.copyPatientInfo()
                Keys.onSpacePressed: column.controller.copyPatientInfo()
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: column.controller.copyPatientInfo()
                }
            }
            Label {
                Layout.fillWidth: true
                text: ShownText.cut(column.infoCard.age || "", ShownText.blockLimit)
                wrapMode: Text.WordWrap
                font.pixelSize: 12
            }
        }
        Divider { visible: column.infoCard.showProfileLink === true }
        RowLayout {
            Layout.fillWidth: true
            visible: column.infoCard.showProfileLink === true
            Label { Layout.fillWidth: true; text: "PROFILE LINK"; font.bold: true }
            Button {
                objectName: "profileLinkVisit"
                visible: column.infoCard.showVisitLink === true
                text: "Visit"
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: column.controller.visitProfileLink()
            }
            Button {
                objectName: "profileLinkEdit"
                text: "Edit"
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: column.controller.addProfileLink()
            }
        }
        Divider { visible: column.appointment.name !== undefined }
        RowLayout {
            Layout.fillWidth: true
            visible: column.appointment.name !== undefined
            Label { Layout.fillWidth: true; text: ShownText.cut(column.appointment.name || "", ShownText.blockLimit); font.bold: true; wrapMode: Text.WordWrap }
            Label { text: ShownText.cut(column.appointment.slot || ""); font.pixelSize: 12 }
        }
    }

    Box {
        objectName: "lastCabinDoseCard"
        visible: column.doseCard.medicines !== undefined
        RowLayout {
            Layout.fillWidth: true
            Label { text: ShownText.cut(column.doseCard.date || ""); font.bold: true }
            Label { Layout.fillWidth: true; horizontalAlignment: Text.AlignRight; text: ShownText.cut(column.doseCard.title || ""); font.bold: true }
        }
        Divider {}
        Repeater {
            model: column.doseCard.medicines || []
            delegate: ColumnLayout {
                id: dose
                required property var modelData
                Layout.fillWidth: true
                spacing: 2
                Label { text: ShownText.cut(dose.modelData.medicine); textFormat: Text.PlainText; font.bold: true }
                RowLayout {
                    Label { Layout.fillWidth: true; text: ShownText.cut(dose.modelData.dosage); textFormat: Text.PlainText }
                    Label { text: ShownText.cut(dose.modelData.posology); textFormat: Text.PlainText }
                }
            }
        }
        Divider {}
        Label {
            Layout.fillWidth: true
            visible: text.length > 0
            text: ShownText.cut(column.doseCard.medicineNote || "", ShownText.blockLimit)
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.italic: true
        }
    }

    Item { implicitHeight: 15 }

    ColumnLayout {
        objectName: "billingForm"
        Layout.fillWidth: true
        spacing: 15
        FormFieldView {
            Layout.fillWidth: true
            form: column.controller.billingForm
            name: "priceValue"
        }
        // Under the first view of the smallest window: made once the screen is drawn.
        LaterLoader {
            Layout.fillWidth: true
            ready: !column.controller.isLoading
            sourceComponent: ColumnLayout {
                spacing: 15
                Repeater {
                    model: ["dayPrice", "discount", "prescriptionMode", "isReviewOnly"]
                    delegate: FormFieldView {
                        required property string modelData
                        Layout.fillWidth: true
                        form: column.controller.billingForm
                        name: modelData
                    }
                }
            }
        }
    }

    Flow {
        objectName: "patientTags"
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 6
        Repeater {
            model: column.controller.patientTagNames
            delegate: Rectangle {
                id: tag
                required property string modelData
                implicitWidth: tagRow.implicitWidth + 16
                implicitHeight: 28
                radius: 14
                color: column.roles.secondaryContainer || "#e8e8e8"
                RowLayout {
                    id: tagRow
                    anchors.centerIn: parent
                    spacing: 4
                    Icon { name: "local_offer"; size: 16; color: column.roles.onSecondaryContainer || Material.foreground }
                    Label { text: ShownText.cut(tag.modelData); textFormat: Text.PlainText; font.pixelSize: 13 }
                }
            }
        }
    }
}
