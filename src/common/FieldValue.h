// FieldValue: one tagged value of a logger information record: empty, text, integer, real or
// date-time (a day number). "Empty" is its own state; an empty text is the same as empty.
#pragma once

#include <QString>
#include <cstdint>

class FieldValue {
  public:
    enum class Kind : std::uint8_t { Empty, Text, Integer, Real, DateTime };

    FieldValue() = default;

    static FieldValue Text(const QString& text);
    static FieldValue Integer(std::int64_t value);
    static FieldValue Real(double value);
    static FieldValue DateTime(double day_number);

    Kind kind() const { return kind_; }
    bool IsEmpty() const { return kind_ == Kind::Empty; }
    bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Real; }

    // The stored text; empty for every other kind.
    const QString& text() const { return text_; }
    // The integer of an Integer; a Real or DateTime truncated towards zero; 0 otherwise.
    std::int64_t ToInteger() const;
    // The number of an Integer, Real or DateTime; 0 otherwise.
    double ToReal() const { return kind_ == Kind::Integer ? static_cast<double>(integer_) : real_; }

    // The value as text: a text as it is, a number in its shortest form (at most 15 significant
    // digits), a date-time as the general date-time text, empty as the empty text.
    QString ToText() const;

    // The same kind and the same value (integer and real compare by value).
    bool operator==(const FieldValue& other) const;

  private:
    Kind kind_ = Kind::Empty;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    QString text_;
};
