pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The patient register: tag chips, the search row, the patient cards, the
// "Add New" button and the filter drawer.
Page {
    id: view
    objectName: "allPatientsView"

    required property AllPatientsController controller
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property bool offline: view.appState !== null && view.appState.connectionStatus === 0
    readonly property bool firstPageLoading: view.controller.tab1UsePage === 1 && view.controller.isLoadingTab1

    // The width is known only once the page is laid out in the outlet.
    onWidthChanged: if (view.width > 0) view.controller.applyWindowWidth(view.width)
    Component.onCompleted: if (view.width > 0) view.controller.applyWindowWidth(view.width)

    Connections {
        target: view.controller
        function onOpenEndDrawerRequested() { filters.open() }
        function onCopiedSnack(text: string) {
            snackText.text = text
            snack.visible = true
            snackTimer.restart()
        }
    }

    header: MyTabBar {
        controller: view.controller
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: !view.offline

        // Tag chips
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            visible: !view.firstPageLoading && chips.count > 0
            IconButton {
                objectName: "tagsBack"
                visible: view.width >= 960
                iconName: "arrow_back_ios"
                iconSize: 18
                onClicked: chips.flick(1200, 0)
            }
            ListView {
                id: chips
                objectName: "tagChips"
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                model: view.appState ? view.appState.patientTagBar : []
                delegate: Button {
                    id: chip
                    required property var modelData
                    readonly property bool chosen: view.controller.tagFilter.indexOf(chip.modelData.identifier) >= 0
                    objectName: "tagChip_" + chip.modelData.identifier
                    text: chip.modelData.label
                    flat: !chip.chosen
                    highlighted: chip.chosen
                    font.capitalization: Font.MixedCase
                    readonly property color ink: chip.chosen ? (view.roles.onPrimary || Material.primaryHighlightedTextColor)
                                                             : Material.foreground
                    contentItem: Row {
                        spacing: 6
                        FrameIcon {
                            objectName: "tagChipIcon"
                            anchors.verticalCenter: parent.verticalCenter
                            menuIcon: chip.modelData.icon
                            size: 16
                            color: chip.ink
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.text
                            font: chip.font
                            color: chip.ink
                        }
                    }
                    onClicked: view.controller.toggleTag(chip.modelData.identifier)
                }
            }
            IconButton {
                objectName: "tagsForward"
                visible: chips.count >= 2
                iconName: "arrow_forward_ios"
                iconSize: 18
                onClicked: chips.flick(-1200, 0)
            }
        }

        // Search row
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 8
            spacing: 8
            visible: !view.firstPageLoading

            // The fields wrap by the form grid: the search takes half a wide
            // row, the pattern and its text a quarter each.
            Flow {
                Layout.fillWidth: true

                TwoPart {
                    padding: 0
                    rightPadding: 8
                    TextField {
                        id: mainSearch
                        objectName: "newSearchText1"
                        placeholderText: "Search..."
                        leftPadding: 34
                        inputMethodHints: Qt.ImhNoPredictiveText
                        Component.onCompleted: mainSearch.text = view.controller.mainSearchText
                        onTextEdited: view.controller.mainSearchEdited(mainSearch.text)
                        onAccepted: view.controller.submitSearch()
                        Icon { anchors.verticalCenter: parent.verticalCenter; x: 6; name: "search"; size: 20; color: Material.hintTextColor }
                    }
                }
                FourPart {
                    visible: view.controller.isAdditionalSearchVisible
                    padding: 0
                    rightPadding: 8
                    ComboBox {
                        id: pattern
                        objectName: "searchPattern2"
                        textRole: "label"
                        valueRole: "value"
                        model: [
                            { value: "regNo", label: "File Number" },
                            { value: "contact.number", label: "Contact" },
                            { value: "name", label: "Name" },
                            { value: "whatsapp.number", label: "WhatsApp Contact" },
                            { value: "personalInfo.email", label: "Email" },
                            { value: "favourName", label: "Favour Name" }
                        ]
                        displayText: currentIndex < 0 ? "Additional Search Pattern" : currentText
                        ToolTip.visible: hovered
                        ToolTip.text: "Additional Search Pattern"
                        Component.onCompleted: pattern.currentIndex = pattern.indexOfValue(view.controller.additionalSearchField)
                        onActivated: view.controller.chooseAdditionalField(pattern.currentValue)
                    }
                }
                FourPart {
                    visible: view.controller.isAdditionalSearchVisible
                    padding: 0
                    rightPadding: 8
                    TextField {
                        id: extraSearch
                        objectName: "newSearchText2"
                        placeholderText: "Additional Search..."
                        leftPadding: 34
                        Component.onCompleted: extraSearch.text = view.controller.additionalSearchText
                        onTextEdited: view.controller.additionalSearchEdited(extraSearch.text)
                        onAccepted: view.controller.submitSearch()
                        Icon { anchors.verticalCenter: parent.verticalCenter; x: 6; name: "search"; size: 20; color: Material.hintTextColor }
                    }
                }
            }
            AbstractButton {
                objectName: "filterButton"
                Layout.alignment: Qt.AlignTop
                implicitWidth: 44
                implicitHeight: 44
                activeFocusOnTab: true
                readonly property bool showsFocusRing: true
                onClicked: view.controller.openEndDrawerRequested()
                background: Rectangle {
                    radius: 6
                    color: "transparent"
                    border.width: 1
                    border.color: Material.hintTextColor
                }
                contentItem: Item { Icon { anchors.centerIn: parent; name: "filter_list"; size: 22 } }
            }
        }

        MyTab1DisplayArea {
            objectName: "tab1Area"
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: view.controller
            showSearch: false
            rowDelegate: Tab1Display { controller: view.controller }
            floatingButton: addButton
        }
    }

    EmptyFailureNoInternetView {
        anchors.fill: parent
        visible: view.offline
        title: "Network Error"
        message: "Internet not found !!"
        animation: "assets/lottie/no_internet_lottie.json"
    }

    FloatingButton {
        id: addButton
        objectName: "addPatientButton"
        visible: !(view.controller.selectedTab === 0 && view.controller.isLoadingTab1)
        iconName: "add"
        toolTipText: "Add New"
        onClicked: SharedActions.openNewRecordForm(view.controller)
    }

    // "Copied: " and the template's title, in the primary colours, for 4 s.
    Rectangle {
        id: snack
        objectName: "copiedSnackbar"
        visible: false
        z: 10
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 32, Math.max(280, snackText.implicitWidth + 48))
        height: snackText.implicitHeight + 28
        radius: 6
        color: view.roles.primary || Material.primary
        Label {
            id: snackText
            objectName: "copiedSnackbarText"
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 15
            color: view.roles.onPrimary || "white"
        }
        Timer {
            id: snackTimer
            interval: 4000
            onTriggered: snack.visible = false
        }
    }

    LazyPopup {
        id: filters
        FiltersDrawer {
            objectName: "patientFilters"
            page: view
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                Label { text: "Filters"; font.pixelSize: 20; font.bold: true }
                MenuSeparator { Layout.fillWidth: true }
                Label { text: "Prescriber"; font.pixelSize: 13; color: Material.secondaryTextColor }
                ComboBox {
                    id: prescriber
                    objectName: "filter1Cabin"
                    Layout.fillWidth: true
                    textRole: "text"
                    valueRole: "value"
                    model: view.appState ? view.appState.prescriberFilterDropdown : []
                    Component.onCompleted: prescriber.currentIndex = Math.max(0, prescriber.indexOfValue(view.appState ? view.appState.patientsPrescriberFilter : ""))
                    onActivated: view.controller.choosePrescriberFilter(prescriber.currentValue || "")
                }
                Label { text: "Registration Date"; font.pixelSize: 13; color: Material.secondaryTextColor }
                ComboBox {
                    id: dateKind
                    objectName: "filter1DateType"
                    Layout.fillWidth: true
                    textRole: "label"
                    valueRole: "value"
                    model: [{ value: "", label: "All" }, { value: "Date-Range", label: "Date-Range" }]
                    Component.onCompleted: dateKind.currentIndex = Math.max(0, dateKind.indexOfValue(view.appState ? view.appState.patientsDateFilter : ""))
                    onActivated: view.controller.chooseDateFilter(dateKind.currentValue || "")
                }
                DateRangeFilterField {
                    Layout.fillWidth: true
                    visible: view.appState !== null && view.appState.patientsDateFilter === "Date-Range"
                    fromDay: view.appState ? view.appState.patientsFromDate : ""
                    toDay: view.appState ? view.appState.patientsToDate : ""
                    onRangeChosen: (fromDay, toDay) => view.controller.chooseDateRange(fromDay, toDay)
                }
                CheckBox {
                    objectName: "isAdditionalSearchVisible"
                    visible: view.width < 768
                    text: "Additional Search"
                    checked: view.controller.isAdditionalSearchVisible
                    onToggled: view.controller.toggleAdditionalSearch()
                }
                Item { Layout.fillHeight: true }
            }
        }
    }

    // "Choose Prescription to Repeat": one of the patient's latest finished
    // visits, then the repeat form.
    LazyPopup {
        wanted: view.controller.repeatPickerOpen
        Dialog {
            id: repeatPicker
            objectName: "repeatPicker"
            readonly property Item cancelButton: repeatPickerCancelButton
            parent: Overlay.overlay
            anchors.centerIn: parent
            width: Math.min(460, view.width - 40)
            modal: true
            closePolicy: Popup.NoAutoClose
            visible: view.controller.repeatPickerOpen
            // Shown and hidden at once, so that a quick "Proceed" never leaves
            // the dialog over the form that it opened.
            enter: Transition {}
            exit: Transition {}
            padding: 20
            background: Rectangle {
                radius: 12
                color: view.roles.secondaryContainer || Material.dialogColor
            }
            ColumnLayout {
                objectName: "repeatPickerContent"
                anchors.fill: parent
                spacing: 25
                Label {
                    Layout.fillWidth: true
                    text: "Choose Prescription to Repeat"
                    font.pixelSize: 20
                    font.bold: true
                    wrapMode: Text.WordWrap
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label { text: "Previous Prescriptions"; font.pixelSize: 13 }
                    ComboBox {
                        id: repeatVisit
                        objectName: "repeatPrescriptionChoice"
                        Layout.fillWidth: true
                        model: view.controller.repeatChoices
                        currentIndex: view.controller.repeatChoice
                        displayText: repeatVisit.currentIndex < 0 ? "-" : repeatVisit.currentText
                        onActivated: (index) => view.controller.chooseRepeatVisit(index)
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Button {
                        id: repeatPickerCancelButton
                        objectName: "repeatPickerCancel"
                        Layout.fillWidth: true
                        text: "Cancel"
                        font.capitalization: Font.MixedCase
                        Material.background: view.roles.error || Material.color(Material.Red)
                        Material.foreground: view.roles.onError || "white"
                        onClicked: view.controller.cancelRepeatPicker()
                    }
                    Button {
                        objectName: "repeatPickerProceed"
                        Layout.fillWidth: true
                        text: "Proceed"
                        highlighted: true
                        font.capitalization: Font.MixedCase
                        onClicked: {
                            forceActiveFocus()
                            view.controller.proceedRepeat()
                        }
                    }
                }
            }
        }
    }
}
