import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// The rows are made by list views of another file, so this file is not
// bound (Qt 6.4) and qmllint is told so here.
// qmllint disable unqualified

// The clipboard templates: dated rows with a menu to edit a template or mark
// it for new registrations or for the consultation screen.
MasterListFrame {
    id: view
    objectName: "clipboardsView"
    // The frame holds the controller the route hands over; this is it, typed.
    readonly property ClipboardsController screen: view.controller as ClipboardsController

    rowDelegates: [templateRow]

    Component {
        id: templateRow
        V2MasterRow {
            id: row
            required property int index
            required property string id
            required property string clipTitle
            required property bool isUseOnRegister
            required property bool isUseOnPrescription
            required property bool isUseOnPrescriptionExists
            required property var updatedAt
            objectName: "templateRow_" + row.index
            title: row.clipTitle
            subtitle: "-"
            leading: Component { MasterDateBox { date: row.updatedAt } }
            trailing: Component {
                TemplateMarkMenu {
                    index: row.index
                    markedRegister: row.isUseOnRegister
                    markedPrescription: row.isUseOnPrescription
                    markedPrescriptionExists: row.isUseOnPrescriptionExists
                    onChosen: (value) => view.screen.rowMenuChosen(row.id, value)
                }
            }
        }
    }
}
