// CliArgs: the options of one command, taken one by one; whatever is left over is an error.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class CliArgs {
  public:
    explicit CliArgs(QStringList args) : args_(std::move(args)) {}

    // "--name VALUE" or "--name=VALUE" (also a short alias such as "-o"); removed once taken.
    // A name given without its value is remembered as an error.
    std::optional<QString> Value(const QString& name, const QString& alias = QString());
    bool Flag(const QString& name);
    // The next argument that is not an option.
    std::optional<QString> Positional();

    // The first problem: an option without its value, or an argument nobody took.
    std::optional<QString> Problem() const;

  private:
    QStringList args_;
    std::optional<QString> missing_value_;
};
