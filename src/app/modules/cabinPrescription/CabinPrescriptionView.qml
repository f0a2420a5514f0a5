pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The consultation of one visit: the patient's header with the balance, the
// rubrics, the medicine lines and the prescription form beside the patient
// column with the billing form, and below them the selected bottom tab
// (history, writing pad, before and after reports); the Save button and the
// bottom bar float over the page.
Page {
    id: view
    objectName: "cabinPrescriptionView"

    required property CabinPrescriptionController controller
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors
    // untyped: the linter of Qt 6.4 has no type for a text document
    readonly property var untypedState: AppStates.v2
    readonly property var patient: view.controller.useProfileData
    readonly property FormModel form: view.controller.prescriptionForm
    readonly property FormModel billing: view.controller.billingForm
    readonly property bool saving: view.appState.isSaving
    readonly property bool wide: view.Window.width >= 596
    // On a short window the patient's header scrolls away with the page, so
    // that the writing area and the medicine lines get its room.
    readonly property bool shortWindow: view.Window.height > 0 && view.Window.height < 760

    header: Item {
        id: pinnedHeader
        visible: !view.controller.isLoading && !view.shortWindow
        implicitHeight: patientHeader.height
    }

    ConsultHeader {
        id: patientHeader
        parent: view.shortWindow ? scrolledHeader : pinnedHeader
        x: view.shortWindow ? -content.x : 0
        y: view.shortWindow ? -content.y : 0
        width: view.width
        visible: !view.controller.isLoading
        patient: view.patient
        avatarTappable: true
        showBalance: true
        balance: view.controller.patientBalance
        onBackClicked: view.controller.goBack()
        onAvatarClicked: patientTypeDialog.open()
    }

    footer: TabBar {
        id: bottomBar
        objectName: "bottomTabs"
        visible: !view.controller.isLoading
        currentIndex: view.controller.selectedIndex
        background: Rectangle {
            color: view.roles.primary || Material.primary
            radius: 18
            Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 18; color: parent.color }
        }
        Repeater {
            model: view.controller.bottomTabs
            delegate: TabButton {
                id: tabButton
                required property int index
                required property var modelData
                objectName: "bottomTab" + tabButton.index
                enabled: tabButton.modelData.enabled
                onClicked: view.controller.selectBottomTab(tabButton.index)
                contentItem: ColumnLayout {
                    spacing: 0
                    readonly property color tint: tabButton.index === view.controller.selectedIndex
                        ? (view.roles.onPrimary || "white") : Qt.rgba(1, 1, 1, 0.65)
                    Icon { Layout.alignment: Qt.AlignHCenter; name: tabButton.modelData.icon; size: 22; color: parent.tint }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: ShownText.cut(tabButton.modelData.label)
                        font.pixelSize: 12
                        font.bold: tabButton.index === view.controller.selectedIndex
                        color: parent.tint
                    }
                }
            }
        }
    }

    LoadingSpinner {
        objectName: "cabinLoading"
        anchors.centerIn: parent
        waiting: view.controller.isLoading
    }

    Connections {
        target: view.controller
        // Once the tab's cards are laid out: the page's length changes with them.
        function onShowWritingPadRequested() { padScroll.restart() }
    }

    Timer {
        id: padScroll
        interval: 0
        onTriggered: {
            if (!padCard.visible)
                return
            const y = padCard.mapToItem(page.contentItem, 0, 0).y
            scrollAnimation.to = Math.max(0, Math.min(y - 8, page.contentHeight - page.height))
            scrollAnimation.restart()
        }
    }

    Flickable {
        id: page
        objectName: "cabinPage"
        anchors.fill: parent
        visible: !view.controller.isLoading
        contentWidth: width
        contentHeight: content.implicitHeight + saveButton.room
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        NumberAnimation {
            id: scrollAnimation
            target: page
            property: "contentY"
            duration: 400
            easing.type: Easing.InOutQuad
        }

        Column {
            id: content
            width: page.width - 16
            x: 8
            y: 8
            spacing: 8

            Item {
                id: scrolledHeader
                width: content.width
                // Above the page's own top margin, as the pinned header sits.
                height: view.shortWindow ? patientHeader.height - content.y : 0
                visible: view.shortWindow
            }

            RubricRow {
                width: content.width
                controller: view.controller
            }

            Flow {
                id: mainArea
                width: content.width

                FormCell {
                    id: leftColumn
                    mediumSpan: 9
                    largeSpan: 9
                    Column {
                        spacing: 4
                        MedicineLines {
                            width: parent.width
                            slots: view.controller.medicineSlots
                            ready: !view.controller.isLoading
                        }
                        // Below the medicine lines: made once the lines are drawn.
                        LaterLoader {
                            width: parent.width
                            ready: !view.controller.isLoading
                            sourceComponent: Flow {
                                objectName: "prescriptionForm"

                                ThreePart {
                                    FormFieldView { form: view.form; name: "medicineDays"; enterAction: "next" }
                                }
                                ThreePart {
                                    FormFieldView { form: view.form; name: "recallDate" }
                                }
                                ThreePart {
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
                                            enabled: !view.controller.isReviewOnly
                                            iconName: "add_circle"
                                            iconColor: enabled ? (view.roles.primary || Material.primary) : Material.hintTextColor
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
                                    ColumnLayout {
                                        spacing: 6
                                        RichTextToolbar {
                                            Layout.fillWidth: true
                                            bridge: complaints.bridge
                                            // Made when the note is first written in.
                                            wanted: complaints.area.activeFocus
                                        }
                                        Rectangle {
                                            Layout.fillWidth: true
                                            Layout.preferredHeight: 250
                                            radius: 10
                                            color: "transparent"
                                            border.width: 1
                                            border.color: view.roles.outline || Material.hintTextColor
                                            RichTextEditor {
                                                id: complaints
                                                objectName: "complaintsEditor"
                                                anchors.fill: parent
                                                anchors.margins: 12
                                                editing: true
                                                placeholderText: "Patient Complaints"
                                                // Given once the text area is complete (a text area finishing
                                                // its set-up would empty a document given before).
                                                Component.onCompleted: complaints.document = view.untypedState.noteEditorController
                                            }
                                        }
                                    }
                                }
                                OnePart {
                                    visible: view.controller.selectedIndex === 1
                                    FormFieldView { form: view.form; name: "history" }
                                }
                            }
                        }
                    }
                }

                FormCell {
                    mediumSpan: 3
                    largeSpan: 3
                    PatientColumn {
                        controller: view.controller
                    }
                }
            }

            Column {
                id: tabContent
                width: content.width
                spacing: 8

                // Under the form: made once the screen is drawn.
                LaterLoader {
                    width: parent.width
                    visible: view.controller.selectedIndex <= 1
                    ready: !view.controller.isLoading
                    sourceComponent: Column {
                        spacing: 8
                        GrowingColumn {
                            id: historyList
                            objectName: "historyList"
                            width: parent.width
                            spacing: 8
                            model: view.controller.tab1Data
                            flickable: page
                            delegate: CabinHistoryRow {
                                width: historyList.width
                                controller: view.controller
                            }
                        }
                        BusyIndicator {
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: view.controller.tab1MoreData
                            running: visible
                        }
                    }
                }
                // The pad and the report lists are made when their tab is first chosen.
                ShownLoader {
                    id: padCard
                    width: parent.width
                    visible: view.controller.selectedIndex === 2
                    sourceComponent: WritingPadCard { controller: view.controller; viewHeight: page.height - content.y; flickable: page }
                }
                ShownLoader {
                    width: parent.width
                    visible: view.controller.selectedIndex === 3
                    sourceComponent: ReportCard { controller: view.controller; tab: 2 }
                }
                ShownLoader {
                    width: parent.width
                    visible: view.controller.selectedIndex === 4
                    sourceComponent: ReportCard { controller: view.controller; tab: 3 }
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

    // The dialogs are made when first opened.
    LazyPopup {
        id: patientTypeDialog
        Dialog {
            id: patientTypePopup
            objectName: "patientTypeDialog"
            readonly property Item defaultButton: patientTypeUpdateButton
            modal: true
            anchors.centerIn: Overlay.overlay
            closePolicy: Popup.CloseOnEscape
            padding: 20
            background: Rectangle { radius: 16; color: view.roles.secondaryContainer || view.Material.dialogColor }
            onAboutToShow: newType.currentIndex = newType.indexOfValue(view.controller.selectedPatientType)
            ColumnLayout {
                spacing: 25
                Label {
                    Layout.preferredWidth: 300
                    text: "Update Patient Type"
                    font.pixelSize: 20
                    font.bold: true
                }
                ColumnLayout {
                    spacing: 2
                    Label { text: "Current Patient Type"; font.pixelSize: 13 }
                    TextField {
                        objectName: "patientTypeFrom"
                        Layout.fillWidth: true
                        readOnly: true
                        text: view.controller.currentPatientTypeName
                        rightPadding: 30
                        Icon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; name: "arrow_drop_down"; size: 24; color: Material.hintTextColor }
                    }
                }
                ColumnLayout {
                    spacing: 2
                    Label { text: "New Patient Type"; font.pixelSize: 13 }
                    ComboBox {
                        id: newType
                        objectName: "patientTypeTo"
                        Layout.fillWidth: true
                        Layout.minimumWidth: Math.min(440, view.width - 100)
                        flat: true
                        model: view.controller.patientTypeChoices
                        textRole: "text"
                        valueRole: "value"
                        displayText: currentIndex < 0 ? "-" : currentText
                        onActivated: view.controller.selectedPatientType = newType.currentValue || ""
                    }
                }
                CheckBox {
                    objectName: "updateFileNumberTo"
                    text: "Update File Number as per new patient type"
                    checked: view.controller.updateFileNumber
                    onToggled: view.controller.updateFileNumber = checked
                }
                RowLayout {
                    spacing: 5
                    Button {
                        objectName: "patientTypeCancel"
                        Layout.fillWidth: true
                        text: "Cancel"
                        highlighted: true
                        Material.accent: view.roles.error || Material.color(Material.Red)
                        font.capitalization: Font.MixedCase
                        onClicked: patientTypePopup.close()
                    }
                    Button {
                        id: patientTypeUpdateButton
                        objectName: "patientTypeUpdate"
                        Layout.fillWidth: true
                        text: "Update"
                        highlighted: true
                        font.capitalization: Font.MixedCase
                        onClicked: {
                            view.forceActiveFocus()
                            if (view.controller.confirmPatientType())
                                patientTypePopup.close()
                        }
                    }
                }
            }
        }
    }

    LazyPopup {
        wanted: view.controller.isProfileLinkDialogOpen
        Dialog {
            id: profileLinkDialog
            objectName: "profileLinkDialog"
            readonly property Item defaultButton: profileLinkUpdateButton
            readonly property Item cancelButton: profileLinkCancelButton
            modal: true
            anchors.centerIn: Overlay.overlay
            closePolicy: Popup.NoAutoClose
            padding: 20
            visible: view.controller.isProfileLinkDialogOpen
            background: Rectangle { radius: 16; color: view.roles.secondaryContainer || view.Material.dialogColor }
            ColumnLayout {
                spacing: 20
                FormFieldView {
                    Layout.preferredWidth: 360
                    form: view.controller.profileLinkForm
                    name: "profileLink"
                }
                RowLayout {
                    spacing: 5
                    Button {
                        id: profileLinkCancelButton
                        objectName: "profileLinkCancel"
                        Layout.fillWidth: true
                        text: "Cancel"
                        highlighted: true
                        Material.accent: view.roles.error || Material.color(Material.Red)
                        font.capitalization: Font.MixedCase
                        onClicked: view.controller.cancelProfileLink()
                    }
                    Button {
                        id: profileLinkUpdateButton
                        objectName: "profileLinkUpdate"
                        Layout.fillWidth: true
                        text: "Update"
                        highlighted: true
                        font.capitalization: Font.MixedCase
                        onClicked: {
                            view.forceActiveFocus()
                            view.controller.updateProfileLink()
                        }
                    }
                }
            }
        }
    }
}
