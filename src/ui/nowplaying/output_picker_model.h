#pragma once

#include "output_picker_rows.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/bluetooth_audio_device.h"
#include "spotify/playback/spotify_device.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")
class AudioOutputsInterface;
class Clock;
class PlayerInterface;

// The "Play on" panel's state and actions while it is open: the outputs of this computer, the
// paired Bluetooth devices that are not connected (to reconnect them), and the Spotify Connect
// devices while Spotify is linked; choosing a row moves playback there through the Player. It
// reads the store's Player and sound outputs, and chooses a local output through the store,
// which keeps the choice once the output plays. Each step after a wait is taken only while the
// panel is still shown.
class OutputPickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    // Spotify is linked (or waiting for a new sign-in with its tokens): the Connect devices show.
    Q_PROPERTY(bool spotifyLinked READ spotifyLinked WRITE setSpotifyLinked NOTIFY changed)
    // False once the panel closes: what still runs ends without a change.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(OutputPickerRows *outputRows READ outputRows CONSTANT)
    Q_PROPERTY(OutputPickerRows *bluetoothRows READ bluetoothRows CONSTANT)
    Q_PROPERTY(OutputPickerRows *spotifyRows READ spotifyRows CONSTANT)
    // "No sound outputs found." without outputs; empty otherwise.
    Q_PROPERTY(QString outputsNote READ outputsNote NOTIFY changed)
    // The Connect devices have been asked for once.
    Q_PROPERTY(bool spotifyLoaded READ spotifyLoaded NOTIFY changed)
    // The note for an empty list of Connect devices; empty otherwise.
    Q_PROPERTY(QString spotifyNote READ spotifyNote NOTIFY changed)
    Q_PROPERTY(QString deviceMessage READ deviceMessage NOTIFY changed)
    // Under everything: a Spotify song ignores the chosen local output.
    Q_PROPERTY(QString defaultOutputNote READ defaultOutputNote NOTIFY changed)
    // The desktop has Bluetooth settings to open ("Pair a new device").
    Q_PROPERTY(bool bluetoothSettingsAvailable READ bluetoothSettingsAvailable CONSTANT)
    Q_PROPERTY(QString busyId READ busyId NOTIFY changed)
    Q_PROPERTY(QString connectingName READ connectingName NOTIFY changed)

public:
    static constexpr int BluetoothPolls = 30;
    static constexpr qint64 BluetoothPollMs = 500;
    static constexpr qint64 CloseAfterMoveMs = 420;
    static constexpr double PanelWidth = 360;
    static constexpr double PanelMargin = 12;

    static inline const QString NoOutputsNote = QStringLiteral("No sound outputs found.");
    static inline const QString NoSpotifyDevicesNote =
        QStringLiteral("Open Spotify on your phone, speaker or TV and it shows up here.");
    static inline const QString DefaultOutputNote =
        QStringLiteral("Spotify songs play through the desktop’s default output.");
    static inline const QString NotConnectedNote = QStringLiteral("Couldn’t connect. Make sure it’s switched on and nearby.");
    static inline const QString DefaultSubtitle = QStringLiteral("System default");

    // Times run on the clock of its engine's kit, or on one of the caller's own.
    explicit OutputPickerModel(QObject *parent = nullptr);
    explicit OutputPickerModel(Clock &clock, QObject *parent = nullptr);
    ~OutputPickerModel() override;

    AppStore *store() const;
    void setStore(AppStore *store);
    bool spotifyLinked() const { return m_spotifyLinked; }
    void setSpotifyLinked(bool linked);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool loading() const { return m_loading; }
    OutputPickerRows *outputRows() const { return m_outputRows; }
    OutputPickerRows *bluetoothRows() const { return m_bluetoothRows; }
    OutputPickerRows *spotifyRows() const { return m_spotifyRows; }
    QString outputsNote() const;
    bool spotifyLoaded() const { return m_spotifyDevices.has_value(); }
    QString spotifyNote() const;
    QString deviceMessage() const;
    QString defaultOutputNote() const;
    bool bluetoothSettingsAvailable() const { return m_bluetoothSettings; }
    QString busyId() const { return m_busyId; }
    QString connectingName() const { return m_connectingName; }

    // Reads the outputs and the Bluetooth devices again, then the Connect devices (the earlier
    // list stays while they are asked for). Nothing while a refresh runs.
    Q_INVOKABLE void refresh();
    // The taps of the rows, by their keys; a row that is on or disabled does nothing.
    Q_INVOKABLE void chooseOutput(const QString &outputId);
    Q_INVOKABLE void connectBluetooth(const QString &deviceName);
    Q_INVOKABLE void playOnDevice(const QString &deviceId);
    // "Pair a new device": the desktop's own Bluetooth settings; a failure shows nothing.
    Q_INVOKABLE void openBluetoothSettings();

    // Where the panel stands over a window of `windowWidth`: 360 wide (narrower in a narrow
    // window), centred over the button but 12 inside the window's edges; at most as tall as the
    // room above the button leaves (never less than nothing), its content scrolling inside.
    Q_INVOKABLE static double panelWidth(double windowWidth);
    Q_INVOKABLE static double panelLeft(double buttonCentreX, double windowWidth);
    Q_INVOKABLE static double panelMaxHeight(double buttonTop);
    // The popover grows from the window's bottom edge below the button's centre.
    Q_INVOKABLE static QPointF scaleOrigin(double buttonCentreX, double windowWidth, double windowHeight);
    // The popover's fade and scale at the route's value t (0..1).
    Q_INVOKABLE static double transitionOpacity(double t);
    Q_INVOKABLE static double transitionScale(double t, bool opening);

    // A friendly name as title and first subtitle part: "Speakers (USB Audio)" is "USB Audio"
    // over "Speakers". The first " (" after the first character splits it, so a name with
    // brackets of its own keeps them in the title.
    struct NameParts {
        QString title;
        QString part;
    };
    static NameParts splitOutputName(const QString &name);
    static QString outputIcon(AudioOutputKind kind);
    // A Spotify device type (any letter case) as a kind name and an icon.
    struct DeviceKind {
        QString name;
        QString icon;
    };
    static DeviceKind spotifyDeviceKind(const QString &type);

    // The rows as they are now, for a Player and a choice of outputs.
    QList<OutputPickerRow> outputRowsFor(const QList<AudioOutput> &outputs) const;
    QList<OutputPickerRow> bluetoothRowsFor(const QList<BluetoothAudioDevice> &devices) const;
    QList<OutputPickerRow> spotifyRowsFor(const QList<SpotifyDevice> &devices) const;

Q_SIGNALS:
    void storeChanged();
    void changed();
    // A move to a Connect device worked: the popover closes.
    void closeRequested();

private:
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runChooseOutput(AudioOutput output);
    QCoro::Task<void> runConnectBluetooth(BluetoothAudioDevice device);
    QCoro::Task<void> runPlayOnDevice(SpotifyDevice device);
    PlayerInterface *player() const;
    AudioOutputsInterface *audioOutputs() const;
    Clock &clock() const;
    void rebuild();

    QPointer<AppStore> m_store;
    QMetaObject::Connection m_playerChanges;
    Clock *m_ownClock = nullptr;
    bool m_spotifyLinked = false;
    bool m_shown = true;
    bool m_loading = false;
    int m_refreshes = 0;
    QList<AudioOutput> m_outputs;
    QList<BluetoothAudioDevice> m_bluetooth;
    QHash<QString, QString> m_bluetoothNotes;
    QString m_connectingName;
    std::optional<QList<SpotifyDevice>> m_spotifyDevices;
    QString m_busyId;
    bool m_bluetoothSettings = false;
    OutputPickerRows *m_outputRows;
    OutputPickerRows *m_bluetoothRows;
    OutputPickerRows *m_spotifyRows;
};
