pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One patient of the register: name, relation, type and age, the phone, the
// quick check-in buttons and the file number; expanded, the patient's
// actions and the clinic's text templates. A register scrolls through
// thousands of cards, so a card is kept light: positioners rather than
// layouts, the picture made only for patients who have one, and the
// actions and templates made only while the card is expanded.
Item {
    id: card
    required property int index
    property AllPatientsController controller

    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors
    // The fields shown, read from the list's roles (not a map of the whole record per row).
    required property string name
    required property string favourOf
    required property string favourName
    required property var patientType
    required property var contact
    required property string regNo
    required property string profileImage
    required property string profileLink
    readonly property bool prescriber: card.appState.isPrescriber
    readonly property var templates: card.appState.clipboardList
    readonly property string whatsApp: card.controller ? card.controller.whatsAppNumber(card.index) : ""
    readonly property var bizInfo: card.appState.bizInfo
    readonly property bool hasPicture: (card.profileImage || "") !== ""
    readonly property bool profileMark: card.bizInfo.businessSettings !== undefined
        && card.bizInfo.businessSettings.profileLink === true && (card.profileLink || "") !== ""
    readonly property color accent: card.roles.primary || Material.primary
    property bool expanded: false

    objectName: "patientCard_" + card.index
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitWidth: 360
    height: content.height + 20

    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: 6
        color: card.roles.surface || card.Material.background
        border.width: 1
        border.color: card.roles.outlineVariant || card.Material.dividerColor
    }

    Column {
        id: content
        x: 10
        y: 10
        width: card.width - 20
        spacing: 2

        Item {
            width: content.width
            height: Math.max(40, about.height)

            MyTextAvatar {
                visible: !card.hasPicture
                text: card.name || ""
                size: 40
            }
            ShownLoader {
                width: 40
                keep: false
                visible: card.hasPicture
                sourceComponent: ZoomProfileImage {
                    fileName: card.profileImage || ""
                }
            }
            Column {
                id: about
                x: 50
                width: parent.width - 50 - expand.width
                spacing: 0
                Label {
                    objectName: "patientName"
                    width: about.width
                    text: ShownText.cut(card.name)
                    font.bold: true
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
                Label {
                    width: about.width
                    text: ShownText.cut((card.favourOf || "") + " " + (card.favourName || ""))
                    elide: Text.ElideRight
                    color: Material.secondaryTextColor
                }
                Row {
                    spacing: 4
                    Icon { visible: card.profileMark; name: "description"; size: 16; color: card.accent }
                    Label {
                        text: ShownText.cut(" " + ((card.patientType && card.patientType.name) || "") + " | "
                            + (card.controller ? card.controller.ageYears(card.index) : 0) + " Yrs")
                        color: Material.secondaryTextColor
                    }
                }
                Button {
                    objectName: "phoneButton"
                    flat: true
                    padding: 2
                    leftPadding: 0
                    // A text-high link, not a full button row: more cards fit a small window.
                    topInset: 0
                    bottomInset: 0
                    implicitHeight: 28
                    icon.width: 0
                    text: (card.contact && card.contact.number) || ""
                    contentItem: Row {
                        spacing: 4
                        Icon { anchors.verticalCenter: parent.verticalCenter; name: "phone"; size: 16; color: card.accent }
                        Label { anchors.verticalCenter: parent.verticalCenter; text: ShownText.cut((card.contact && card.contact.number) || ""); color: card.accent }
                    }
                    onClicked: card.controller.callPatient(card.index)
                }
            }
            IconButton {
                id: expand
                objectName: "expandButton"
                anchors.right: parent.right
                iconName: card.expanded ? "expand_less" : "expand_more"
                onClicked: card.expanded = !card.expanded
            }
        }

        Rectangle {
            width: content.width
            height: 1
            color: card.Material.dividerColor
        }

        Item {
            width: content.width
            height: 40
            Row {
                spacing: 2
                IconButton {
                    objectName: "directCheckInButton"
                    implicitHeight: 40
                    iconName: "how_to_reg"
                    toolTip: "Direct Check-In"
                    onClicked: card.controller.openBookingManager(card.index, "RECEPTION", true)
                }
                IconButton {
                    objectName: "repeatButton"
                    implicitHeight: 40
                    iconName: "replay"
                    toolTip: "Repeat Prescription"
                    onClicked: card.controller.repeatPrescription(card.index)
                }
                IconButton {
                    objectName: "phoneCheckInButton"
                    implicitHeight: 40
                    iconName: "phone_in_talk"
                    toolTip: "Direct Telephonic Check-In"
                    onClicked: card.controller.openBookingManager(card.index, "PHONE-CALL", true)
                }
            }
            Button {
                objectName: "fileNumberButton"
                anchors.right: parent.right
                flat: true
                topInset: 0
                bottomInset: 0
                implicitHeight: 40
                enabled: card.prescriber
                text: card.regNo || ""
                font.bold: true
                font.capitalization: Font.MixedCase
                Material.foreground: card.accent
                onClicked: card.controller.startDirectConsultation(card.index)
            }
        }

        // The actions and templates, made only while the card is expanded: a
        // register of hundreds of rows does not build them for every row.
        ShownLoader {
            objectName: "cardActions"
            width: content.width
            keep: false
            visible: card.expanded
            sourceComponent: ColumnLayout {
                id: more
                spacing: 2
                Flow {
                    Layout.fillWidth: true
                    spacing: 4
                    Repeater {
                        model: [
                            { key: "Appointment", icon: "event" },
                            { key: "Direct", icon: "medical_services" },
                            { key: "Timeline", icon: "timeline" },
                            { key: "History", icon: "history" },
                            { key: "Media", icon: "perm_media" },
                            { key: "Accounts", icon: "account_balance_wallet" },
                            { key: "Relatives", icon: "group" },
                            { key: "Edit", icon: "edit" }
                        ]
                        delegate: ChipButton {
                            id: action
                            required property var modelData
                            objectName: "action" + action.modelData.key
                            visible: action.modelData.key !== "Direct" || card.prescriber
                            enabled: action.modelData.key !== "Relatives"
                            text: action.modelData.key
                            iconName: action.modelData.icon
                            iconSize: 18
                            iconColor: action.enabled ? (card.roles.primary || Material.primary) : Material.hintTextColor
                            textColor: action.enabled ? Material.foreground : Material.hintTextColor
                            spacing: 4
                            onClicked: {
                                switch (action.modelData.key) {
                                case "Appointment": card.controller.openBookingManager(card.index, "RECEPTION", false); break
                                case "Direct": card.controller.startDirectConsultation(card.index); break
                                case "Timeline": card.controller.openPatientChild(card.index, "/patient-prescriptions"); break
                                case "History": card.controller.editMedicalInfo(card.index); break
                                case "Media": card.controller.openPatientChild(card.index, "/patient-media"); break
                                case "Accounts": card.controller.openPatientChild(card.index, "/patient-accounts"); break
                                case "Edit": card.controller.editPatient(card.index); break
                                }
                            }
                        }
                    }
                }

                Flow {
                    objectName: "templateRow"
                    Layout.fillWidth: true
                    visible: card.templates.length > 0
                    spacing: 4
                    ChipButton {
                        objectName: "openWhatsappButton"
                        visible: card.whatsApp !== ""
                        text: "Open Whatsapp"
                        iconName: "chat"
                        iconSize: 18
                        iconColor: "#25D366"
                        spacing: 4
                        onClicked: card.controller.openWhatsAppChat(card.index)
                    }
                    Repeater {
                        model: card.templates
                        delegate: ChipButton {
                            id: tpl
                            required property var modelData
                            required property int index
                            objectName: "templateButton_" + tpl.index
                            text: tpl.modelData.clipTitle || ""
                            iconName: "content_copy"
                            iconColor: card.roles.primary || Material.primary
                            spacing: 4
                            onClicked: card.controller.copyPatientTemplate(card.index, tpl.index)
                        }
                    }
                }
            }
        }
    }
}
