#pragma once

// The one boundary between the host program and the app module: plain C, so that neither side
// depends on the other's build of our own classes. Qt itself is shared by both.

#include <stddef.h>
#include <stdint.h>

extern "C" {

// Called exactly once per message with the receiver's reply; `data` is valid only during the call.
typedef void (*TallowenReplyFn)(void *replyContext, const char *data, size_t size);

// Delivers one message on a named channel to the other side. `reply` may be null when the sender
// does not want the answer. Runs on the UI thread; the reply may come later, but always comes.
typedef void (*TallowenSendFn)(void *context, const char *channel, const char *data, size_t size,
                               TallowenReplyFn reply, void *replyContext);

struct TallowenMessengerEnd {
    void *context;
    TallowenSendFn send;
};

#define TALLOWEN_APP_INTERFACE_VERSION 1u
#define TALLOWEN_APP_ENTRY_NAME "tallowen_app_start"

struct TallowenAppStart {
    uint32_t version;              // TALLOWEN_APP_INTERFACE_VERSION
    void *window;                  // the host's QQuickWindow; the app builds its root item inside it
    int argc;                      // arguments after the program name, UTF-8
    const char *const *argv;
    TallowenMessengerEnd toHost;   // filled by the host: messages the app sends
    TallowenMessengerEnd toApp;    // filled by the app: messages the host sends
};

// The app shows a start view (the page background) in the window at once and its own root view
// once the store is built, which may wait for the user's keyring. When the root view is in place it
// sets this dynamic property of the host's window to true.
#define TALLOWEN_APP_SHOWN_PROPERTY "tallowenAppShown"

// Returns 0 when the app is running; anything else is a failure the host reports and exits on.
typedef int (*TallowenAppStartFn)(struct TallowenAppStart *start);

} // extern "C"
