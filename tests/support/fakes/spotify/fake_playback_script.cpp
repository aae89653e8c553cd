/*
 * Serves a JavaScript player to a page and steers it over HTTP. The test's methods queue JSON
 * actions, the script fetches them from "/control" and runs them in order, and what the page does
 * to the player comes back as requests to "/report". Those requests are kept only in the server's
 * log, which calls() and volumes() read. Each action is handed out once, so two pages polling the
 * same object would split the actions between them.
 */
#include "support/fakes/spotify/fake_playback_script.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

namespace {

// @CONTROL@ sits inside a quoted string and @CONNECT@ stands bare, so it must become a JavaScript
// literal. Polling begins in connect(), and actions queued earlier wait until then. The next poll
// is set 100 ms after the last one has ended, failed or not, so one connect() never has two polls
// running. Reports use no-cors because the page needs no answer from them, while "/control" has to
// be readable. The tone needs activateElement() first, since that creates the audio element.
const char ScriptTemplate[] = R"FAKE((function () {
  'use strict';
  var control = '@CONTROL@';
  var connectResult = @CONNECT@;
  var player = null;
  var state = null;
  var volume = 0.8;
  var audio = null;

  function tell(kind, detail) {
    var text = detail === undefined ? '' : String(detail);
    fetch(control + '/report?kind=' + encodeURIComponent(kind) + '&detail=' + encodeURIComponent(text),
          { cache: 'no-store', mode: 'no-cors' }).catch(function () {});
  }

  function toneUrl() {
    // Ten seconds: the browser treats shorter sounds as effects and gives them no media session.
    var rate = 8000, count = rate * 10;
    var buffer = new ArrayBuffer(44 + count * 2), view = new DataView(buffer);
    function text(at, s) { for (var i = 0; i < s.length; i++) view.setUint8(at + i, s.charCodeAt(i)); }
    text(0, 'RIFF'); view.setUint32(4, 36 + count * 2, true); text(8, 'WAVE'); text(12, 'fmt ');
    view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, 1, true);
    view.setUint32(24, rate, true); view.setUint32(28, rate * 2, true); view.setUint16(32, 2, true);
    view.setUint16(34, 16, true); text(36, 'data'); view.setUint32(40, count * 2, true);
    for (var i = 0; i < count; i++)
      view.setInt16(44 + i * 2, Math.round(Math.sin(2 * Math.PI * 440 * i / rate) * 8000), true);
    return URL.createObjectURL(new Blob([buffer], { type: 'audio/wav' }));
  }

  function applySound() {
    if (!audio) return;
    audio.volume = Math.min(1, Math.max(0, volume));
    if (state && !state.paused)
      audio.play().catch(function (error) { tell('audio-error', error.message); });
    else
      audio.pause();
  }

  function published(s) {
    return { paused: s.paused, loading: s.loading, position: s.position, duration: s.duration,
             track_window: { current_track: { uri: s.uri } } };
  }

  function Player(options) {
    this.options = options;
    this.listeners = {};
    player = this;
    volume = options.volume;
    tell('created', options.name + ' ' + options.volume);
  }
  Player.prototype.addListener = function (name, listener) {
    (this.listeners[name] = this.listeners[name] || []).push(listener);
    return true;
  };
  Player.prototype.emit = function (name, argument) {
    (this.listeners[name] || []).slice().forEach(function (listener) {
      try { listener(argument); } catch (error) { tell('listener-error', error.message); }
    });
  };
  Player.prototype.connect = function () {
    tell('connect');
    this.options.getOAuthToken(function (token) { tell('token', token); });
    poll();
    return Promise.resolve(connectResult);
  };
  Player.prototype.activateElement = function () {
    tell('activateElement');
    if (!audio) {
      audio = new Audio(toneUrl());
      audio.loop = true;
    }
    applySound();
    return Promise.resolve();
  };
  Player.prototype.setVolume = function (value) {
    volume = value;
    tell('setVolume', value);
    applySound();
    return Promise.resolve();
  };
  Player.prototype.pause = function () {
    tell('pause');
    if (state) {
      state.paused = true;
      applySound();
      this.emit('player_state_changed', published(state));
    }
    return Promise.resolve();
  };
  Player.prototype.getCurrentState = function () {
    return Promise.resolve(state ? published(state) : null);
  };

  function run(action) {
    if (action.do === 'ready') {
      player.emit('ready', { device_id: action.device_id });
    } else if (action.do === 'not_ready') {
      player.emit('not_ready', { device_id: '' });
    } else if (action.do === 'state') {
      state = action.state;
      applySound();
      player.emit('player_state_changed', state ? published(state) : null);
    } else if (action.do === 'error') {
      player.emit(action.event, { message: action.message });
    } else if (action.do === 'token') {
      player.options.getOAuthToken(function (token) { tell('token', token); });
    }
  }

  function poll() {
    fetch(control + '/control', { cache: 'no-store' }).then(function (answer) {
      return answer.json();
    }).then(function (actions) {
      actions.forEach(run);
    }).catch(function () {}).then(function () {
      setTimeout(poll, 100);
    });
  }

  window.Spotify = { Player: Player };
  if (typeof window.onSpotifyWebPlaybackSDKReady === 'function')
    window.onSpotifyWebPlaybackSDKReady();
})();
)FAKE";

// Building actions through the serializer escapes quotes and backslashes in ids and messages,
// which would otherwise break the JSON.
QByteArray serialized(const boost::json::object &object)
{
    return QByteArray::fromStdString(boost::json::serialize(object));
}

} // namespace

FakePlaybackScript::FakePlaybackScript()
{
    m_server.route("GET", QStringLiteral("/spotify-player.js"), [this](const FakeServer::Request &) {
        // Filled in anew for each load, so setConnectResult() counts for pages that load the
        // script afterwards; a page that already has it keeps its old result.
        QByteArray script(ScriptTemplate);
        script.replace("@CONTROL@", m_server.url().toEncoded());
        script.replace("@CONNECT@", m_connectResult ? "true" : "false");
        FakeServer::Response response;
        response.body = script;
        response.contentType = "text/javascript; charset=utf-8";
        // Keeps the browser from reusing a stored script with an outdated connect result.
        response.headers = {{"Cache-Control", "no-store"}};
        return response;
    });
    m_server.route("GET", QStringLiteral("/control"), [this](const FakeServer::Request &) {
        // Taking the list empties the queue in the same step, so no action is sent twice. From
        // then on pendingActions() is 0, though the page may not have run the actions yet.
        const QList<QByteArray> actions = std::exchange(m_actions, {});
        // Two actions become "[{...},{...}]" and none becomes "[]". Every entry must be valid
        // JSON, because one bad entry makes the page drop the whole batch.
        FakeServer::Response response = FakeServer::Response::json("[" + actions.join(',') + "]");
        // The page lives on another port of 127.0.0.1.
        response.headers = {{"Access-Control-Allow-Origin", "*"}, {"Cache-Control", "no-store"}};
        return response;
    });
    // An empty 204 is enough, as the script ignores the answer and the data is in the query.
    m_server.route("GET", QStringLiteral("/report"), FakeServer::Response::text(QByteArray(), 204));
}

void FakePlaybackScript::queue(const QByteArray &action)
{
    m_actions.append(action);
}

void FakePlaybackScript::becomeReady(const QString &deviceId)
{
    boost::json::object action;
    action["do"] = "ready";
    action["device_id"] = deviceId.toStdString();
    queue(serialized(action));
}

void FakePlaybackScript::becomeNotReady()
{
    queue(QByteArrayLiteral("{\"do\":\"not_ready\"}"));
}

void FakePlaybackScript::changeState(const State &state)
{
    // The script keeps this object as its current state, which getCurrentState() and pause() then
    // use, and gives the page the uri as track_window.current_track.uri. The position stands still
    // until the next changeState().
    boost::json::object published;
    published["paused"] = state.paused;
    published["loading"] = state.loading;
    published["position"] = state.positionMs;
    published["duration"] = state.durationMs;
    published["uri"] = state.uri.toStdString();
    boost::json::object action;
    action["do"] = "state";
    action["state"] = std::move(published);
    queue(serialized(action));
}

void FakePlaybackScript::loseState()
{
    // A null state silences the tone and sends the page a player_state_changed event with null,
    // and getCurrentState() resolves to null as well.
    queue(QByteArrayLiteral("{\"do\":\"state\",\"state\":null}"));
}

void FakePlaybackScript::raiseError(const QString &event, const QString &message)
{
    boost::json::object action;
    action["do"] = "error";
    // The name is emitted as it stands, so it must be one the page has added a listener for;
    // otherwise nothing happens.
    action["event"] = event.toStdString();
    action["message"] = message.toStdString();
    queue(serialized(action));
}

void FakePlaybackScript::askForToken()
{
    // Runs the page's getOAuthToken callback again, and its answer shows up as another "token"
    // entry in calls().
    queue(QByteArrayLiteral("{\"do\":\"token\"}"));
}

QStringList FakePlaybackScript::calls() const
{
    QStringList calls;
    for (const FakeServer::Request &request : m_server.requestsTo(QStringLiteral("/report"))) {
        const QString kind = request.queryItem(QStringLiteral("kind"));
        const QString detail = request.queryItem(QStringLiteral("detail"));
        // A report without a detail is the kind alone, so an empty token reads "token" with no
        // blank after it.
        calls.append(detail.isEmpty() ? kind : kind + QLatin1Char(' ') + detail);
    }
    return calls;
}

QList<double> FakePlaybackScript::volumes() const
{
    QList<double> volumes;
    for (const QString &call : calls()) {
        // The prefix is 10 characters long, so "setVolume 0.35" gives 0.35. The starting volume is
        // not in this list, because it is reported with "created".
        if (call.startsWith(QLatin1String("setVolume ")))
            volumes.append(call.mid(10).toDouble());
    }
    return volumes;
}
