import QtQuick
import Tallowen.Kit
import Tallowen.Browse

// A record behind a cover, in the song's colour.
VinylGlyphPainter {
    property real size: 150

    objectName: "vinylDisc"
    width: size
    height: size
}
