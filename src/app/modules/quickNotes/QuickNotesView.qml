import QtQuick
import Quelvo

// The rows are made by list views of another file, so this file is not
// bound (Qt 6.4) and qmllint is told so here.
// qmllint disable unqualified

// The signed-in staff member's quick notes: dated rows with the edit button.
MasterListFrame {
    id: view
    objectName: "quickNotesView"
    // The frame holds the controller the route hands over; this is it, typed.
    readonly property QuickNotesController screen: view.controller as QuickNotesController

    rowDelegates: [noteRow]

    Component {
        id: noteRow
        V2MasterRow {
            id: row
            required property int index
            required property string id
            required property string noteTitle
            required property var updatedAt
            objectName: "noteRow_" + row.index
            title: row.noteTitle
            leading: Component { MasterDateBox { date: row.updatedAt; implicitHeight: 48 } }
            trailing: Component {
                ListTrailingIcon {
                    objectName: "noteEdit_" + row.index
                    editAction: function() { view.screen.prepareInputForm("EDIT", 0, row.id) }
                }
            }
        }
    }
}
