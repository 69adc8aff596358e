#pragma once
#include <QString>
#include <QVariant>
#include "platform/Money.h"

class Database;

// Executes one SQL text and keeps the first value of its first row (if any).
class Statement {
public:
    explicit Statement(Database& db) : db_(db) {}
    // Throws AppError with the engine's text when the statement fails. `params` are bound to the
    // statement's '?' in order (a Money binds exactly, a null QVariant as NULL).
    void exec(const QString& sql, const QVariantList& params = {});
    QVariant value() const { return value_; }
    // Rows written by the last UPDATE, INSERT or DELETE (-1 when unknown).
    int rowsAffected() const { return rowsAffected_; }
    // The first value in the toolkit's conversions: NULL or no row reads as 0 / empty text.
    qint64 asInteger() const;
    double asFloat() const;
    Money asMoney() const;
    QString asString() const;

private:
    Database& db_;
    QVariant value_;
    int rowsAffected_ = -1;
};
