// FieldValue: the tagged value of one information field.
#include "common/FieldValue.h"

#include "common/Format.h"

// An empty text leaves the value Empty, so Text("") reports IsEmpty and equals a default
// FieldValue.
FieldValue FieldValue::Text(const QString& text) {
    FieldValue v;
    if (!text.isEmpty()) {
        v.kind_ = Kind::Text;
        v.text_ = text;
    }
    return v;
}

FieldValue FieldValue::Integer(std::int64_t value) {
    FieldValue v;
    v.kind_ = Kind::Integer;
    v.integer_ = value;
    return v;
}

FieldValue FieldValue::Real(double value) {
    FieldValue v;
    v.kind_ = Kind::Real;
    v.real_ = value;
    return v;
}

FieldValue FieldValue::DateTime(double day_number) {
    FieldValue v;
    v.kind_ = Kind::DateTime;
    v.real_ = day_number;
    return v;
}

std::int64_t FieldValue::ToInteger() const {
    switch (kind_) {
        case Kind::Integer:
            return integer_;
        case Kind::Real:
        case Kind::DateTime:
            // Out-of-range and non-finite values give 0 rather than undefined behaviour.
            if (real_ > -9.2e18 && real_ < 9.2e18) {
                return static_cast<std::int64_t>(real_);
            }
            return 0;
        default:
            return 0;
    }
}

bool FieldValue::operator==(const FieldValue& other) const {
    // Integer and Real compare by value across kinds, so Integer(3) equals Real(3.0). DateTime is
    // not a number here, so DateTime(3.0) and Real(3.0) differ at the kind check below.
    if (IsNumber() && other.IsNumber()) {
        // Two integers compare exactly rather than through double, which could not tell 2^53 from
        // 2^53 + 1.
        if (kind_ == Kind::Integer && other.kind_ == Kind::Integer) {
            return integer_ == other.integer_;
        }
        return ToReal() == other.ToReal();
    }
    if (kind_ != other.kind_) {
        return false;
    }
    switch (kind_) {
        case Kind::Empty:
            return true;
        case Kind::Text:
            return text_ == other.text_;
        case Kind::DateTime:
            return real_ == other.real_;
        default:
            return false;
    }
}

QString FieldValue::ToText() const {
    switch (kind_) {
        case Kind::Text:
            return text_;
        case Kind::Integer:
            return QString::number(integer_);
        case Kind::Real:
            // With 'g' and 15 significant digits, trailing zeros go: 0.1 gives "0.1" and 2.50
            // gives "2.5".
            return QString::number(real_, 'g', 15);
        case Kind::DateTime:
            // A day number at exactly midnight gives the date alone, e.g. "2019/01/11".
            return GeneralDateText(real_);
        default:
            return QString();
    }
}
