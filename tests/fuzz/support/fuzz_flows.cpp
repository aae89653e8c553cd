/*
 * Splits an input into an operation and an answer, gives the answer to the readers and the server,
 * then runs the operation.
 */
#include "fuzz_flows.h"

#include "answer_server.h"
#include "fuzz_checks.h"
#include "fuzz_process.h"

void FuzzFlows::run(const QByteArray &input, const Readers &readers)
{
    const Flow *picked = nullptr;
    const qsizetype end = input.indexOf('\n');
    for (const Flow &flow : std::as_const(m_flows)) {
        if (end == flow.name.size() && input.startsWith(flow.name)) {
            picked = &flow;
            m_answer = input.mid(end + 1);
        }
    }
    if (!picked) {
        // With three flows, a first byte of 7 picks index 1. At least one flow must have been
        // added.
        picked = &m_flows.at(input.isEmpty() ? 0 : quint8(input.front()) % m_flows.size());
        m_answer = input.mid(1);
    }
    if (readers) {
        if (const std::optional<boost::json::value> value = FuzzChecks::json(m_answer))
            readers(*value);
    }
    FuzzProcess::answerServer().setAnswer(m_answer);
    picked->run();
}
