import QtQuick
import Tallowen.Browse

// A text of a tile. Titles, names and labels come from outside, so they are always plain text; in
// the app's font, one line with an ellipsis unless told otherwise.
Text {
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    wrapMode: maximumLineCount > 1 ? Text.Wrap : Text.NoWrap
    font.family: FeedRules.fontFamily
    color: "#292822"
}
