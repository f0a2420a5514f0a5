import QtQuick
import QtQuick.Controls.Material as M

// Material's Menu whose items made from actions are this module's MenuItem.
M.Menu {
    delegate: MenuItem {}
}
