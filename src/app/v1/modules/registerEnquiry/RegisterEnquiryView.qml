import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The patient register: the tab bar, the search row, the member cards page by
// page, the filter drawer and the "Add New" button.
Page {
    id: view
    required property RegisterEnquiryController controller
    objectName: "registerEnquiryView"

    readonly property GlobalController gc: AppStates.v1
    readonly property var appState: AppStates.v2
    readonly property bool offline: view.appState !== null && view.appState.connectionStatus === 0
    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color tertiaryColor: view.roles.tertiary || Material.accent
    readonly property bool mobile: view.width < 768
    readonly property var business: view.gc ? view.gc.businessInfo : ({})
    readonly property bool profileLinkOn: view.business.profileLink === true
    readonly property bool prescriber: view.gc !== null && view.gc.isPrescriber

    background: Rectangle { color: view.roles.background || view.Material.background }
    header: MyTabBar { controller: view.controller }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "registerSearchRow"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 6
            visible: !view.offline
            spacing: 6

            Flow {
                id: cells
                Layout.fillWidth: true

                TwoPart {
                    TextField {
                        id: mainSearch
                        objectName: "newSearchText1"
                        placeholderText: "Search..."
                        leftPadding: 36
                        inputMethodHints: Qt.ImhNoPredictiveText
                        Component.onCompleted: mainSearch.text = view.controller.searchText
                        onTextEdited: view.controller.searchEdited(mainSearch.text)
                        onAccepted: view.controller.searchSubmitted()
                        V1Icon {
                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            name: "search"
                            size: 20
                            opacity: 0.7
                        }
                    }
                }
                FourPart {
                    visible: view.controller.isAdditionalSearchVisible
                    ColumnLayout {
                        spacing: 0
                        ComboBox {
                            id: pattern
                            objectName: "searchPattern2"
                            Layout.fillWidth: true
                            model: view.gc ? view.gc.searchPatternDropdown : []
                            textRole: "text"
                            valueRole: "value"
                            currentIndex: pattern.count > 0 ? pattern.indexOfValue(view.controller.additionalSearchPattern) : -1
                            displayText: view.width >= 1200 ? "Additional Search Pattern: " + pattern.currentText : pattern.currentText
                            ToolTip.visible: hovered
                            ToolTip.text: "Additional Search Pattern"
                            onActivated: view.controller.patternChosen(String(pattern.currentValue))
                        }
                    }
                }
                FourPart {
                    visible: view.controller.isAdditionalSearchVisible
                    TextField {
                        id: secondSearch
                        objectName: "newSearchText2"
                        placeholderText: "Additional Search..."
                        leftPadding: 36
                        inputMethodHints: Qt.ImhNoPredictiveText
                        Component.onCompleted: secondSearch.text = view.controller.additionalSearchText
                        onTextEdited: view.controller.additionalSearchEdited(secondSearch.text)
                        onAccepted: view.controller.searchSubmitted()
                        V1Icon {
                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            name: "manage_search"
                            size: 20
                            opacity: 0.7
                        }
                    }
                }
            }
            ToolButton {
                objectName: "registerFilterButton"
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 5
                ToolTip.visible: hovered
                ToolTip.text: "Filters"
                contentItem: V1Icon { name: "filter_list"; size: 24; color: view.primaryColor }
                background: Rectangle {
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: view.primaryColor
                }
                onClicked: filters.open()
            }
        }

        MyTab1DisplayArea {
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: view.controller
            showSearch: false
            rowDelegate: memberRow
            floatingButton: addButton
        }
    }

    FloatingButton {
        id: addButton
        objectName: "addNewButton"
        visible: !view.offline
        placeholder: view.controller.isLoadingTab1 && view.controller.selectedTab === 0
        iconName: "add"
        iconSize: 28
        toolTipText: "Add New"
        onClicked: view.controller.prepareInputForm("NEW", 0)
    }

    // The drawer reads the view by its id (this file is not bound).
    // qmllint disable unqualified
    LazyPopup {
        id: filters
        FiltersDrawer {
            objectName: "registerFilterDrawer"
            page: view

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 10

                Label {
                    text: "Filters"
                    font.pixelSize: 20
                    font.bold: true
                }
                MenuSeparator { Layout.fillWidth: true }
                Label { text: "Cabin"; font.pixelSize: 12 }
                ComboBox {
                    id: cabin
                    objectName: "filter1Cabin"
                    Layout.fillWidth: true
                    model: view.gc ? view.gc.prescriberFilterDropdown : []
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: cabin.count > 0 && view.gc ? Math.max(0, cabin.indexOfValue(view.gc.registerPrescriberFilter)) : -1
                    onActivated: view.controller.cabinChosen(cabin.currentValue === undefined || cabin.currentValue === null ? "" : String(cabin.currentValue))
                }
                Label { text: "Show Data"; font.pixelSize: 12 }
                ComboBox {
                    id: dateKind
                    objectName: "filter1DateType"
                    Layout.fillWidth: true
                    model: [{ value: "", text: "All" }, { value: "Date-Range", text: "Date-Range" }]
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: view.gc && view.gc.registerDateFilter === "Date-Range" ? 1 : 0
                    onActivated: view.controller.dateKindChosen(String(dateKind.currentValue))
                }
                DateRangeFilterField {
                    Layout.fillWidth: true
                    visible: view.gc !== null && view.gc.registerDateFilter === "Date-Range"
                    fromDay: view.gc ? view.gc.registerFromDate : ""
                    toDay: view.gc ? view.gc.registerToDate : ""
                    onRangeChosen: (fromDay, toDay) => view.controller.dateRangeChosen(fromDay, toDay)
                }
                CheckBox {
                    objectName: "isAdditionalSearchVisible"
                    visible: view.mobile
                    text: "Additional Search"
                    checked: view.controller.isAdditionalSearchVisible
                    onToggled: view.controller.additionalSearchToggled(checked)
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
    // qmllint enable unqualified

    // The rows are made by the list area of another file, which cannot make
    // bound components in Qt 6.4: the rows read the view by its id.
    // qmllint disable unqualified
    Component {
        id: memberRow
        ItemDelegate {
            id: row
            required property int index
            required property string id
            required property string memberName
            required property string memberFavourOf
            required property string memberFavourName
            required property string patientType
            required property string regNo
            required property string memberContact
            required property string whatsAppContact
            required property string profileImage
            required property var profileLink

            property bool expanded: false
            readonly property bool hasLink: row.profileLink !== undefined && row.profileLink !== null && String(row.profileLink).length > 0

            objectName: "memberRow" + row.index
            width: ListView.view ? ListView.view.width : 300
            padding: 12
            topInset: 4
            bottomInset: 4
            leftInset: 8
            rightInset: 8
            topPadding: 14
            bottomPadding: 14
            leftPadding: 18
            rightPadding: 18
            onClicked: row.expanded = !row.expanded
            background: Rectangle {
                radius: 8
                color: view.roles.surface || view.Material.dialogColor
                border.width: 1
                border.color: view.Material.dividerColor
            }

            contentItem: ColumnLayout {
                    spacing: 4

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Loader {
                            Layout.alignment: Qt.AlignTop
                            sourceComponent: row.profileImage.length === 0 ? letters : picture
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "memberName" + row.index
                                Layout.fillWidth: true
                                text: ShownText.cut(row.memberName)
                                textFormat: Text.PlainText
                                font.bold: true
                                font.pixelSize: 16
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                            Label {
                                Layout.fillWidth: true
                                text: ShownText.cut(row.memberFavourOf + " " + row.memberFavourName)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                            }
                            RowLayout {
                                spacing: 4
                                V1Icon {
                                    objectName: "onlineFile" + row.index
                                    visible: view.profileLinkOn && row.hasLink
                                    name: "cloud_done"
                                    size: 14
                                    color: view.primaryColor
                                }
                                Label {
                                    text: ShownText.cut(" " + row.patientType + " | " + view.controller.ageYearsOf(row.index) + " Yrs")
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    opacity: 0.8
                                }
                            }
                        }
                        V1Icon {
                            Layout.alignment: Qt.AlignTop
                            name: row.expanded ? "expand_less" : "expand_more"
                            opacity: 0.6
                        }
                    }
                    Button {
                        font.capitalization: Font.MixedCase
                        objectName: "memberContactButton" + row.index
                        flat: true
                        text: row.memberContact
                        icon.width: 0
                        leftPadding: 8
                        onClicked: view.controller.callMember(row.index)
                        contentItem: RowLayout {
                            spacing: 6
                            V1Icon { name: "call"; size: 18; color: view.primaryColor }
                            Label { text: ShownText.cut(row.memberContact); color: view.primaryColor }
                        }
                    }
                    MenuSeparator { Layout.fillWidth: true; topPadding: 0; bottomPadding: 0 }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 4
                        Repeater {
                            model: [["how_to_reg", "Patient Check-In"], ["replay", "Repeat Prescription"], ["phone_in_talk", "Telephonic Check-In"]]
                            delegate: RoundButton {
                                required property var modelData
                                required property int index
                                objectName: "visitAction_" + modelData[1] + row.index
                                flat: true
                                width: 40
                                height: 40
                                padding: 0
                                ToolTip.visible: hovered
                                ToolTip.text: modelData[1]
                                contentItem: Item {
                                    V1Icon { anchors.centerIn: parent; name: modelData[0]; size: 22; color: view.primaryColor }
                                }
                                onClicked: {
                                    if (index === 0)
                                        view.controller.checkInMember(row.index, false)
                                    else if (index === 1)
                                        view.controller.repeatPrescription(row.index)
                                    else
                                        view.controller.checkInMember(row.index, true)
                                }
                            }
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            objectName: "regNoButton" + row.index
                            text: row.regNo
                            font.bold: true
                            flat: row.patientType === "ACUTE"
                            enabled: view.prescriber
                            onClicked: view.controller.startConsultation(row.index, "Direct")
                            Material.foreground: view.primaryColor
                            background: Rectangle {
                                implicitHeight: 36
                                implicitWidth: 64
                                radius: 6
                                color: "transparent"
                                border.width: row.patientType === "ACUTE" ? 0 : 1.5
                                border.color: view.tertiaryColor
                            }
                        }
                    }

                    Loader {
                        Layout.fillWidth: true
                        active: row.expanded
                        visible: row.expanded
                        sourceComponent: expandedPart
                    }
            }

            Component {
                id: letters
                MyTextAvatar { text: row.memberName; size: 40 }
            }
            Component {
                id: picture
                ZoomProfileImageOld { fileName: row.profileImage }
            }

            // The expanded part, made only when the card is opened.
            Component {
                id: expandedPart
                ColumnLayout {
                    spacing: 4
                    Flow {
                        objectName: "memberActions" + row.index
                        Layout.fillWidth: true
                        spacing: 6
                        Button {
                            font.capitalization: Font.MixedCase
                            objectName: "appointmentButton" + row.index
                            text: "Appointment"
                            onClicked: view.controller.giveAppointment(row.index, false)
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            objectName: "caseAppointmentButton" + row.index
                            text: "Case Appointment"
                            visible: row.patientType === "ACUTE"
                            onClicked: view.controller.giveAppointment(row.index, true)
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            objectName: "topdButton" + row.index
                            text: "T-OPD"
                            visible: view.prescriber
                            onClicked: view.controller.startConsultation(row.index, "TOPD")
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            objectName: "directButton" + row.index
                            text: "Direct"
                            visible: view.prescriber
                            onClicked: view.controller.startConsultation(row.index, "Direct")
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            text: "Timeline"
                            onClicked: view.controller.openMemberPage(row.index, "/member-profile")
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            objectName: "medicalInfoButton" + row.index
                            text: "Medical Info"
                            onClicked: view.controller.editMedicalInfo(row.id)
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            text: "Writing Pad"
                            onClicked: view.controller.openMemberPage(row.index, "/member-timeline")
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            text: "Before Media"
                            onClicked: view.controller.openMemberPage(row.index, "/member-medical-info", "Before")
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            text: "After Media"
                            onClicked: view.controller.openMemberPage(row.index, "/member-medical-info", "After")
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            text: "Accounts"
                            onClicked: view.controller.openMemberPage(row.index, "/member-accounts")
                        }
                        Button {
                            font.capitalization: Font.MixedCase
                            objectName: "editMemberButton" + row.index
                            text: "Edit"
                            highlighted: true
                            onClicked: view.controller.prepareInputForm("EDIT", 0, row.id)
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        visible: view.gc !== null && view.gc.clipboardList.count > 0
                        spacing: 6
                        Button {
                            font.capitalization: Font.MixedCase
                            text: "Open Whatsapp"
                            visible: row.whatsAppContact.length > 0
                            onClicked: view.controller.openWhatsApp(row.index)
                        }
                        Repeater {
                            model: view.gc ? view.gc.clipboardList : null
                            delegate: Button {
                                font.capitalization: Font.MixedCase
                                required property int index
                                required property string clipTitle
                                text: clipTitle
                                flat: true
                                onClicked: view.controller.copyTemplate(row.index, index)
                            }
                        }
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
