import QtQuick
import QtQuick.Controls.Material as M

// Material's DialogButtonBox whose buttons are this module's Button: texts as
// written ("Okay", not "OKAY").
M.DialogButtonBox {
    delegate: Button { flat: true }
}
