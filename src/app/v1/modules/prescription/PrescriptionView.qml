pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The v1 prescription of one visit: the patient in the bar, the rubrics, the
// form of medicines and notes with the patient's column and charges, and the
// area of the selected bottom tab (earlier visits, writing pad, reports);
// the Save button floats above the bottom bar. The edit of a saved
// prescription reuses the page and sets the properties that differ.
Page {
    id: view
    required property PrescriptionBaseController controller
    objectName: "prescriptionView"
    // What only the prescription of a visit in the cabin has: the
    // patient-info copy and the profile link (null on the edit).
    readonly property PrescriptionController rx: view.controller as PrescriptionController

    // ---- what the edit sets otherwise ----
    // The list of earlier visits under the Prescription and History tabs.
    property bool showsEarlierVisits: true
    // The centred text of the patient's column; a tap copies the patient's
    // info when the screen has it.
    property string headingText: view.controller.entryType + " Prescription"
    // The chosen rubrics' chips: the whole text, or one line.
    property bool rubricChipsOneLine: false

    readonly property GlobalController gc: AppStates.v1
    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color textOnPrimary: view.roles.onPrimary || "white"
    readonly property color secondaryContainer: view.roles.secondaryContainer || view.Material.dividerColor
    readonly property color textOnSecondaryContainer: view.roles.onSecondaryContainer || view.Material.foreground
    readonly property color negative: "#CD5C5C"
    readonly property FormModel form: view.controller.prescriptionForm
    readonly property int formRevision: view.form ? view.form.revision : 0
    readonly property bool wide: view.width >= 596
    readonly property bool desktop: view.width >= 960
    readonly property bool smallScreen: view.width >= 340 && view.width < 576
    readonly property var profile: view.controller.useProfileData
    readonly property var dose: view.controller.lastDoseCard
    readonly property bool busy: view.gc.isSaving
    readonly property var columnFields: ["priceValue", "dayPrice", "discount"]
    // The fields under the first view at 1024x700 (the complaints, an acute
    // patient's case check, the history on the History tab) are made once the
    // screen has drawn a frame with its form, in their places: the visit's
    // answer, read right after the form is made, is not held back by them.
    readonly property var laterFields: ["complaints", "giveCaseApp", "history"]

    background: Rectangle { color: view.roles.background || view.Material.background }

    FrameGate {
        id: laterGate
        item: view
        when: !view.controller.isPageLoading
    }

    function findNamed(item: Item, name: string): Item {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = view.findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    LoadingSpinner {
        objectName: "prescriptionLoading"
        anchors.centerIn: parent
        waiting: view.controller.isPageLoading
    }

    header: ToolBar {
        objectName: "prescriptionBar"
        visible: !view.controller.isPageLoading
        Material.background: view.primaryColor
        Material.foreground: view.textOnPrimary
        implicitHeight: 64
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 10
            IconButton {
                objectName: "prescriptionBackButton"
                iconName: "arrow_back"
                iconColor: view.textOnPrimary
                toolTip: "Back"
                onClicked: view.controller.goBack()
            }
            AbstractButton {
                objectName: "patientAvatar"
                implicitWidth: implicitContentWidth + 8
                implicitHeight: implicitContentHeight
                onClicked: view.controller.avatarTapped()
                contentItem: ColumnLayout {
                    spacing: 0
                    MyGenderAvatar {
                        Layout.alignment: Qt.AlignHCenter
                        relation: view.profile.memberFavourOf || ""
                        size: 30
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: ShownText.cut(view.profile.regNo || "")
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.bold: true
                        color: view.textOnPrimary
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    objectName: "patientName"
                    Layout.fillWidth: true
                    text: ShownText.cut(view.profile.memberName || "")
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 18
                    elide: Text.ElideRight
                    color: view.textOnPrimary
                }
                Label {
                    Layout.fillWidth: true
                    text: ShownText.cut((view.profile.memberFavourOf || "") + " " + (view.profile.memberFavourName || ""))
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    opacity: 0.8
                    color: view.textOnPrimary
                }
            }
            Label {
                objectName: "patientAge"
                visible: !view.smallScreen
                text: ShownText.cut(view.controller.ageText)
                color: view.textOnPrimary
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "prescriptionScroller"
        anchors.fill: parent
        visible: !view.controller.isPageLoading
        contentWidth: width
        contentHeight: body.implicitHeight + saveButton.room
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar {}

        function showItem(item: Item) {
            if (!item)
                return
            const top = item.mapToItem(scroller.contentItem, 0, 0).y
            scrollAnimation.to = Math.max(0, Math.min(top - 8, scroller.contentHeight - scroller.height))
            scrollAnimation.restart()
        }
        NumberAnimation { id: scrollAnimation; target: scroller; property: "contentY"; duration: 400; easing.type: Easing.InOutQuad }

        ColumnLayout {
            id: body
            x: 10
            width: scroller.width - 20
            spacing: 6

            // ---- rubrics ----
            Flow {
                objectName: "rubricRow"
                Layout.fillWidth: true
                Layout.topMargin: 8
                FormCell {
                    mediumSpan: 3
                    largeSpan: 3
                    RubricInput {}
                }
                FormCell {
                    mediumSpan: 9
                    largeSpan: 9
                    Flow {
                        objectName: "rubricChips"
                        spacing: 6
                        Repeater {
                            model: view.controller.rubricList
                            delegate: Button {
                                id: chip
                                required property string modelData
                                required property int index
                                objectName: "rubricChip" + chip.index
                                flat: true
                                font.capitalization: Font.MixedCase
                                onClicked: view.controller.removeRubric(chip.index)
                                background: Rectangle { radius: 14; color: view.secondaryContainer }
                                contentItem: RowLayout {
                                    spacing: 4
                                    Label {
                                        objectName: "rubricChipText" + chip.index
                                        text: ShownText.cut(chip.modelData)
                                        textFormat: Text.PlainText
                                        color: view.textOnSecondaryContainer
                                        Layout.maximumWidth: 360
                                        wrapMode: view.rubricChipsOneLine ? Text.NoWrap : Text.Wrap
                                        maximumLineCount: view.rubricChipsOneLine ? 1 : 100
                                        elide: Text.ElideRight
                                    }
                                    Icon { name: "close"; size: 16; color: view.textOnSecondaryContainer }
                                }
                            }
                        }
                    }
                }
            }

            // ---- the form and the patient's column ----
            Flow {
                objectName: "formRow"
                Layout.fillWidth: true
                FormCell {
                    mediumSpan: 9
                    largeSpan: 9
                    padding: 0
                    Flow {
                        objectName: "fieldGrid"
                        ThreePart {
                            CabinMedicineSearchField {
                                items: view.gc.cabinMedicineOptions
                                value: view.formRevision >= 0 ? view.form.value("cabinMedicine") : null
                                onPicked: item => {
                                    view.form.setValue("cabinMedicine", item)
                                    const potency = view.findNamed(body, "cabinPotency")
                                    if (potency)
                                        potency.forceActiveFocus()
                                }
                                onCleared: view.form.setValue("cabinMedicine", null)
                            }
                        }
                        Repeater {
                            model: view.form
                            delegate: FormCell {
                                id: cell
                                required property string name
                                required property string cell
                                // The medicine has its own cell; the charges stand in the patient's column.
                                readonly property bool shown: cell.name !== "cabinMedicine" && view.columnFields.indexOf(cell.name) < 0
                                    && (laterGate.open || view.laterFields.indexOf(cell.name) < 0)
                                visible: cell.shown
                                mediumSpan: cell.cell === "ThreePart" ? 6 : 12
                                largeSpan: cell.cell === "ThreePart" ? 4 : 12
                                FormFieldView {
                                    form: view.form
                                    // A field shown elsewhere makes no input here.
                                    name: cell.shown ? cell.name : ""
                                    enterAction: "next"
                                }
                            }
                        }
                    }
                }
                FormCell {
                    mediumSpan: 3
                    largeSpan: 3
                    RxPatientColumn {}
                }
            }

            // ---- the area of the bottom tab ----
            // Under the form: made once the screen is drawn with them.
            LaterLoader {
                Layout.fillWidth: true
                visible: view.showsEarlierVisits && view.controller.selectedIndex <= 1
                ready: !view.controller.isPageLoading && !view.controller.isLoadingTab1
                sourceComponent: HistoryArea {}
            }
            // The pad and the reports are made when their tab is first chosen.
            ShownLoader {
                Layout.fillWidth: true
                visible: view.controller.selectedIndex === 2
                sourceComponent: PadArea {}
            }
            ShownLoader {
                Layout.fillWidth: true
                visible: view.controller.selectedIndex >= 3
                sourceComponent: ReportArea {}
            }
        }
    }

    FloatingButton {
        id: saveButton
        objectName: "saveButton"
        visible: !view.controller.isPageLoading
        width: 60
        height: 60
        busy: view.busy
        iconName: "save"
        iconSize: 28
        toolTipText: "Save"
        onClicked: if (!view.busy) view.controller.saveFormData()
    }

    footer: Rectangle {
        objectName: "bottomBar"
        visible: !view.controller.isPageLoading
        implicitHeight: 64
        color: view.primaryColor
        radius: 18
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 18; color: view.primaryColor }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 0
            Repeater {
                model: view.controller.tabItems
                delegate: AbstractButton {
                    id: tabButton
                    required property var modelData
                    required property int index
                    readonly property bool selected: view.controller.selectedIndex === tabButton.index
                    objectName: "bottomTab" + tabButton.index
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    onClicked: view.controller.selectBottomTab(tabButton.index)
                    contentItem: ColumnLayout {
                        spacing: 2
                        Rectangle {
                            Layout.alignment: Qt.AlignHCenter
                            implicitWidth: 52
                            implicitHeight: 28
                            radius: 14
                            color: tabButton.selected ? view.textOnPrimary : "transparent"
                            Icon {
                                anchors.centerIn: parent
                                name: tabButton.modelData.icon
                                size: 22
                                color: tabButton.selected ? view.primaryColor : view.textOnPrimary
                            }
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: ShownText.cut(tabButton.modelData.label)
                            font.pixelSize: 12
                            font.bold: tabButton.selected
                            color: view.textOnPrimary
                        }
                    }
                }
            }
        }
    }

    Connections {
        target: view.controller
        function onShowWritingPadRequested() {
            scroller.showItem(view.findNamed(body, "writingPadCard"))
        }
        function onChronicLevelRequested() { levelDialog.open() }
        function onChronicLevelDone() { levelDialog.close() }
    }

    // ---- the rubric type-ahead ----
    component RubricInput: ColumnLayout {
        id: rubric
        spacing: 2
        readonly property bool open: view.controller.rubricList.length < 6
        Label { text: "Rubrics / Analysis"; font.pixelSize: 13; color: view.Material.secondaryTextColor }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            TextField {
                id: rubricField
                objectName: "rubricsHelp"
                Layout.fillWidth: true
                placeholderText: "-"
                enabled: rubric.open
                text: view.controller.rubricInput
                onTextEdited: view.controller.rubricTyped(rubricField.text)
                onAccepted: view.controller.addRubric()
                Keys.onPressed: event => rubricHints.keyPressed(event)
                SuggestionPopup {
                    id: rubricHints
                    objectName: "rubricSuggestions"
                    textLine: rubricField
                    minimumWidth: 320
                    rowName: "rubricSuggestion"
                    suggestions: view.controller.rubricSuggestions
                    onPicked: text => view.controller.rubricInput = text
                }
            }
            IconButton {
                objectName: "addRubricButton"
                visible: rubric.open
                iconName: "add_circle"
                iconColor: view.primaryColor
                toolTip: "Add"
                onClicked: view.controller.addRubric()
            }
        }
    }

    // ---- the patient's column ----
    component RxPatientColumn: ColumnLayout {
        spacing: 8
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 170
            radius: 10
            clip: true
            color: view.secondaryContainer
            Image {
                id: timelineImage
                objectName: "timelineImage"
                readonly property bool hasPhoto: view.controller.displayTimelineImage.length > 0
                anchors.fill: parent
                source: timelineImage.hasPhoto ? view.controller.displayTimelineImage : "qrc:/assets/images/sduser.png"
                fillMode: timelineImage.hasPhoto ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                asynchronous: true
                TapHandler { onTapped: photoZoom.open() }
            }
            LazyPopup {
                id: photoZoom
                Dialog {
                    parent: Overlay.overlay
                    anchors.centerIn: parent
                    width: Math.min(parent ? parent.width : 600, 800)
                    height: Math.min(parent ? parent.height : 600, 700)
                    modal: true
                    contentItem: Image {
                        source: timelineImage.source
                        fillMode: Image.PreserveAspectFit
                    }
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 2
            Button {
                objectName: "copyPatientInfo"
                visible: view.rx !== null
                flat: true
                font.capitalization: Font.MixedCase
                font.bold: true
                text: view.headingText
                Material.foreground: view.primaryColor
                onClicked: if (view.rx) view.rx.copyPatientInfo()
            }
            Label {
                objectName: "prescriptionHeading"
                visible: view.rx === null
                Layout.maximumWidth: view.width
                topPadding: 8
                bottomPadding: 8
                text: ShownText.cut(view.headingText, ShownText.blockLimit)
                textFormat: Text.PlainText
                font.bold: true
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: view.primaryColor
            }
            IconButton {
                objectName: "openProfileLink"
                visible: view.rx !== null && view.rx.showProfileLink && view.rx.profileLinkText.length > 0
                iconName: "open_in_new"
                iconColor: view.primaryColor
                toolTip: "Open Profile Link"
                onClicked: if (view.rx) view.rx.openProfileLink()
            }
            IconButton {
                objectName: "editProfileLink"
                visible: view.rx !== null && view.rx.showProfileLink
                iconName: "edit"
                iconColor: view.primaryColor
                toolTip: "Profile Link"
                onClicked: if (view.rx) view.rx.addProfileLink()
            }
        }
        Rectangle {
            objectName: "lastDoseCard"
            Layout.fillWidth: true
            visible: view.dose.date !== undefined
            implicitHeight: dose.implicitHeight + 20
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: view.Material.dividerColor
            GridLayout {
                id: dose
                x: 10
                y: 10
                width: parent.width - 20
                columns: 2
                columnSpacing: 10
                rowSpacing: 4
                ColumnLayout {
                    spacing: 0
                    Label { text: ShownText.cut(view.dose.date || ""); font.bold: true }
                    Label { text: "Last Cabin Dose"; font.pixelSize: 11; color: view.Material.secondaryTextColor }
                }
                Label {
                    Layout.fillWidth: true
                    text: ShownText.cut(view.dose.medicine || "", ShownText.blockLimit)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.bold: true
                }
                Rectangle { Layout.columnSpan: 2; Layout.fillWidth: true; implicitHeight: 1; color: view.Material.dividerColor }
                Label { text: ShownText.cut(view.dose.potency || ""); textFormat: Text.PlainText }
                Label {
                    Layout.fillWidth: true
                    text: ShownText.cut(view.dose.posology || "", ShownText.blockLimit)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Rectangle { Layout.columnSpan: 2; Layout.fillWidth: true; implicitHeight: 1; color: view.Material.dividerColor }
                Label {
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    text: ShownText.cut(view.dose.appNote || "", ShownText.blockLimit)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: view.Material.secondaryTextColor
                }
            }
        }
        Repeater {
            model: view.columnFields
            delegate: FormFieldView {
                required property string modelData
                Layout.fillWidth: true
                form: view.form
                name: modelData
                enterAction: "next"
            }
        }
    }

    // ---- earlier visits (Prescription and History tabs) ----
    // Rows stand in positioners, not layouts: lists are replaced while the page lays out.
    component HistoryArea: Column {
        objectName: "earlierVisits"
        spacing: 4
        GrowingColumn {
            width: parent.width
            spacing: 4
            model: view.controller.tab1Data
            flickable: scroller
            delegate: VisitRow {}
        }
        BusyIndicator {
            objectName: "historyLoadingRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: view.controller.tab1MoreData
            running: visible
        }
    }

    component VisitRow: Item {
        id: row
        required property int index
        readonly property var visit: view.controller.visitRow(row.index)
        objectName: "visitRow" + row.index
        width: parent ? parent.width : 0
        implicitHeight: card.implicitHeight + 26

        Pane {
            id: card
            x: 0
            y: 14
            width: row.width
            padding: 12
            background: Rectangle { radius: 10; color: view.secondaryContainer }
            RowLayout {
                width: parent.width
                spacing: 12
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 84
                    implicitHeight: dateColumn.implicitHeight + 16
                    radius: 8
                    color: view.primaryColor
                    ColumnLayout {
                        id: dateColumn
                        anchors.centerIn: parent
                        spacing: 0
                        AppointmentStatus { Layout.alignment: Qt.AlignHCenter; entryType: row.visit.entryType || "" }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: ShownText.cut(row.visit.day || "")
                            font.pixelSize: 24
                            font.bold: true
                            color: view.textOnPrimary
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: ShownText.cut((row.visit.month || "") + " - " + (row.visit.year || ""))
                            font.pixelSize: 12
                            color: view.textOnPrimary
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: ShownText.cut(row.visit.visitDetails || "", ShownText.blockLimit)
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        color: view.textOnSecondaryContainer
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            model: row.visit.chips || []
                            delegate: MedicinePill {
                                required property var modelData
                                kind: modelData.kind
                                medicineName: modelData.name
                                secondValue: modelData.second
                                thirdValue: modelData.third
                            }
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: ShownText.cut(row.visit.appNote || "", ShownText.blockLimit)
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        color: view.textOnSecondaryContainer
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            model: row.visit.rubrics || []
                            delegate: Rectangle {
                                id: rubricChip
                                required property string modelData
                                width: Math.min(rubricText.implicitWidth + 20, card.width - 140)
                                height: rubricText.implicitHeight + 8
                                radius: 12
                                color: view.primaryColor
                                Label {
                                    id: rubricText
                                    anchors.centerIn: parent
                                    width: Math.min(implicitWidth, rubricChip.width - 20)
                                    text: ShownText.cut(rubricChip.modelData, ShownText.blockLimit)
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font.pixelSize: 12
                                    color: view.textOnPrimary
                                }
                            }
                        }
                    }
                }
                IconButton {
                    objectName: "prefillButton" + row.index
                    Layout.alignment: Qt.AlignBottom
                    iconName: "content_copy"
                    iconColor: view.primaryColor
                    toolTip: "Prefill prescription"
                    onClicked: view.controller.prefillFromHistory(row.index)
                }
            }
        }
        Badge { x: 14; y: 2; text: (row.visit.daysAgo !== undefined ? row.visit.daysAgo : 0) + " Days Ago" }
        Badge {
            objectName: "visitDoctor" + row.index
            x: row.width - width - 14
            y: 2
            text: row.visit.doctor || ""
        }
    }

    component Badge: Rectangle {
        property alias text: badgeText.text
        width: badgeText.implicitWidth + 16
        height: 22
        radius: 11
        color: view.roles.tertiary || view.primaryColor
        Label {
            id: badgeText
            anchors.centerIn: parent
            font.pixelSize: 12
            textFormat: Text.PlainText
            color: view.roles.onTertiary || view.textOnPrimary
        }
    }

    // ---- the writing pad ----
    component PadArea: Pane {
        objectName: "writingPadCard"
        padding: 12
        background: Rectangle { radius: 10; color: view.secondaryContainer }
        ColumnLayout {
            width: parent.width
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                Icon { name: "draw"; size: 22; color: view.textOnSecondaryContainer }
                Label { text: "Writing Pad"; font.bold: true; font.pixelSize: 18; color: view.textOnSecondaryContainer }
                Item { Layout.fillWidth: true }
                Repeater {
                    model: view.controller.penColors
                    delegate: AbstractButton {
                        id: swatch
                        required property color modelData
                        required property int index
                        objectName: "penColor" + swatch.index
                        implicitWidth: 30
                        implicitHeight: 30
                        onClicked: view.controller.choosePenColor(swatch.index)
                        contentItem: Rectangle {
                            radius: 15
                            color: swatch.modelData
                            Icon {
                                objectName: "penChosen" + swatch.index
                                anchors.centerIn: parent
                                visible: view.controller.penColorIndex === swatch.index
                                name: "check"
                                size: 16
                                color: "white"
                            }
                        }
                    }
                }
            }
            Rectangle {
                Layout.preferredWidth: view.width - 50
                Layout.maximumWidth: parent.width
                Layout.preferredHeight: view.desktop ? 400 : 500
                color: "white"
                HandwritingPad {
                    objectName: "writingPad"
                    anchors.fill: parent
                    controller: view.controller.writingPadController
                }
            }
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: view.controller.isSavingSignature
                running: visible
            }
            Rectangle {
                Layout.fillWidth: true
                visible: !view.controller.isSavingSignature
                implicitHeight: 48
                radius: 8
                color: "black"
                RowLayout {
                    anchors.centerIn: parent
                    spacing: 24
                    IconButton {
                        objectName: "padSave"
                        iconName: "check"
                        iconColor: "white"
                        toolTip: "Save"
                        onClicked: view.controller.saveWritingPad(Math.floor(view.width), view.desktop ? 450 : 550)
                    }
                    IconButton {
                        objectName: "padUndo"
                        iconName: "undo"
                        iconColor: "white"
                        toolTip: "Undo"
                        onClicked: view.controller.writingPadController.undo()
                    }
                    IconButton {
                        objectName: "padRedo"
                        iconName: "redo"
                        iconColor: "white"
                        toolTip: "Redo"
                        onClicked: view.controller.writingPadController.redo()
                    }
                    IconButton {
                        objectName: "padClear"
                        iconName: "clear"
                        iconColor: "white"
                        toolTip: "Clear"
                        onClicked: view.controller.writingPadController.clear()
                    }
                }
            }
            Column {
                Layout.fillWidth: true
                spacing: 8
                GrowingColumn {
                    width: parent.width
                    spacing: 8
                    model: view.controller.tab2Data
                    flickable: scroller
                    delegate: WritingPage {}
                }
                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: view.controller.tab2MoreData
                    running: visible
                }
            }
        }
    }

    component WritingPage: Item {
        id: page
        required property int index
        readonly property var info: view.controller.writingRow(page.index)
        readonly property string source: view.controller.documentPath(page.info.profileImage || "")
        objectName: "writingPage" + page.index
        width: parent ? parent.width : 0
        implicitHeight: picture.sourceSize.width > 0
                        ? Math.min(page.width * picture.sourceSize.height / picture.sourceSize.width, 600) + 8 : 200
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: view.secondaryContainer
            Image {
                id: picture
                anchors.fill: parent
                anchors.margins: 4
                source: page.source
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                TapHandler { onTapped: pageZoom.open() }
            }
        }
        LazyPopup {
            id: pageZoom
            Dialog {
                parent: Overlay.overlay
                anchors.centerIn: parent
                width: Math.min(parent ? parent.width : 600, 1000)
                height: Math.min(parent ? parent.height : 600, 750)
                modal: true
                contentItem: ZoomDoubleTapImageOld { source: page.source }
            }
        }
        Badge { x: 8; y: 8; text: page.info.day || "" }
        IconButton {
            objectName: "deleteWriting" + page.index
            x: page.width - width - 4
            y: 4
            iconName: "delete"
            iconColor: view.negative
            toolTip: "Delete"
            onClicked: view.controller.deleteMedia(1, page.info.id || "")
        }
    }

    // ---- reports (Before and After tabs) ----
    component ReportArea: Pane {
        id: reportCard
        objectName: "reportCard"
        readonly property bool before: view.controller.selectedIndex === 3
        padding: 12
        background: Rectangle { radius: 10; color: view.secondaryContainer }
        ColumnLayout {
            width: parent.width
            spacing: 10
            RowLayout {
                Icon { name: "description"; size: 22; color: view.textOnSecondaryContainer }
                Label {
                    objectName: "reportTitle"
                    text: reportCard.before ? "Before Report" : "After Report"
                    font.bold: true
                    font.pixelSize: 18
                    color: view.textOnSecondaryContainer
                }
            }
            UploadImageArea {
                Layout.alignment: Qt.AlignHCenter
                visible: !view.controller.isFileUploading
                action: () => view.controller.uploadReports()
            }
            UploadingImageArea {
                Layout.alignment: Qt.AlignHCenter
                visible: view.controller.isFileUploading
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.Material.dividerColor }
            Column {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: view.controller.tab3DayGroups
                    delegate: ReportDay { visible: view.controller.selectedIndex === 3 }
                }
                Repeater {
                    model: view.controller.tab4DayGroups
                    delegate: ReportDay { visible: view.controller.selectedIndex === 4 }
                }
            }
        }
    }

    component ReportDay: Pane {
        id: day
        required property var modelData
        required property int index
        property bool expanded: false
        objectName: "reportDay" + day.index
        width: parent ? parent.width : 0
        padding: 8
        background: Rectangle { radius: 8; color: view.roles.surface || view.Material.dialogColor }
        ColumnLayout {
            width: parent.width
            spacing: 4
            ItemDelegate {
                objectName: "reportDayTitle" + day.index
                Layout.fillWidth: true
                onClicked: day.expanded = !day.expanded
                contentItem: RowLayout {
                    Label {
                        Layout.fillWidth: true
                        text: ShownText.cut(day.modelData.day)
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Icon { name: day.expanded ? "expand_less" : "expand_more"; size: 22 }
                }
            }
            Repeater {
                model: day.expanded ? day.modelData.items : []
                delegate: ItemDelegate {
                    id: report
                    required property var modelData
                    required property int index
                    objectName: "report" + day.index + "_" + report.index
                    Layout.fillWidth: true
                    onClicked: zoom.open()
                    contentItem: RowLayout {
                        spacing: 10
                        MyThumbnail { source: view.controller.documentPath(report.modelData.profileImage); size: 40 }
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(report.modelData.remarks)
                            textFormat: Text.PlainText
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        IconButton {
                            objectName: "deleteReport" + day.index + "_" + report.index
                            iconName: "delete"
                            iconColor: view.negative
                            toolTip: "Delete Media"
                            onClicked: view.controller.deleteMedia(view.controller.selectedIndex - 1, report.modelData.id)
                        }
                    }
                    LazyPopup {
                        id: zoom
                        Dialog {
                            parent: Overlay.overlay
                            anchors.centerIn: parent
                            width: Math.min(parent ? parent.width : 600, 900)
                            height: Math.min(parent ? parent.height : 600, 700)
                            modal: true
                            contentItem: ZoomDoubleTapImageOld { source: view.controller.documentPath(report.modelData.profileImage) }
                        }
                    }
                }
            }
        }
    }

    // ---- dialogs ----
    LazyPopup {
        id: levelDialog
        Dialog {
            objectName: "chronicLevelDialog"
            parent: Overlay.overlay
            anchors.centerIn: parent
            width: Math.min(420, view.width - 40)
            modal: true
            background: Rectangle { radius: 12; color: view.secondaryContainer }
            ColumnLayout {
                anchors.fill: parent
                spacing: 4
                Label { text: "Chronic Level"; font.pixelSize: 13; color: view.Material.secondaryTextColor }
                ComboBox {
                    id: level
                    objectName: "chronicLevel"
                    Layout.fillWidth: true
                    model: ["BASIC CHRONIC", "ADVANCE CHRONIC"]
                    currentIndex: Math.max(0, level.model.indexOf(view.profile.patientType || ""))
                    onActivated: view.controller.toggleChronic(level.currentText)
                }
            }
        }
    }

    LazyPopup {
        wanted: view.rx !== null && view.rx.isProfileLinkDialogOpen
        Dialog {
            objectName: "profileLinkDialog"
            readonly property Item defaultButton: profileLinkUpdateButton
            readonly property Item cancelButton: profileLinkCancelButton
            parent: Overlay.overlay
            anchors.centerIn: parent
            width: Math.min(520, view.width - 40)
            modal: true
            visible: view.rx !== null && view.rx.isProfileLinkDialogOpen
            closePolicy: Popup.CloseOnEscape
            onClosed: if (view.rx) view.rx.cancelProfileLink()
            background: Rectangle { radius: 12; color: view.secondaryContainer }
            // Content, not contentItem: the buttons' ids would undo its deferral.
            ColumnLayout {
                anchors.fill: parent
                spacing: 14
                FormFieldView {
                    Layout.fillWidth: true
                    form: view.rx ? view.rx.profileLinkForm : null
                    name: "profileLink"
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Button {
                        id: profileLinkCancelButton
                        objectName: "profileLinkCancel"
                        Layout.fillWidth: true
                        text: "Cancel"
                        font.capitalization: Font.MixedCase
                        onClicked: if (view.rx) view.rx.cancelProfileLink()
                    }
                    Button {
                        id: profileLinkUpdateButton
                        objectName: "profileLinkUpdate"
                        Layout.fillWidth: true
                        text: "Update"
                        highlighted: true
                        font.capitalization: Font.MixedCase
                        onClicked: if (view.rx) view.rx.updateProfileLink()
                    }
                }
            }
        }
    }
}
