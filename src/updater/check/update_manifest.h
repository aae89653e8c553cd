#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <boost/json/value.hpp>

#include <optional>
#include <stdexcept>

// A manifest whose "size" is not a number: the check cannot go on, though the manifest was read.
class ManifestSizeError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// One published release as latest.json describes it. Made only by parse(), never changed.
struct UpdateManifest {
    Q_GADGET
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(qint64 size MEMBER size)
    Q_PROPERTY(QString notes MEMBER notes)
    Q_PROPERTY(QString published MEMBER published)

public:
    QString version;
    QString file;
    QString sha256; // lower case
    qint64 size = 0;
    QString notes;
    QString published;
    QString signature; // standard Base64 of 64 bytes

    // None unless `value` is an object whose "version" and "file" have the release shapes.
    // Throws ManifestSizeError for a "size" that is neither a number nor null.
    static std::optional<UpdateManifest> parse(const boost::json::value &value);

    // The five signed lines: "tallowen-release", version, file, lower-case sha256, integer size.
    QByteArray signedMessage() const;
    // Whether the signature verifies with `publicKeyBase64`; false for any defect, never throws.
    bool hasValidSignature(const QString &publicKeyBase64) const;

    boost::json::object toJson() const;
};
