#pragma once
#include <QString>
#include <QStringView>

// The text of rendered report HTML as a reader sees it, for the exports and for the tables the
// program pages itself.
namespace HtmlText {
// Entities decoded; line breaks, tabs and no-break spaces become spaces.
QString decode(QStringView text);
// The value of attribute `name` in the text of a tag ("td colspan=\"3\""), or empty.
QString attribute(QStringView tag, const QString& name);
}
