import QtQuick
import Tallowen.Release

// The permission dialog every playlist, library or cover change opens while its permission is
// missing: the prompt alone, closing by itself once the permission is granted.
PlaylistPermissionPrompt {
    readonly property string title: state.title
    width: 380 - 2 * 22
    closeWhenGranted: true
}
