#pragma once

#include <QString>

// One row of the output picker as it shows: an output of this computer, a paired Bluetooth
// device, or a Spotify Connect device. `key` names what a tap acts on (the output's or device's
// id, the Bluetooth device's name).
struct OutputPickerRow
{
    QString key;
    QString icon;
    QString title;
    QString subtitle;
    bool on = false;
    bool busy = false;
    // A disabled row is dimmed and takes no tap; a row that is on takes none either.
    bool enabled = true;

    friend bool operator==(const OutputPickerRow &, const OutputPickerRow &) = default;
};
