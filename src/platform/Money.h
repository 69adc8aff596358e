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

// An exchange rate of the central bank: złoty for one unit of a currency, kept exactly as published
// ("4.3215"; the web service gives IDR to eight decimals, "0.00028155"; the archive's quote of 3.0390
// per 10 000 units is 0.00030390 a unit), as a whole number of ten-billionths.
class CurrencyRate {
public:
    static constexpr qint64 Scale = 10000000000;  // ten decimals
    static constexpr int Decimals = 10;
    constexpr CurrencyRate() = default;
    // "4.3215" or "4,3215" (up to ten decimals, above zero); nothing otherwise.
    static std::optional<CurrencyRate> fromDecimal(const QString& text);
    bool isValid() const { return m_ > 0; }
    // Four decimals at least, every published one beyond: "4.3215", "0.011234", "0.00028155".
    QString text() const;
    // `amount` of the currency in złoty at the whole rate, rounded half away from zero at the grosz.
    Money toZloty(Money amount) const { return amount.share(m_, Scale); }
    // The rate of one unit when this is the rate of `units` units (the archive's quotes per 100 or
    // 10 000 units); nothing when that unit rate would need more than ten decimals.
    std::optional<CurrencyRate> perUnit(int units) const
    {
        if (units <= 0 || m_ % units != 0) return std::nullopt;
        return CurrencyRate(m_ / units);
    }
    constexpr bool operator==(CurrencyRate o) const { return m_ == o.m_; }

private:
    constexpr explicit CurrencyRate(qint64 m) : m_(m) {}
    qint64 m_ = 0;
};
