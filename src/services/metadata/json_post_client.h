#pragma once

#include "core/net/http_messages.h"
#include "core/net/http_request_options.h"
#include "core/net/http_response.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <QCoroTask>

class Clock;

// POSTs a JSON body with the same limits, user agent and failure sentences as the HttpClient it
// sits beside (which only GETs). Only https, or http to a loopback address, is requested.
class JsonPostClient : public QObject
{
    Q_OBJECT
public:
    JsonPostClient(const HttpMessages &messages, const QByteArray &userAgent, Clock &clock, QObject *parent = nullptr);
    ~JsonPostClient() override;

    // Any status; fails only on network errors, time-outs and the body cap, with an HttpError.
    QCoro::Task<HttpResponse> post(QUrl url, QByteArray body, HttpRequestOptions options = {});

private:
    HttpMessages m_messages;
    QByteArray m_userAgent;
    Clock &m_clock;
    QNetworkAccessManager m_manager;
};
