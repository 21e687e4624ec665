// The link tests' bytes on the line with what a busy machine's Retry sent
// again standing once (support/SentOnce.h), over made-up transcripts: the
// program's frames and the radio's bytes with their times, and the times of
// the time-out questions answered Retry.
#include "support/SentOnce.h"
#include "support/TestBytes.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace kova::test {

using namespace kova::radiosim;

namespace {

// One step of a made-up transcript, at `ms` on the radio's clock: a frame of
// the program (its bytes one a millisecond from `ms`, the frame stamped at
// its last byte), bytes of the radio, or a busy machine's time-out question
// answered Retry.
struct Step {
    enum Kind { Pc, Radio, Retry } kind;
    qint64 ms;
    QByteArray bytes;
};
Step pc(qint64 ms, const char *spacedHex) { return {Step::Pc, ms, hex(spacedHex)}; }
Step radio(qint64 ms, const char *spacedHex) { return {Step::Radio, ms, hex(spacedHex)}; }
Step retry(qint64 ms) { return {Step::Retry, ms, {}}; }

constexpr qint64 kNsPerMs = 1000000;

struct Transcript {
    QList<WireByte> bytes;
    QList<WireFrame> requests;
    QList<qint64> retriesAt;
};

Transcript Made(std::initializer_list<Step> steps)
{
    Transcript t;
    for (const Step &s : steps) {
        const qint64 ns = s.ms * kNsPerMs;
        if (s.kind == Step::Retry) {
            t.retriesAt.append(ns);
            continue;
        }
        for (int i = 0; i < s.bytes.size(); ++i)
            t.bytes.append({ns + i * kNsPerMs, s.kind == Step::Pc, uint8_t(s.bytes.at(i))});
        // What the frame asked is not looked at; its bytes and time are.
        if (s.kind == Step::Pc)
            t.requests.append({ns + (s.bytes.size() - 1) * kNsPerMs, Request::Ack, s.bytes});
    }
    return t;
}

} // namespace

// KOVATST is 4B 4F 56 41 54 53 54; 02 asks the identity, 06 acknowledges,
// 05 asks the tuning block, 10 n test channel n, 11 01 leaves test mode, 45 ends.
TEST(SentOnceTest, WhatRetrySentAgainStandsOnce)
{
    const struct {
        const char *name;
        Transcript transcript;
        const char *line; // the program's bytes, what a Retry sent again standing once
    } cases[] = {
        {"no Retry: the bytes as they went",
         Made({pc(0, "4B 4F 56 41 54 53 54"), radio(9, "06"), pc(12, "02"), radio(14, "4E 52 4B 33 F8 FF"),
               pc(24, "06"), radio(26, "06")}),
         "4B 4F 56 41 54 53 54 02 06"},
        {"a Retry sends the last frame again",
         Made({pc(0, "10 01"), radio(4, "0A 20 65 14 00 21 65 14"), pc(14, "06"), pc(20, "10 02"), retry(200),
               pc(210, "10 02"), radio(214, "0A 20 65 14 00 21 65 14"), pc(224, "06")}),
         "10 01 06 10 02 06"},
        {"a Retry sends the exchange of two frames again from its first",
         Made({pc(0, "10 03"), radio(4, "0A 20 65 14 00 21 65 14"), pc(14, "06"), retry(200), pc(210, "10 03"),
               radio(214, "0A 20 65 14 00 21 65 14"), pc(224, "06"), pc(230, "10 04")}),
         "10 03 06 10 04"},
        {"a Retry sends the exchange of three frames again from its first",
         Made({pc(0, "4B 4F 56 41 54 53 54"), radio(9, "06"), pc(12, "02"), radio(14, "4E 52 4B 33 F8 FF"),
               pc(24, "06"), retry(300), pc(310, "4B 4F 56 41 54 53 54"), radio(319, "06"), pc(322, "02"),
               radio(324, "4E 52 4B 33 F8 FF"), pc(334, "06"), pc(340, "05")}),
         "4B 4F 56 41 54 53 54 02 06 05"},
        {"the frames before the question come again of their own after what the Retry sent again: they stand",
         Made({pc(0, "10 01"), radio(4, "0A 20 65 14 00 21 65 14"), pc(14, "06"), pc(20, "10 02"), retry(200),
               pc(210, "10 02"), radio(214, "0A 20 65 14 00 21 65 14"), pc(224, "06"), pc(230, "10 02"),
               radio(234, "0A 20 65 14 00 21 65 14"), pc(244, "06")}),
         "10 01 06 10 02 06 10 02 06"},
        {"the question at the very time the frame's last byte came: that byte went before it",
         Made({pc(0, "10 01"), radio(4, "0A 20 65 14 00 21 65 14"), pc(14, "06"), pc(20, "10 02"), retry(21),
               pc(210, "10 02"), radio(214, "0A 20 65 14 00 21 65 14"), pc(224, "06")}),
         "10 01 06 10 02 06"},
        {"the frames after a Retry do not repeat those before it: the bytes stand as they went",
         Made({pc(0, "10 01"), radio(4, "0A 20 65 14 00 21 65 14"), pc(14, "06"), retry(200), pc(210, "10 02"),
               radio(214, "0A 20 65 14 00 21 65 14"), pc(224, "06")}),
         "10 01 06 10 02 06"},
        {"two Retries, each in an exchange of its own",
         Made({pc(0, "10 01"), retry(100), pc(110, "10 01"), radio(114, "0A 20 65 14 00 21 65 14"), pc(124, "06"),
               pc(130, "10 02"), radio(134, "0A 20 65 14 00 21 65 14"), pc(144, "06"), retry(300), pc(310, "10 02"),
               radio(314, "0A 20 65 14 00 21 65 14"), pc(324, "06")}),
         "10 01 06 10 02 06"},
        {"two Retries of the same exchange",
         Made({pc(0, "10 01"), retry(100), pc(110, "10 01"), retry(210), pc(220, "10 01"),
               radio(224, "0A 20 65 14 00 21 65 14"), pc(234, "06")}),
         "10 01 06"},
        {"a Retry before any byte: the bytes stand as they went",
         Made({retry(5), pc(10, "11 01"), radio(14, "06"), pc(20, "45")}), "11 01 45"},
        {"the radio's bytes, the same as the program's, count for nothing",
         Made({pc(0, "10 01"), radio(4, "10 01 06"), pc(10, "06"), retry(200), radio(205, "06"), pc(210, "10 01"),
               radio(214, "10 01 06"), pc(220, "06"), radio(224, "10 01")}),
         "10 01 06"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SentOnce(c.transcript.bytes, c.transcript.requests, c.transcript.retriesAt), hex(c.line));
    }
}

} // namespace kova::test
