pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The booking manager: the patient's visit chips, the appointment's date,
// prescriber and type, the free slots, the charges, vitals and remarks, and
// the patient-type change; the save button, and the two prompts of the save.
Page {
    id: view
    objectName: "bookingManagerView"

    required property BookingManagerController controller
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property bool busy: view.appState.isSaving
    readonly property FormModel form: view.controller.form

    header: ToolBar {
        objectName: "bookingBar"
        visible: !view.controller.loading
        Material.background: view.roles.primary || Material.primary
        Material.foreground: view.roles.onPrimary || "white"
        RowLayout {
            anchors.fill: parent
            spacing: 0
            IconButton {
                objectName: "bookingBackButton"
                visible: !view.busy
                iconName: "arrow_back"
                iconColor: view.roles.onPrimary || "white"
                onClicked: view.controller.goBack()
            }
            Item { implicitWidth: 48; visible: view.busy }
            Label {
                objectName: "bookingTitle"
                Layout.fillWidth: true
                text: ShownText.cut(view.controller.title)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 20
                elide: Text.ElideRight
            }
            Icon {
                objectName: "profileDocumentMark"
                visible: view.controller.hasProfileDocument
                name: "description"
                size: 22
                color: view.roles.onPrimary || "white"
            }
            Rectangle {
                objectName: "balanceChip"
                readonly property bool due: view.controller.balance > 0
                Layout.leftMargin: 6
                implicitWidth: balanceLabel.implicitWidth + 20
                implicitHeight: 30
                radius: 15
                color: due ? (view.roles.errorContainer || Material.color(Material.Red, Material.Shade100))
                           : (view.roles.primaryContainer || Material.color(Material.Teal, Material.Shade100))
                Label {
                    id: balanceLabel
                    objectName: "balanceText"
                    anchors.centerIn: parent
                    text: ShownText.cut(view.controller.balanceText)
                    font.bold: true
                    color: parent.due ? (view.roles.onErrorContainer || Material.color(Material.Red))
                                      : (view.roles.onPrimaryContainer || Material.primary)
                }
            }
            Item { implicitWidth: 5 }
        }
    }

    SkeletonLoader {
        anchors.fill: parent
        visible: view.controller.loading
    }

    Flickable {
        id: scroller
        objectName: "bookingScroller"
        anchors.fill: parent
        visible: !view.controller.loading
        contentHeight: body.implicitHeight + saveButton.room
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 10
            y: 10
            width: scroller.width - 20
            spacing: 10

            // The patient's visits and eligibility.
            Flow {
                objectName: "infoChips"
                Layout.fillWidth: true
                spacing: 4
                visible: view.controller.infoChips.count > 0
                Repeater {
                    model: view.controller.infoChips
                    delegate: Rectangle {
                        id: chip
                        required property string text
                        required property string kind
                        required property int index
                        objectName: "infoChip_" + chip.index
                        implicitWidth: chipRow.implicitWidth + 20
                        implicitHeight: 32
                        radius: 8
                        border.width: chip.kind === "eligible" ? 0 : 1
                        border.color: view.roles.outlineVariant || Material.dividerColor
                        color: chip.kind === "eligible" ? (view.roles.primary || Material.primary)
                             : chip.kind === "today" ? (view.roles.surfaceVariant || "#e8e8e8")
                             : "transparent"
                        RowLayout {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 6
                            Icon {
                                visible: chip.kind === "last"
                                name: "verified"
                                size: 16
                                color: view.roles.primary || Material.primary
                            }
                            Label {
                                text: ShownText.cut(chip.text)
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: chip.kind === "eligible" ? (view.roles.onPrimary || "white") : Material.foreground
                            }
                            Icon {
                                visible: chip.kind === "upcoming"
                                name: "event"
                                size: 16
                                color: view.roles.primary || Material.primary
                            }
                        }
                    }
                }
            }

            MyCard {
                objectName: "appointmentDetailsCard"
                Layout.fillWidth: true
                title: "Appointment Details"
                ThreePart {
                    ColumnLayout {
                        objectName: "appointDateField"
                        spacing: 2
                        Label { text: "Date"; font.pixelSize: 13 }
                        PickerField {
                            id: dateLine
                            objectName: "appointDate"
                            Layout.fillWidth: true
                            enabled: view.controller.isBooking
                            readonly property date picked: new Date(view.controller.appointmentDate + "T00:00:00")
                            text: isNaN(dateLine.picked.getTime()) ? "" : dateLine.picked.toLocaleDateString(Qt.locale("en_US"), "ddd, dd-MM-yyyy")
                            onActivated: {
                                const picker = pickerHolder.make() as DatePicker
                                const today = new Date()
                                picker.firstDate = new Date(today.getFullYear(), today.getMonth(), today.getDate())
                                picker.selectedDate = dateLine.picked
                                picker.open()
                            }
                            LazyPopup {
                                id: pickerHolder
                                DatePicker {
                                    onDateChosen: day => view.form.setValue("appointDate", Qt.formatDate(day, "yyyy-MM-dd"))
                                }
                            }
                        }
                    }
                }
                ThreePart { FormFieldView { form: view.form; name: "prescriber" } }
                ThreePart { FormFieldView { form: view.form; name: "appointmentType" } }
            }

            // The free slots of the chosen day, one wrap per chart.
            // Made only while there are no slots to show.
            ShownLoader {
                Layout.fillWidth: true
                visible: view.controller.isBooking && view.controller.slotCharts.length === 0
                keep: false
                sourceComponent: EmptyFailureNoInternetView {
                    objectName: "noSlotsView"
                    height: 220
                    title: "No Slots Available"
                    message: "No slots available for the selected prescriber and date"
                    animation: "assets/lottie/empty_lottie.json"
                }
            }
            Repeater {
                model: view.controller.slotCharts
                delegate: ColumnLayout {
                    id: chart
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 6
                    Flow {
                        Layout.fillWidth: true
                        spacing: 5
                        Repeater {
                            model: chart.modelData.timeSlots
                            delegate: Button {
                                id: slotButton
                                required property var modelData
                                readonly property bool chosen: view.controller.selectedSlot === slotButton.modelData.id
                                objectName: "slot_" + slotButton.modelData.id
                                text: slotButton.modelData.slot
                                enabled: slotButton.modelData.isActive
                                highlighted: slotButton.chosen
                                flat: !slotButton.chosen
                                font.capitalization: Font.MixedCase
                                contentItem: Label {
                                    text: ShownText.cut(slotButton.text)
                                    font: slotButton.font
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    color: slotButton.chosen ? (view.roles.onPrimary || "white")
                                         : slotButton.enabled ? (view.roles.primary || Material.primary) : Material.hintTextColor
                                }
                                background: Rectangle {
                                    implicitWidth: 96
                                    implicitHeight: 36
                                    radius: 6
                                    color: slotButton.chosen ? (view.roles.primary || Material.primary) : "transparent"
                                    border.width: 1
                                    border.color: slotButton.enabled ? (view.roles.primary || Material.primary) : Material.hintTextColor
                                    opacity: slotButton.enabled ? 1 : 0.5
                                }
                                onClicked: view.controller.chooseSlot(slotButton.modelData.id)
                            }
                        }
                    }
                    MenuSeparator { Layout.fillWidth: true; padding: 0 }
                }
            }

            MyCard {
                objectName: "chargesCard"
                Layout.fillWidth: true
                visible: !view.controller.isBookingCheckIn
                title: "Charges"
                ThreePart { FormFieldView { form: view.form; name: "appCharges"; enterAction: "next" } }
                ThreePart { FormFieldView { form: view.form; name: "paidAmount"; enterAction: "next" } }
                ThreePart { FormFieldView { form: view.form; name: "paymentMethod" } }
                ThreePart { FormFieldView { form: view.form; name: "bookedVia" } }
                ThreePart { FormFieldView { form: view.form; name: "whatsappOnApp" } }
                ThreePart {
                    visible: view.controller.isToday
                    width: visible ? implicitWidth : 0
                    FormFieldView { form: view.form; name: "checkInNow" }
                }
            }

            // The end of the form, under its first view: made once the
            // screen has drawn its data.
            LaterLoader {
                Layout.fillWidth: true
                ready: !view.controller.loading
                sourceComponent: ColumnLayout {
                    spacing: 10

                    MyCard {
                        objectName: "additionalInfoCard"
                        Layout.fillWidth: true
                        title: "Additional Info"
                        SixPart { FormFieldView { form: view.form; name: "weight"; enterAction: "next" } }
                        SixPart { FormFieldView { form: view.form; name: "height"; enterAction: "next" } }
                        SixPart { FormFieldView { form: view.form; name: "bp"; enterAction: "next" } }
                        SixPart { FormFieldView { form: view.form; name: "spo2"; enterAction: "next" } }
                        SixPart { FormFieldView { form: view.form; name: "pulse"; enterAction: "next" } }
                        SixPart { FormFieldView { form: view.form; name: "temperature"; enterAction: "next" } }
                        OnePart { FormFieldView { form: view.form; name: "bookingRemarks"; enterAction: "next" } }
                    }

                    MyCard {
                        objectName: "patientTypeCard"
                        Layout.fillWidth: true
                        visible: !view.controller.isTemporaryPatient
                        title: "Update Patient Type"
                        ThreePart { FormFieldView { form: view.form; name: "patientTypeFrom"; leadingIcon: "arrow_forward" } }
                        ThreePart { FormFieldView { form: view.form; name: "patientTypeTo" } }
                        ThreePart { FormFieldView { form: view.form; name: "updateFileNumberTo" } }
                    }
                }
            }
        }
    }

    FloatingButton {
        id: saveButton
        objectName: "bookingSaveButton"
        visible: !view.controller.loading
        enabled: !view.busy
        busy: view.busy
        iconName: "save"
        toolTipText: view.controller.isBookingCheckIn ? "Check-In" : "Save"
        onClicked: {
            forceActiveFocus()
            view.controller.showIfPatientTypeTemporary()
        }
    }

    // "Assign Patient Type": a temporary patient's type at check-in.
    LazyPopup {
        wanted: view.controller.patientTypePromptOpen
        Dialog {
            id: typePrompt
            objectName: "patientTypePrompt"
            readonly property Item defaultButton: promptTypeUpdateButton
            readonly property Item cancelButton: promptTypeCancelButton
            parent: Overlay.overlay
            anchors.centerIn: parent
            width: Math.min(420, view.width - 40)
            modal: true
            closePolicy: Popup.NoAutoClose
            visible: view.controller.patientTypePromptOpen
            padding: 20
            background: Rectangle {
                radius: 12
                color: view.roles.secondaryContainer || Material.dialogColor
            }
            ColumnLayout {
                anchors.fill: parent
                spacing: 25
                Label {
                    text: "Assign Patient Type"
                    font.pixelSize: 20
                    font.bold: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label { text: "Current Patient Type"; font.pixelSize: 13 }
                    TextField {
                        objectName: "promptPatientTypeFrom"
                        Layout.fillWidth: true
                        readOnly: true
                        leftPadding: 30
                        text: view.controller.patientTypeName
                        Icon { anchors.verticalCenter: parent.verticalCenter; x: 2; name: "arrow_downward"; size: 20; color: Material.hintTextColor }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label { text: "New Patient Type"; font.pixelSize: 13 }
                    ComboBox {
                        id: promptType
                        objectName: "promptPatientTypeTo"
                        Layout.fillWidth: true
                        model: view.controller.promptPatientTypes
                        textRole: "label"
                        valueRole: "value"
                        currentIndex: promptType.count > 0 ? promptType.indexOfValue(view.controller.newPatientType) : -1
                        displayText: promptType.currentIndex < 0 ? "-" : promptType.currentText
                        onActivated: view.controller.choosePromptPatientType(promptType.currentValue)
                    }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 5
                    Button {
                        id: promptTypeCancelButton
                        objectName: "promptTypeCancel"
                        text: "Cancel"
                        font.capitalization: Font.MixedCase
                        Material.background: view.roles.error || Material.color(Material.Red)
                        Material.foreground: view.roles.onError || "white"
                        onClicked: view.controller.cancelPatientTypePrompt()
                    }
                    Button {
                        id: promptTypeUpdateButton
                        objectName: "promptTypeUpdate"
                        text: "Update"
                        highlighted: true
                        font.capitalization: Font.MixedCase
                        onClicked: {
                            forceActiveFocus()
                            view.controller.confirmPatientTypePrompt()
                        }
                    }
                }
            }
        }
    }

    // "WhatsApp Contact Missing": asks for the patient's WhatsApp number.
    LazyPopup {
        wanted: view.controller.whatsAppPromptOpen
        Dialog {
            id: waPrompt
            objectName: "whatsAppPrompt"
            readonly property Item defaultButton: promptWhatsAppUpdateButton
            readonly property Item cancelButton: promptWhatsAppCancelButton
            parent: Overlay.overlay
            anchors.centerIn: parent
            width: Math.min(460, view.width - 40)
            modal: true
            closePolicy: Popup.NoAutoClose
            visible: view.controller.whatsAppPromptOpen
            padding: 20
            ColumnLayout {
                anchors.fill: parent
                spacing: 20
                Label {
                    text: "WhatsApp Contact Missing"
                    font.pixelSize: 20
                    font.bold: true
                }
                PhoneNumberField {
                    Layout.fillWidth: true
                    input: view.controller.whatsAppInput
                    fieldKey: "whatsAppNumber"
                    label: "For sending messages"
                    requiredMessage: ""
                    invalidMessage: "Invalid mobile phone number"
                    trailingIcon: "chat"
                    trailingColor: "#25D366"
                    editable: !view.controller.whatsAppUpdating
                }
                FieldErrorLine {
                    Layout.fillWidth: true
                    name: "whatsAppPromptError"
                    text: ShownText.cut(view.controller.whatsAppPromptError)
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 5
                    Button {
                        id: promptWhatsAppCancelButton
                        objectName: "promptWhatsAppCancel"
                        text: "Cancel"
                        font.capitalization: Font.MixedCase
                        Material.background: view.roles.error || Material.color(Material.Red)
                        Material.foreground: view.roles.onError || "white"
                        onClicked: view.controller.cancelWhatsAppPrompt()
                    }
                    Button {
                        id: promptWhatsAppUpdateButton
                        objectName: "promptWhatsAppUpdate"
                        text: "Update"
                        highlighted: true
                        enabled: !view.controller.whatsAppUpdating
                        font.capitalization: Font.MixedCase
                        onClicked: {
                            forceActiveFocus()
                            view.controller.confirmWhatsAppPrompt()
                        }
                    }
                }
            }
        }
    }
}
