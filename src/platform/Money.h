#pragma once
#include <QString>
#include <optional>

// An amount of money in whole grosze (a 64-bit integer): what the program computes, converts and
// sums in C++ never loses a grosz to floating point. Parsing and formatting of amounts live here.
class Money {
public:
    // The largest amount typed or read (below the NUMERIC(18,2) columns' limit, with room).
    static constexpr qint64 LimitGrosze = 100000000000000000LL;  // 10^15 zł

    constexpr Money() = default;
    static constexpr Money grosze(qint64 g) { return Money(g); }
    // A value the driver gave as a float (DOUBLE columns and NUMERIC columns alike), rounded half
    // away from zero at the grosz.
    static Money fromDouble(double v);
    // A decimal text as files and the program write it: an optional minus, digits, an optional full
    // stop and fraction; rounded half away from zero at the grosz. Nothing when it is no such number
    // or out of range.
    static std::optional<Money> fromDecimal(const QString& text);
    // The program's own text ("1234.50", "-3"); throws AppError when it is none.
    static Money parse(const QString& text);
    // What a user typed into the box `box`, the Polish way ("1 234,50", "1.5", "-3"); throws AppError
    // with one sentence naming the box.
    static Money typed(const QString& text, const QString& box);

    constexpr qint64 grosze() const { return g_; }
    double toDouble() const { return double(g_) / 100.0; }
    // "1234.50", "-0.50", "0.00": what the program shows and writes into statements.
    QString text() const;
    // In Polish words as payment documents write it: "dwieście pięćdziesiąt złotych 50/100".
    QString inWords() const;

    // This amount times `factor` (a share of a day's rate), rounded half away from zero at the grosz.
    Money times(double factor) const;
    // This amount times numerator / denominator (a third, a percentage; denominator above 0), exact,
    // rounded half away from zero at the grosz.
    Money share(qint64 numerator, qint64 denominator) const;
    constexpr Money operator-() const { return Money(-g_); }
    constexpr Money operator+(Money o) const { return Money(g_ + o.g_); }
    constexpr Money operator-(Money o) const { return Money(g_ - o.g_); }
    constexpr Money operator*(qint64 n) const { return Money(g_ * n); }
    Money& operator+=(Money o) { g_ += o.g_; return *this; }
    Money& operator-=(Money o) { g_ -= o.g_; return *this; }
    constexpr bool operator==(Money o) const { return g_ == o.g_; }
    constexpr bool operator!=(Money o) const { return g_ != o.g_; }
    constexpr bool operator<(Money o) const { return g_ < o.g_; }
    constexpr bool operator>(Money o) const { return g_ > o.g_; }
    constexpr bool operator<=(Money o) const { return g_ <= o.g_; }
    constexpr bool operator>=(Money o) const { return g_ >= o.g_; }

private:
    constexpr explicit Money(qint64 g) : g_(g) {}
    qint64 g_ = 0;
};

// An exchange rate of the central bank: złoty for one unit of a currency ("4.3215"; a currency
// quoted per 100 units comes to six decimals, "0.011234"), kept as a whole number of millionths.
class CurrencyRate {
public:
    constexpr CurrencyRate() = default;
    static constexpr CurrencyRate millionths(qint64 m) { return CurrencyRate(m); }
    // "4.3215" or "4,3215" (up to six decimals, above zero); nothing otherwise.
    static std::optional<CurrencyRate> fromDecimal(const QString& text);
    constexpr qint64 millionths() const { return m_; }
    bool isValid() const { return m_ > 0; }
    QString text() const;  // four decimals, six where they are needed: "4.3215", "0.011234"
    // `amount` of the currency in złoty, rounded half away from zero at the grosz.
    Money toZloty(Money amount) const { return amount.share(m_, 1000000); }
    // The rate of one unit when this is the rate of `units` units (the archive's per-100 quotes).
    CurrencyRate perUnit(int units) const { return CurrencyRate((m_ * 2 + units) / (units * 2)); }
    constexpr bool operator==(CurrencyRate o) const { return m_ == o.m_; }

private:
    constexpr explicit CurrencyRate(qint64 m) : m_(m) {}
    qint64 m_ = 0;
};
