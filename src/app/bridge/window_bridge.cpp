#include "app/bridge/window_bridge.h"

#include "app/bridge/bridge_player.h"
#include "app/bridge/photo_pick_error.h"

#include <coroutine>
#include <memory>

using MethodCodec::Reply;

namespace {

// Waits for the reply to one call. The other side may answer before the call returns (the host
// lives in this process), in which case the coroutine never suspends.
class ReplyAwaiter
{
public:
    ReplyAwaiter(MethodChannel &channel, const QString &method, const QVariant &argument)
        : m_channel(channel)
        , m_method(method)
        , m_argument(argument)
    {
    }

    bool await_ready() const { return false; }

    bool await_suspend(std::coroutine_handle<> handle)
    {
        m_state = std::make_shared<State>();
        m_channel.invokeMethod(m_method, m_argument, [state = m_state](const Reply &reply) {
            state->reply = reply;
            if (state->waiting)
                std::exchange(state->waiting, {}).resume();
        });
        if (m_state->reply)
            return false;
        m_state->waiting = handle;
        return true;
    }

    Reply await_resume() const { return m_state->reply.value_or(Reply::notImplemented()); }

private:
    struct State {
        std::optional<Reply> reply;
        std::coroutine_handle<> waiting;
    };

    MethodChannel &m_channel;
    QString m_method;
    QVariant m_argument;
    std::shared_ptr<State> m_state;
};

const QString NoHostText = QStringLiteral("Choosing a photo only works in the Tallowen app.");
const QString UnusablePhotoText = QStringLiteral("Couldn\u2019t use that photo.");

} // namespace

WindowBridge::WindowBridge(MethodChannel &channel, QObject *parent)
    : QObject(parent)
    , m_channel(channel)
{
}

WindowBridge::~WindowBridge()
{
    m_channel.setMethodCallHandler({});
}

QCoro::Task<Reply> WindowBridge::call(QString method, QVariant argument)
{
    co_return co_await ReplyAwaiter(m_channel, method, argument);
}

QCoro::Task<std::optional<QVariant>> WindowBridge::invoke(QString method, QVariant argument)
{
    // Outside its host, with a host error or with any other failure, a window command simply does
    // nothing; none of these is worth a message.
    const Reply reply = co_await call(method, argument);
    if (reply.kind != Reply::Kind::Success)
        co_return std::nullopt;
    co_return reply.result;
}

QCoro::Task<> WindowBridge::init()
{
    // The handler first, so a "fullscreenChanged" that crosses the question is not lost.
    m_channel.setMethodCallHandler([this](const MethodCodec::MethodCall &call, const MethodResult &result) {
        onHostCall(call, result);
    });
    const std::optional<QVariant> answer = co_await invoke(QStringLiteral("isFullscreen"));
    setFullscreen(answer && answer->typeId() == QMetaType::Bool && answer->toBool());
}

QCoro::Task<> WindowBridge::toggleFullscreen()
{
    const std::optional<QVariant> answer = co_await invoke(QStringLiteral("toggleFullscreen"));
    // A failed switch leaves the flag; a later "fullscreenChanged" corrects it.
    if (answer && answer->isValid())
        setFullscreen(answer->typeId() == QMetaType::Bool && answer->toBool());
}

void WindowBridge::minimizeWindow()
{
    invoke(QStringLiteral("minimize"));
}

void WindowBridge::closeWindow()
{
    invoke(QStringLiteral("close"));
}

void WindowBridge::startWindowDrag()
{
    invoke(QStringLiteral("startDrag"));
}

QString WindowBridge::nowPlayingKey(bool song, bool playing, const QString &title, const QString &artist, const QString &art)
{
    const auto word = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringList{word(song), word(playing), title, artist, art}.join(QLatin1Char('|'));
}

QCoro::Task<> WindowBridge::sendNowPlaying(bool song, bool playing, QString title, QString artist, QString art)
{
    const QString key = nowPlayingKey(song, playing, title, artist, art);
    if (m_lastNowPlaying == key)
        co_return;
    // Kept before the reply, so a failed call is not repeated until the record changes.
    m_lastNowPlaying = key;
    const QVariantMap record{
        {QStringLiteral("song"), song},
        {QStringLiteral("playing"), playing},
        {QStringLiteral("title"), title},
        {QStringLiteral("artist"), artist},
        {QStringLiteral("art"), art},
    };
    co_await invoke(QStringLiteral("media"), record);
}

QCoro::Task<std::optional<QByteArray>> WindowBridge::pickCover(std::optional<QString> title)
{
    // Built before the await: g++ 12 mis-builds a conditional expression inside a co_await operand
    // and read the missing title anyway.
    const QVariant argument = title ? QVariant(*title) : QVariant();
    const Reply reply = co_await call(QStringLiteral("pickCover"), argument);
    switch (reply.kind) {
    case Reply::Kind::NotImplemented:
        throw PhotoPickError(NoHostText);
    case Reply::Kind::Error:
        throw PhotoPickError(reply.errorMessage.isEmpty() ? UnusablePhotoText : reply.errorMessage);
    case Reply::Kind::Success:
        break;
    }
    if (!reply.result.isValid())
        co_return std::nullopt;
    if (reply.result.typeId() != QMetaType::QByteArray)
        throw PhotoPickError(UnusablePhotoText);
    co_return reply.result.toByteArray();
}

void WindowBridge::setMediaButtonHandler(MediaButtonHandler handler)
{
    m_mediaButtonHandler = std::move(handler);
}

void WindowBridge::connectPlayer(BridgePlayer *player, BlockedGetter blocked)
{
    m_player = player;
    m_blocked = std::move(blocked);
    setMediaButtonHandler([this](const QString &button) { handleMediaButton(button); });
}

void WindowBridge::publishNowPlaying()
{
    if (!m_player)
        return;
    const bool track = m_player->hasCurrentTrack();
    const BridgePlayer::State state = m_player->state();
    const bool song = track && state != BridgePlayer::State::Idle;
    const bool playing = state == BridgePlayer::State::Playing || state == BridgePlayer::State::Loading;
    QString art;
    if (track)
        art = m_player->artworkLarge().isEmpty() ? m_player->artwork() : m_player->artworkLarge();
    sendNowPlaying(song, playing, track ? m_player->title() : QString(), track ? m_player->artist() : QString(), art);
}

void WindowBridge::handleMediaButton(const QString &button)
{
    if (!m_player || (m_blocked && m_blocked()))
        return;
    const BridgePlayer::State state = m_player->state();
    const bool busy = state == BridgePlayer::State::Playing || state == BridgePlayer::State::Loading;
    if (button == QLatin1String("play")) {
        if (!busy && m_player->hasCurrentTrack())
            m_player->play();
    } else if (button == QLatin1String("pause") || button == QLatin1String("stop")) {
        // Stop pauses: the song stays, ready to go on.
        if (busy)
            m_player->pause();
    } else if (button == QLatin1String("next")) {
        m_player->next();
    } else if (button == QLatin1String("previous")) {
        m_player->previous();
    }
}

void WindowBridge::onHostCall(const MethodCodec::MethodCall &call, const MethodResult &result)
{
    if (call.method == QLatin1String("fullscreenChanged")) {
        setFullscreen(call.arguments.typeId() == QMetaType::Bool && call.arguments.toBool());
    } else if (call.method == QLatin1String("mediaButton")) {
        if (m_mediaButtonHandler)
            m_mediaButtonHandler(call.arguments.toString());
    }
    result.success();
}

void WindowBridge::setFullscreen(bool fullscreen)
{
    if (m_fullscreen == fullscreen)
        return;
    m_fullscreen = fullscreen;
    Q_EMIT fullscreenChanged(fullscreen);
}
