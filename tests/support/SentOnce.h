#pragma once
// The program's bytes on the simulated radio's line as a machine that let the
// program look in time puts them: what a busy machine's Retry sent again
// stands once.
#include "SimulatedRadio.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

namespace kova::test {

// The program's bytes in `transcript`, but what it sent again after each busy
// machine's time-out question answered Retry (`retriesAt`, on the
// transcript's clock) stands once: Retry sends the exchange or the command in
// hand again from its first frame, so that the frames before the question
// (`requests`, the program's frames as the radio heard them) come once
// more after it. Where the frames after a question do not repeat those before
// it, the bytes stand as they went.
inline QByteArray SentOnce(const QList<radiosim::WireByte> &transcript, const QList<radiosim::WireFrame> &requests,
                           const QList<qint64> &retriesAt)
{
    QList<radiosim::WireByte> fromPc;
    for (const radiosim::WireByte &b : transcript)
        if (b.fromPc)
            fromPc.append(b);
    QByteArray line;
    for (const radiosim::WireByte &b : fromPc)
        line.append(char(b.value));
    for (auto q = retriesAt.crbegin(); q != retriesAt.crend(); ++q) {
        const qsizetype at =
            std::count_if(fromPc.cbegin(), fromPc.cend(), [q](const radiosim::WireByte &b) { return b.ns <= *q; });
        // The last frames before the question, one more each turn, against what followed it.
        qsizetype repeated = 0;
        for (auto f = requests.crbegin(); f != requests.crend(); ++f) {
            if (f->ns > *q)
                continue;
            repeated += f->bytes.size();
            if (repeated > at || at + repeated > line.size())
                break;
            if (line.mid(at - repeated, repeated) == line.mid(at, repeated)) {
                line.remove(at - repeated, repeated);
                break;
            }
        }
    }
    return line;
}

// The program's bytes on the simulated radio's line since its transcript was
// cleared, what it sent again after each Retry standing once.
inline QByteArray SentOnce(const radiosim::SimulatedRadio &radio, const QList<qint64> &retriesAt)
{
    return SentOnce(radio.transcript(), radio.requests(), retriesAt);
}

} // namespace kova::test
