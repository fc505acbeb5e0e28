// Command option reader.
#include "cli/CliArgs.h"

#include "cli/CliLanguage.h"

std::optional<QString> CliArgs::Value(const QString& name, const QString& alias) {
    for (qsizetype i = 0; i < args_.size(); ++i) {
        const QString& a = args_[i];
        // An exact match of the name or the alias takes the next argument as the value, even when
        // that argument starts with "-".
        if (a == name || (!alias.isEmpty() && a == alias)) {
            // The name is the last argument, so there is no value: the option is removed and
            // remembered for Problem. A later missing value replaces an earlier one.
            if (i + 1 >= args_.size()) {
                missing_value_ = a;
                args_.removeAt(i);
                return std::nullopt;
            }
            QString value = args_[i + 1];
            // Removes both the option and its value so that neither is reported as left over.
            args_.remove(i, 2);
            return value;
        }
        // The "--name=VALUE" form works for the long name only, not the alias: "--id=12" gives
        // "12", and "--id=" gives an empty value.
        if (a.startsWith(name + u'=')) {
            QString value = a.mid(name.size() + 1);
            args_.removeAt(i);
            return value;
        }
    }
    return std::nullopt;
}

bool CliArgs::Flag(const QString& name) {
    // Removes only the first occurrence, so a repeated flag stays in the list and Problem reports
    // it as unexpected.
    return args_.removeOne(name);
}

std::optional<QString> CliArgs::Positional() {
    for (qsizetype i = 0; i < args_.size(); ++i) {
        // The first argument not starting with "-" is taken, and a lone "-" counts as positional;
        // arguments are taken in order.
        if (!args_[i].startsWith(u'-') || args_[i] == u"-") {
            QString value = args_[i];
            args_.removeAt(i);
            return value;
        }
    }
    return std::nullopt;
}

std::optional<QString> CliArgs::Problem() const {
    // A missing value is reported before any leftover argument.
    if (missing_value_) {
        return CliLanguage::Say("option %1 needs a value", "オプション %1 には値が必要です")
            .arg(*missing_value_);
    }
    if (!args_.isEmpty()) {
        // Only the first leftover argument is named, even when several remain.
        return CliLanguage::Say("unexpected argument: %1", "余分な引数: %1").arg(args_.first());
    }
    return std::nullopt;
}
