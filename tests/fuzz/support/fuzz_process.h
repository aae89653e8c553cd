#pragma once

#include "core/appdata/app_data_folder.h"

class AnswerServer;
class Clock;

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>

// What every fuzz target runs in: one QCoreApplication, a scratch folder of its own as $APPDATA
// with the key file's folder inside it, the keyring left alone, and Qt's messages kept quiet (a
// reader that warns about each bad input would drown the fuzzer's own output).
namespace FuzzProcess {

// Idempotent; call from LLVMFuzzerInitialize.
void start();

// The scratch folder (the base folder, $APPDATA).
QString scratch();
// A path inside the scratch folder.
QString path(const QString &relative);
// Writes `bytes` to the file at `path` (folders made on the way); a failed write stops the run.
void writeFile(const QString &path, const QByteArray &bytes);
// The file's bytes; empty when it cannot be read.
QByteArray contentOf(const QString &path);
// The app data folder `name` inside the scratch folder (made when missing), protected with the
// fixed key of fuzz_key.h, so sealed seeds open. For state a target keeps for the whole run.
AppDataFolder dataFolder(const QString &name);
// An empty app data folder of its own for one input, protected with the fixed key.
AppDataFolder freshDataFolder();

// The one web service of the run, answering every request with what setAnswer() gave it; every
// service the app talks to points at it (made on the first call).
AnswerServer &answerServer();
// The clock of the run's operations (see FuzzClock).
Clock &clock();

// Points every web service the app talks to at `base` (their TALLOWEN_<SERVICE>_URL), for the
// services made after the call.
void pointServicesAt(const QUrl &base);

// Runs the event loop until `done` is true. A run that does not end within `limitMs` is a hang:
// the target stops with a report, as libFuzzer does for a time-out.
void runUntil(const std::function<bool()> &done, int limitMs = 20000);

// Runs `task` to its end. Failures a reader may raise on bad input (every std::exception) are
// the documented outcome and are dropped; anything else escapes and stops the fuzzer.
template<typename T>
void settle(QCoro::Task<T> task)
{
    auto finished = std::make_shared<bool>(false);
    auto escaped = std::make_shared<std::exception_ptr>();
    [](QCoro::Task<T> task, std::shared_ptr<bool> finished, std::shared_ptr<std::exception_ptr> escaped) -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (const std::exception &) {
        } catch (...) {
            *escaped = std::current_exception();
        }
        *finished = true;
    }(std::move(task), finished, escaped);
    runUntil([finished] { return *finished; });
    if (*escaped)
        std::rethrow_exception(*escaped);
}

} // namespace FuzzProcess
