#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Text pairs in the order they are sent.
using FormFields = QList<std::pair<QString, QString>>;

// application/x-www-form-urlencoded: unreserved characters kept, a blank as "+", every other byte
// of the UTF-8 text percent-encoded.
QByteArray formEncode(const QString &text);
// "name=value&name=value" in the form's order, each side form-encoded.
QByteArray encodeForm(const FormFields &form);
