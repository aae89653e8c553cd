#pragma once

#include <QString>

#include <QCoroTask>

// SHA-256 of a file's bytes as 64 lower-case hexadecimal characters, read as a stream on a worker
// thread so the archive is never held in memory whole. Throws std::runtime_error when the file
// cannot be read.
QCoro::Task<QString> sha256OfFile(QString path);
