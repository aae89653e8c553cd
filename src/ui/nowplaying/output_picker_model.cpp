/*
 * Turns the lists of outputs, Bluetooth devices and Connect devices, together with the Player's
 * state, into three row models, and runs the taps on those rows. Only rebuild writes the rows: the
 * steps change the lists, the busy id, the connecting name or the notes and then call it. A tap
 * looks up its row and item by key and starts a coroutine through UiTaskGuard with its own copy of
 * the item. The model may be gone after a wait, so the coroutines check a QPointer to it before
 * they use its members again. The functions for the popover's place and motion use no state.
 */
#include "output_picker_model.h"

#include "app/store/app_store.h"
#include "core/time/clock.h"
#include "platform/audio/audio_outputs_interface.h"
#include "platform/desktop/desktop.h"
#include "player/player_interface.h"
#include "spotify/playback/spotify_playback_interface.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/ui_task_guard.h"
#include "ui/kit/motion/cubic_bezier.h"

#include <algorithm>

namespace {

const QString Joiner = QStringLiteral(" · ");

// Empty pieces are dropped, so no separator is left hanging: "Speakers" with an empty second piece
// stays "Speakers", and with "System default" it becomes "Speakers · System default".
QString joined(const QStringList &pieces)
{
    QStringList kept;
    for (const QString &piece : pieces) {
        if (!piece.isEmpty())
            kept.append(piece);
    }
    return kept.join(Joiner);
}

} // namespace

OutputPickerModel::OutputPickerModel(QObject *parent)
    : QObject(parent)
    , m_bluetoothSettings(Desktop::hasBluetoothSettings())
    , m_outputRows(new OutputPickerRows(this))
    , m_bluetoothRows(new OutputPickerRows(this))
    , m_spotifyRows(new OutputPickerRows(this))
{
}

OutputPickerModel::OutputPickerModel(Clock &clock, QObject *parent)
    : OutputPickerModel(parent)
{
    // Only the address is kept, so the caller's clock must outlive the model.
    m_ownClock = &clock;
}

OutputPickerModel::~OutputPickerModel() = default;

Clock &OutputPickerModel::clock() const
{
    return m_ownClock ? *m_ownClock : KitContext::clockOf(this);
}

AppStore *OutputPickerModel::store() const
{
    // The QPointer turns null when the store is destroyed. player() and audioOutputs() then return
    // null too, which is why their callers test the result each time.
    return m_store;
}

PlayerInterface *OutputPickerModel::player() const
{
    return m_store ? m_store->player() : nullptr;
}

AudioOutputsInterface *OutputPickerModel::audioOutputs() const
{
    return m_store ? m_store->audioOutputs() : nullptr;
}

void OutputPickerModel::setStore(AppStore *store)
{
    if (store == m_store)
        return;
    // Without this the earlier Player would go on triggering rebuilds. On the first call the
    // connection is still empty and disconnecting it does nothing.
    disconnect(m_playerChanges);
    m_store = store;
    // The rows follow the Player: its chosen device and output, its message and its song.
    if (PlayerInterface *playing = player())
        m_playerChanges = connect(playing, &PlayerInterface::changed, this, &OutputPickerModel::rebuild);
    rebuild();
    Q_EMIT storeChanged();
}

void OutputPickerModel::setSpotifyLinked(bool linked)
{
    if (linked == m_spotifyLinked)
        return;
    m_spotifyLinked = linked;
    // This only shows or hides rows from a list already held; it asks for no devices. Unlinking
    // keeps the list in m_spotifyDevices while its rows go.
    rebuild();
}

void OutputPickerModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    // Nothing is cancelled here: a running coroutine reads m_shown after its next wait and ends
    // there.
    m_shown = shown;
    Q_EMIT changed();
}

QString OutputPickerModel::outputsNote() const
{
    return m_outputs.isEmpty() ? NoOutputsNote : QString();
}

QString OutputPickerModel::spotifyNote() const
{
    // An unset list means the devices have not been asked for yet and gives no note; only a list
    // that came back empty does.
    return m_spotifyDevices && m_spotifyDevices->isEmpty() ? NoSpotifyDevicesNote : QString();
}

QString OutputPickerModel::deviceMessage() const
{
    const PlayerInterface *playing = player();
    return playing ? playing->deviceMessage() : QString();
}

QString OutputPickerModel::defaultOutputNote() const
{
    const PlayerInterface *playing = player();
    if (!playing)
        return QString();
    const std::optional<Track> track = playing->currentTrack();
    const bool spotifySong = track && track->source == QLatin1String("spotify");
    // All three must hold: the song is from Spotify, no Connect device is chosen, and a local
    // output is. Without a chosen local output there is no choice for the song to ignore.
    return spotifySong && !playing->connectDevice() && playing->localOutput() ? DefaultOutputNote : QString();
}

// --- the rows ------------------------------------------------------------------------------------

OutputPickerModel::NameParts OutputPickerModel::splitOutputName(const QString &name)
{
    // For "Speakers (USB Audio)" the split is at 8 of 20 characters: the title is the 9 characters
    // from 10 on, "USB Audio", and the part is the first 8. Only the first bracket splits, so
    // "Headset (Buds (2))" gives the title "Buds (2)". A name that does not end in a bracket stays
    // whole as the title.
    const qsizetype open = name.indexOf(QLatin1String(" ("), 1);
    if (open < 1 || !name.endsWith(QLatin1Char(')')) || open + 2 > name.size() - 1)
        return {name, QString()};
    return {name.mid(open + 2, name.size() - 1 - (open + 2)), name.left(open)};
}

QString OutputPickerModel::outputIcon(AudioOutputKind kind)
{
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // later. Each name returned here must be one that OutputGlyphPainter draws.
    switch (kind) {
    case AudioOutputKind::Speakers:
        return QStringLiteral("speaker");
    case AudioOutputKind::Headphones:
        return QStringLiteral("headphones");
    case AudioOutputKind::Bluetooth:
        return QStringLiteral("bluetooth-audio");
    case AudioOutputKind::Tv:
        return QStringLiteral("tv");
    case AudioOutputKind::Other:
        break;
    }
    return QStringLiteral("speaker-waves");
}

OutputPickerModel::DeviceKind OutputPickerModel::spotifyDeviceKind(const QString &type)
{
    // Types are compared in lower case. An unlisted type keeps its own word with the general icon:
    // "SOUNDBAR" becomes "Soundbar" with "other-devices".
    const QString lower = type.toLower();
    // The type itself, as a word: "Tablet", "Computer", "Speaker", "Unknown".
    const QString fallback = type.isEmpty() ? QString() : type.left(1).toUpper() + type.mid(1).toLower();
    if (lower == QLatin1String("smartphone"))
        return {QStringLiteral("Phone"), QStringLiteral("phone")};
    if (lower == QLatin1String("tablet"))
        return {fallback, QStringLiteral("tablet")};
    if (lower == QLatin1String("computer"))
        return {fallback, QStringLiteral("computer")};
    if (lower == QLatin1String("speaker"))
        return {fallback, QStringLiteral("speaker")};
    if (lower == QLatin1String("castaudio") || lower == QLatin1String("avr"))
        return {QStringLiteral("Speaker"), QStringLiteral("speaker")};
    if (lower == QLatin1String("tv") || lower == QLatin1String("castvideo"))
        return {QStringLiteral("TV"), QStringLiteral("tv")};
    if (lower == QLatin1String("stb"))
        return {QStringLiteral("TV box"), QStringLiteral("tv")};
    if (lower == QLatin1String("gameconsole"))
        return {QStringLiteral("Game console"), QStringLiteral("game-controller")};
    if (lower == QLatin1String("automobile"))
        return {QStringLiteral("Car"), QStringLiteral("car")};
    // The fallback word is empty for an empty type, so this case supplies one.
    if (type.isEmpty())
        return {QStringLiteral("Device"), QStringLiteral("other-devices")};
    return {fallback, QStringLiteral("other-devices")};
}

QList<OutputPickerRow> OutputPickerModel::outputRowsFor(const QList<AudioOutput> &outputs) const
{
    const PlayerInterface *playing = player();
    const bool onConnectDevice = playing && playing->connectDevice();
    const std::optional<AudioOutput> chosen = playing ? playing->localOutput() : std::nullopt;
    QList<OutputPickerRow> rows;
    for (const AudioOutput &output : outputs) {
        const NameParts name = splitOutputName(output.name);
        OutputPickerRow row;
        row.key = output.id;
        row.icon = outputIcon(output.kind);
        row.title = name.title;
        row.subtitle = joined({name.part, output.isDefault ? DefaultSubtitle : QString()});
        // At most one source of truth decides the mark. On a Connect device no local output is on;
        // otherwise the chosen id decides, and the default counts only when nothing is chosen.
        // With A as default and B chosen, only B is on.
        row.on = !onConnectDevice && (chosen ? chosen->id == output.id : output.isDefault);
        // m_busyId serves outputs and Connect devices alike. The test for empty keeps an item
        // without an id from looking busy when nothing is.
        row.busy = !m_busyId.isEmpty() && m_busyId == output.id;
        // An output the sound server no longer has cannot be opened.
        row.enabled = output.present || output.isDefault;
        rows.append(row);
    }
    return rows;
}

QList<OutputPickerRow> OutputPickerModel::bluetoothRowsFor(const QList<BluetoothAudioDevice> &devices) const
{
    QList<OutputPickerRow> rows;
    for (const BluetoothAudioDevice &device : devices) {
        // A connected device is among the outputs already.
        if (device.connected)
            continue;
        const bool connecting = !m_connectingName.isEmpty() && m_connectingName == device.name;
        OutputPickerRow row;
        row.key = device.name;
        row.icon = QStringLiteral("bluetooth");
        row.title = device.name;
        // The running attempt comes first, then the note a failed attempt left under this name,
        // then the standing hint.
        row.subtitle = connecting ? QStringLiteral("Connecting…")
                                  : m_bluetoothNotes.value(device.name, QStringLiteral("Paired · tap to connect"));
        row.busy = connecting;
        // While one device connects, every Bluetooth row is disabled, and connectBluetooth refuses
        // disabled rows, so a tap cannot start a second attempt.
        row.enabled = m_connectingName.isEmpty();
        rows.append(row);
    }
    return rows;
}

QList<OutputPickerRow> OutputPickerModel::spotifyRowsFor(const QList<SpotifyDevice> &devices) const
{
    const PlayerInterface *playing = player();
    const std::optional<SpotifyDevice> chosen = playing ? playing->connectDevice() : std::nullopt;
    QList<OutputPickerRow> rows;
    for (const SpotifyDevice &device : devices) {
        const DeviceKind kind = spotifyDeviceKind(device.type);
        OutputPickerRow row;
        row.key = device.id;
        row.icon = kind.icon;
        row.title = device.name;
        row.subtitle = joined({kind.name, device.restricted ? QStringLiteral("can’t be controlled from apps") : QString()});
        row.on = chosen && chosen->id == device.id;
        row.busy = !m_busyId.isEmpty() && m_busyId == device.id;
        // A restricted device stays in the list with its reason in the subtitle, but cannot be
        // tapped.
        row.enabled = !device.restricted;
        rows.append(row);
    }
    return rows;
}

void OutputPickerModel::rebuild()
{
    // All three lists are made again on each call because their marks also depend on the Player
    // and the busy and connecting state, not just on the fetched items.
    m_outputRows->setRows(outputRowsFor(m_outputs));
    m_bluetoothRows->setRows(bluetoothRowsFor(m_bluetooth));
    m_spotifyRows->setRows(m_spotifyLinked && m_spotifyDevices ? spotifyRowsFor(*m_spotifyDevices) : QList<OutputPickerRow>());
    Q_EMIT changed();
}

// --- refreshing ----------------------------------------------------------------------------------

void OutputPickerModel::refresh()
{
    // This holds back only calls made through here. runConnectBluetooth starts runRefresh
    // directly, so two can overlap, and the number taken there sorts them out.
    if (m_loading)
        return;
    UiTaskGuard::start(runRefresh(), QStringLiteral("Listing the sound outputs"));
}

QCoro::Task<void> OutputPickerModel::runRefresh()
{
    QPointer<OutputPickerModel> self(this);
    // Each run takes a number and gives up after a wait if a later run has started. If run 1 waits
    // for Bluetooth while run 2 begins, run 1 finds m_refreshes at 2 and ends without touching the
    // lists or m_loading, which run 2 then settles.
    const int refresh = ++m_refreshes;
    m_loading = true;
    rebuild();
    AudioOutputsInterface *outputs = audioOutputs();
    // The outputs are read without a wait and shown at once, so slow Bluetooth or Spotify answers
    // do not hold them up.
    m_outputs = outputs ? outputs->outputs() : QList<AudioOutput>();
    rebuild();
    if (outputs) {
        auto listing = outputs->bluetoothDevices();
        const QList<BluetoothAudioDevice> devices = co_await std::move(listing);
        if (!self || !m_shown || refresh != m_refreshes)
            co_return;
        m_bluetooth = devices;
        rebuild();
    }
    PlayerInterface *playing = player();
    SpotifyPlaybackInterface *playback = playing ? playing->spotifyPlayback() : nullptr;
    if (playback && m_spotifyLinked) {
        QList<SpotifyDevice> devices;
        try {
            auto listing = playback->listDevices();
            devices = co_await std::move(listing);
        } catch (...) {
            // No list: the note says how to make a device show up.
            devices.clear();
        }
        if (!self || !m_shown || refresh != m_refreshes)
            co_return;
        // Setting the list, even an empty one after a failure, makes spotifyLoaded true and lets
        // spotifyNote appear.
        m_spotifyDevices = devices;
    }
    m_loading = false;
    rebuild();
}

// --- choosing ------------------------------------------------------------------------------------

void OutputPickerModel::chooseOutput(const QString &outputId)
{
    // A row without a key counts as not found. The row tells whether the tap is allowed; the full
    // item comes from m_outputs, since rows carry only what is shown.
    const OutputPickerRow row = m_outputRows->row(outputId);
    if (row.key.isEmpty() || row.on || !row.enabled)
        return;
    const auto output = std::find_if(m_outputs.cbegin(), m_outputs.cend(), [&](const AudioOutput &o) { return o.id == outputId; });
    if (output == m_outputs.cend())
        return;
    UiTaskGuard::start(runChooseOutput(*output), QStringLiteral("Choosing a sound output"));
}

// The output is taken by value because m_outputs can be replaced during a wait, which would leave
// a reference or iterator dangling.
QCoro::Task<void> OutputPickerModel::runChooseOutput(AudioOutput output)
{
    QPointer<OutputPickerModel> self(this);
    // The store gets its own pointer so that the choice can still be made after the first wait
    // without reading the model. Closing the panel during the move back therefore does not drop
    // the choice; only the steps on the model's own state need it shown.
    QPointer<AppStore> store = m_store;
    m_busyId = output.id;
    rebuild();
    // Playback has to leave the Connect device before a local output is chosen, so this wait comes
    // first.
    if (PlayerInterface *playing = player(); playing && playing->connectDevice()) {
        QPointer<PlayerInterface> guard(playing);
        auto moving = playing->moveBackToThisComputer();
        co_await std::move(moving);
        if (!guard)
            co_return;
    }
    // The store switches the Player and keeps the choice once the output plays; the default
    // output is kept as none, so the choice follows the desktop's default.
    if (store) {
        std::optional<QString> chosen;
        if (!output.isDefault)
            chosen = output.id;
        auto choosing = store->chooseAudioOutput(std::move(chosen));
        co_await std::move(choosing);
    }
    if (!self || !m_shown)
        co_return;
    m_busyId.clear();
    rebuild();
}

void OutputPickerModel::connectBluetooth(const QString &deviceName)
{
    const OutputPickerRow row = m_bluetoothRows->row(deviceName);
    if (row.key.isEmpty() || !row.enabled)
        return;
    const auto device = std::find_if(m_bluetooth.cbegin(), m_bluetooth.cend(),
                                     [&](const BluetoothAudioDevice &d) { return d.name == deviceName; });
    if (device == m_bluetooth.cend())
        return;
    UiTaskGuard::start(runConnectBluetooth(*device), QStringLiteral("Connecting a Bluetooth device"));
}

QCoro::Task<void> OutputPickerModel::runConnectBluetooth(BluetoothAudioDevice device)
{
    QPointer<OutputPickerModel> self(this);
    AudioOutputsInterface *outputs = audioOutputs();
    if (!outputs)
        co_return;
    QPointer<AudioOutputsInterface> outputsGuard(outputs);
    m_connectingName = device.name;
    // A note from an earlier failure goes before the new attempt, so it cannot reappear once this
    // one succeeds.
    m_bluetoothNotes.remove(device.name);
    rebuild();

    auto connecting = outputs->connectBluetoothDevice(device);
    const bool accepted = co_await std::move(connecting);
    if (!self || !m_shown || !outputsGuard)
        co_return;
    if (!accepted) {
        m_connectingName.clear();
        m_bluetoothNotes.insert(device.name, NotConnectedNote);
        rebuild();
        co_return;
    }

    // The device's output appears once the sound server has its audio profile.
    std::optional<AudioOutput> found;
    // Each round waits first and then looks, up to 30 times 500 ms, so the search ends after about
    // 15 seconds or at the first match.
    for (int poll = 0; poll < BluetoothPolls && !found; ++poll) {
        co_await clock().sleep(BluetoothPollMs);
        if (!self || !m_shown || !outputsGuard)
            co_return;
        for (const AudioOutput &output : outputs->outputs()) {
            // Either sign is enough: the output's id is among the device's endpoints, or the
            // device recognises the id as its own.
            if (device.endpointIds.contains(output.id) || device.ownsOutputId(output.id)) {
                found = output;
                break;
            }
        }
    }
    // The name is cleared whether or not an output was found, which enables the Bluetooth rows
    // again.
    m_connectingName.clear();
    if (!found)
        m_bluetoothNotes.insert(device.name, NotConnectedNote);
    rebuild();

    // Calling runRefresh directly passes the guard in refresh(), which would do nothing during
    // another run. Waiting for it means m_outputs is read afresh before the lookup below.
    auto refreshing = runRefresh();
    co_await std::move(refreshing);
    if (!self || !m_shown || !found)
        co_return;
    // The refreshed entry is preferred because its isDefault may have changed since the poll, and
    // runChooseOutput decides by it whether to keep an id or none. If the output is missing from
    // the list, the polled copy is used.
    const auto listed = std::find_if(m_outputs.cbegin(), m_outputs.cend(), [&](const AudioOutput &o) { return o.id == found->id; });
    const AudioOutput chosen = listed != m_outputs.cend() ? *listed : *found;
    auto choosing = runChooseOutput(chosen);
    co_await std::move(choosing);
}

void OutputPickerModel::playOnDevice(const QString &deviceId)
{
    const OutputPickerRow row = m_spotifyRows->row(deviceId);
    // The last test protects the lookup below, which dereferences the optional list.
    if (row.key.isEmpty() || row.on || !row.enabled || !m_spotifyDevices)
        return;
    const auto device = std::find_if(m_spotifyDevices->cbegin(), m_spotifyDevices->cend(),
                                     [&](const SpotifyDevice &d) { return d.id == deviceId; });
    if (device == m_spotifyDevices->cend())
        return;
    UiTaskGuard::start(runPlayOnDevice(*device), QStringLiteral("Playing on a Connect device"));
}

QCoro::Task<void> OutputPickerModel::runPlayOnDevice(SpotifyDevice device)
{
    QPointer<OutputPickerModel> self(this);
    PlayerInterface *playing = player();
    if (!playing)
        co_return;
    m_busyId = device.id;
    rebuild();
    auto moving = playing->moveToConnectDevice(device);
    const bool moved = co_await std::move(moving);
    if (!self || !m_shown)
        co_return;
    m_busyId.clear();
    rebuild();
    // A failure keeps the panel open with the Player's message under the devices.
    if (!moved)
        co_return;
    // The short wait leaves the rebuilt rows visible before the panel closes. The panel may be
    // closed or the model destroyed meanwhile, so both are checked again before the signal.
    co_await clock().sleep(CloseAfterMoveMs);
    if (self && m_shown)
        Q_EMIT closeRequested();
}

void OutputPickerModel::openBluetoothSettings()
{
    Desktop::openBluetoothSettings();
}

// --- the popover ---------------------------------------------------------------------------------

double OutputPickerModel::panelWidth(double windowWidth)
{
    // A window 1000 wide gives 360, one of 300 gives 276, and one narrower than both margins gives
    // 0 instead of a negative width.
    return std::clamp(windowWidth - 2 * PanelMargin, 0.0, PanelWidth);
}

double OutputPickerModel::panelLeft(double buttonCentreX, double windowWidth)
{
    const double width = panelWidth(windowWidth);
    // In a window of 1000 the panel's left edge goes no further than 628, so a button centred at
    // 900 gets 628 and not 720. The max keeps this limit from falling below the margin in a tiny
    // window; std::clamp is undefined when its upper bound is below its lower one.
    const double right = std::max(PanelMargin, windowWidth - width - PanelMargin);
    return std::clamp(buttonCentreX - width / 2, PanelMargin, right);
}

double OutputPickerModel::panelMaxHeight(double buttonTop)
{
    // Of the space above the button 36 is left free: a top of 500 allows 464, and a top of 20
    // allows 0.
    return std::max(0.0, buttonTop - 36);
}

QPointF OutputPickerModel::scaleOrigin(double buttonCentreX, double windowWidth, double windowHeight)
{
    // A window without width would divide by zero below.
    if (windowWidth <= 0)
        return QPointF(0, windowHeight);
    // The button's place becomes a value from -1 at the left edge to 1 at the right, and is then
    // turned back into a position. For 750 in a window of 1000 that is 0.5 and again 750; a centre
    // at 1100 is held at the edge, 1000.
    const double alignment = std::clamp(buttonCentreX / windowWidth * 2 - 1, -1.0, 1.0);
    return QPointF((alignment + 1) / 2 * windowWidth, windowHeight);
}

double OutputPickerModel::transitionOpacity(double t)
{
    // The curve is built on the first call and kept, as this may run for every frame.
    static const QEasingCurve fade = cubicBezier(0, 0, 0.58, 1);
    return fade.valueForProgress(std::clamp(t, 0.0, 1.0));
}

double OutputPickerModel::transitionScale(double t, bool opening)
{
    // The last control value, 1.275, lies above 1, so while opening the scale passes slightly
    // beyond full size before it settles at 1. Only t is clamped; clamping the result would remove
    // that overshoot. Both curves run from 0.92 at t 0 to 1 at t 1.
    static const QEasingCurve grow = cubicBezier(0.175, 0.885, 0.32, 1.275);
    static const QEasingCurve shrink = cubicBezier(0.55, 0.055, 0.675, 0.19);
    const double clamped = std::clamp(t, 0.0, 1.0);
    return 0.92 + 0.08 * (opening ? grow : shrink).valueForProgress(clamped);
}
