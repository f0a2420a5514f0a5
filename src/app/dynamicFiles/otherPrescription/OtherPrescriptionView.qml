pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The correction of a saved prescription: the patient's header, the rubrics,
// the medicine lines and the form across the whole width, the patient's
// tags, and the Save button.
Page {
    id: view
    objectName: "otherPrescriptionView"

    required property OtherPrescriptionController controller
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property FormModel form: view.controller.prescriptionForm
    readonly property bool saving: view.appState.isSaving

    header: ConsultHeader {
        visible: !view.controller.isLoading
        patient: view.controller.useProfileData
        onBackClicked: view.controller.goBack()
    }

    LoadingSpinner {
        objectName: "otherPrescriptionLoading"
        anchors.centerIn: parent
        waiting: view.controller.isLoading
    }

    Flickable {
        id: page
        anchors.fill: parent
        visible: !view.controller.isLoading
        contentWidth: width
        contentHeight: content.implicitHeight + saveButton.room
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: page.width - 16
            x: 8
            y: 8
            spacing: 8

            RubricRow {
                width: content.width
                controller: view.controller
            }
            MedicineLines {
                width: content.width
                slots: view.controller.medicineSlots
                ready: !view.controller.isLoading
            }
            Flow {
                objectName: "prescriptionForm"
                width: content.width
                TwoPart {
                    FormFieldView { form: view.form; name: "medicineDays"; enterAction: "next" }
                }
                TwoPart {
                    RowLayout {
                        spacing: 2
                        FormFieldView {
                            Layout.fillWidth: true
                            Layout.maximumWidth: 250
                            form: view.form
                            name: "newMedicineType"
                        }
                        IconButton {
                            objectName: "addNewMedicine"
                            Layout.alignment: Qt.AlignVCenter
                            iconName: "add_circle"
                            iconColor: view.roles.primary || Material.primary
                            toolTip: "Add New"
                            onClicked: view.controller.addNewMedicine()
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
                OnePart {
                    FormFieldView { form: view.form; name: "medicineNote"; enterAction: "next" }
                }
                OnePart {
                    FormFieldView { form: view.form; name: "visitDetails" }
                }
                Repeater {
                    model: ["weight", "height", "bp", "spo2", "pulse", "temperature"]
                    delegate: SixPart {
                        id: vital
                        required property string modelData
                        FormFieldView { form: view.form; name: vital.modelData; enterAction: "next" }
                    }
                }
                OnePart {
                    FormFieldView { form: view.form; name: "prescriptionMode" }
                }
            }
            Flow {
                objectName: "patientTags"
                width: content.width
                topPadding: 15
                spacing: 6
                Repeater {
                    model: view.controller.patientTagNames
                    delegate: Rectangle {
                        id: tag
                        required property string modelData
                        implicitWidth: tagRow.implicitWidth + 16
                        implicitHeight: 28
                        radius: 14
                        color: view.roles.secondaryContainer || "#e8e8e8"
                        RowLayout {
                            id: tagRow
                            anchors.centerIn: parent
                            spacing: 4
                            Icon { name: "local_offer"; size: 16; color: view.roles.onSecondaryContainer || Material.foreground }
                            Label { text: ShownText.cut(tag.modelData); textFormat: Text.PlainText; font.pixelSize: 13 }
                        }
                    }
                }
            }
        }
    }

    FloatingButton {
        id: saveButton
        objectName: "saveButton"
        width: 60
        height: 60
        visible: !view.controller.isLoading
        busy: view.saving
        iconName: "save"
        iconSize: 34
        toolTipText: "Save"
        onClicked: {
            if (view.saving)
                return
            view.forceActiveFocus()
            view.controller.saveFormData()
        }
    }
}
