/*
 * Holds the web player page as a template and fills in the two values the server supplies, the
 * script address and the path prefix for requests. Once the playback script has loaded, the page
 * runs two loops: one fetches the volume and the latest command from /volume, the other reports
 * position and pause state to /progress. Each loop sets its next turn after the last has ended,
 * even when that one failed. Player events go out as single requests to /ready, /not-ready,
 * /state, /log and /sdk-error. The paths, query names and JSON fields must match those in
 * PlayerPageServer, which compares them as text.
 */
#include "spotify/webplayer/player_page.h"

#include <QString>

namespace {

// Kept apart from any moc-scanned file: the script holds slashes and backslashes.
const char PageTemplate[] = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tallowen Player</title>
<style>
html, body { height: 100%; margin: 0; }
body { display: flex; align-items: center; justify-content: center; text-align: center;
       font-family: sans-serif; background: #1b1712; color: #f3e6d0; }
.name { font-size: 20px; font-weight: 600; }
.note { margin-top: 6px; font-size: 13px; opacity: 0.7; }
</style>
<script>
(function () {
  'use strict';
  // Given by the server: the page's own address stops working once it has loaded.
  var base = '@BASE@';

  function get(path) {
    return fetch(base + path, { cache: 'no-store' });
  }
  function report(path, detail, key) {
    var url = base + path;
    if (detail) url += '?' + (key || 'message') + '=' + encodeURIComponent(detail);
    fetch(url, { cache: 'no-store' }).catch(function () {});
  }
  function messageOf(error) {
    if (error && error.message) return String(error.message);
    return error ? String(error) : '';
  }

  var player = null;
  var playing = false;
  var lastVolume = -1;
  var held = false;
  var ramp = null;
  var lastCommand = -1;
  var level = 0.8;

  function setLevel(value) {
    level = Math.min(1, Math.max(0, value));
    try {
      Promise.resolve(player.setVolume(level)).catch(function (error) {
        report('/log', 'volume refused: ' + messageOf(error));
      });
    } catch (error) {
      report('/log', 'volume refused: ' + messageOf(error));
    }
  }

  // `target` is a level, or a function giving it at every step: a fade-in then ends at a volume
  // that changed while it ran.
  function rampTo(target, duration, then) {
    if (ramp) clearInterval(ramp.timer);
    var from = level;
    var started = Date.now();
    ramp = { timer: setInterval(function () {
      var t = Math.min(1, (Date.now() - started) / duration);
      var goal = typeof target === 'function' ? target() : target;
      setLevel(from + (goal - from) * t * t * (3 - 2 * t));
      if (t >= 1) {
        clearInterval(ramp.timer);
        ramp = null;
        if (then) then();
      }
    }, 30) };
  }

  function targetVolume() {
    return lastVolume >= 0 ? lastVolume : 0.8;
  }

  function runCommand(command) {
    if (command === 'pause') {
      held = true;
      rampTo(0, 320, function () {
        if (held) Promise.resolve(player.pause()).catch(function () {});
      });
    } else if (command === 'play' && held) {
      held = false;
      rampTo(targetVolume, 260);
    }
  }

  function volumeLoop() {
    get('/volume').then(function (answer) {
      if (!answer.ok) return;
      return answer.json().then(function (body) {
        var volume = Math.min(1, Math.max(0, Number(body.volume)));
        if (!isNaN(volume) && Math.abs(volume - lastVolume) > 0.004) {
          lastVolume = volume;
          if (!held && !ramp) setLevel(volume);
        }
        var sequence = Number(body.cmd_seq);
        if (isNaN(sequence)) sequence = 0;
        if (lastCommand < 0) {
          lastCommand = sequence;
        } else if (sequence > lastCommand) {
          lastCommand = sequence;
          runCommand(body.cmd);
        }
      });
    }).catch(function () {}).then(function () {
      setTimeout(volumeLoop, playing || ramp ? 150 : 1000);
    });
  }

  function progressLoop() {
    Promise.resolve(player.getCurrentState()).then(function (state) {
      playing = !!state && !state.paused;
      if (!state) return;
      var position = Math.max(0, Math.round(Number(state.position) || 0));
      var duration = Math.max(0, Math.round(Number(state.duration) || 0));
      fetch(base + '/progress?position_ms=' + position + '&duration_ms=' + duration
            + '&paused=' + (state.paused ? '1' : '0') + '&loading=' + (state.loading ? '1' : '0'),
            { cache: 'no-store' }).catch(function () {});
    }).catch(function () {}).then(function () {
      setTimeout(progressLoop, playing ? 500 : 1500);
    });
  }

  window.onSpotifyWebPlaybackSDKReady = function () {
    player = new Spotify.Player({
      name: 'Tallowen Player',
      volume: 0.8,
      getOAuthToken: function (callback) {
        get('/token').then(function (answer) {
          if (!answer.ok) throw new Error('Spotify authorization is needed');
          return answer.json();
        }).then(function (body) {
          callback(body.access_token);
        }).catch(function (error) {
          report('/sdk-error', messageOf(error));
        });
      }
    });

    player.addListener('ready', function (event) {
      report('/ready', event.device_id, 'device_id');
      Promise.resolve().then(function () {
        return player.activateElement();
      }).then(function () {
        report('/log', 'audio unlocked');
      }, function (error) {
        report('/sdk-error', messageOf(error) || 'Audio activation failed');
      });
    });
    player.addListener('not_ready', function () {
      report('/not-ready', '');
    });

    var lastState = null;
    player.addListener('player_state_changed', function (state) {
      if (!state) {
        report('/state', 'no state (playback moved elsewhere?)');
        lastState = null;
        return;
      }
      var track = state.track_window && state.track_window.current_track;
      var text = (state.paused ? 'paused' : 'playing') + ' ' + ((track && track.uri) || '?')
               + (state.loading ? ' loading' : '');
      if (text !== lastState) {
        lastState = text;
        report('/state', text);
      }
    });
    ['initialization_error', 'authentication_error', 'account_error', 'playback_error', 'autoplay_failed']
      .forEach(function (name) {
        player.addListener(name, function (event) {
          report('/sdk-error', name + ': ' + ((event && event.message) || ''));
        });
      });
    // Played again from elsewhere after a faded pause: fade back in.
    player.addListener('player_state_changed', function (state) {
      if (state && !state.paused && held) {
        held = false;
        rampTo(targetVolume, 260);
      }
    });
    player.addListener('player_state_changed', function (state) {
      playing = !!state && !state.paused;
    });

    Promise.resolve(player.connect()).then(function (connected) {
      if (!connected) report('/sdk-error', 'Spotify player could not connect.');
    }).catch(function (error) {
      report('/sdk-error', 'Spotify player could not connect.');
    });

    volumeLoop();
    progressLoop();
  };
})();
</script>
<script async src="@SCRIPT@"></script>
</head>
<body>
<div>
<div class="name">&#x266B; Tallowen Player</div>
<div class="note">Audio is playing from your Tallowen app</div>
</div>
</body>
</html>
)PAGE";

} // namespace

// Commands reach the script through the number sent with them. Its first /volume answer only
// records that number, so a command given before the page loaded is not run. After that a higher
// number runs its command once: with 3 recorded, 4 runs and a repeated 4 does nothing. A volume is
// taken over when it differs from the last by more than 0.004, so a move from 0.500 to 0.503 is
// ignored and one to 0.510 counts. While the page is held for a pause or fading, the new volume is
// just remembered, and the fade-in ends at it.
QByteArray PlayerPage::html(const QUrl &playbackScriptUrl, const QString &basePath)
{
    // Works on a copy, so the template keeps its placeholders for the next call. In its script a
    // pause fades to silence over 320 ms before the player is paused, and a play in between stops
    // that fade and raises the volume again from where it stood. The fade is slow at both ends:
    // from 0.8 to 0 it passes 0.4 after 160 ms. The page asks for the volume about every 150 ms
    // while playing or fading, else every second, so a command can wait that long.
    QByteArray page(PageTemplate);
    // The encoded address is plain ASCII, so reading it as Latin-1 loses nothing. HTML escaping
    // keeps it inside the src attribute: "?a=1&b=2" becomes "?a=1&amp;b=2", which the browser
    // reads back as the original.
    const QByteArray address = QString::fromLatin1(playbackScriptUrl.toEncoded()).toHtmlEscaped().toUtf8();
    page.replace("@SCRIPT@", address);
    // Inside a quoted script text: only letters, digits and "/" pass (the path token's alphabet).
    QByteArray base;
    for (const QChar c : basePath) {
        // isLetterOrNumber also accepts letters of other scripts, so the limit of 128 narrows it
        // to ASCII and lets the cast to char keep the value. Other characters are dropped without
        // an error: "/aB3'x" becomes "/aB3x". A token with such characters would give the page a
        // prefix that the server answers with 404.
        if (c.isLetterOrNumber() && c.unicode() < 128)
            base += char(c.unicode());
        else if (c == QLatin1Char('/'))
            base += '/';
    }
    // The script puts this prefix before each path it requests, so it has to be the token the
    // server will accept after this page is served.
    page.replace("@BASE@", base);
    return page;
}
