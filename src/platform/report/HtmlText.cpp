/*
 * Turns fragments of rendered HTML into the plain text a reader sees. decode resolves the common
 * named entities and numeric references and flattens control whitespace to spaces. attribute pulls
 * one attribute's value out of a tag's inner text.
 */
#include "platform/report/HtmlText.h"
#include <QRegularExpression>

namespace HtmlText {
QString attribute(QStringView tag, const QString& name)
{
    // Each match captures the name and then exactly one of three value forms: double-quoted,
    // single-quoted or bare. Joining groups 2 to 4 therefore gives the value; for td colspan='3'
    // that is "" + "3" + "".
    static const QRegularExpression attr(QStringLiteral("(\\w+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));
    for (auto it = attr.globalMatch(tag); it.hasNext();) {
        const auto m = it.next();
        // The first matching attribute wins, and names compare without case, so COLSPAN matches
        // colspan.
        if (m.captured(1).compare(name, Qt::CaseInsensitive) == 0)
            return m.captured(2) + m.captured(3) + m.captured(4);
    }
    return QString();
}
QString decode(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) {
            out += QLatin1Char(' ');
            continue;
        }
        if (c != QLatin1Char('&')) {
            out += c == QChar::Nbsp ? QLatin1Char(' ') : c;
            continue;
        }
        // An ampersand starts an entity only when a semicolon follows within ten characters. The
        // "&" in "A & B" with no nearby semicolon is copied as it stands.
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
        if (semi < 0 || semi - i > 10) {
            out += c;
            continue;
        }
        const QStringView entity = text.mid(i + 1, semi - i - 1);
        if (entity == QLatin1String("amp")) out += QLatin1Char('&');
        else if (entity == QLatin1String("lt")) out += QLatin1Char('<');
        else if (entity == QLatin1String("gt")) out += QLatin1Char('>');
        else if (entity == QLatin1String("quot")) out += QLatin1Char('"');
        else if (entity == QLatin1String("apos")) out += QLatin1Char('\'');
        else if (entity == QLatin1String("nbsp")) out += QLatin1Char(' ');
        else if (entity.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // "#x41" and "#65" both parse to 65; a number that fails to parse keeps the reference
            // text unchanged.
            const uint code = entity.startsWith(QLatin1String("#x")) || entity.startsWith(QLatin1String("#X"))
                                  ? entity.mid(2).toUInt(&ok, 16)
                                  : entity.mid(1).toUInt(&ok);
            if (ok) out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            else out += text.mid(i, semi - i + 1);
        } else {
            out += text.mid(i, semi - i + 1);
        }
        // Jumps to the semicolon; the loop's increment then steps past it.
        i = semi;
    }
    return out;
}
}
