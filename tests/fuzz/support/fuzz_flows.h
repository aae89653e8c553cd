#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <boost/json/value.hpp>

#include <functional>

// The operations of a target that each read one kind of answer. An input "<name>\n<answer>" (the
// form of the seeds: a service's real answer to that operation) runs the operation of that name;
// any other input runs the one its first byte picks, with the rest as the answer. Every request
// the operation makes gets the answer. One operation a run keeps each run short.
class FuzzFlows
{
public:
    using Readers = std::function<void(const boost::json::value &answer)>;

    void add(const QByteArray &name, std::function<void()> run) { m_flows.append({name, std::move(run)}); }

    // The answer of the run under way (an operation may also write it to a file).
    const QByteArray &answer() const { return m_answer; }

    // Runs `readers` on the answer when it is JSON, then the operation the input picks with the
    // answer server giving the answer.
    void run(const QByteArray &input, const Readers &readers = {});

private:
    struct Flow {
        QByteArray name;
        std::function<void()> run;
    };
    QList<Flow> m_flows;
    QByteArray m_answer;
};
