/*
 * Encodes form fields for a request body; blanks become "+" after percent-encoding, so a literal
 * "+" is already "%2B" and stays distinct.
 */
#include "spotify/auth/form_encoding.h"

#include <QUrl>

QByteArray formEncode(const QString &text)
{
    QByteArray encoded = QUrl::toPercentEncoding(text, QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return encoded;
}

QByteArray encodeForm(const FormFields &form)
{
    QByteArray body;
    for (const auto &[name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        body += formEncode(name) + '=' + formEncode(value);
    }
    return body;
}
