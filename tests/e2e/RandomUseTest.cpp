// The seeded random-use test of the whole desktop against varnel-logger-sim. A few seeds of a few
// hundred steps each; VARNEL_RANDOM_SEEDS ("1,2,3" or "1-20") and VARNEL_RANDOM_STEPS choose
// others, and scripts/random-use.sh runs long ones. A failure prints its seed and every step, and
// the same seed makes the same choices again.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdio>

#include "RandomUse.h"
#include "support/BuildPaths.h"

namespace {

std::vector<std::uint64_t> Seeds() {
    const QString text = qEnvironmentVariable("VARNEL_RANDOM_SEEDS", QStringLiteral("1,2,3"));
    std::vector<std::uint64_t> seeds;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        if (part.contains(u'-')) {
            const std::uint64_t from = part.section(u'-', 0, 0).toULongLong();
            const std::uint64_t to = part.section(u'-', 1, 1).toULongLong();
            for (std::uint64_t s = from; s <= to; ++s) {
                seeds.push_back(s);
            }
        } else {
            seeds.push_back(part.toULongLong());
        }
    }
    return seeds;
}

TEST(RandomUse, NothingIsLostWhateverTheUserDoes) {
    const int steps = qEnvironmentVariableIntValue("VARNEL_RANDOM_STEPS") > 0
                          ? qEnvironmentVariableIntValue("VARNEL_RANDOM_STEPS")
                          : 300;
    const bool verbose = qEnvironmentVariableIsSet("VARNEL_RANDOM_VERBOSE");
    int total_steps = 0;
    double total_seconds = 0;
    for (const std::uint64_t seed : Seeds()) {
        RandomUseOptions options;
        options.seed = seed;
        options.steps = steps;
        options.simulator = LoggerSimPath();
        options.verbose = verbose;
        const RandomUseResult result = RunRandomUse(options);
        total_steps += result.steps_done;
        total_seconds += result.seconds;
        std::fflush(stderr);
        std::printf("seed %llu: %d steps in %.1f s (%.1f steps/s); %s\n",
                    static_cast<unsigned long long>(seed), result.steps_done, result.seconds,
                    result.seconds > 0 ? result.steps_done / result.seconds : 0.0,
                    qPrintable(result.tallies.join(QStringLiteral(", "))));
        std::fflush(stdout);
        if (!result.ok) {
            ADD_FAILURE() << "seed " << seed << ": " << result.failure.toStdString()
                          << "\nreplay: VARNEL_RANDOM_SEEDS=" << seed
                          << " VARNEL_RANDOM_STEPS=" << steps << "\nsteps:\n"
                          << result.steps.join(u'\n').toStdString();
            break;
        }
    }
    std::printf("all seeds: %d steps in %.1f s (%.1f steps/s)\n", total_steps, total_seconds,
                total_seconds > 0 ? total_steps / total_seconds : 0.0);
}

}  // namespace
