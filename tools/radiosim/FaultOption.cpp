/*
 * Turns the text form of a fault into a Fault value and a request name into a Request, by walking
 * small name tables without regard to case. ParseFault cuts the text at the commas, takes the
 * first piece as the kind and the rest as options, and hands the value of "on" to ParseRequest.
 * Neither function keeps state, and the first piece that does not parse ends the work with an
 * empty result.
 */
#include "FaultOption.h"

#include <QStringList>

namespace kova::radiosim {

std::optional<Request> ParseRequest(const QString &name)
{
    static const std::pair<const char *, Request> kNames[] = {
        {"prog", Request::ProgWord},       {"info", Request::InfoWord},     {"test", Request::TestWord},
        {"ident", Request::Ident},         {"ack", Request::Ack},           {"end", Request::End},
        {"read", Request::ReadBlock},      {"write", Request::WriteBlock},  {"radioinfo", Request::RadioInfo},
        {"extra", Request::InfoExtra},     {"tuning", Request::TuningData}, {"testchannel", Request::TestChannel},
        {"signal", Request::TestSignal},   {"ptton", Request::PttOn},       {"pttoff", Request::PttOff},
        {"wide", Request::Wide},           {"narrow", Request::Narrow},     {"select", Request::TuneSelect},
        {"tunewrite", Request::TuneWrite}, {"tuneend", Request::TuneEnd},   {"tuneread", Request::TuneRead},
        {"measure", Request::TuneMeasure},
    };
    for (const auto &[n, r] : kNames)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return r;
    return std::nullopt;
}

// Options that are left out keep the defaults of Fault, and of a key given twice the later value
// wins. The error text is written on failure alone, and its pointer may be null.
std::optional<Fault> ParseFault(const QString &text, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<Fault> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    static const std::pair<const char *, FaultKind> kKinds[] = {
        {"noreply", FaultKind::NoReply},
        {"wrongbyte", FaultKind::WrongFirstByte},
        {"short", FaultKind::ShortReply},
        {"split", FaultKind::SplitReply},
        {"late", FaultKind::LateReply},
        {"close", FaultKind::ClosePort},
        {"double", FaultKind::DoubleReply},
        {"stray", FaultKind::StrayByte},
        {"trailing", FaultKind::TrailingByte},
        {"shifted", FaultKind::ShiftedReply},
        {"shiftedpast", FaultKind::ShiftedPastNext},
    };
    // Empty pieces vanish, so ",late,,at=2" reads like "late,at=2", while "" and "," leave no
    // piece at all and are refused.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return fail(QStringLiteral("empty fault"));
    Fault fault;
    bool kindFound = false;
    for (const auto &[n, k] : kKinds)
        if (parts[0].trimmed().compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            fault.kind = k;
            kindFound = true;
        }
    if (!kindFound)
        return fail(QStringLiteral("unknown fault kind: %1").arg(parts[0]));
    for (int i = 1; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        if (part.compare(QLatin1String("repeat"), Qt::CaseInsensitive) == 0) {
            // The fault then stays armed after its first strike and hits the later requests of its
            // kind too.
            fault.once = false;
            continue;
        }
        const int eq = part.indexOf(QLatin1Char('='));
        // Position 0 would be an empty key, as in "=5", so it is refused like a missing sign.
        if (eq <= 0)
            return fail(QStringLiteral("expected key=value: %1").arg(part));
        const QString key = part.left(eq).toLower();
        const QString value = part.mid(eq + 1);
        if (key == QLatin1String("on")) {
            const auto r = ParseRequest(value);
            if (!r)
                return fail(QStringLiteral("unknown request: %1").arg(value));
            fault.on = *r;
            continue;
        }
        // Base 0 lets the prefix choose the base: bytes=0x15 gives 21 and bytes=010 gives 8. The
        // number is checked before the key, so "foo=bar" is reported as not a number.
        bool ok = false;
        const int number = value.toInt(&ok, 0);
        if (!ok)
            return fail(QStringLiteral("not a number: %1").arg(part));
        if (key == QLatin1String("at"))
            fault.occurrence = number;
        else if (key == QLatin1String("bytes"))
            fault.bytes = number;
        else if (key == QLatin1String("delay"))
            fault.delayMs = number;
        else
            return fail(QStringLiteral("unknown key: %1").arg(key));
    }
    return fault;
}

} // namespace kova::radiosim
