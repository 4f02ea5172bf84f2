#include "controls/number_format.h"

#include <QByteArray>

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace qv {

bool IsNumberPattern(const QString& pattern) {
    const QByteArray text = pattern.toUtf8();
    int conversions = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        ++i;
        if (i < text.size() && text[i] == '%') continue;
        while (i < text.size() && std::strchr("-+ #0", text[i]) != nullptr) ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        }
        // No '*' width, no length modifier: only a plain double conversion is allowed.
        if (i >= text.size() || std::strchr("fFeEgGaA", text[i]) == nullptr) return false;
        ++conversions;
    }
    return conversions == 1;
}

namespace {

// The application object adopts the user's locale, which may write a decimal comma; the texts
// shown here are read back as numbers and always use a decimal point.
class ClassicNumbers {
  public:
    ClassicNumbers() : m_previous(uselocale(Classic())) {}
    ~ClassicNumbers() { uselocale(m_previous); }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

  private:
    static locale_t Classic() {
        static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
        return classic != locale_t{} ? classic : LC_GLOBAL_LOCALE;
    }
    locale_t m_previous;
};

}  // namespace

QString FormatNumber(const QString& pattern, double value) {
    if (!IsNumberPattern(pattern)) return pattern;
    const QByteArray format = pattern.toUtf8();
    const ClassicNumbers classic;
    const int size = std::snprintf(nullptr, 0, format.constData(), value);
    if (size <= 0) return {};
    std::vector<char> text(static_cast<std::size_t>(size) + 1);
    std::snprintf(text.data(), text.size(), format.constData(), value);
    return QString::fromUtf8(text.data(), size);
}

double ReadLeadingNumber(std::string_view text) {
    const std::string copy(text);  // strtod needs the terminating zero
    const ClassicNumbers classic;
    const double value = std::strtod(copy.c_str(), nullptr);
    return std::isnan(value) ? 0.0 : value;
}

double ReadLeadingNumber(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return ReadLeadingNumber(std::string_view(bytes.constData(), bytes.size()));
}

}  // namespace qv
