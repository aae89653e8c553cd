#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The operations of a target that each read one kind of answer. An input "<name>\n<answer>" (the
// form of the seeds: a service's real answer to that operation) runs the operation of that name;
// any other input runs the one its first byte picks, with the rest as the answer. Every request
// the operation makes gets the answer. One operation a run keeps each run short.
struct FuzzFlows {
    struct Flow {
        QByteArray name;
        std::function<void()> run;
    };
    QList<Flow> flows;

    void add(const QByteArray &name, std::function<void()> run) { flows.append({name, std::move(run)}); }

    // The operation the input names or picks, and the answer it gets.
    std::pair<const Flow *, QByteArray> pick(const QByteArray &input) const
    {
        const qsizetype end = input.indexOf('\n');
        for (const Flow &flow : flows) {
            if (end == flow.name.size() && input.startsWith(flow.name))
                return {&flow, input.mid(end + 1)};
        }
        if (input.isEmpty())
            return {&flows.front(), QByteArray()};
        return {&flows.at(quint8(input.front()) % flows.size()), input.mid(1)};
    }
};
