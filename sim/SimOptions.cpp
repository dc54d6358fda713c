/*
 * Turns the command-line arguments into a SimOptions and holds the help text that describes them.
 * Parsing is one pass over the arguments: a name is split from its inline value, matched in a
 * chain of comparisons, and its value is checked by a small helper that writes to the options only
 * on success. The first problem ends the pass, and its message is what the caller gets. Rules that
 * tie two options together are checked after the pass, so the order of the arguments does not
 * matter to them.
 */
#include "SimOptions.h"

namespace {

// Writes to out only when the whole text is a number within low..high, both ends included, so a
// rejected value leaves the default in place. Base 0 takes the base from the prefix: 0x10 is 16,
// 010 is octal 8 and 10 is ten.
bool takeInt(const QString& text, int low, int high, int* out) {
    bool ok = false;
    const int value = text.toInt(&ok, 0);
    if (!ok || value < low || value > high)
        return false;
    *out = value;
    return true;
}

// "1.05" is major 1, minor 5: the minor part is the number after the point, as the tool shows it.
bool takeFirmware(const QString& text, int* major, int* minor) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return false;
    // Both parts are read into locals first, so a good major part with a bad minor one, as in
    // 1.300, changes neither output.
    int ma = 0, mi = 0;
    if (!takeInt(parts[0], 0, 255, &ma) || !takeInt(parts[1], 0, 255, &mi))
        return false;
    *major = ma;
    *minor = mi;
    return true;
}

// A time in seconds: at least 0, or above 0 where a zero length would mean no fault at all.
bool takeSeconds(const QString& text, bool zeroAllowed, double* out) {
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // Negative times are refused because the checks at the end of parseSimOptions read a time of 0
    // or more as "this fault was asked for".
    if (!ok || seconds < 0 || (!zeroAllowed && seconds == 0))
        return false;
    *out = seconds;
    return true;
}

} // namespace

// The ranges in this text are written by hand, while the bounds passed to the helpers in
// parseSimOptions are what is enforced; a change to one needs the other.
QString simUsage() {
    return QStringLiteral(
        "Usage: qmt-sim [options]\n"
        "Simulates a QMT driver (or a Navrix with three drivers) on a pseudo-terminal.\n"
        "The first line printed is the terminal to connect to.\n"
        "  --navrix             act as a Navrix relaying three drivers (Tilt, Roll, Pan)\n"
        "  --rate HZ            direct telemetry rate, 1..1000 (default 100)\n"
        "  --firmware M.mm      firmware version reported (default 1.05)\n"
        "  --button             report button flag (status bit 0)\n"
        "  --single-motor       report a single-motor driver (hardware byte bit 3)\n"
        "  --hsl MASK           HSL valid bits, 0..7 (bit 0 Tilt, 1 Roll, 2 Pan; default 7)\n"
        "  --seed N             seed of the disturbance model (default 1)\n"
        "  --corrupt-every N    send a wrong check byte on every Nth frame\n"
        "  --stop-after S       stop telemetry after S seconds\n"
        "  --no-config-reply    never answer memory reads and writes\n"
        "  --garbage            send random bytes between frames\n"
        "  --device PATH        use this serial device instead of a pseudo-terminal\n"
        "  --record FILE        also write every byte sent to FILE\n"
        "  --dump-memory FILE   keep FILE holding the configuration memory, 60 bytes a driver\n"
        "                       (a Navrix: those of Tilt, Roll and Pan, one after the other)\n"
        "  --refuse-writes      answer a memory write with the memory as it was\n"
        "  --keep-entry N       take a memory write except entry N (0..59) of the memory written\n"
        "  --help               show this text\n"
        "Faults of the line, S seconds after the first message heard from the tool:\n"
        "  --close-mid-frame-after S\n"
        "                       send half of the next frame, then close the line\n"
        "  --wrong-baud-after S send and hear as at another line rate: the tool reads noise\n"
        "  --wrong-baud-for S   ... for S seconds, then the right rate again (default: for good)\n"
        "  --wrong-baud-rate BAUD\n"
        "                       the wrong rate, 300..4000000 (default 57600)\n"
        "  --stall-after S      stop sending mid-frame, and hear nothing, ...\n"
        "  --stall-for S        ... for S seconds; then the rest of that frame and on as before\n");
}

// args must not include the program name, since the first entry is already parsed as an option.
// The options are returned even after a problem, filled only up to that point, so the caller has
// to look at error before using them. An option with a value given twice keeps the last one.
SimOptions parseSimOptions(const QStringList& args, QString* error) {
    SimOptions options;
    QString problem;
    // Needed because the rate's value alone cannot tell a default from the same number typed by
    // the user.
    bool wrongBaudRateGiven = false;
    for (int i = 0; i < args.size() && problem.isEmpty(); ++i) {
        QString name = args[i];
        QString value;
        bool hasInlineValue = false;
        // Only the first equals sign splits, so --record=a=b gives the value a=b. An argument
        // without the two leading dashes is never split, which makes -h=1 an unknown option.
        if (const qsizetype eq = name.indexOf(QLatin1Char('='));
            name.startsWith(QLatin1String("--")) && eq > 0) {
            // The value has to be copied out before name is cut down on the next line.
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasInlineValue = true;
        }
        // Options with a value take it inline (--rate=50) or as the next argument (--rate 50).
        auto takeValue = [&]() -> bool {
            if (hasInlineValue)
                return true;
            if (i + 1 >= args.size()) {
                problem = QStringLiteral("Option %1 needs a value").arg(name);
                return false;
            }
            // Moves the loop's own index on, so the value is not parsed again as an option. The
            // next argument is taken whatever it looks like: --rate --button reports --button as a
            // bad value for --rate.
            value = args[++i];
            return true;
        };
        auto flag = [&](bool* target) {
            if (hasInlineValue)
                problem = QStringLiteral("Option %1 takes no value").arg(name);
            else
                *target = true;
        };
        // Both texts are filled in by one arg call, so a value that itself contains %1 is shown as
        // typed.
        auto bad = [&]() { problem = QStringLiteral("Bad value for %1: %2").arg(name, value); };

        if (name == QLatin1String("--navrix")) {
            flag(&options.navrix);
        } else if (name == QLatin1String("--button")) {
            flag(&options.button);
        } else if (name == QLatin1String("--single-motor")) {
            flag(&options.singleMotor);
        } else if (name == QLatin1String("--no-config-reply")) {
            flag(&options.noConfigReply);
        } else if (name == QLatin1String("--refuse-writes")) {
            flag(&options.refuseWrites);
        } else if (name == QLatin1String("--garbage")) {
            flag(&options.garbage);
        } else if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            // Does not end the pass: later arguments are still parsed and can still raise a
            // problem.
            flag(&options.help);
        } else if (name == QLatin1String("--rate")) {
            // When the value is missing, takeValue has already set the message; the && then skips
            // the check, so bad does not replace it.
            if (takeValue() && !takeInt(value, 1, 1000, &options.rateHz))
                bad();
        } else if (name == QLatin1String("--firmware")) {
            if (takeValue() && !takeFirmware(value, &options.firmwareMajor, &options.firmwareMinor))
                bad();
        } else if (name == QLatin1String("--hsl")) {
            if (takeValue() && !takeInt(value, 0, 7, &options.hslMask))
                bad();
        } else if (name == QLatin1String("--seed")) {
            if (takeValue()) {
                bool ok = false;
                // Read as 64 bits and then compared, so 4294967296 is refused instead of wrapping
                // round to 0.
                const qulonglong seed = value.toULongLong(&ok, 0);
                if (ok && seed <= 0xFFFFFFFFull)
                    options.seed = static_cast<quint32>(seed);
                else
                    bad();
            }
        } else if (name == QLatin1String("--corrupt-every")) {
            if (takeValue() && !takeInt(value, 0, 1000000, &options.corruptEvery))
                bad();
        } else if (name == QLatin1String("--keep-entry")) {
            // The upper bound is SimMemory::kSize - 1 and has to follow that size.
            if (takeValue() && !takeInt(value, 0, 59, &options.keepEntry))
                bad();
        } else if (name == QLatin1String("--stop-after")) {
            if (takeValue() && !takeSeconds(value, true, &options.stopAfterS))
                bad();
        } else if (name == QLatin1String("--close-mid-frame-after")) {
            if (takeValue() && !takeSeconds(value, true, &options.closeMidFrameAfterS))
                bad();
        } else if (name == QLatin1String("--wrong-baud-after")) {
            if (takeValue() && !takeSeconds(value, true, &options.wrongBaudAfterS))
                bad();
        } else if (name == QLatin1String("--wrong-baud-for")) {
            // Zero has to be refused here, because the check after the loop counts this option as
            // given only above 0.
            if (takeValue() && !takeSeconds(value, false, &options.wrongBaudForS))
                bad();
        } else if (name == QLatin1String("--wrong-baud-rate")) {
            wrongBaudRateGiven = true;
            if (takeValue() && !takeInt(value, 300, 4000000, &options.wrongBaudRate))
                bad();
        } else if (name == QLatin1String("--stall-after")) {
            if (takeValue() && !takeSeconds(value, true, &options.stallAfterS))
                bad();
        } else if (name == QLatin1String("--stall-for")) {
            if (takeValue() && !takeSeconds(value, false, &options.stallForS))
                bad();
        } else if (name == QLatin1String("--device")) {
            if (takeValue()) {
                // An empty path can come from --device= or from an empty argument.
                if (value.isEmpty())
                    bad();
                else
                    options.device = value;
            }
        } else if (name == QLatin1String("--dump-memory")) {
            if (takeValue()) {
                if (value.isEmpty())
                    bad();
                else
                    options.memoryFile = value;
            }
        } else if (name == QLatin1String("--record")) {
            if (takeValue()) {
                if (value.isEmpty())
                    bad();
                else
                    options.recordFile = value;
            }
        } else {
            // Shows the argument as typed, inline value included; no branch has moved i on by this
            // point.
            problem = QStringLiteral("Unknown option: %1").arg(args[i]);
        }
    }
    // A length or a rate without the fault it belongs to is a mistake in the command, not a default.
    const auto needs = [&](bool given, bool present, const char* option, const char* other) {
        // An earlier problem is kept, so only the first one is reported.
        if (problem.isEmpty() && given && !present)
            problem = QStringLiteral("Option %1 needs %2").arg(QLatin1String(option), QLatin1String(other));
    };
    // A stall needs both its start and its length, hence the check in each direction.
    // --wrong-baud-after may stand alone, as that fault then lasts for good.
    needs(options.stallAfterS >= 0, options.stallForS > 0, "--stall-after", "--stall-for");
    needs(options.stallForS > 0, options.stallAfterS >= 0, "--stall-for", "--stall-after");
    needs(options.wrongBaudForS > 0, options.wrongBaudAfterS >= 0, "--wrong-baud-for", "--wrong-baud-after");
    needs(wrongBaudRateGiven, options.wrongBaudAfterS >= 0, "--wrong-baud-rate", "--wrong-baud-after");
    // error is also written on success, as an empty string, which clears any text left in it.
    if (error)
        *error = problem;
    return options;
}
