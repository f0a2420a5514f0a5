import QtQuick
import Quelvo
import Quelvo.V1

// The rows are made by list views of another file, so this file is not
// bound (Qt 6.4) and qmllint is told so here.
// qmllint disable unqualified

// The clinic's notes: dated rows with the edit button.
MasterListFrame {
    id: view
    objectName: "generalNotesView"
    // The frame holds the controller the route hands over; this is it, typed.
    readonly property GeneralNotesController screen: view.controller as GeneralNotesController

    rowDelegates: [noteRow]

    Component {
        id: noteRow
        MasterRowCard {
            id: row
            required property int index
            required property string id
            required property string noteTitle
            required property var updatedAt
            objectName: "noteRow_" + row.index
            title: row.noteTitle
            leading: Component { MasterDateBox { date: row.updatedAt } }
            trailing: Component {
                ListTrailingIcon {
                    objectName: "noteEdit_" + row.index
                    editAction: function() { view.screen.prepareInputForm("EDIT", 0, row.id) }
                }
            }
        }
    }
}
