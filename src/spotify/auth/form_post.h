#pragma once

#include "core/net/http_messages.h"
#include "core/net/http_request_options.h"
#include "core/net/http_response.h"

#include <QByteArray>
#include <QUrl>

#include <QCoroTask>

class Clock;

// One POST of a url-encoded form on a network manager of its own, closed when the request ends,
// with the connect, response and body time-outs of `options`. Redirects are not followed: a form
// that carries secrets goes only where it was sent. Any status is returned; network errors,
// time-outs and the body cap fail with an HttpError carrying `messages`' sentences.
class FormPost
{
public:
    // Coroutine parameters are taken by value: they must outlive the caller's expression.
    static QCoro::Task<HttpResponse> send(QUrl url, QByteArray body, HttpRequestOptions options,
                                          HttpMessages messages, Clock &clock);
};
